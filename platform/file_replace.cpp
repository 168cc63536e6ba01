#include "platform/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_descriptor.h"
#include "platform/platform_files.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string Reason( int error )
{
    return std::strerror( error );
}

EWriteFailure KindOf( int error )
{
    switch( error )
    {
    case ENOSPC:
    case EDQUOT:
        return EWriteFailure::diskFull;
    case EFBIG:
        return EWriteFailure::fileSizeLimit;
    case EACCES:
    case EPERM:
    case EROFS:
        return EWriteFailure::noPermission;
    default:
        return EWriteFailure::other;
    }
}

// The player's folder is found once a run; a player who empties their saves by removing it
// while the game runs gets it back at the next save. True when target's folder is the
// player's folder and it was made anew; no other folder is ever made here.
bool RemakePlayersFolder( const std::string& target )
{
    const fs::path folder = fs::path( target ).parent_path().lexically_normal();
    if( folder != fs::path( DocumentsFolder() ) )
        return false;
    std::error_code error;
    return fs::create_directories( folder, error ) && !error;
}

// A new, empty file "<target>.tmp" beside target, opened for writing. Whatever has that name
// (a file left by an interrupted save, a link) is removed first, not written through, and
// the file is made exclusively.
int CreateTemporary( const std::string& target, mode_t mode, std::string& name, std::string& problem,
                     EWriteFailure& kind )
{
    name = target + ".tmp";
    if( unlink( name.c_str() ) != 0 && errno != ENOENT )
    {
        kind = KindOf( errno );
        problem = "the old temporary file beside it cannot be removed (" + Reason( errno ) + ")";
        return -1;
    }
    int fd = open( name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode );
    if( fd < 0 && errno == ENOENT && RemakePlayersFolder( target ) )
        fd = open( name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode );
    if( fd >= 0 )
        return fd;
    kind = KindOf( errno );
    if( kind == EWriteFailure::noPermission )
        problem = "its folder cannot be written (" + Reason( errno ) + ")";
    else
        problem = "no temporary file can be made beside it (" + Reason( errno ) + ")";
    return fd;
}

bool WriteAll( int fd, const std::string& contents )
{
    return WriteAllTo( fd, contents.data(), contents.size() );
}

// ReplaceFileWith's work; kind says why it failed (left as it was on success).
bool Replace( const std::string& path, const std::function<bool( int fd )>& writeContents, std::string& problem,
              EFlush flush, void ( *beforeRename )( const std::string& temporaryPath ), EWriteFailure& kind )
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
        kind = KindOf( errno );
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
        kind = EWriteFailure::noPermission;
        problem = "it is read-only";
        return false;
    }

    // A new file gets the usual permissions less the umask; an existing one keeps its own.
    const mode_t mode = exists ? static_cast<mode_t>( info.st_mode & 07777 ) : 0666;
    std::string temporary;
    CFileDescriptor file( CreateTemporary( target, mode, temporary, problem, kind ) );
    if( file.Get() < 0 )
        return false;
    errno = 0;
    bool written = writeContents( file.Get() );
    if( written && exists )
        written = fchmod( file.Get(), mode ) == 0;
    written = written && ( flush == EFlush::toSystem || fsync( file.Get() ) == 0 );
    const int writeError = errno;
    written = file.Close() && written;
    if( !written )
    {
        const int error = writeError != 0 ? writeError : errno;
        kind = KindOf( error );
        problem = "writing the temporary file failed" + ( error != 0 ? " (" + Reason( error ) + ")" : std::string() );
        unlink( temporary.c_str() );
        return false;
    }
    if( beforeRename != nullptr )
        beforeRename( temporary );
    if( rename( temporary.c_str(), target.c_str() ) != 0 )
    {
        kind = KindOf( errno );
        problem = "the temporary file cannot replace it (" + Reason( errno ) + ")";
        unlink( temporary.c_str() );
        return false;
    }
    return true;
}

} // namespace

void IgnoreFileSizeSignal()
{
    // Without this a save past a file-size limit (ulimit -f, a quota set that way) ends the
    // game part way, where a full disk only fails the write. A static is made once, also when
    // threads race to it.
    static const bool ignored = [] {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        return sigaction( SIGXFSZ, &ignore, nullptr ) == 0;
    }();
    static_cast<void>( ignored );
}

bool WriteAllTo( int fd, const void* data, size_t size )
{
    const char* bytes = static_cast<const char*>( data );
    size_t done = 0;
    while( done < size )
    {
        const ssize_t written = write( fd, bytes + done, size - done );
        if( written < 0 && errno == EINTR )
            continue;
        if( written == 0 )
            errno = ENOSPC;
        if( written <= 0 )
            return false;
        done += static_cast<size_t>( written );
    }
    return true;
}

bool ReplaceFileContents( const std::string& path, const std::string& contents, std::string& problem,
                          void ( *beforeRename )( const std::string& temporaryPath ), EWriteFailure* failure )
{
    return ReplaceFileWith(
        path, [ &contents ]( int fd ) { return WriteAll( fd, contents ); }, problem, EFlush::toDisk, beforeRename,
        failure );
}

bool ReplaceFileWith( const std::string& path, const std::function<bool( int fd )>& writeContents,
                      std::string& problem, EFlush flush, void ( *beforeRename )( const std::string& temporaryPath ),
                      EWriteFailure* failure )
{
    IgnoreFileSizeSignal();
    EWriteFailure kind = EWriteFailure::other;
    const bool replaced = Replace( path, writeContents, problem, flush, beforeRename, kind );
    if( failure != nullptr )
        *failure = replaced ? EWriteFailure::none : kind;
    return replaced;
}

bool MoveToNewName( const std::string& from, const std::string& to, bool& nameTaken, std::string& problem )
{
    nameTaken = false;
    problem.clear();
    struct stat info{};
    if( lstat( from.c_str(), &info ) != 0 )
    {
        problem = "it cannot be found (" + Reason( errno ) + ")";
        return false;
    }
    if( !S_ISREG( info.st_mode ) && !S_ISLNK( info.st_mode ) )
    {
        problem = "it is not a regular file";
        return false;
    }
    // Never over an existing name, a link included: an earlier file there may be the
    // player's only record.
    if( renameat2( AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE ) == 0 )
        return true;
    nameTaken = errno == EEXIST;
    problem = "it cannot be renamed (" + Reason( errno ) + ")";
    return false;
}

bool AppendToFile( const std::string& path, const std::string& text, std::string& problem )
{
    IgnoreFileSizeSignal();
    problem.clear();
    // No link is followed and nothing but a regular file is written to; opening a pipe does
    // not wait for a reader.
    const CFileDescriptor file( open( path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                                      0666 ) );
    struct stat info{};
    if( file.Get() < 0 )
        problem = errno == ELOOP ? "it is a symbolic link" : "it cannot be opened (" + Reason( errno ) + ")";
    else if( fstat( file.Get(), &info ) != 0 || !S_ISREG( info.st_mode ) )
        problem = "it is not a regular file";
    else if( !WriteAll( file.Get(), text ) )
        problem = "writing failed (" + Reason( errno ) + ")";
    return problem.empty();
}

} // namespace platform
