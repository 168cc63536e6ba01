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

#include "ceng/utils/string/string_utils.h"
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

// What became of the player's folder when a save found its own folder missing.
enum class EFolderRemade
{
    // The save's folder is not the player's: no folder is made for it.
    notPlayers,
    made,
    notMade
};

// The player's folder is found once a run; a player who empties their saves by removing it
// while the game runs gets it back at the next save. Where the player gave the folder as a
// link, the folder is made where the link points: the player named that place. Only that one
// link is followed, and only its last folder is made, so that a save never makes folders
// anywhere the player did not name (under the mount point of a disk taken away, say). No other
// folder is ever made here; why, when the player's folder could not be made.
EFolderRemade RemakePlayersFolder( const std::string& target, std::string& why )
{
    const fs::path folder = fs::path( target ).parent_path().lexically_normal();
    if( folder != fs::path( DocumentsFolder() ) )
        return EFolderRemade::notPlayers;
    std::error_code error;
    fs::path place = folder;
    int made = 0;
    if( !fs::is_symlink( fs::symlink_status( folder, error ) ) )
    {
        fs::create_directories( folder, error );
        made = error ? error.value() : 0;
    }
    else
    {
        const fs::path pointsAt = fs::read_symlink( folder, error );
        place = ( pointsAt.is_absolute() ? pointsAt : folder.parent_path() / pointsAt ).lexically_normal();
        made = error ? error.value() : mkdir( place.c_str(), 0777 ) == 0 ? 0 : errno;
    }
    // Made meanwhile by someone else will do as well.
    if( made == 0 || fs::is_directory( folder, error ) )
        return EFolderRemade::made;
    const std::string link =
        place != folder ? " where its link points, " + ceng::QuotedFileName( place.string() ) : std::string();
    why = "the player's folder " + ceng::QuotedFileName( folder.string() ) + " is gone and cannot be made anew" + link +
          " (" + Reason( made ) + ")";
    return EFolderRemade::notMade;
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
    const auto create = [ &name, mode ] {
        return open( name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode );
    };
    int fd = create();
    if( fd < 0 && errno == ENOENT )
    {
        switch( RemakePlayersFolder( target, problem ) )
        {
        case EFolderRemade::made:
            fd = create();
            break;
        case EFolderRemade::notMade:
            kind = EWriteFailure::folderMissing;
            return -1;
        case EFolderRemade::notPlayers:
            errno = ENOENT;
            break;
        }
    }
    if( fd >= 0 )
        return fd;
    kind = KindOf( errno );
    if( kind == EWriteFailure::noPermission )
        problem = "its folder cannot be written (" + Reason( errno ) + ")";
    else
        problem = "no temporary file can be made beside it (" + Reason( errno ) + ")";
    return fd;
}

// The temporary file a replacement is written to, owned from its making until it takes the
// target's place: on every other way out (a failed write, a failed rename, an exception from
// the writer) it is closed and removed, so no "<file>.tmp" is left behind.
class CTemporaryFile
{
public:
    // Takes fd, open on the new file name (nothing is owned when fd is negative).
    CTemporaryFile( int fd, const std::string& name ) : myFile( fd ), myName( fd >= 0 ? name : std::string() ) {}
    ~CTemporaryFile()
    {
        myFile.Close();
        if( !myName.empty() )
            unlink( myName.c_str() );
    }
    CTemporaryFile( const CTemporaryFile& ) = delete;
    CTemporaryFile& operator=( const CTemporaryFile& ) = delete;

    int Get() const { return myFile.Get(); }
    const std::string& GetName() const { return myName; }
    // See CFileDescriptor::Close.
    bool Close() { return myFile.Close(); }
    // Gives the file target's name, which it keeps from then on; false (errno says why) when
    // it cannot.
    bool MoveTo( const std::string& target )
    {
        if( rename( myName.c_str(), target.c_str() ) != 0 )
            return false;
        myName.clear();
        return true;
    }

private:
    CFileDescriptor myFile;
    std::string myName;
};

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
    std::string temporaryName;
    CTemporaryFile temporary( CreateTemporary( target, mode, temporaryName, problem, kind ), temporaryName );
    if( temporary.Get() < 0 )
        return false;
    errno = 0;
    bool written = writeContents( temporary.Get() );
    if( written && exists )
        written = fchmod( temporary.Get(), mode ) == 0;
    written = written && ( flush == EFlush::toSystem || fsync( temporary.Get() ) == 0 );
    const int writeError = errno;
    written = temporary.Close() && written;
    if( !written )
    {
        const int error = writeError != 0 ? writeError : errno;
        kind = KindOf( error );
        problem = "writing the temporary file failed" + ( error != 0 ? " (" + Reason( error ) + ")" : std::string() );
        return false;
    }
    if( beforeRename != nullptr )
        beforeRename( temporary.GetName() );
    if( !temporary.MoveTo( target ) )
    {
        kind = KindOf( errno );
        problem = "the temporary file cannot replace it (" + Reason( errno ) + ")";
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
