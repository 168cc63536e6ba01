#include "mq/mq_bytes.h"

#include <cstdio>
#include <memory>

namespace {

struct CFileCloser
{
    void operator()( std::FILE* file ) const { std::fclose( file ); }
};

} // namespace

bool MqReadFileBytes( const char* path, MqBytes& out )
{
    out.clear();
    if( !path )
        return false;
    std::unique_ptr<std::FILE, CFileCloser> file( std::fopen( path, "rb" ) );
    if( !file )
        return false;

    // Read in pieces rather than trusting a size asked up front: the file may be a pipe or
    // may grow, and the cap must hold either way.
    unsigned char piece[ 64 * 1024 ];
    size_t got = 0;
    while( ( got = std::fread( piece, 1, sizeof( piece ), file.get() ) ) > 0 )
    {
        if( out.size() + got > mq_max_sound_bytes )
        {
            out.clear();
            return false;
        }
        out.insert( out.end(), piece, piece + got );
    }
    if( std::ferror( file.get() ) )
    {
        out.clear();
        return false;
    }
    return true;
}

uint16_t MqReadU16( const MqBytes& bytes, size_t at )
{
    return uint16_t( bytes[ at ] | bytes[ at + 1 ] << 8 );
}

uint32_t MqReadU32( const MqBytes& bytes, size_t at )
{
    return uint32_t( MqReadU16( bytes, at ) ) | uint32_t( MqReadU16( bytes, at + 2 ) ) << 16;
}
