#include "platform/file_version.h"

#include <sys/stat.h>

#include <tuple>

namespace platform {

namespace {

std::tuple<uint64_t, uint64_t, uint64_t, int64_t> Fields( const CFileVersion& version )
{
    return std::make_tuple( version.device, version.inode, version.size, version.changedNs );
}

} // namespace

bool CFileVersion::operator==( const CFileVersion& other ) const
{
    return Fields( *this ) == Fields( other );
}

bool CFileVersion::operator<( const CFileVersion& other ) const
{
    return Fields( *this ) < Fields( other );
}

bool FileVersionOf( const std::string& path, CFileVersion& version )
{
    struct stat info;
    if( path.empty() || ::stat( path.c_str(), &info ) != 0 )
        return false;
    version.device = static_cast<uint64_t>( info.st_dev );
    version.inode = static_cast<uint64_t>( info.st_ino );
    version.size = static_cast<uint64_t>( info.st_size );
    // The status change time moves on every write and rename too, and cannot be set back
    // by a program, unlike the modification time.
    version.changedNs = static_cast<int64_t>( info.st_ctim.tv_sec ) * 1000000000 + info.st_ctim.tv_nsec;
    return true;
}

} // namespace platform
