#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quillo_full/utils/levelxml.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

// A full path a level keeps becomes the name of whose the file is, whichever folder lies in the
// other: the game's picture its bundle name, the player's its name in the player's folder.
TEST( LevelXml, AStoredNameIsTheNameInTheFolderOfWhoseTheFileIsInEveryLayout )
{
    const struct
    {
        const char* layout;
        std::string bundle;    // below a fresh folder
        std::string documents; // below it too
    } layouts[] = {
        { "apart", "share/quillo", "home/quillo" },
        { "one folder", "quillo", "quillo" },
        { "the player's folder inside the bundle", "quillo", "quillo/saves" },
        { "the bundle inside the player's folder", "quillo/game", "quillo" },
    };
    for( const auto& l : layouts )
    {
        const CTempFolder root;
        const fs::path shipped = root.Write( l.bundle + "/data/gfx/ball.png", "shipped" );
        const fs::path mine = root.Write( l.documents + "/mine.png", "the player's" );
        const CScopedEnv bundleEnv( "QUILLO_BUNDLE", ( root.Path() / l.bundle ).c_str() );
        const CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", ( root.Path() / l.documents ).c_str() );
        EXPECT_EQ( quillo::StoredFileName( shipped.string() ), "data/gfx/ball.png" ) << l.layout;
        EXPECT_EQ( quillo::StoredFileName( mine.string() ), "mine.png" ) << l.layout;
        const std::string elsewhere = ( root.Path() / "elsewhere.png" ).string();
        EXPECT_EQ( quillo::StoredFileName( elsewhere ), elsewhere ) << l.layout;
    }
}

} // namespace
