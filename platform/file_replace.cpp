#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Links followed before giving up, as the kernel does for a path.
const int max_link_hops = 40;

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

std::string FolderOf( const std::string& path )
{
    const size_t slash = path.rfind( '/' );
    if( slash == std::string::npos )
        return ".";
    return slash == 0 ? "/" : path.substr( 0, slash );
}

// The file that path finally names, following symbolic links. exists tells whether that file
// is there; info describes it then. False, with the reason, when a link cannot be read or
// the links do not end.
bool FinalTarget( const std::string& path, std::string& target, bool& exists, struct stat& info, std::string& problem )
{
    target = path;
    for( int hop = 0; hop <= max_link_hops; ++hop )
    {
        if( lstat( target.c_str(), &info ) != 0 )
        {
            exists = false;
            if( errno == ENOENT )
                return true;
            problem = Reason( errno );
            return false;
        }
        exists = true;
        if( !S_ISLNK( info.st_mode ) )
            return true;

        std::string link( static_cast<size_t>( info.st_size > 0 ? info.st_size : 256 ) + 1, '\0' );
        const ssize_t length = readlink( target.c_str(), link.data(), link.size() );
        if( length < 0 || static_cast<size_t>( length ) >= link.size() )
        {
            problem = "its symbolic link cannot be read";
            return false;
        }
        link.resize( static_cast<size_t>( length ) );
        target = !link.empty() && link[ 0 ] == '/' ? link : FolderOf( target ) + "/" + link;
    }
    problem = "its symbolic links do not end";
    return false;
}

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
    std::string target;
    bool exists = false;
    struct stat info{};
    if( !FinalTarget( path, target, exists, info, problem ) )
        return false;
    if( exists && !S_ISREG( info.st_mode ) )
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
