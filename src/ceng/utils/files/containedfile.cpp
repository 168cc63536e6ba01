#include "ceng/utils/files/containedfile.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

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
    const CAutoreleasePoolScope pool;
    const char* resolved = relativePathToFullResourcePath( name.c_str() );
    return resolved != nullptr && resolved[ 0 ] == '/' ? resolved : "";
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
    // A relative name the bundle holds is its file there, as every loader of the bundle has it;
    // a "data/" name it lacks is its place there all the same, never the working folder's.
    std::string path = name[ 0 ] == '/' ? name : BundlePath( name );
    if( path.empty() )
        path = XmlLoadPath( name );
    if( path.empty() )
        return std::string();
    // Links are followed before the check, the bundle's too: a link may lead anywhere, and the
    // player's folder may lie inside the bundle. What the bundle's paths are is found once a
    // run, so only the player's paths cost their look at the file system each time.
    if( IsGameDataPath( path ) )
        return path;
    if( !WorkAllows( EWork::file_call, PlayerFolderCheckCalls( path ) ) )
        return std::string();
    if( !platform::LiesInFolder( path, platform::DocumentsFolder() ) )
    {
        Refuse( owner, name, "refused", "it lies outside the game's data and the player's folder" );
        return std::string();
    }
    return path;
}

// Where the path rules read name (ceng::XmlLoadPath), placed without a look at the file
// system: a full path as it is, a "data/" name in the bundle; "" for any other name (the
// player's).
std::string PlacedPath( const std::string& name )
{
    if( name.compare( 0, 5, "data/" ) == 0 )
        return platform::BundleFolder() + "/" + name;
    return !name.empty() && name[ 0 ] == '/' ? name : std::string();
}

// What IsGameDataPath found for paths written inside the bundle and outside the player's
// folder: the bundle does not change while the game runs, so each answer holds for the run.
// Kept by the bundle and player's folder it was found for.
class CGameDataAnswers
{
public:
    bool Find( const std::string& key, bool& own )
    {
        const std::lock_guard<std::mutex> hold( myLock );
        const auto found = myAnswers.find( key );
        if( found == myAnswers.end() )
            return false;
        own = found->second;
        return true;
    }

    void Keep( const std::string& key, bool own )
    {
        const std::lock_guard<std::mutex> hold( myLock );
        // Bounded: content may name any number of paths in the bundle.
        if( myAnswers.size() >= max_answers )
            myAnswers.clear();
        myAnswers.emplace( key, own );
    }

    // Where folder lies once its links are followed, found once for each folder.
    std::string RealFolder( const std::string& folder )
    {
        const std::lock_guard<std::mutex> hold( myLock );
        auto found = myRealFolders.find( folder );
        if( found == myRealFolders.end() )
        {
            std::error_code error;
            const std::filesystem::path real = std::filesystem::weakly_canonical( folder, error );
            found = myRealFolders.emplace( folder, error ? folder : real.string() ).first;
        }
        return found->second;
    }

private:
    static constexpr size_t max_answers = 16384;
    std::mutex myLock;
    std::unordered_map<std::string, bool> myAnswers;
    std::unordered_map<std::string, std::string> myRealFolders;
};

CGameDataAnswers& GameDataAnswers()
{
    static CGameDataAnswers answers;
    return answers;
}

} // namespace

bool IsGameDataPath( const std::string& name )
{
    const std::string path = PlacedPath( name );
    if( path.empty() )
        return false;
    const std::string bundle = platform::BundleFolder();
    const std::string documents = platform::DocumentsFolder();
    // Asked for every picture a level shows: what was found for it before comes first.
    CGameDataAnswers& answers = GameDataAnswers();
    const std::string key = bundle + '\n' + documents + '\n' + path;
    bool own = false;
    if( answers.Find( key, own ) )
        return own;
    // A path through the player's folder is the player's, wherever its links lead now: the
    // player may change them. The folder may lie inside the bundle.
    if( NamedInFolder( path, documents ) || NamedInFolder( path, answers.RealFolder( documents ) ) )
        return false;
    const bool lasting = NamedInFolder( path, bundle );
    own = platform::LiesInFolder( path, bundle ) && !platform::LiesInFolder( path, documents );
    if( lasting )
        answers.Keep( key, own );
    return own;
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
