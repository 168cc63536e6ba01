#ifndef PLATFORM_FILE_VERSION_H
#define PLATFORM_FILE_VERSION_H

#include <cstdint>
#include <string>

namespace platform {

/// What a file is now, once symbolic links are followed: every name of one file (its
/// spellings, links to it, hard links) gives the same version, and a file changed in place or
/// replaced gives a new one. Caches of parsed files key on it, so that a name spelled many
/// ways is parsed once and an edited file is not taken for its old contents.
struct CFileVersion
{
    uint64_t device = 0;
    uint64_t inode = 0;
    /// Bytes.
    uint64_t size = 0;
    /// Time of the last change to the file's contents or status, in nanoseconds.
    int64_t changedNs = 0;

    bool operator==( const CFileVersion& other ) const;
    bool operator<( const CFileVersion& other ) const;
};

/// The version of the file at path into version; false, leaving it unchanged, when the file
/// cannot be examined (it is missing, or a folder on the way cannot be searched).
bool FileVersionOf( const std::string& path, CFileVersion& version );

} // namespace platform

#endif
