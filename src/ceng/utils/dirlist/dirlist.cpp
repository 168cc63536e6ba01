/*
 * Lists the entries of one folder whose names match a wildcard pattern, then hands them out one at
 * a time. Read clears the list and calls ReadDirsAndFiles twice, once for folders and once for
 * regular files. Each call splits the path into a folder (ParsePattern with its trailing "*.*" cut
 * off) and a file pattern (GetPattern), reads the folder with std::filesystem, sorts the matches
 * and appends them to myNames. Every filling ends with Init, so Next and End always walk from the
 * first name.
 */
#include "ceng/utils/dirlist/dirlist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

const char* const all_names = "*.*";

// "*" matches any run of characters, "?" any one character; everything else itself.
bool MatchesWildcard( const std::string& pattern, const std::string& name )
{
    std::string::size_type p = 0;
    std::string::size_type n = 0;
    // starAt is the pattern position of the last "*" seen, and starMatch is the name position that
    // star was last tried up to; while starAt is npos, any mismatch fails at once.
    std::string::size_type starAt = std::string::npos;
    std::string::size_type starMatch = 0;
    // Example: "*.xml" against "a.xml". The star sets starAt 0, starMatch 0, p 1; 'a' fails
    // against '.', so the star retries with p 1, n 1. Then ".xml" matches, n reaches 5, p reaches
    // 5 and the match holds.
    while( n < name.size() )
    {
        if( p < pattern.size() && ( pattern[ p ] == '?' || pattern[ p ] == name[ n ] ) )
        {
            ++p;
            ++n;
        }
        else if( p < pattern.size() && pattern[ p ] == '*' )
        {
            starAt = p++;
            starMatch = n;
        }
        else if( starAt != std::string::npos )
        {
            // Let the last star swallow one more character and retry from there.
            p = starAt + 1;
            n = ++starMatch;
        }
        else
            return false;
    }
    // Stars left over match an empty rest, so "abc*" takes "abc".
    while( p < pattern.size() && pattern[ p ] == '*' )
        ++p;
    return p == pattern.size();
}

bool MatchesFilePattern( const std::string& pattern, const std::string& name )
{
    // As on the systems these patterns come from, "*.*" also takes names without a dot.
    return pattern == all_names || MatchesWildcard( pattern, name );
}

} // namespace

// myNames is declared before myIterator, so begin() of the still empty list is valid here and
// equals end(): End is true at once.
CDirList::CDirList() : myIterator( myNames.begin() ) {}

CDirList::~CDirList()
{
    ClearData();
}

void CDirList::Init()
{
    myIterator = myNames.begin();
}

void CDirList::ClearData()
{
    myNames.clear();
    Init();
}

void CDirList::Read( std::string path )
{
    // Clearing first makes a second Read replace the names rather than add to them.
    ClearData();
    // Folders first, files second: this order is the order Next hands them out in.
    ReadDirsAndFiles( path, false );
    ReadDirsAndFiles( path, true );
}

void CDirList::ReadDirsAndFiles( std::string path, bool flag )
{
    const std::string filePattern = GetPattern( path );
    std::string folder = ParsePattern( path );
    folder.erase( folder.size() - std::string( all_names ).size() );

    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry( fs::path( folder ), error );
    std::vector<std::string> found;
    // The error_code forms of the constructor and increment never throw; the first failure ends
    // the loop with error set.
    for( ; !error && entry != fs::directory_iterator(); entry.increment( error ) )
    {
        // symlink_status: a link is neither a folder nor a file here, whatever it points at.
        std::error_code statusError;
        const fs::file_status status = entry->symlink_status( statusError );
        if( statusError )
            continue;
        const bool wanted = flag ? fs::is_regular_file( status ) : fs::is_directory( status );
        const std::string name = entry->path().filename().string();
        if( wanted && MatchesFilePattern( filePattern, name ) )
            found.push_back( name );
    }
    if( error )
    {
        CLog::GetSingletonPtr()->Write( "%s CDirList: cannot list the %s of %s: %s\n", warning_prefix,
                                        flag ? "files" : "folders", QuotedFileName( folder ).c_str(),
                                        error.message().c_str() );
        // Names found before a failure are dropped, so this call appends nothing for an unreadable
        // folder.
        found.clear();
    }
    // Sorting makes the order byte order, whatever order the file system returned.
    std::sort( found.begin(), found.end() );
    myNames.insert( myNames.end(), found.begin(), found.end() );
    // Appending does not move the walk by itself; Init restarts it so the new names are handed out
    // from the first.
    Init();
}

bool CDirList::End()
{
    return myIterator == myNames.end();
}

std::string CDirList::Next()
{
    if( End() )
        return std::string();
    // Hands out a copy of the current name, then advances the walk.
    return *myIterator++;
}

std::string CDirList::ConvertDosPath( std::string path )
{
    if( path == "." )
        return "./*.*";
    std::replace( path.begin(), path.end(), '\\', '/' );
    return path;
}

std::string CDirList::GetPattern( std::string path )
{
    path = RemoveWhiteSpace( ConvertDosPath( path ) );
    const std::string::size_type slash = path.rfind( '/' );
    // With no slash the whole path is the pattern, read in "./": "*.xml" lists the current
    // folder's XML files.
    if( slash == std::string::npos )
        return path;
    const std::string last = path.substr( slash + 1 );
    // A last component without a dot names no file pattern: "data/levels" gives "*.*" (listing
    // "data/"), and "data/levels/" gives "*.*" from its empty last component.
    return last.find( '.' ) != std::string::npos ? last : all_names;
}

std::string CDirList::ParsePattern( std::string path )
{
    path = RemoveWhiteSpace( ConvertDosPath( path ) );
    const std::string::size_type slash = path.rfind( '/' );
    if( slash == std::string::npos )
        return std::string( "./" ) + all_names;
    const std::string folders = path.substr( 0, slash );
    if( !folders.empty() && folders.back() == '/' )
        return folders + all_names;
    return folders + "/" + all_names;
}

} // namespace ceng
