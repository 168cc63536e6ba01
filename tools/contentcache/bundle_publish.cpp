/*
 * Checks bundle-relative names and copies a file into a bundle folder while refusing any
 * destination that could land outside it. IsSafeBundleName checks only the name's text;
 * PublishIntoBundle then resolves the bundle root, rejects a linked destination, and uses IsWithin
 * on the resolved parent folder before reading the source and replacing the target.
 */
#include "bundle_publish.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/file_replace.h"

namespace fs = std::filesystem;

namespace contentcache {

namespace {

// True when path lies in folder or below it; both are absolute and free of links and dots.
bool IsWithin( const fs::path& path, const fs::path& folder )
{
    // Matches folder's components in order against path's; if path runs out first, it is not
    // within. Example: "/b/x" is within "/b", but "/bx" is not, because "bx" differs from "b".
    auto p = path.begin();
    for( auto f = folder.begin(); f != folder.end(); ++f, ++p )
        if( p == path.end() || *p != *f )
            return false;
    return true;
}

} // namespace

bool IsSafeBundleName( const std::string& name )
{
    if( name.empty() || name.front() == '/' || name.back() == '/' )
        return false;
    for( char c : name )
        if( c == '\\' || static_cast<unsigned char>( c ) < 0x20 || c == 0x7f )
            return false;
    size_t begin = 0;
    // After the last component begin becomes size + 1, ending the loop; "a//b" yields an empty
    // component and is refused.
    while( begin <= name.size() )
    {
        size_t end = name.find( '/', begin );
        if( end == std::string::npos )
            end = name.size();
        const std::string component = name.substr( begin, end - begin );
        if( component.empty() || component == "." || component == ".." )
            return false;
        begin = end + 1;
    }
    return true;
}

bool PublishIntoBundle( const std::string& bundle, const std::string& name, const std::string& from,
                        std::string& problem )
{
    if( !IsSafeBundleName( name ) )
    {
        problem = "the name \"" + name + "\" could leave the bundle";
        return false;
    }
    std::error_code error;
    // canonical resolves links, giving IsWithin the link-free root it requires.
    const fs::path root = fs::canonical( bundle, error );
    if( error || !fs::is_directory( root, error ) )
    {
        problem = "the bundle folder \"" + bundle + "\" does not exist";
        return false;
    }
    const fs::path to = root / name;
    // symlink_status does not follow the link, so a linked file is caught before weakly_canonical
    // would resolve through it.
    if( fs::is_symlink( fs::symlink_status( to, error ) ) )
    {
        problem = "\"" + to.string() + "\" is a symbolic link";
        return false;
    }
    // A folder on the way that is a link to elsewhere would carry the file out of the bundle.
    if( !IsWithin( fs::weakly_canonical( to.parent_path(), error ), root ) || error )
    {
        problem = "\"" + to.string() + "\" leads outside the bundle";
        return false;
    }
    std::ifstream in( from, std::ios::binary );
    if( !in )
    {
        problem = "\"" + from + "\" cannot be read";
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    // Folders are made only after every check has passed.
    fs::create_directories( to.parent_path(), error );
    return platform::ReplaceFileContents( to.string(), contents.str(), problem );
}

} // namespace contentcache
