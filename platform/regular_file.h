#ifndef PLATFORM_REGULAR_FILE_H
#define PLATFORM_REGULAR_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_descriptor.h"

namespace platform {

// Reading a file that came from outside the program (named by a level, a sprite file, a brush,
// a font, a save): only a regular file is read, and only up to the size its kind needs, so
// that a named pipe cannot block the game, a device cannot be read for ever and a huge file
// cannot take the memory.

/// Opens the file at path to read it when it is a regular file, without waiting, so a named
/// pipe never blocks. Returns the open descriptor, or one holding nothing with the reason in
/// problem ("it cannot be opened: ...", "it is not a regular file (a folder, device or pipe)").
CFileDescriptor OpenRegularFile( const std::string& path, std::string& problem );

/// Reads the whole regular file at path into contents when it holds at most maxBytes, opened
/// by OpenRegularFile. Returns false, with contents empty
/// and the reason in problem ("it cannot be opened: ...", "it is not a regular file (a
/// folder, device or pipe)", "it is more than N bytes"), otherwise; a file that grows past
/// maxBytes while it is read is refused too.
bool ReadRegularFile( const std::string& path, size_t maxBytes, std::string& contents, std::string& problem );
/// The same into bytes.
bool ReadRegularFile( const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& problem );

/// The absolute, lexically normal form of path with every symbolic link of the part of it that
/// exists followed (a missing file is placed by the folders above it); "" for an empty path or
/// when the file system cannot say.
std::string RealPath( const std::string& path );

/// True when path, once every symbolic link in it is followed, lies inside folder (both made
/// absolute first; a missing file is judged by the folders above it). False for an empty path
/// or folder. CFolderCheck( folder ).Holds( path ).
bool LiesInFolder( const std::string& path, const std::string& folder );

/// A folder with its links followed once, to ask of many paths whether they lie in it: a load
/// may name thousands of files of the player's folder. A file named directly in the folder (as
/// it is written or with its links followed), a name other than "." or "..", costs one look
/// at the file system, at whether it is a link itself; a link, and any other path, is resolved
/// whole (RealPath). The folder's own links are taken as they were when the check was made.
class CFolderCheck
{
public:
    explicit CFolderCheck( const std::string& folder );

    /// True when path, once every symbolic link in it is followed, lies inside the folder (as
    /// LiesInFolder); false for an empty path, or when the folder could not be resolved.
    bool Holds( const std::string& path ) const;
    /// The folder as it was given, absolute and lexically normal.
    const std::string& Folder() const { return myFolder; }

    /// True when path is folder + "/" + a name that is neither "." nor ".." (no look at the
    /// file system): the one look Holds takes for it.
    static bool NamesAFileDirectlyIn( const std::string& path, const std::string& folder );

private:
    std::string myFolder;
    std::string myRealFolder;
};

} // namespace platform

#endif
