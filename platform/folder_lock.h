#ifndef PLATFORM_FOLDER_LOCK_H
#define PLATFORM_FOLDER_LOCK_H

#include <string>

namespace platform {

/// Claims a folder for one process: an exclusive advisory lock (flock) on the file
/// "quillo.lock" in it, held while the object lives. The system releases it when the process
/// ends in any way, a crash or a kill included, so no stale lock is ever left behind (the
/// empty file stays). Other open descriptions of the file conflict too, so a second lock in
/// the same process is refused as well. The lock file must be a regular file: anything else
/// in its place (a folder, a link, a pipe, a device) is never opened, and the lock is not
/// held.
class CFolderLock
{
public:
    /// The lock file's name in the folder.
    static const char* const lock_file;   // "quillo.lock"

    /// Tries to take the lock on folder (an existing folder) at once, without waiting.
    explicit CFolderLock( const std::string& folder );
    /// Releases the lock, if held.
    ~CFolderLock();
    CFolderLock( const CFolderLock& ) = delete;
    CFolderLock& operator=( const CFolderLock& ) = delete;

    /// True while this object holds the lock.
    bool IsHeld() const { return myFd >= 0; }
    /// True when the lock was refused because another holder has it.
    bool IsHeldElsewhere() const { return myHeldElsewhere; }
    /// True when the lock file could not be made because the folder cannot be written (its
    /// permissions, a read-only file system).
    bool IsFolderUnwritable() const { return myFolderUnwritable; }
    /// Why the lock is not held, for a message ("" when it is): the lock file's path and the
    /// system's reason, or what stands in the lock file's place ("...: it is a named pipe, not
    /// a regular file").
    const std::string& GetProblem() const { return myProblem; }

private:
    int myFd;
    bool myHeldElsewhere;
    bool myFolderUnwritable;
    std::string myProblem;
};

} // namespace platform

#endif
