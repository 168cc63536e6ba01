#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/folder_layout.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

// Only a player's folder in the folders the bundle ships its files in leaves the two unknowable;
// the bundle itself, a new folder in it, a folder around it or apart from it do not.
TEST( FolderLayout, OnlyAPlayersFolderInsideTheShippedFoldersIsAProblem )
{
    const CTempFolder root;
    const fs::path bundle = root.Path() / "quillo";
    fs::create_directories( bundle / "data" / "gfx" );
    fs::create_directories( bundle / "cache" );
    fs::create_directories( root.Path() / "elsewhere" );
    fs::create_symlink( bundle / "data" / "gfx", root.Path() / "into-data" );
    fs::create_symlink( bundle, root.Path() / "into-bundle" );
    const struct
    {
        std::string documents; // below root
        std::string shipped;   // the shipped folder named in the problem, "" for none
    } cases[] = {
        { "quillo/data", "data" },
        { "quillo/data/saves", "data" },
        { "quillo/cache", "cache" },
        { "into-data", "data" }, // a link into the data, followed
        { "into-bundle/data/saves", "data" },
        { "quillo", "" },
        { "into-bundle", "" },
        { "quillo/saves", "" },
        { "quillo/database", "" }, // a name that only begins like a shipped folder
        { "", "" },                // the bundle's parent
        { "elsewhere", "" },
    };
    for( const auto& c : cases )
    {
        std::string documents = ( root.Path() / c.documents ).lexically_normal().string();
        if( documents.back() == '/' )
            documents.pop_back();
        const platform::CFolderLayout layout( bundle.string(), documents );
        const std::string expected = c.shipped.empty() ? std::string()
                                                       : "the player's folder \"" + documents +
                                                             "\" lies inside the game's data \"" + bundle.string() +
                                                             "/" + c.shipped + "\", so the player's files could not be told "
                                                                         "from the game's";
        EXPECT_EQ( layout.Problem(), expected ) << c.documents;
    }
}

// The layout is found again, links and all, only when a folder changes; a call that finds both
// as they were gives the same layout.
TEST( FolderLayout, IsTheSameUntilTheBundleOrThePlayersFolderChanges )
{
    const CTempFolder bundle;
    const CTempFolder documents;
    const CTempFolder other;
    const CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    const CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const std::shared_ptr<const platform::CFolderLayout> first = platform::FolderLayout();
    EXPECT_EQ( first->Bundle(), bundle.Path().string() );
    EXPECT_EQ( first->Documents(), documents.Path().string() );
    EXPECT_EQ( platform::FolderLayout(), first );
    {
        const CScopedEnv moved( "QUILLO_DOCUMENTS", other.Path().c_str() );
        const std::shared_ptr<const platform::CFolderLayout> second = platform::FolderLayout();
        EXPECT_NE( second, first );
        EXPECT_EQ( second->Documents(), other.Path().string() );
        EXPECT_EQ( platform::FolderLayout(), second );
    }
    const CScopedEnv moved( "QUILLO_BUNDLE", other.Path().c_str() );
    EXPECT_EQ( platform::FolderLayout()->Bundle(), other.Path().string() );
    EXPECT_EQ( platform::FolderLayout()->Documents(), documents.Path().string() );
}

} // namespace
