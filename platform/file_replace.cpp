#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

std::string Reason( int error )
{
    return std::strerror( error );
}

// Closes a file descriptor once.
class CFileDescriptor
{
public:
    explicit CFileDescriptor( int fd ) : myFd( fd ) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor( const CFileDescriptor& ) = delete;
    CFileDescriptor& operator=( const CFileDescriptor& ) = delete;

    int Get() const { return myFd; }
    /// Closes the descriptor; false when closing reported an error (a failed write back).
    bool Close()
    {
        const int fd = myFd;
        myFd = -1;
        return fd < 0 || close( fd ) == 0;
    }

private:
    int myFd;
};

// A new, empty file "<target>.tmp" beside target, opened for writing. Whatever has that name
// (a file left by an interrupted save, a link) is removed first, not written through, and
// the file is made exclusively.
int CreateTemporary( const std::string& target, mode_t mode, std::string& name, std::string& problem )
{
    name = target + ".tmp";
    if( unlink( name.c_str() ) != 0 && errno != ENOENT )
    {
        problem = "the old temporary file beside it cannot be removed (" + Reason( errno ) + ")";
        return -1;
    }
    const int fd = open( name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode );
    if( fd < 0 )
        problem = "no temporary file can be made beside it (" + Reason( errno ) + ")";
    return fd;
}

bool WriteAll( int fd, const std::string& contents )
{
    size_t done = 0;
    while( done < contents.size() )
    {
        const ssize_t written = write( fd, contents.data() + done, contents.size() - done );
        if( written < 0 && errno == EINTR )
            continue;
        if( written <= 0 )
            return false;
        done += static_cast<size_t>( written );
    }
    return true;
}

} // namespace

bool ReplaceFileContents( const std::string& path, const std::string& contents, std::string& problem,
                          void ( *beforeRename )( const std::string& temporaryPath ) )
{
    problem.clear();
    if( path.empty() )
    {
        problem = "no file name";
        return false;
    }
    // The name itself is replaced, never what a symbolic link there points at: a link planted
    // in the player's folder must not turn a save into a write anywhere else.
    const std::string& target = path;
    struct stat info{};
    bool exists = lstat( target.c_str(), &info ) == 0;
    if( !exists && errno != ENOENT )
    {
        problem = Reason( errno );
        return false;
    }
    if( exists && S_ISLNK( info.st_mode ) )
        exists = false;
    else if( exists && !S_ISREG( info.st_mode ) )
    {
        problem = S_ISDIR( info.st_mode ) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // The owner's write bit decides, also for a process that could write anyway (root).
    if( exists && ( ( info.st_mode & S_IWUSR ) == 0 || access( target.c_str(), W_OK ) != 0 ) )
    {
        problem = "it is read-only";
        return false;
    }

    // A new file gets the usual permissions less the umask; an existing one keeps its own.
    const mode_t mode = exists ? static_cast<mode_t>( info.st_mode & 07777 ) : 0666;
    std::string temporary;
    CFileDescriptor file( CreateTemporary( target, mode, temporary, problem ) );
    if( file.Get() < 0 )
        return false;
    bool written = WriteAll( file.Get(), contents );
    if( written && exists )
        written = fchmod( file.Get(), mode ) == 0;
    written = written && fsync( file.Get() ) == 0;
    written = file.Close() && written;
    if( !written )
    {
        problem = "writing the temporary file failed (" + Reason( errno ) + ")";
        unlink( temporary.c_str() );
        return false;
    }
    if( beforeRename != nullptr )
        beforeRename( temporary );
    if( rename( temporary.c_str(), target.c_str() ) != 0 )
    {
        problem = "the temporary file cannot replace it (" + Reason( errno ) + ")";
        unlink( temporary.c_str() );
        return false;
    }
    return true;
}

} // namespace platform
