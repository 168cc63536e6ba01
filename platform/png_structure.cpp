#include "platform/png_structure.h"

#include <cstring>

#include <zlib.h>

namespace platform {

namespace {

bool IsType( const uint8_t* chunk, const char* type )
{
    return std::memcmp( chunk + 4, type, 4 ) == 0;
}

// True when zlib, under libpng, accepts cmf and flg as a zlib header: deflate with a window of
// at most 32 KiB, no preset dictionary, the check bits right.
bool ZlibTakesHeader( uint8_t cmf, uint8_t flg )
{
    return ( cmf * 256 + flg ) % 31 == 0 && ( flg & 32 ) == 0 && ( cmf & 15 ) == 8 && ( cmf >> 4 ) <= 7;
}

// zlib's raw inflater, ended on destruction.
class CRawInflater
{
public:
    CRawInflater() { myReady = inflateInit2( &myStream, -MAX_WBITS ) == Z_OK; }
    ~CRawInflater()
    {
        if( myReady )
            inflateEnd( &myStream );
    }
    CRawInflater( const CRawInflater& ) = delete;
    CRawInflater& operator=( const CRawInflater& ) = delete;

    z_stream myStream{};
    bool myReady = false;
};

} // namespace

uint32_t BigEndian32( const uint8_t* bytes )
{
    return static_cast<uint32_t>( bytes[ 0 ] ) << 24 | static_cast<uint32_t>( bytes[ 1 ] ) << 16
           | static_cast<uint32_t>( bytes[ 2 ] ) << 8 | bytes[ 3 ];
}

CPngStructure ReadPngStructure( const std::vector<uint8_t>& bytes )
{
    const size_t chunk_overhead = 12; // length, type and checksum
    CPngStructure png;
    bool headerSeen = false;
    // Without an end chunk the walk stops where the data does (libpng refuses such a file).
    for( size_t at = 8; at + chunk_overhead <= bytes.size(); )
    {
        const uint8_t* chunk = bytes.data() + at;
        const size_t length = BigEndian32( chunk );
        // A chunk is refused by what it claims: libpng would first read on to the end of the
        // file.
        if( length > bytes.size() - at - chunk_overhead )
        {
            png.chunksFit = false;
            return png;
        }
        if( IsType( chunk, "IEND" ) )
            break;
        if( IsType( chunk, "IHDR" ) && !headerSeen )
        {
            headerSeen = true;
            png.header = length == 13 ? chunk + 8 : nullptr;
        }
        else if( IsType( chunk, "IDAT" ) && length > 0 )
            png.data.emplace_back( chunk + 8, length );
        at += chunk_overhead + length;
    }
    return png;
}

uint64_t PngUnpackedBytes( const uint8_t* header )
{
    // width, height, depth, colour type, compression, filter, interlace
    if( header == nullptr )
        return 0;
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

// libpng unpacks what the rows need and then, checking that nothing follows the picture, the
// rest of the data up to its end: a megabyte of data that unpacks a thousandfold would cost it
// seconds. Here the data is unpacked into one small buffer and only counted, before libpng
// starts.
EPngUnpacking UnpackPngData( const CPngStructure& png, uint64_t limitBytes )
{
    // libpng joins the data chunks into one stream; a zlib header may span two chunks.
    size_t piece = 0;
    size_t skip = 0;
    const auto nextByte = [&]() -> int {
        for( ; piece < png.data.size(); ++piece, skip = 0 )
            if( skip < png.data[ piece ].second )
                return png.data[ piece ].first[ skip++ ];
        return -1;
    };
    const int cmf = nextByte();
    const int flg = nextByte();
    if( cmf < 0 || flg < 0 || !ZlibTakesHeader( static_cast<uint8_t>( cmf ), static_cast<uint8_t>( flg ) ) )
        return EPngUnpacking::within;

    // The deflate data is unpacked raw, so that zlib does not check the checksum that libpng is
    // told to pass over.
    CRawInflater inflater;
    if( !inflater.myReady )
        return EPngUnpacking::broken;
    z_stream& stream = inflater.myStream;
    uint8_t out[ 64 * 1024 ];
    uint64_t unpacked = 0;
    for( ; piece < png.data.size(); ++piece, skip = 0 )
    {
        stream.next_in = const_cast<Bytef*>( png.data[ piece ].first + skip );
        stream.avail_in = static_cast<uInt>( png.data[ piece ].second - skip );
        do
        {
            stream.next_out = out;
            stream.avail_out = sizeof( out );
            const int status = inflate( &stream, Z_NO_FLUSH );
            unpacked += sizeof( out ) - stream.avail_out;
            if( unpacked > limitBytes )
                return EPngUnpacking::beyond;
            if( status == Z_STREAM_END )
                return EPngUnpacking::within;
            if( status == Z_BUF_ERROR )
                break; // wants the next chunk's data
            if( status != Z_OK )
                return EPngUnpacking::broken;
        } while( stream.avail_in > 0 || stream.avail_out == 0 );
    }
    // Data cut short: libpng refuses it when it gets there.
    return EPngUnpacking::within;
}

} // namespace platform
