#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

const char* const CFolderLock::lock_file = "quillo.lock";

CFolderLock::CFolderLock( const std::string& folder ) : myFd( -1 ), myHeldElsewhere( false )
{
    const std::string path = folder + "/" + lock_file;
    // Close-on-exec: a program the game starts must not carry the lock on after the game ends.
    const int fd = open( path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644 );
    if( fd < 0 )
    {
        myProblem = path + ": " + std::strerror( errno );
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
