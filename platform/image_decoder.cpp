#include "platform/image_decoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "ceng/utils/logger/logger.h"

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

bool ReadWholeFile( const std::string& path, std::vector<uint8_t>& bytes )
{
    std::ifstream file( path, std::ios::binary );
    if( !file )
        return false;
    bytes.assign( std::istreambuf_iterator<char>( file ), std::istreambuf_iterator<char>() );
    return !file.bad();
}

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

// True when every Huffman table of the JPEG's DHT segments holds at most 256 codes. The
// decoder builds each table into arrays of 256 (+1) entries without checking the counts it
// reads, so a file claiming more would write past them.
bool JpegHuffmanTablesFit( const std::vector<uint8_t>& bytes )
{
    const size_t end = bytes.size();
    size_t at = 2; // past the start-of-image marker
    while( at + 1 < end )
    {
        // Scan data (and anything between segments) is passed over up to the next marker.
        const uint8_t marker = bytes[ at + 1 ];
        if( bytes[ at ] != 0xFF || marker == 0xFF )
        {
            ++at;
            continue;
        }
        // A stuffed zero, a restart marker, a standalone marker or a new start of image.
        if( marker == 0x00 || marker == 0x01 || ( marker >= 0xD0 && marker <= 0xD8 ) )
        {
            at += 2;
            continue;
        }
        if( marker == 0xD9 || at + 4 > end )
            return true;
        const size_t length = static_cast<size_t>( bytes[ at + 2 ] ) << 8 | bytes[ at + 3 ];
        const size_t segmentEnd = std::min( at + 2 + length, end );
        if( marker == 0xC4 )
        {
            // Tables of one class/destination byte, 16 code counts and the codes themselves.
            // The decoder reads zeros past the end of the data, so a table cut short counts
            // only the counts that are there.
            for( size_t table = at + 4; table < segmentEnd; )
            {
                size_t codes = 0;
                for( size_t i = table + 1; i < std::min( table + 17, end ); ++i )
                    codes += bytes[ i ];
                if( codes > 256 )
                    return false;
                table += 17 + codes;
            }
        }
        at += 2 + std::max<size_t>( length, 2 );
    }
    return true;
}

uint32_t BigEndian32( const uint8_t* bytes )
{
    return static_cast<uint32_t>( bytes[ 0 ] ) << 24 | static_cast<uint32_t>( bytes[ 1 ] ) << 16
           | static_cast<uint32_t>( bytes[ 2 ] ) << 8 | bytes[ 3 ];
}

// Where the width and height of a PNG's first chunk, its header, end.
const size_t png_size_end = 24;

// True when every chunk of the PNG up to its end chunk lies within the bytes. The decoder
// sizes its buffer for the compressed data from the lengths the chunks claim before it reads
// them, so a short file claiming huge chunks would make it ask for gigabytes.
bool PngChunksFit( const std::vector<uint8_t>& bytes )
{
    const size_t chunk_overhead = 12; // length, type and checksum
    size_t at = 8;                     // past the signature
    while( at + chunk_overhead <= bytes.size() )
    {
        const uint64_t length = BigEndian32( bytes.data() + at );
        if( length > bytes.size() - at - chunk_overhead )
            return false;
        if( std::equal( bytes.begin() + static_cast<std::ptrdiff_t>( at + 4 ),
                        bytes.begin() + static_cast<std::ptrdiff_t>( at + 8 ), "IEND" ) )
            return true;
        at += chunk_overhead + static_cast<size_t>( length );
    }
    // Without an end chunk the decoder stops where the data does.
    return true;
}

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
    if( !ReadWholeFile( path, bytes ) || bytes.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image file \"%s\"\n", path.c_str() );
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
    if( jpeg && !JpegHuffmanTablesFit( bytes ) )
    {
        Warn( name, "a Huffman table of it holds more than 256 codes" );
        return false;
    }
    if( !jpeg && !PngChunksFit( bytes ) )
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
    if( !jpeg && bytes.size() >= png_size_end && std::equal( bytes.begin() + 12, bytes.begin() + 16, "IHDR" ) )
    {
        const uint32_t w = BigEndian32( bytes.data() + 16 );
        const uint32_t h = BigEndian32( bytes.data() + 20 );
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
