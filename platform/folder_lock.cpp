#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const char* const CFolderLock::lock_file = "quillo.lock";

CFolderLock::CFolderLock( const std::string& folder ) :
    myFd( -1 ),
    myHeldElsewhere( false ),
    myFolderUnwritable( false )
{
    const std::string path = folder + "/" + lock_file;
    // Close-on-exec: a program the game starts must not carry the lock on after the game ends.
    const int fd = open( path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644 );
    if( fd < 0 )
    {
        const int error = errno;
        // Refused while no lock file is there: the folder takes no new file.
        struct stat info;
        myFolderUnwritable = error == EROFS || ( ( error == EACCES || error == EPERM ) &&
                                                 lstat( path.c_str(), &info ) != 0 && errno == ENOENT );
        myProblem = path + ": " + std::strerror( error );
        return;
    }
    int result;
    do
        result = flock( fd, LOCK_EX | LOCK_NB );
    while( result != 0 && errno == EINTR );
    if( result != 0 )
    {
        myHeldElsewhere = errno == EWOULDBLOCK;
        myProblem = path + ": " + ( myHeldElsewhere ? std::string( "already held" ) : std::strerror( errno ) );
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
