#include "platform/frame_image.h"

#include <lodepng.h>
#include <zlib.h>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/file_replace.h"

namespace platform {

namespace {

// Deflate's output is written out as IDAT chunks of at most this many bytes. Every buffer of
// the quick writer stays this small: the sanitizer build maps and unmaps memory for each
// large allocation, which costs more than the encoding itself.
const size_t idat_bytes = 32 * 1024;

// A PNG stream written chunk by chunk to an open file.
class CPngChunkFile
{
public:
    explicit CPngChunkFile( int fd ) : myFd( fd ) {}

    bool Write( const void* data, size_t size ) { return WriteAllTo( myFd, data, size ); }

    /// One chunk: its length, type, data and the CRC of type and data.
    bool Chunk( const char* type, const uint8_t* data, size_t size )
    {
        uint8_t length[ 4 ];
        BigEndian( static_cast<uint32_t>( size ), length );
        uLong crc = crc32( 0L, reinterpret_cast<const Bytef*>( type ), 4 );
        if( size > 0 )
            crc = crc32( crc, data, static_cast<uInt>( size ) );
        uint8_t crcBytes[ 4 ];
        BigEndian( static_cast<uint32_t>( crc ), crcBytes );
        return Write( length, 4 ) && Write( type, 4 ) && ( size == 0 || Write( data, size ) ) && Write( crcBytes, 4 );
    }

