#ifndef PLATFORM_FILE_REPLACE_H
#define PLATFORM_FILE_REPLACE_H

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

/// Why a file could not be written, in the few kinds the player is told apart.
enum class EWriteFailure
{
    /// It was written.
    none,
    /// No space is left on the disk, or the user's disk quota is used up.
    diskFull,
    /// The file would grow past the process's file-size limit (ulimit -f, RLIMIT_FSIZE).
    fileSizeLimit,
    /// The file, or its folder, may not be written.
    noPermission,
    /// The player's folder is gone and cannot be made anew (see ReplaceFileContents).
    folderMissing,
    /// Anything else: no file name, a folder in the file's place, an input/output error.
    other
};

/// Makes a write past the process's file-size limit fail with EFBIG, as a write to a full
/// disk fails with ENOSPC, instead of ending the process with SIGXFSZ: the signal is ignored
/// from the first call on (each later call costs nothing). Every writer below calls it.
void IgnoreFileSizeSignal();

/// Replaces the contents of the file at path all at once: the bytes go to a new temporary
/// file "<file>.tmp" in the same folder (whatever had that name is removed first), which is
/// flushed to disk and then renamed over the file, so a crash leaves either the old file or
/// the new one. A symbolic link at path is replaced by the new file, never written through
/// (what it pointed at stays as it was); a file that exists keeps its permission bits. The
/// player's folder (DocumentsFolder), removed while the game runs, is made anew: at its own
/// name, or, when that name is a link whose target was removed, as that target (that one link
/// is followed, and only the target's last folder is made: a target whose parent is missing is
/// not made). No other missing folder is made. A player's folder that cannot be made fails the
/// save as EWriteFailure::folderMissing, and each later save tries again.
/// Returns false, with the reason in problem and the file untouched, when path is empty,
/// names something other than a regular file or a link (a folder, a device, a pipe), names
/// a read-only file, or the temporary file cannot be written or renamed (a full disk, the
/// file-size limit); no temporary file is then left. failure, when given, receives the kind of
/// failure (EWriteFailure::none on success). beforeRename, when given, is called with the
/// temporary file's path once it is complete, just before the rename (a test seam: a test can
/// stop the program exactly there).
bool ReplaceFileContents( const std::string& path, const std::string& contents, std::string& problem,
                          void ( *beforeRename )( const std::string& temporaryPath ) = nullptr,
                          EWriteFailure* failure = nullptr );

/// Whether a replaced file is flushed to disk before it takes the old one's place.
enum class EFlush
{
    /// The replacement survives a crash of the system too: for the player's saves.
    toDisk,
    /// Left to the system: a crash of the system may lose the new file (never leave a part
    /// of it), for files written many times a second such as frame captures.
    toSystem
};

/// As ReplaceFileContents, for contents made as they are written: writeContents gets the
/// temporary file's descriptor and writes the whole contents to it (WriteAllTo), returning
/// false when it could not (errno set by the failed write, or 0 for a failure of its own).
/// Nothing but a complete file ever has the name path; no temporary file is left on any way
/// out, a failed write or an exception from writeContents or beforeRename included (the
/// exception goes on to the caller).
bool ReplaceFileWith( const std::string& path, const std::function<bool( int fd )>& writeContents,
                      std::string& problem, EFlush flush = EFlush::toDisk,
                      void ( *beforeRename )( const std::string& temporaryPath ) = nullptr,
                      EWriteFailure* failure = nullptr );

/// Writes size bytes at data to the file descriptor fd, retrying short and interrupted
/// writes. False (errno says why) when a write fails, for instance on a full disk.
bool WriteAllTo( int fd, const void* data, size_t size );

/// Gives the regular file at from the new name to in the same file system, at once and
/// whatever its size (a symbolic link at from is moved as the link): when anything, a link
/// included, already has the name to, nothing changes, nameTaken is true and the result is
/// false. Also false, with the reason in problem and from as it was, when from is missing or
/// no regular file or link, or the name cannot be changed.
bool MoveToNewName( const std::string& from, const std::string& to, bool& nameTaken, std::string& problem );

/// Adds text at the end of the regular file at path, making the file when it is missing. A
/// symbolic link at path is not written through and something other than a regular file (a
/// folder, a pipe, a device) is not written to: false, with the reason in problem.
bool AppendToFile( const std::string& path, const std::string& text, std::string& problem );

} // namespace platform

#endif
