#include "ceng/utils/files/containedfile.h"

#include <filesystem>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "mq/mq_paths.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// The kind of the names ContainedFilePath has the open load remember.
const char* const path_kind = "contained path";
// Opening a file, looking at what it is and reading it.
const size_t read_file_calls = 3;

void Refuse( const std::string& owner, const std::string& name, const std::string& verb, const std::string& why )
{
    CLog::GetSingletonPtr()->Write( "%s %s: the file \"%s\" is %s: %s.\n", warning_prefix, owner.c_str(),
                                    PrintableText( name ).c_str(), verb.c_str(), why.c_str() );
}

// True when path, as it is written, lies in folder.
bool NamedInFolder( const std::string& path, const std::string& folder )
{
    const std::filesystem::path plain = std::filesystem::path( path ).lexically_normal();
    const std::filesystem::path relative = plain.lexically_relative( std::filesystem::path( folder ).lexically_normal() );
    return !folder.empty() && !relative.empty() && *relative.begin() != "..";
}

// The bundle's file for a relative name it holds; "" when it holds none.
std::string BundlePath( const std::string& name )
{
    makeAutoreleasePool();
    const char* resolved = relativePathToFullResourcePath( name.c_str() );
    const std::string path = resolved != nullptr && resolved[ 0 ] == '/' ? resolved : "";
    releaseAutoreleasePool();
    return path;
}

// Where name is read (ContainedFilePath); "" for a refused name, said, or when the work
// meter refuses a look, unsaid.
std::string LookUpPath( const std::string& owner, const std::string& name )
{
    for( const std::string& component : Split( "/", name ) )
        if( component == ".." )
        {
            Refuse( owner, name, "refused", "a name with \"..\" may lead out of the game's data and the player's folder" );
            return std::string();
        }
    // A relative name the bundle holds is its file there, as every loader of the bundle has it.
    std::string path = name[ 0 ] == '/' ? name : BundlePath( name );
    if( path.empty() )
        path = XmlLoadPath( name );
    if( path.empty() )
        return std::string();
    // A "data/" name missing from the bundle is still looked for there, not in the working
    // folder.
    if( path[ 0 ] != '/' )
        path = platform::BundleFolder() + "/" + name;
    if( NamedInFolder( path, platform::BundleFolder() ) )
        return path;
    // Links are followed before the check: a link in the player's folder may lead anywhere.
    // The bundle is the game's own, so its links are its maker's and are not followed.
    if( !WorkAllows( EWork::file_call, PlayerFolderCheckCalls( path ) ) )
        return std::string();
    if( !platform::LiesInFolder( path, platform::DocumentsFolder() ) )
    {
        Refuse( owner, name, "refused", "it lies outside the game's data and the player's folder" );
        return std::string();
    }
    return path;
}

} // namespace

bool IsGameDataPath( const std::string& path )
{
    if( path.compare( 0, 5, "data/" ) == 0 )
        return true;
    if( path.empty() || path[ 0 ] != '/' )
        return false;
    const std::string bundle = platform::BundleFolder();
    // Asked for every picture a level shows: a plain path is compared as it is, one that
    // steps aside or up is made plain first.
    if( path.find( "/." ) != std::string::npos || path.find( "//" ) != std::string::npos )
        return NamedInFolder( path, bundle );
    return path.size() > bundle.size() + 1 && path.compare( 0, bundle.size(), bundle ) == 0 &&
           path[ bundle.size() ] == '/';
}

size_t PlayerFolderCheckCalls( const std::string& path )
{
    // The folder is taken to hold the file: a component fewer than its path.
    size_t components = 0;
    for( const std::string& component : Split( "/", path ) )
        components += component.empty() ? 0 : 1;
    return 1 + ( components + 1 ) + components;
}

std::string ContainedFilePath( const std::string& owner, const std::string& name )
{
    if( name.empty() )
        return std::string();
    // Content may name a file at every step: its load looks each name up once.
    std::string path;
    if( XmlLoadRecalls( path_kind, name, path ) )
        return path;
    path = LookUpPath( owner, name );
    XmlLoadRemember( path_kind, name, path );
    return path;
}

std::string ContainedFileName( const std::string& owner, const std::string& name )
{
    const std::string path = ContainedFilePath( owner, name );
    // A "data/..." name, or a relative one found in the bundle, is the bundle's name for the file.
    const bool bundleName = name.compare( 0, 5, "data/" ) == 0 ||
                            ( !path.empty() && name[ 0 ] != '/' && NamedInFolder( path, platform::BundleFolder() ) );
    return path.empty() || !bundleName ? path : name;
}

bool ReadContainedFile( const std::string& owner, const std::string& name, size_t maxBytes, std::string& contents )
{
    contents.clear();
    const std::string path = ContainedFilePath( owner, name );
    if( path.empty() || !WorkAllows( EWork::file_call, read_file_calls ) )
        return false;
    std::string problem;
    if( platform::ReadRegularFile( path, maxBytes, contents, problem ) )
        return true;
    Refuse( owner, name, "not read", problem );
    return false;
}

} // namespace ceng
