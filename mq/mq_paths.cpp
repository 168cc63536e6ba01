#include "mq/mq_paths.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_set>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "mq/mq_autorelease.h"
#include "platform/file_replace.h"
#include "platform/platform_files.h"

namespace fs = std::filesystem;

namespace {

bool IsLineEnd( char c )
{
    return c == '\r' || c == '\n';
}

// Script and XML names may arrive with the line end of the line they were read from.
std::string TrimLineEnds( const char* path )
{
    size_t begin = 0;
    size_t end = std::strlen( path );
    while( begin < end && IsLineEnd( path[ begin ] ) )
        ++begin;
    while( end > begin && IsLineEnd( path[ end - 1 ] ) )
        --end;
    return std::string( path + begin, end - begin );
}

// A look at the file system, charged to the content it is made for (ceng::WorkAllows): one
// its budget refuses finds nothing.
bool Exists( const std::string& path )
{
    std::error_code error;
    return !path.empty() && ceng::WorkAllows( ceng::EWork::file_call ) && fs::exists( path, error );
}

bool HasParentComponent( const std::string& name )
{
    size_t begin = 0;
    while( begin <= name.size() )
    {
        size_t end = name.find( '/', begin );
        if( end == std::string::npos )
            end = name.size();
        if( name.compare( begin, end - begin, ".." ) == 0 )
            return true;
        begin = end + 1;
    }
    return false;
}

enum class CLookup { found, missing, refused };

// Looks a name up inside the bundle, as a path relative to the bundle's folder.
CLookup FindBundleResource( const std::string& name, std::string& full )
{
    if( HasParentComponent( name ) )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "[WARNING] The resource name %s climbs out of its folder; it is not looked up.\n",
            ceng::QuotedFileName( name ).c_str() );
        return CLookup::refused;
    }
    // The resource is named by the last component; a name ending in "/" names none.
    if( name.empty() || name.back() == '/' )
        return CLookup::missing;

    const size_t start = name.find_first_not_of( '/' );
    full = platform::BundleFolder() + "/" + name.substr( start );
    // The bundle is the game's own and does not change while it runs: a file found there once
    // is not looked for again (a level's drawings name the same brush pictures hundreds of
    // times). Misses are asked again.
    static std::mutex foundLock;
    static std::unordered_set<std::string> found;
    {
        const std::lock_guard<std::mutex> hold( foundLock );
        if( found.count( full ) != 0 )
            return CLookup::found;
    }
    if( !Exists( full ) )
        return CLookup::missing;
    const std::lock_guard<std::mutex> hold( foundLock );
    found.insert( full );
    return CLookup::found;
}

// What relativePathToFullResourcePath answers: true with the path to use in full (the bundle
// file, or "" for a refused name), false when the given path itself is the answer.
bool ResolveResource( const char* path, std::string& full )
{
    const std::string name = TrimLineEnds( path );
    // An absolute name is a full path already; the bundle holds only relative names.
    if( name.empty() || name.front() == '/' )
        return false;
    switch( FindBundleResource( name, full ) )
    {
    case CLookup::found:
        return true;
    case CLookup::refused:
        full.clear();
        return true;
    case CLookup::missing:
        break;
    }
    return false;
}

// The player's file for a name: every component run together directly in the player's folder.
// False for a name that would run together to "..", the folder above.
bool DocumentsPath( const char* path, std::string& full )
{
    std::string joined;
    for( const char* c = path; *c; ++c )
        if( *c != '/' )
            joined += *c;
    if( joined == ".." )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "[WARNING] The file name %s names the folder above the player's folder; it is not used.\n",
            ceng::QuotedFileName( path ).c_str() );
        return false;
    }
    full = platform::DocumentsFolder() + "/" + ( path[ 0 ] == '/' ? "/" : "" ) + joined;
    return true;
}

} // namespace

const char* relativePathToFullResourcePath( const char* path )
{
    if( !path )
        return nullptr;
    std::string full;
    return ResolveResource( path, full ) ? MqAutoreleaseString( full ) : path;
}

const char* appPathToFullResourcePath( const char* path )
{
    if( !path )
        return nullptr;
    const std::string name = TrimLineEnds( path );
    if( name.empty() )
        return nullptr;

    // The bundle's own folder name, matched as a whole component.
    const std::string folder = fs::path( platform::BundleFolder() ).filename().string() + "/";
    size_t at = name.find( folder );
    while( at != std::string::npos && at != 0 && name[ at - 1 ] != '/' )
        at = name.find( folder, at + 1 );
    if( at == std::string::npos )
        return nullptr;

    std::string full;
    if( FindBundleResource( name.substr( at + folder.size() ), full ) != CLookup::found )
        return nullptr;
    return MqAutoreleaseString( full );
}

const char* getDataDirectoryPassOfiPhone( const char* path )
{
    std::string full;
    if( !DocumentsPath( path ? path : "", full ) )
        return "";
    return MqAutoreleaseString( full );
}

bool isExistFile( const char* path, int inDocuments )
{
    if( !path )
        return false;
    std::string full;
    if( inDocuments )
        return DocumentsPath( path, full ) && Exists( full );
    // The bundle's answer stands as found (a refused name gives ""): the bundle does not
    // change while the game runs, and every loader of a level's names asks.
    if( ResolveResource( path, full ) )
        return !full.empty();
    // A "data/" name the bundle lacks is missing, whatever the working folder holds.
    return TrimLineEnds( path ).compare( 0, 5, "data/" ) != 0 && Exists( path );
}

void createFile( const char* path )
{
    std::string full;
    if( !path || !DocumentsPath( path, full ) )
        return;
    // Replaced, not opened for writing: a link planted there is not written through.
    std::string problem;
    if( !platform::ReplaceFileContents( full, std::string(), problem ) )
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Cannot create the file %s: %s\n",
                                              ceng::QuotedFileName( full ).c_str(), problem.c_str() );
}

bool getRetinaFilePathIfExists( std::string& out, const char* path )
{
    out = path ? path : "";
    const size_t dot = out.rfind( '.' );
    if( dot == std::string::npos )
        return false;
    const std::string candidate = out.substr( 0, dot ) + "_retina" + out.substr( dot );
    if( !isExistFile( candidate.c_str(), 0 ) )
        return false;
    out = candidate;
    return true;
}

const char* getExtension( const char* name )
{
    const char* dot = name ? std::strrchr( name, '.' ) : nullptr;
    return dot ? dot + 1 : nullptr;
}
