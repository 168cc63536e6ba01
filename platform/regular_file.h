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
/// or folder.
bool LiesInFolder( const std::string& path, const std::string& folder );

} // namespace platform

#endif
