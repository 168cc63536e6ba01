#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quillo_full/utils/levelxml.h"
#include "support/log_capture.h"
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

// count "Collectable" entries, each a star of the game's picture.
std::string StarEntries( size_t count )
{
    std::string stars;
    for( size_t i = 0; i < count; ++i )
        stars += "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"0\" y=\"0\"/>\n<Radius>1</Radius>\n"
                 "</Collectable>\n";
    return stars;
}

// A level's stars are counted where a load of it reads them: its list, the root's own in the
// oldest levels, the player's copy where the editor saved one, at most as many as a load
// keeps; a file written again is counted again.
TEST( LevelXml, TheStarsOfALevelFileAreThoseItsLoadReads )
{
    const CTempFolder bundle;
    const CTempFolder documents;
    const CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    const CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const std::string current = "<Level version=\"1.6.1\">\n<Collectables>\n";
    bundle.Write( "data/levels/three.xml", current + StarEntries( 3 ) + "</Collectables>\n</Level>\n" );
    bundle.Write( "data/levels/oldest.xml", "<Level version=\"1.1\">\n" + StarEntries( 2 ) + "</Level>\n" );
    bundle.Write( "data/levels/too_many.xml",
                  current + StarEntries( quillo::max_level_records + 1 ) + "</Collectables>\n</Level>\n" );
    bundle.Write( "data/levels/none.xml", current + "</Collectables>\n</Level>\n" );
    bundle.Write( "data/levels/edited.xml", current + StarEntries( 1 ) + "</Collectables>\n</Level>\n" );
    documents.Write( "datalevelsedited.xml", current + StarEntries( 4 ) + "</Collectables>\n</Level>\n" );
    bundle.Write( "data/levels/recording.xml", "<Recording>\n" + StarEntries( 2 ) + "</Recording>\n" );
    bundle.Write( "data/levels/broken.xml", current + StarEntries( 2 ) );

    const struct
    {
        const char* file;
        int stars;
        bool warned;
        const char* why;
    } cases[] = {
        { "data/levels/three.xml", 3, false, "the level's list" },
        { "data/levels/oldest.xml", 2, false, "the root's own" },
        { "data/levels/too_many.xml", static_cast<int>( quillo::max_level_records ), false, "as many as a load keeps" },
        { "data/levels/none.xml", 0, false, "an empty list" },
        { "data/levels/edited.xml", 4, false, "the player's copy, played in place of the bundle's" },
        { "data/levels/recording.xml", 0, false, "no level" },
        { "data/levels/broken.xml", 0, true, "an unreadable file" },
        { "data/levels/missing.xml", 0, true, "a missing file" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( quillo::CountLevelFileStars( c.file ), c.stars ) << c.why;
        EXPECT_EQ( !log.lines.empty(), c.warned ) << c.why;
    }
    bundle.Write( "data/levels/three.xml", current + StarEntries( 5 ) + "</Collectables>\n</Level>\n" );
    EXPECT_EQ( quillo::CountLevelFileStars( "data/levels/three.xml" ), 5 ) << "a file written anew is counted anew";
}

} // namespace
