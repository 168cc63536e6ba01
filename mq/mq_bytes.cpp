#include "mq/mq_bytes.h"

#include <string>

#include "platform/regular_file.h"

bool MqReadFileBytes( const char* path, MqBytes& out )
{
    // Only a regular file, never waited on (a pipe) nor read for ever (a device).
    std::string problem;
    return path != nullptr && platform::ReadRegularFile( path, mq_max_sound_bytes, out, problem );
}

uint16_t MqReadU16( const MqBytes& bytes, size_t at )
{
    return uint16_t( bytes[ at ] | bytes[ at + 1 ] << 8 );
}

uint32_t MqReadU32( const MqBytes& bytes, size_t at )
{
    return uint32_t( MqReadU16( bytes, at ) ) | uint32_t( MqReadU16( bytes, at + 2 ) ) << 16;
}
