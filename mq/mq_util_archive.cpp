#include "mq/mq_util_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace {

const size_t gzip_header_bytes = 10;
const size_t gzip_trailer_bytes = 8;
const unsigned char flag_hcrc = 0x02;
const unsigned char flag_extra = 0x04;
const unsigned char flag_name = 0x08;
const unsigned char flag_comment = 0x10;
const unsigned char flags_reserved = 0xE0;
// The output grows in steps of at least this much when ISIZE was too small a guess.
const size_t min_growth_bytes = 64 * 1024;
// Deflate cannot unpack to more than 1032 bytes a packed byte (a run of 258-byte copies coded
// in under two bits each); with some room for block headers, an ISIZE above this much per
// packed byte is a lie.
const size_t max_unpack_ratio = 1040;
const size_t unpack_allowance_bytes = 1024;

std::unique_ptr<MqBytes> Refuse( const char* reason )
{
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Gzip-packed data refused: %s.\n", reason );
    return nullptr;
}

std::unique_ptr<MqBytes> RefuseZlib( const char* step, int code )
{
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Gzip-packed data refused: %s error: %d\n", step, code );
    return nullptr;
}

// Moves at past a zero-terminated field; false when the field runs to the end of the data.
bool SkipZeroTerminated( const MqBytes& bytes, size_t end, size_t& at )
{
    const unsigned char* found = static_cast<const unsigned char*>(
        std::memchr( bytes.data() + at, 0, end - at ) );
    if( !found )
        return false;
    at = size_t( found - bytes.data() ) + 1;
    return true;
}

// Where the deflate stream starts, after the header and its optional fields; 0 when the
// header is malformed or runs into the trailer.
size_t DeflateStart( const MqBytes& bytes )
{
    const size_t end = bytes.size() - gzip_trailer_bytes;
    const unsigned char flags = bytes[ 3 ];
    size_t at = gzip_header_bytes;
    if( flags & flag_extra )
    {
        if( end - at < 2 )
            return 0;
        const size_t extraBytes = MqReadU16( bytes, at );
        at += 2;
        if( end - at < extraBytes )
            return 0;
        at += extraBytes;
    }
    if( ( flags & flag_name ) && !SkipZeroTerminated( bytes, end, at ) )
        return 0;
    if( ( flags & flag_comment ) && !SkipZeroTerminated( bytes, end, at ) )
        return 0;
    if( flags & flag_hcrc )
    {
        if( end - at < 2 )
            return 0;
        at += 2;
    }
    return at;
}

// Ends the inflate however the unpacking leaves.
class CInflater
{
public:
    CInflater() { std::memset( &myStream, 0, sizeof( myStream ) ); }
    ~CInflater()
    {
        if( myStarted )
            inflateEnd( &myStream );
    }
    CInflater( const CInflater& ) = delete;
    CInflater& operator=( const CInflater& ) = delete;

    int Start()
    {
        const int result = inflateInit2( &myStream, -MAX_WBITS );
        myStarted = result == Z_OK;
        return result;
    }
    int End()
    {
        myStarted = false;
        return inflateEnd( &myStream );
    }
    z_stream& Stream() { return myStream; }

private:
    z_stream myStream;
    bool myStarted = false;
};

} // namespace

std::unique_ptr<MqBytes> MqUtilArchive::decompressGzip( const MqBytes* data )
{
    if( !data )
        return nullptr;
    const MqBytes& bytes = *data;
    if( bytes.size() < gzip_header_bytes + gzip_trailer_bytes )
        return Refuse( "too short for a gzip header and trailer" );
    if( bytes[ 0 ] != 0x1f || bytes[ 1 ] != 0x8b || bytes[ 2 ] != 8 )
        return Refuse( "not a gzip member packed with deflate" );
    if( bytes[ 3 ] & flags_reserved )
        return Refuse( "reserved header flags are set" );
    const size_t start = DeflateStart( bytes );
    if( start == 0 )
        return Refuse( "the header's fields run past the end" );

    const size_t trailerAt = bytes.size() - gzip_trailer_bytes;
    const uint32_t declaredBytes = MqReadU32( bytes, trailerAt + 4 );
    if( declaredBytes > mq_max_sound_bytes )
        return Refuse( "the unpacked size is larger than sound data may be" );
    if( declaredBytes > ( trailerAt - start ) * max_unpack_ratio + unpack_allowance_bytes )
        return Refuse( "the unpacked size is more than the packed data can hold" );

    CInflater inflater;
    const int started = inflater.Start();
    if( started != Z_OK )
        return RefuseZlib( "inflateInit", started );

    // Inflate into the running position; the output grows only while the stream still has
    // data, and never past the cap, so a false ISIZE can neither overrun nor exhaust memory.
    std::unique_ptr<MqBytes> out( new MqBytes( std::max<size_t>( declaredBytes, 1 ) ) );
    z_stream& stream = inflater.Stream();
    stream.next_in = const_cast<Bytef*>( bytes.data() + start );
    stream.avail_in = uInt( bytes.size() - start );
    size_t written = 0;
    for( ;; )
    {
        if( written == out->size() )
        {
            if( out->size() > mq_max_sound_bytes )
                return Refuse( "the data unpacks to more than sound data may be" );
            out->resize( std::min( out->size() + std::max( out->size(), min_growth_bytes ), mq_max_sound_bytes + 1 ) );
        }
        stream.next_out = out->data() + written;
        stream.avail_out = uInt( out->size() - written );
        const int result = inflate( &stream, Z_NO_FLUSH );
        written = out->size() - stream.avail_out;
        if( result == Z_STREAM_END )
            break;
        if( result == Z_BUF_ERROR && stream.avail_out == 0 )
            continue;
        if( result == Z_BUF_ERROR )
            return Refuse( "the deflate stream is cut short" );
        if( result != Z_OK )
            return RefuseZlib( "large inflate", result );
    }
    const int ended = inflater.End();
    if( ended != Z_OK )
        return RefuseZlib( "inflateEnd", ended );
    if( written != declaredBytes )
        return Refuse( "the unpacked size differs from the size in the trailer" );
    out->resize( written );
    return out;
}

std::unique_ptr<MqBytes> MqUtilArchive::decompressGzipFromPath( const char* path )
{
    MqBytes bytes;
    if( !MqReadFileBytes( path, bytes ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The gzip-packed file %s cannot be read.\n",
                                              ceng::QuotedFileName( path ? path : "" ).c_str() );
        return nullptr;
    }
    return decompressGzip( &bytes );
}
