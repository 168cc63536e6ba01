#ifndef PLATFORM_FILE_REPLACE_H
#define PLATFORM_FILE_REPLACE_H

#include <string>

namespace platform {

/// Replaces the contents of the file at path all at once: the bytes go to a new temporary
/// file "<file>.tmp" in the same folder (whatever had that name is removed first), which is
/// flushed to disk and then renamed over the file, so a crash leaves either the old file or
/// the new one. A symbolic link at path is replaced by the new file, never written through
/// (what it pointed at stays as it was); a file that exists keeps its permission bits.
/// Returns false, with the reason in problem and the file untouched, when path is empty,
/// names something other than a regular file or a link (a folder, a device, a pipe), names
/// a read-only file, or the temporary file cannot be written or renamed. beforeRename, when given, is
/// called with the temporary file's path once it is complete, just before the rename (a
/// test seam: a test can stop the program exactly there).
bool ReplaceFileContents( const std::string& path, const std::string& contents, std::string& problem,
                          void ( *beforeRename )( const std::string& temporaryPath ) = nullptr );

/// Copies the regular file at from to a new file at to, made exclusively (mode 0600): when
/// anything, a link included, already has the name to, nothing is written, nameTaken is
/// true and the result is false. Also false, with the reason in problem and no file left at
/// to, when from is no regular file or cannot be read or the copy cannot be written.
bool CopyToNewFile( const std::string& from, const std::string& to, bool& nameTaken, std::string& problem );

/// Adds text at the end of the regular file at path, making the file when it is missing. A
/// symbolic link at path is not written through and something other than a regular file (a
/// folder, a pipe, a device) is not written to: false, with the reason in problem.
bool AppendToFile( const std::string& path, const std::string& text, std::string& problem );

} // namespace platform

#endif
