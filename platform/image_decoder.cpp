#include "platform/image_decoder.h"

#include <algorithm>

#include <stb_image.h>
#include <zlib.h>

#include "ceng/utils/logger/logger.h"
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

// The bytes the PNG's picture data must unpack to, from its header: per row (per row of each
// of the seven passes of an interlaced picture) a filter byte and the row's pixels. 0 when the
// header is missing or names no known colour type.
uint64_t PngUnpackedBytes( const std::vector<uint8_t>& bytes )
{
    // The header chunk comes first: length 13, "IHDR", width, height, depth, colour type,
    // compression, filter, interlace.
    if( bytes.size() < 8 + 8 + 13 || !std::equal( bytes.begin() + 12, bytes.begin() + 16, "IHDR" ) )
        return 0;
    const uint8_t* header = bytes.data() + 16;
    const uint64_t width = BigEndian32( header );
    const uint64_t height = BigEndian32( header + 4 );
    const uint64_t depth = header[ 8 ];
    const int channelsOfType[] = { 1, 0, 3, 1, 2, 0, 4 };
    const int colourType = header[ 9 ];
    if( colourType > 6 || channelsOfType[ colourType ] == 0 )
        return 0;
    const uint64_t bitsPerPixel = depth * static_cast<uint64_t>( channelsOfType[ colourType ] );
    const auto passBytes = [ bitsPerPixel ]( uint64_t w, uint64_t h ) {
        return w == 0 || h == 0 ? 0 : h * ( 1 + ( w * bitsPerPixel + 7 ) / 8 );
    };
    if( header[ 12 ] == 0 )
        return passBytes( width, height );
    const uint64_t xStart[] = { 0, 4, 0, 2, 0, 1, 0 };
    const uint64_t yStart[] = { 0, 0, 4, 0, 2, 0, 1 };
    const uint64_t xStep[] = { 8, 8, 4, 4, 2, 2, 1 };
    const uint64_t yStep[] = { 8, 8, 8, 4, 4, 2, 2 };
    uint64_t total = 0;
    for( int pass = 0; pass < 7; ++pass )
    {
        const uint64_t w = width > xStart[ pass ] ? ( width - xStart[ pass ] + xStep[ pass ] - 1 ) / xStep[ pass ] : 0;
        const uint64_t h = height > yStart[ pass ] ? ( height - yStart[ pass ] + yStep[ pass ] - 1 ) / yStep[ pass ] : 0;
        total += passBytes( w, h );
    }
    return total;
}

// True unless the PNG's compressed picture data unpacks to more than limit bytes. The decoder
// grows its buffer for whatever the data unpacks to, so a megabyte of data that unpacks a
// thousandfold would cost a gigabyte; here it is unpacked piece by piece into one small
// buffer and only counted. Data the decoder will refuse anyway counts as fitting.
bool PngDataUnpacksWithin( const std::vector<uint8_t>& bytes, uint64_t limit )
{
    z_stream stream{};
    if( inflateInit( &stream ) != Z_OK )
        return true;
    uint8_t piece[ 64 * 1024 ];
    uint64_t unpacked = 0;
    int status = Z_OK;
    // PngChunksFit has checked that every chunk lies within the bytes.
    for( size_t at = 8; at + 12 <= bytes.size() && status == Z_OK && unpacked <= limit; )
    {
        const size_t length = BigEndian32( bytes.data() + at );
        const bool data = std::equal( bytes.begin() + static_cast<std::ptrdiff_t>( at + 4 ),
                                      bytes.begin() + static_cast<std::ptrdiff_t>( at + 8 ), "IDAT" );
        if( data )
        {
            stream.next_in = const_cast<Bytef*>( bytes.data() + at + 8 );
            stream.avail_in = static_cast<uInt>( length );
            while( status == Z_OK && unpacked <= limit && ( stream.avail_in > 0 || stream.avail_out == 0 ) )
            {
                stream.next_out = piece;
                stream.avail_out = sizeof( piece );
                status = inflate( &stream, Z_NO_FLUSH );
                unpacked += sizeof( piece ) - stream.avail_out;
                if( status == Z_BUF_ERROR )
                    status = Z_OK; // wants the next chunk's data
                if( status == Z_OK && stream.avail_out != 0 && stream.avail_in == 0 )
                    break;
            }
        }
        at += 12 + length;
    }
    inflateEnd( &stream );
    return unpacked <= limit;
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

    const uint64_t unpackedBytes = jpeg ? 0 : PngUnpackedBytes( bytes );
    if( !jpeg && !PngDataUnpacksWithin( bytes, unpackedBytes ) )
    {
        Warn( name, "its picture data unpacks to more than the " + std::to_string( unpackedBytes ) + " bytes its " +
                        std::to_string( width ) + " x " + std::to_string( height ) + " pixels need" );
        return false;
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
