#include "platform/image_decoder.h"

#include <algorithm>

#include <stb_image.h>

#include "ceng/utils/logger/logger.h"
#include "platform/jpeg_structure.h"
#include "platform/png_structure.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

/// stb's pixel memory, freed on destruction.
struct CStbPixels
{
    explicit CStbPixels( stbi_uc* data ) : myData( data ) {}
    ~CStbPixels() { stbi_image_free( myData ); }
    CStbPixels( const CStbPixels& ) = delete;
    CStbPixels& operator=( const CStbPixels& ) = delete;
    stbi_uc* myData;
};

bool StartsWith( const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& signature )
{
    return bytes.size() >= signature.size() && std::equal( signature.begin(), signature.end(), bytes.begin() );
}

bool IsJpeg( const std::vector<uint8_t>& bytes )
{
    return StartsWith( bytes, { 0xFF, 0xD8, 0xFF } );
}

bool IsPng( const std::vector<uint8_t>& bytes )
{
    return StartsWith( bytes, { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' } );
}

// The most decoding work a JPEG may ask for (coefficient units, see CJpegStructure): that of
// decoding every block of the largest picture taken, of four components, in full
// max_jpeg_passes times. libjpeg's default progressive scans of such a picture need about half
// of it, of the usual three-component picture at 4:4:4 a third. The worst file within it
// decodes in about a second, twice the time of such a picture, while a file of scans without
// data, 14 bytes each, could keep the decoder busy for hours.
const uint64_t max_jpeg_passes = 8;
const uint64_t max_jpeg_work = uint64_t( 4 ) * ( max_image_side_px / 8 ) * ( max_image_side_px / 8 ) * max_jpeg_passes
                               * ( 64 + jpeg_block_work );

void Warn( const std::string& name, const std::string& problem )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot decode the image file \"%s\": %s\n", name.c_str(),
                                          problem.c_str() );
}

// The platform's decoder hands out colour premultiplied by alpha, rounded to nearest.
void Premultiply( std::vector<uint8_t>& rgba )
{
    for( size_t i = 0; i + 3 < rgba.size(); i += 4 )
    {
        const unsigned a = rgba[ i + 3 ];
        // Opaque pixels, most of most pictures, keep their colour.
        if( a == 255 )
            continue;
        for( size_t c = 0; c < 3; ++c )
            rgba[ i + c ] = static_cast<uint8_t>( ( rgba[ i + c ] * a + 127 ) / 255 );
    }
}

} // namespace

bool DecodeImageFile( const std::string& path, CDecodedImage& image )
{
    std::vector<uint8_t> bytes;
    std::string problem = "it is empty";
    if( !ReadRegularFile( path, max_image_file_bytes, bytes, problem ) || bytes.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image file \"%s\": %s\n", path.c_str(),
                                              problem.c_str() );
        return false;
    }
    return DecodeImageBytes( bytes, path, image );
}

bool DecodeImageBytes( const std::vector<uint8_t>& bytes, const std::string& name, CDecodedImage& image )
{
    // The game's pictures are PNG and JPEG; the decoder's other formats are not offered to
    // files from outside.
    const bool jpeg = IsJpeg( bytes );
    if( !jpeg && !IsPng( bytes ) )
    {
        Warn( name, "it is neither PNG nor JPEG" );
        return false;
    }
    if( bytes.size() > static_cast<size_t>( INT32_MAX ) )
    {
        Warn( name, "it is too large" );
        return false;
    }
    const CJpegStructure jpegFile = jpeg ? ReadJpegStructure( bytes ) : CJpegStructure();
    const CPngStructure pngFile = jpeg ? CPngStructure() : ReadPngStructure( bytes );
    if( !jpegFile.huffmanTablesFit )
    {
        Warn( name, "a Huffman table of it holds more than 256 codes" );
        return false;
    }
    if( !pngFile.chunksFit )
    {
        Warn( name, "a chunk of it runs past its end" );
        return false;
    }
    const int length = static_cast<int>( bytes.size() );
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    const auto tooLarge = [&]( uint64_t w, uint64_t h ) {
        Warn( name, "it is " + std::to_string( w ) + " x " + std::to_string( h ) + " pixels, more than " +
                        std::to_string( max_image_side_px ) + " a side" );
        return false;
    };
    // The decoder refuses a PNG it finds too large as an image of no known type: its own
    // header says the size first.
    if( pngFile.header != nullptr )
    {
        const uint32_t w = BigEndian32( pngFile.header );
        const uint32_t h = BigEndian32( pngFile.header + 4 );
        if( w > static_cast<uint32_t>( max_image_side_px ) || h > static_cast<uint32_t>( max_image_side_px ) )
            return tooLarge( w, h );
    }
    // The size is read from the header first, so that a file cannot make the decoder ask for
    // more memory than any picture of the game needs.
    if( !stbi_info_from_memory( bytes.data(), length, &width, &height, &fileChannels ) )
    {
        Warn( name, stbi_failure_reason() ? stbi_failure_reason() : "unknown" );
        return false;
    }
    if( width <= 0 || height <= 0 || width > max_image_side_px || height > max_image_side_px )
        return tooLarge( static_cast<uint64_t>( width ), static_cast<uint64_t>( height ) );

    if( jpegFile.work > max_jpeg_work )
    {
        const std::string side = std::to_string( max_image_side_px );
        Warn( name, "its " + std::to_string( jpegFile.scans ) + " scans need " + std::to_string( jpegFile.work ) +
                        " units of decoding work, more than the " + std::to_string( max_jpeg_work ) + " of " +
                        std::to_string( max_jpeg_passes ) + " full passes over every block of a " + side + " x " +
                        side + " picture of four components" );
        return false;
    }
    if( !jpeg )
    {
        const uint64_t unpackedBytes = PngUnpackedBytes( pngFile.header );
        const EPngUnpacking unpacking = UnpackPngData( pngFile, unpackedBytes );
        if( unpacking == EPngUnpacking::beyond )
        {
            Warn( name, "its picture data unpacks to more than the " + std::to_string( unpackedBytes ) +
                            " bytes its " + std::to_string( width ) + " x " + std::to_string( height ) +
                            " pixels need" );
            return false;
        }
        if( unpacking == EPngUnpacking::broken )
        {
            Warn( name, "its picture data is broken" );
            return false;
        }
    }

    const int channels = jpeg ? 3 : 4;
    CStbPixels decoded( stbi_load_from_memory( bytes.data(), length, &width, &height, &fileChannels, channels ) );
    if( decoded.myData == nullptr || width <= 0 || height <= 0 || width > max_image_side_px
        || height > max_image_side_px )
    {
        Warn( name, stbi_failure_reason() ? stbi_failure_reason() : "unknown" );
        return false;
    }
    image.widthPx = width;
    image.heightPx = height;
    image.bitsPerPixel = channels * 8;
    image.bytesPerRow = width * channels;
    image.pixels.assign( decoded.myData, decoded.myData + static_cast<size_t>( image.bytesPerRow ) * height );
    if( channels == 4 )
        Premultiply( image.pixels );
    return true;
}

} // namespace platform
