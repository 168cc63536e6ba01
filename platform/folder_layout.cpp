#include "platform/folder_layout.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "ceng/utils/string/string_utils.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

// The folders of the bundle that hold what it ships.
const char* const shipped_folders[] = { "data", "cache" };
// Bounded: content may name any number of folders.
const size_t max_real_folders = 4096;

// True when plain lies in folder or is it; both lexically normal, folder without a trailing slash.
bool In( const std::string& plain, const std::string& folder )
{
    if( folder.empty() || plain.compare( 0, folder.size(), folder ) != 0 )
        return false;
    return plain.size() == folder.size() || plain[ folder.size() ] == '/' || folder == "/";
}

std::string RealFolder( const std::string& folder )
{
    const std::string real = RealPath( folder );
    return real.empty() ? folder : real;
}

} // namespace

struct CFolderLayout::CImpl
{
    CImpl( const std::string& bundleFolder, const std::string& documentsFolder )
        : bundle( bundleFolder ), documents( documentsFolder ), realBundle( RealFolder( bundle ) ),
          realDocuments( RealFolder( documents ) ), bundleInDocuments( In( realBundle, realDocuments ) )
    {
    }

    // path lexically normal, and a path through either folder as written put in that folder's
    // linked-through form, so that one compare serves both spellings.
    std::string Plain( const std::string& path ) const
    {
        // Asked for each new name: one that steps aside or up is made plain first.
        const bool normal = path.find( "/." ) == std::string::npos && path.find( "//" ) == std::string::npos;
        const std::string plain = normal ? path : std::filesystem::path( path ).lexically_normal().string();
        // When one folder lies in the other, the inner one is where the path leads.
        const bool inDocuments = In( plain, documents );
        const bool inBundle = In( plain, bundle );
        if( inDocuments && ( !inBundle || documents.size() >= bundle.size() ) )
            return realDocuments + plain.substr( documents.size() );
        if( inBundle )
            return realBundle + plain.substr( bundle.size() );
        return plain;
    }

    // plain (from Plain, or a real path) is a file of the player's.
    bool IsPlayers( const std::string& plain ) const
    {
        if( !In( plain, realDocuments ) )
            return false;
        if( !bundleInDocuments || !In( plain, realBundle ) )
            return true;
        // The bundle lies in the player's folder: what lies in the bundle is the game's, but
        // when the two are one folder, the files directly in it are the player's (the game
        // writes every file of the player's there).
        return realBundle == realDocuments && std::filesystem::path( plain ).parent_path().string() == realDocuments;
    }

    // Where the file at plain (from Plain) lies once its links are followed (RealPath).
    std::string RealFile( const std::string& plain ) const
    {
        // A level's pictures lie in a few of the bundle's folders: each folder's links are
        // followed once, and each new file costs one look, at whether it is a link itself.
        const size_t slash = plain.rfind( '/' );
        char target = 0;
        if( !In( plain, realBundle ) || slash == std::string::npos || slash + 1 == plain.size() ||
            readlink( plain.c_str(), &target, 1 ) >= 0 || ( errno != EINVAL && errno != ENOENT ) )
            return RealPath( plain );
        const std::string folder = plain.substr( 0, slash );
        const std::lock_guard<std::mutex> hold( realFoldersLock );
        auto found = realFolders.find( folder );
        if( found == realFolders.end() )
        {
            if( realFolders.size() >= max_real_folders )
                realFolders.clear();
            found = realFolders.emplace( folder, RealPath( folder ) ).first;
        }
        return found->second.empty() ? std::string() : found->second + plain.substr( slash );
    }

    const std::string bundle;
    const std::string documents;
    const std::string realBundle;
    const std::string realDocuments;
    // The bundle lies in the player's folder, or is it.
    const bool bundleInDocuments;
    // Where folders of the bundle lie, links followed, by their plain path ("" when unknown):
    // the bundle does not change while the game runs.
    mutable std::mutex realFoldersLock;
    mutable std::unordered_map<std::string, std::string> realFolders;
};

CFolderLayout::CFolderLayout( const std::string& bundle, const std::string& documents )
    : myImpl( new CImpl( bundle, documents ) )
{
}

CFolderLayout::~CFolderLayout() = default;

const std::string& CFolderLayout::Bundle() const
{
    return myImpl->bundle;
}

const std::string& CFolderLayout::Documents() const
{
    return myImpl->documents;
}

bool CFolderLayout::IsGameFile( const std::string& path ) const
{
    const std::string plain = myImpl->Plain( path );
    if( plain.empty() || plain[ 0 ] != '/' || myImpl->IsPlayers( plain ) )
        return false;
    const std::string real = myImpl->RealFile( plain );
    return In( real, myImpl->realBundle ) && !myImpl->IsPlayers( real );
}

bool CFolderLayout::NamesBundleFile( const std::string& path ) const
{
    return In( myImpl->Plain( path ), myImpl->realBundle );
}

std::string CFolderLayout::Problem() const
{
    for( const char* shipped : shipped_folders )
    {
        const std::string folder = myImpl->bundle + "/" + shipped;
        if( In( myImpl->realDocuments, myImpl->realBundle + "/" + shipped ) ||
            In( myImpl->realDocuments, RealFolder( folder ) ) )
            return "the player's folder " + ceng::QuotedFileName( myImpl->documents ) +
                   " lies inside the game's data " + ceng::QuotedFileName( folder ) +
                   ", so the player's files could not be told from the game's";
    }
    return std::string();
}

std::shared_ptr<const CFolderLayout> FolderLayout()
{
    static std::mutex lock;
    static std::shared_ptr<const CFolderLayout> known;
    const std::string bundle = BundleFolder();
    const std::string documents = DocumentsFolder();
    {
        const std::lock_guard<std::mutex> hold( lock );
        if( known && known->Bundle() == bundle && known->Documents() == documents )
            return known;
    }
    // Found outside the lock: it looks at the file system.
    std::shared_ptr<const CFolderLayout> found = std::make_shared<CFolderLayout>( bundle, documents );
    const std::lock_guard<std::mutex> hold( lock );
    known = found;
    return found;
}

} // namespace platform