    static void BigEndian( uint32_t value, uint8_t* out )
    {
        out[ 0 ] = static_cast<uint8_t>( value >> 24 );
        out[ 1 ] = static_cast<uint8_t>( value >> 16 );
        out[ 2 ] = static_cast<uint8_t>( value >> 8 );
        out[ 3 ] = static_cast<uint8_t>( value );
    }

private:
    int myFd;
};

// Ends a deflate stream however its writer leaves.
struct CDeflateStream
{
    z_stream stream{};
    bool ready = deflateInit( &stream, Z_BEST_SPEED ) == Z_OK;
    ~CDeflateStream()
    {
        if( ready )
            deflateEnd( &stream );
    }
};

// RGBA 8 as given, each row filtered by the one above it ("up"), deflated at zlib's quickest
// level into IDAT chunks as it goes, into the open file fd. False when it cannot be written.
bool WriteQuickPng( int fd, int widthPx, int heightPx, const uint8_t* rgba, const std::string& comment )
{
    CPngChunkFile file( fd );
    CDeflateStream deflater;
    if( !deflater.ready )
        return false;
    static const uint8_t signature[ 8 ] = { 137, 80, 78, 71, 13, 10, 26, 10 };
    uint8_t header[ 13 ] = { 0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0, 0 }; // 8 bits a channel, RGBA
    CPngChunkFile::BigEndian( static_cast<uint32_t>( widthPx ), header );
    CPngChunkFile::BigEndian( static_cast<uint32_t>( heightPx ), header + 4 );
    if( !file.Write( signature, sizeof( signature ) ) || !file.Chunk( "IHDR", header, sizeof( header ) ) )
        return false;
    if( !comment.empty() )
    {
        const std::string text = std::string( "Comment" ) + '\0' + comment;
        if( !file.Chunk( "tEXt", reinterpret_cast<const uint8_t*>( text.data() ), text.size() ) )
            return false;
    }

    const size_t rowBytes = static_cast<size_t>( widthPx ) * 4;
    std::vector<uint8_t> row( rowBytes + 1 );
    std::vector<uint8_t> out( idat_bytes );
    z_stream& z = deflater.stream;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>( out.size() );
    for( int y = 0; y <= heightPx; ++y )
    {
        const bool last = y == heightPx;
        if( !last )
        {
            const uint8_t* line = rgba + rowBytes * static_cast<size_t>( y );
            row[ 0 ] = y == 0 ? 0 : 2; // the first row has nothing above it
            for( size_t i = 0; i < rowBytes; ++i )
                row[ i + 1 ] = static_cast<uint8_t>( line[ i ] - ( y == 0 ? 0 : line[ i - rowBytes ] ) );
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>( row.size() );
        }
        // Deflate until the row is taken in (or, after the last row, the stream has ended),
        // writing each full output buffer as a chunk.
        for( ;; )
        {
            const int result = deflate( &z, last ? Z_FINISH : Z_NO_FLUSH );
            if( result == Z_STREAM_ERROR )
                return false;
            const bool ended = result == Z_STREAM_END;
            if( z.avail_out == 0 || ( ended && z.avail_out < out.size() ) )
            {
                if( !file.Chunk( "IDAT", out.data(), out.size() - z.avail_out ) )
                    return false;
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>( out.size() );
            }
            if( ended || ( !last && z.avail_in == 0 && z.avail_out > 0 ) )
                break;
        }
    }
    return file.Chunk( "IEND", nullptr, 0 );
}

} // namespace

CFrameImage::CFrameImage( int widthPx, int heightPx )
    : myWidth( widthPx > 0 ? widthPx : 0 ),
      myHeight( heightPx > 0 ? heightPx : 0 ),
      myBytes( static_cast<size_t>( myWidth ) * static_cast<size_t>( myHeight ) * 4, 0 )
{
}

CRgba CFrameImage::GetPixel( int x, int y ) const
{
    if( x < 0 || y < 0 || x >= myWidth || y >= myHeight )
        return CRgba();
    const uint8_t* p = &myBytes[ ( static_cast<size_t>( y ) * myWidth + x ) * 4 ];
    return CRgba{ p[ 0 ], p[ 1 ], p[ 2 ], p[ 3 ] };
}

void CFrameImage::SetPixel( int x, int y, const CRgba& colour )
{
    if( x < 0 || y < 0 || x >= myWidth || y >= myHeight )
        return;
    uint8_t* p = &myBytes[ ( static_cast<size_t>( y ) * myWidth + x ) * 4 ];
    p[ 0 ] = colour.r;
    p[ 1 ] = colour.g;
    p[ 2 ] = colour.b;
    p[ 3 ] = colour.a;
}

bool CFrameImage::SaveAsPng( const std::string& path ) const
{
    return SaveRgbaAsPng( path, myWidth, myHeight, myBytes.data(), myBytes.size() );
}

bool SaveRgbaAsPng( const std::string& path, int widthPx, int heightPx, const uint8_t* rgba, size_t byteCount,
                    const std::string& comment, EPngEncoding encoding )
{
    if( widthPx <= 0 || heightPx <= 0 || rgba == nullptr ||
        byteCount < static_cast<size_t>( widthPx ) * static_cast<size_t>( heightPx ) * 4 )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Cannot save an empty picture as %s\n",
                                              ceng::QuotedFileName( path ).c_str() );
        return false;
    }
    std::string problem;
    if( encoding == EPngEncoding::fastest )
    {
        // Written many times a second: a crash of the system may lose the newest frames, but
        // a frame file is always whole.
        const auto write = [ & ]( int fd ) { return WriteQuickPng( fd, widthPx, heightPx, rgba, comment ); };
        if( ReplaceFileWith( path, write, problem, EFlush::toSystem ) )
            return true;
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Cannot write the PNG file %s: %s\n",
                                              ceng::QuotedFileName( path ).c_str(), problem.c_str() );
        return false;
    }
    lodepng::State state;
    // A plain tEXt chunk: a short comment gains nothing from compression and stays readable.
    state.encoder.text_compression = 0;
    if( !comment.empty() )
        lodepng_add_text( &state.info_png, "Comment", comment.c_str() );
    std::vector<uint8_t> encoded;
    unsigned error = lodepng::encode( encoded, rgba, static_cast<unsigned>( widthPx ),
                                      static_cast<unsigned>( heightPx ), state );
    // Replaced whole: a link at path is replaced, never written through.
    problem = error != 0 ? lodepng_error_text( error ) : "";
    if( error == 0 && ReplaceFileContents( path, std::string( encoded.begin(), encoded.end() ), problem ) )
        return true;
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Cannot write the PNG file %s: %s\n",
                                          ceng::QuotedFileName( path ).c_str(), problem.c_str() );
    return false;
}

} // namespace platform
