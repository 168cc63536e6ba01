#include "ceng/utils/files/containedfile.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "mq/mq_paths.h"
#include "platform/folder_layout.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// The kind of the names ContainedFilePath has the open load remember.
const char* const path_kind = "contained path";
// Opening a file, looking at what it is and reading it.
const size_t read_file_calls = 3;

void Refuse( const CLogSubject& owner, const std::string& name, const std::string& verb, const std::string& why )
{
    CLog::GetSingletonPtr()->Write( "%s %s: the file %s is %s: %s.\n", warning_prefix, owner.Text().c_str(),
                                    QuotedFileName( name ).c_str(), verb.c_str(), why.c_str() );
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
std::string LookUpPath( const CLogSubject& owner, const std::string& name )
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
    if( !LiesInPlayerFolder( path ) )
    {
        Refuse( owner, name, "refused", "it lies outside the game's data and the player's folder" );
        return std::string();
    }
    return path;
}

// Whether path is folder + "/" + name, compared in place (content names a file a thousand times).
bool IsFileOfFolder( const std::string& path, const std::string& folder, const std::string& name )
{
    return path.size() == folder.size() + 1 + name.size() && path.compare( 0, folder.size(), folder ) == 0 &&
           path[ folder.size() ] == '/' && path.compare( folder.size() + 1, name.size(), name ) == 0;
}

// What IsGameDataPath found for names written inside the bundle: the bundle does not change
// while the game runs, so each answer holds as long as the folders it was found for.
class CGameDataAnswers
{
public:
    // The answer kept for name under layout; false when none is. Answers kept under another
    // layout are forgotten.
    bool Find( const std::shared_ptr<const platform::CFolderLayout>& layout, const std::string& name, bool& own )
    {
        const std::lock_guard<std::mutex> hold( myLock );
        if( layout != myLayout )
        {
            myLayout = layout;
            myAnswers.clear();
        }
        const auto found = myAnswers.find( name );
        if( found == myAnswers.end() )
            return false;
        own = found->second;
        return true;
    }

    void Keep( const std::shared_ptr<const platform::CFolderLayout>& layout, const std::string& name, bool own )
    {
        const std::lock_guard<std::mutex> hold( myLock );
        if( layout != myLayout )
            return;
        // Bounded: content may name any number of paths in the bundle.
        if( myAnswers.size() >= max_answers )
            myAnswers.clear();
        myAnswers.emplace( name, own );
    }

private:
    static constexpr size_t max_answers = 16384;
    std::mutex myLock;
    std::shared_ptr<const platform::CFolderLayout> myLayout;
    std::unordered_map<std::string, bool> myAnswers;
};

CGameDataAnswers& GameDataAnswers()
{
    static CGameDataAnswers answers;
    return answers;
}

// The folder layout an open load asks under: the folders do not move while a level loads,
// and finding them anew reads the environment (a level names thousands of pictures).
class CLoadFolderLayout : public CXmlLoadKeeping
{
public:
    std::shared_ptr<const platform::CFolderLayout> layout;
};

std::shared_ptr<const platform::CFolderLayout> LayoutNow()
{
    CLoadFolderLayout* kept = XmlLoadKeepingOf<CLoadFolderLayout>();
    if( kept == nullptr )
        return platform::FolderLayout();
    if( kept->layout == nullptr )
        kept->layout = platform::FolderLayout();
    return kept->layout;
}

// The player's folder an open load checks paths against, its links followed once a load.
class CLoadPlayerFolder : public CXmlLoadKeeping
{
public:
    std::unique_ptr<platform::CFolderCheck> check;
};

} // namespace

bool LiesInPlayerFolder( const std::string& path )
{
    const std::string folder = platform::DocumentsFolder();
    CLoadPlayerFolder* kept = XmlLoadKeepingOf<CLoadPlayerFolder>();
    if( kept == nullptr )
        return platform::LiesInFolder( path, folder );
    if( kept->check == nullptr || kept->check->Folder() != folder )
        kept->check = std::make_unique<platform::CFolderCheck>( folder );
    return kept->check->Holds( path );
}

bool IsGameDataPath( const std::string& name )
{
    // Where the path rules read name: a full path as it is, a "data/" name in the bundle; any
    // other name is the player's.
    const bool dataName = name.compare( 0, 5, "data/" ) == 0;
    if( !dataName && ( name.empty() || name[ 0 ] != '/' ) )
        return false;
    // Asked for every picture a level shows: what was found for it before comes first, with no
    // look at the file system.
    const std::shared_ptr<const platform::CFolderLayout> layout = LayoutNow();
    CGameDataAnswers& answers = GameDataAnswers();
    bool own = false;
    if( answers.Find( layout, name, own ) )
        return own;
    const std::string path = dataName ? layout->Bundle() + "/" + name : name;
    own = layout->IsGameFile( path );
    if( layout->NamesBundleFile( path ) )
        answers.Keep( layout, name, own );
    return own;
}

size_t PlayerFolderCheckCalls( const std::string& path )
{
    if( platform::CFolderCheck::NamesAFileDirectlyIn( path, platform::DocumentsFolder() ) )
        return 1;
    // The folder is taken to hold the file: a component fewer than its path.
    size_t components = 0;
    for( const std::string& component : Split( "/", path ) )
        components += component.empty() ? 0 : 1;
    return 1 + ( components + 1 ) + components;
}

std::string ContainedFilePath( const CLogSubject& owner, const std::string& name )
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

std::string ContainedFileName( const CLogSubject& owner, const std::string& name )
{
    const std::string path = ContainedFilePath( owner, name );
    // A "data/..." name, or a relative one the bundle holds, is the bundle's name for the file;
    // one placed in a player's folder inside the bundle is not.
    const bool bundleName = name.compare( 0, 5, "data/" ) == 0 ||
                            ( !path.empty() && name[ 0 ] != '/' && IsFileOfFolder( path, platform::BundleFolder(), name ) );
    return path.empty() || !bundleName ? path : name;
}

bool ReadContainedFile( const CLogSubject& owner, const std::string& name, size_t maxBytes, std::string& contents )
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
