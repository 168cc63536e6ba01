#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ceng/utils/string/string_utils.h"

namespace platform {

const char* const CFolderLock::lock_file = "quillo.lock";

namespace {

// What the file of mode is, for a message, when it is no regular file.
const char* KindOf( mode_t mode )
{
    if( S_ISDIR( mode ) )
        return "a folder";
    if( S_ISLNK( mode ) )
        return "a symbolic link";
    if( S_ISFIFO( mode ) )
        return "a named pipe";
    if( S_ISCHR( mode ) || S_ISBLK( mode ) )
        return "a device";
    if( S_ISSOCK( mode ) )
        return "a socket";
    return "something else";
}

} // namespace

CFolderLock::CFolderLock( const std::string& folder ) :
    myFd( -1 ),
    myHeldElsewhere( false ),
    myFolderUnwritable( false )
{
    const std::string path = folder + "/" + lock_file;
    // Anything but a regular file is left unopened: opening a device can act on it (rewind a
    // tape, wake a modem) and opening a pipe can wait for a writer.
    struct stat info;
    if( lstat( path.c_str(), &info ) == 0 && !S_ISREG( info.st_mode ) )
    {
        myProblem =
            ceng::QuotedFileName( path ) + ": it is " + std::string( KindOf( info.st_mode ) ) + ", not a regular file";
        return;
    }
    // Close-on-exec: a program the game starts must not carry the lock on after the game ends.
    // Should a non-file take the name after the look above, opening it neither follows a
    // link nor waits, nor makes a terminal the game's, and the check below refuses it.
    const int fd = open( path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644 );
    if( fd >= 0 && ( fstat( fd, &info ) != 0 || !S_ISREG( info.st_mode ) ) )
    {
        myProblem = ceng::QuotedFileName( path ) + ": it is not a regular file";
        close( fd );
        return;
    }
    if( fd < 0 )
    {
        const int error = errno;
        // Refused while no lock file is there: the folder takes no new file.
        myFolderUnwritable = error == EROFS || ( ( error == EACCES || error == EPERM ) &&
                                                 lstat( path.c_str(), &info ) != 0 && errno == ENOENT );
        myProblem = ceng::QuotedFileName( path ) + ": " + std::strerror( error );
        return;
    }
    int result;
    do
        result = flock( fd, LOCK_EX | LOCK_NB );
    while( result != 0 && errno == EINTR );
    if( result != 0 )
    {
        myHeldElsewhere = errno == EWOULDBLOCK;
        myProblem = ceng::QuotedFileName( path ) + ": " +
                    ( myHeldElsewhere ? std::string( "already held" ) : std::strerror( errno ) );
        close( fd );
        return;
    }
    myFd = fd;
}

CFolderLock::~CFolderLock()
{
    // Closing the last descriptor of the open file releases the lock.
    if( myFd >= 0 )
        close( myFd );
}

} // namespace platform
