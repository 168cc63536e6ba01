#include "platform/image_decoder.h"

#include <algorithm>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/image_reader.h"
#include "platform/jpeg_structure.h"
#include "platform/png_structure.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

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

bool Refuse( const std::string& name, const std::string& problem )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot decode the image file %s: %s\n",
                                          ceng::QuotedFileName( name ).c_str(), problem.c_str() );
    return false;
}

bool TooLarge( uint64_t widthPx, uint64_t heightPx )
{
    return widthPx > static_cast<uint64_t>( max_image_side_px ) || heightPx > static_cast<uint64_t>( max_image_side_px );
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

// The markers are walked first: the work of every scan is known, and refused, before libjpeg
// decodes any of them (libjpeg counts it again as it goes, by its own numbers).
bool DecodeJpeg( const std::vector<uint8_t>& bytes, const std::string& name, CDecodedImage& image )
{
    const CJpegStructure structure = ReadJpegStructure( bytes );
    if( !structure.huffmanTablesFit )
        return Refuse( name, "a Huffman table of it holds more than 256 codes" );
    const std::unique_ptr<IImageReader> reader = MakeJpegReader( bytes );
    std::string problem;
    if( !reader->ReadHeader( problem ) )
        return Refuse( name, problem );
    if( TooLarge( reader->WidthPx(), reader->HeightPx() ) )
        return Refuse( name, ImageSizeProblem( reader->WidthPx(), reader->HeightPx() ) );
    if( structure.work > max_jpeg_work )
        return Refuse( name, JpegWorkProblem( std::to_string( structure.scans ), structure.work ) );
    return reader->ReadPixels( image, problem ) || Refuse( name, problem );
}

// The chunks are walked first, so that a PNG is refused for its size by its own header's
// numbers (libpng would only say that a limit was passed), and for picture data that unpacks
// to more than its size needs before libpng unpacks any.
bool DecodePng( const std::vector<uint8_t>& bytes, const std::string& name, CDecodedImage& image )
{
    const CPngStructure structure = ReadPngStructure( bytes );
    if( !structure.chunksFit )
        return Refuse( name, "a chunk of it runs past its end" );
    if( structure.header != nullptr
        && TooLarge( BigEndian32( structure.header ), BigEndian32( structure.header + 4 ) ) )
        return Refuse( name, ImageSizeProblem( BigEndian32( structure.header ), BigEndian32( structure.header + 4 ) ) );
    const std::unique_ptr<IImageReader> reader = MakePngReader( bytes );
    std::string problem;
    if( !reader->ReadHeader( problem ) )
        return Refuse( name, problem );
    const uint64_t unpackedBytes = PngUnpackedBytes( structure.header );
    const EPngUnpacking unpacking = UnpackPngData( structure, unpackedBytes );
    if( unpacking == EPngUnpacking::beyond )
        return Refuse( name, "its picture data unpacks to more than the " + std::to_string( unpackedBytes ) + " bytes its " +
                                 std::to_string( reader->WidthPx() ) + " x " + std::to_string( reader->HeightPx() ) +
                                 " pixels need" );
    if( unpacking == EPngUnpacking::broken )
        return Refuse( name, "its picture data is broken" );
    if( !reader->ReadPixels( image, problem ) )
        return Refuse( name, problem );
    Premultiply( image.pixels );
    return true;
}

} // namespace

bool DecodeImageFile( const std::string& path, CDecodedImage& image )
{
    std::vector<uint8_t> bytes;
    std::string problem = "it is empty";
    if( !ReadRegularFile( path, max_image_file_bytes, bytes, problem ) || bytes.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image file %s: %s\n",
                                              ceng::QuotedFileName( path ).c_str(), problem.c_str() );
        return false;
    }
    return DecodeImageBytes( bytes, path, image );
}

bool DecodeImageBytes( const std::vector<uint8_t>& bytes, const std::string& name, CDecodedImage& image )
{
    // The game's pictures are PNG and JPEG; no other format is offered to files from outside.
    if( IsJpeg( bytes ) )
        return DecodeJpeg( bytes, name, image );
    if( IsPng( bytes ) )
        return DecodePng( bytes, name, image );
    return Refuse( name, "it is neither PNG nor JPEG" );
}

} // namespace platform
