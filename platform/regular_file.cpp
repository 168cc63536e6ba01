/*
 * Reads files named from outside the program only when they are regular files, and only up to a
 * byte bound, and decides whether a path lies inside a folder once symbolic links are followed.
 * OpenRegularFile opens without blocking and refuses anything but a regular file. ReadInto builds
 * both ReadRegularFile overloads on it and reads piece by piece until end of file or the bound.
 * CFolderCheck normalises and resolves its folder once in the constructor, so each Holds resolves
 * only the path and, for a plain name directly in the folder, looks only at whether it is a link.
 */
#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

namespace platform {

namespace {

// The message for both ways a file can be too big: the size fstat reports, or the bytes actually
// read.
std::string TooLarge( size_t maxBytes )
{
    return "it is more than " + std::to_string( maxBytes ) + " bytes, the most read for it";
}

// Serves std::string and std::vector<uint8_t> alike. out is cleared first and again on every read
// failure, so a false return always leaves it empty.
template <class Bytes>
bool ReadInto( const std::string& path, size_t maxBytes, Bytes& out, std::string& problem )
{
    out.clear();
    const CFileDescriptor file = OpenRegularFile( path, problem );
    if( file.Get() < 0 )
        return false;
    struct stat info;
    if( ::fstat( file.Get(), &info ) != 0 )
    {
        problem = std::string( "it cannot be read: " ) + std::strerror( errno );
        return false;
    }
    // A negative size counts as too large. With maxBytes 100 and a file of 150 bytes, nothing is
    // read at all.
    if( info.st_size < 0 || static_cast<unsigned long long>( info.st_size ) > maxBytes )
    {
        problem = TooLarge( maxBytes );
        return false;
    }
    // Only a hint for the usual case; the loop below still checks every piece against the bound.
    out.reserve( static_cast<size_t>( info.st_size ) );
    // Read to the end rather than to the size found: a file that grows meanwhile must still
    // stop at the bound.
    char piece[ 64 * 1024 ];
    for( ;; )
    {
        const ssize_t n = ::read( file.Get(), piece, sizeof( piece ) );
        if( n < 0 && errno == EINTR )
            continue;
        if( n < 0 )
        {
            problem = std::string( "it cannot be read: " ) + std::strerror( errno );
            out.clear();
            return false;
        }
        if( n == 0 )
            return true;
        // Compared against the room left rather than adding n to the size, so the sum cannot
        // overflow. With maxBytes 100, 90 bytes held and a piece of 20, 20 > 10 refuses the file.
        if( static_cast<size_t>( n ) > maxBytes - out.size() )
        {
            problem = TooLarge( maxBytes );
            out.clear();
            return false;
        }
        out.insert( out.end(), piece, piece + n );
    }
}

} // namespace

CFileDescriptor OpenRegularFile( const std::string& path, std::string& problem )
{
    problem.clear();
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    CFileDescriptor file( path.empty() ? -1 : ::open( path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY ) );
    if( file.Get() < 0 )
    {
        problem = std::string( "it cannot be opened: " ) + std::strerror( path.empty() ? ENOENT : errno );
        return file;
    }
    struct stat info;
    // fstat on the open descriptor rather than on the path, so the check is of the very file that
    // will be read. A failing fstat gets the same "not a regular file" answer.
    if( ::fstat( file.Get(), &info ) != 0 || !S_ISREG( info.st_mode ) )
    {
        problem = "it is not a regular file (a folder, device or pipe)";
        // Closed so the caller sees Get() < 0 as the only sign of failure.
        file.Close();
    }
    return file;
}

bool ReadRegularFile( const std::string& path, size_t maxBytes, std::string& contents, std::string& problem )
{
    return ReadInto( path, maxBytes, contents, problem );
}

bool ReadRegularFile( const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& problem )
{
    return ReadInto( path, maxBytes, bytes, problem );
}

std::string RealPath( const std::string& path )
{
    if( path.empty() )
        return std::string();
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical( std::filesystem::absolute( path, error ), error );
    return error ? std::string() : resolved.string();
}

bool LiesInFolder( const std::string& path, const std::string& folder )
{
    return !folder.empty() && CFolderCheck( folder ).Holds( path );
}

CFolderCheck::CFolderCheck( const std::string& folder )
{
    // An empty folder, or one that cannot be made absolute, leaves both strings empty, so Holds
    // answers false for every path.
    if( folder.empty() )
        return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute( folder, error );
    if( error )
        return;
    myFolder = absolute.lexically_normal().string();
    // lexically_normal keeps a trailing separator ("/a/b/"), so it is stripped for the prefix test
    // in NamesAFileDirectlyIn; "/" itself is kept.
    while( myFolder.size() > 1 && myFolder.back() == '/' )
        myFolder.pop_back();
    myRealFolder = RealPath( myFolder );
}

bool CFolderCheck::NamesAFileDirectlyIn( const std::string& path, const std::string& folder )
{
    // Folder "/a/b": "/a/b/c.png" passes; "/a/bc" fails at the '/' test; "/a/b/" fails on length;
    // "/a/b/c/d" fails below for its second '/'.
    if( folder.empty() || path.size() <= folder.size() + 1 || path.compare( 0, folder.size(), folder ) != 0 ||
        path[ folder.size() ] != '/' )
        return false;
    const size_t name = folder.size() + 1;
    return path.find( '/', name ) == std::string::npos && path.compare( name, std::string::npos, "." ) != 0 &&
           path.compare( name, std::string::npos, ".." ) != 0;
}

bool CFolderCheck::Holds( const std::string& path ) const
{
    if( path.empty() || myRealFolder.empty() )
        return false;
    // A file directly in the folder lies in it unless it is a link (which may lead anywhere):
    // readlink fails with EINVAL for any other file, ENOENT for a missing one.
    if( NamesAFileDirectlyIn( path, myFolder ) || NamesAFileDirectlyIn( path, myRealFolder ) )
    {
        // A one-byte buffer is enough: the call only tests whether the file is a link, and the
        // target is never used.
        char target = 0;
        if( readlink( path.c_str(), &target, 1 ) < 0 && ( errno == EINVAL || errno == ENOENT ) )
            return true;
    }
    const std::filesystem::path file = RealPath( path );
    if( file.empty() )
        return false;
    // Compared component by component: "/a/bc" does not lie in "/a/b".
    auto at = file.begin();
    for( const std::filesystem::path& part : std::filesystem::path( myRealFolder ) )
    {
        // An empty component, as one after a trailing separator, is skipped rather than matched.
        if( part.empty() )
            continue;
        if( at == file.end() || *at != part )
            return false;
        ++at;
    }
    return true;
}

} // namespace platform
