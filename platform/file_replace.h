#ifndef PLATFORM_FILE_REPLACE_H
#define PLATFORM_FILE_REPLACE_H

#include <string>

namespace platform {

/// Replaces the contents of the file at path all at once: the bytes go to a new temporary
/// file in the same folder, which is flushed to disk and then renamed over the file, so a
/// crash leaves either the old file or the new one. A symbolic link is followed to the file it
/// names (the link stays a link); a file that exists keeps its permission bits. Returns false,
/// with the reason in problem and the file untouched, when path is empty, names something
/// other than a regular file (a folder, a device, a pipe, a link loop), names a read-only
/// file, or the temporary file cannot be written or renamed.
bool ReplaceFileContents( const std::string& path, const std::string& contents, std::string& problem );

} // namespace platform

#endif
