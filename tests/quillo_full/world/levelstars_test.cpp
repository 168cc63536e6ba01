#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/levelstars.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

const std::string valid_star = "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"0\" y=\"0\"/>\n"
                               "<Radius>1</Radius>\n</Collectable>\n";

// count valid "Collectable" entries.
std::string StarEntries( size_t count )
{
    std::string stars;
    for( size_t i = 0; i < count; ++i )
        stars += valid_star;
    return stars;
}

std::string CurrentLevel( const std::string& stars, const std::string& before = "" )
{
    return "<Level version=\"1.6.1\">\n" + before + "<Collectables>\n" + stars + "</Collectables>\n</Level>\n";
}

// The game's folders in a fresh place, a level task to load levels with.
class LevelStars : public ::testing::Test
{
protected:
    LevelStars() :
        myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() ),
        myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() )
    {
    }

    // The stars a player can collect in the level: those its load keeps, of which the
    // progress records stars_per_level.
    int Collectable( const std::string& file )
    {
        quillo::CPhysicsTask task;
        if( !task.LoadFromFile( file, false ) )
            return 0;
        return std::min( static_cast<int>( task.GetImpl()->GetCollectables().size() ), quillo::stars_per_level );
    }

    CTempFolder myBundle;
    CTempFolder myDocuments;
    CScopedEnv myBundleEnv;
    CScopedEnv myDocumentsEnv;
    testsupport::CFakeGfxFactory myGfx;
};

// Each file counts what a player can collect in it, as its load reads it: its list, the root's
// own in the oldest levels, the player's copy where the editor saved one, the stars a load
// keeps (valid ones, at most max_level_records), at most the stars_per_level the progress keeps.
TEST_F( LevelStars, ALevelFileCountsTheStarsAPlayerCanCollectInIt )
{
    const std::string nan_star = "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"nan\" y=\"0\"/>\n"
                                 "</Collectable>\n";
    const std::string negative_star = "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"1\" y=\"0\"/>\n"
                                      "<Radius>-1</Radius>\n</Collectable>\n";
    myBundle.Write( "data/levels/three.xml", CurrentLevel( StarEntries( 3 ) ) );
    myBundle.Write( "data/levels/invalid.xml", CurrentLevel( nan_star + valid_star + negative_star ) );
    myBundle.Write( "data/levels/seven.xml", CurrentLevel( StarEntries( 7 ) ) );
    myBundle.Write( "data/levels/too_many.xml", CurrentLevel( StarEntries( quillo::max_level_records + 1 ) ) );
    myBundle.Write( "data/levels/oldest.xml", "<Level version=\"1.1\">\n" + StarEntries( 2 ) + "<World/>\n" +
                                                  StarEntries( 1 ) + "</Level>\n" );
    myBundle.Write( "data/levels/second_list.xml",
                    CurrentLevel( StarEntries( 2 ), "<Collectables>\n" + StarEntries( 4 ) + "</Collectables>\n" ) );
    myBundle.Write( "data/levels/no_list.xml", "<Level version=\"1.6.1\">\n" + StarEntries( 2 ) + "</Level>\n" );
    myBundle.Write( "data/levels/edited.xml", CurrentLevel( StarEntries( 1 ) ) );
    myDocuments.Write( "datalevelsedited.xml", CurrentLevel( StarEntries( 4 ) + nan_star + StarEntries( 2 ) ) );
    myBundle.Write( "data/levels/recording.xml", "<Recording>\n<Collectables>\n" + StarEntries( 2 ) + "</Collectables>\n</Recording>\n" );
    myBundle.Write( "data/levels/broken.xml", "<Level version=\"1.6.1\">\n<Collectables>\n" + StarEntries( 2 ) );

    const struct
    {
        const char* file;
        int stars;
        bool warned;
        const char* why;
    } cases[] = {
        { "data/levels/three.xml", 3, false, "the level's list" },
        { "data/levels/invalid.xml", 1, false, "the two invalid stars a load leaves out" },
        { "data/levels/seven.xml", quillo::stars_per_level, false, "the stars the progress records" },
        { "data/levels/too_many.xml", quillo::stars_per_level, false, "past the records a load reads" },
        { "data/levels/oldest.xml", 3, false, "the root's own" },
        { "data/levels/second_list.xml", 4, false, "the first list, as a load reads" },
        { "data/levels/no_list.xml", 0, false, "no list" },
        { "data/levels/edited.xml", quillo::stars_per_level, false, "the player's copy of more than five" },
        { "data/levels/recording.xml", 0, false, "no level" },
        { "data/levels/broken.xml", 0, true, "a file cut off in its stars" },
        { "data/levels/missing.xml", 0, true, "a missing file" },
    };
    for( const auto& c : cases )
    {
        {
            CLogCapture log;
            EXPECT_EQ( quillo::CountLevelFileStars( c.file ), c.stars ) << c.why;
            EXPECT_EQ( !log.lines.empty(), c.warned ) << c.why;
        }
        EXPECT_EQ( Collectable( c.file ), c.stars ) << c.why << ": what a player can collect";
    }
}

// A file is read only as far as its stars: one whose stars lie past the bound counts none, with
// one warning, until a load of it tells what it holds; a file's count is used again while the
// file is unchanged, read again once its size or time of writing changes.
TEST_F( LevelStars, ACountIsKeptForTheFileAsItIsAndReadAgainOnceItChanges )
{
    const std::string file = "data/levels/level.xml";
    const std::filesystem::path path = myBundle.Write( file, CurrentLevel( StarEntries( 2 ) ) );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 2 );

    // Same size, same time of writing: the count is not read again.
    const auto written = std::filesystem::last_write_time( path );
    myBundle.Write( file, CurrentLevel( StarEntries( 1 ) + std::string( valid_star.size(), ' ' ) ) );
    std::filesystem::last_write_time( path, written );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 2 ) << "an unchanged file is not read again";
    std::filesystem::last_write_time( path, written + std::chrono::seconds( 1 ) );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 1 ) << "a file written anew is counted anew";
    myBundle.Write( file, CurrentLevel( StarEntries( 3 ) ) );
    std::filesystem::last_write_time( path, written + std::chrono::seconds( 1 ) );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 3 ) << "a file of another size is counted anew";

    const std::string far = "data/levels/far.xml";
    const std::string padding = "<Notes>" + std::string( quillo::level_star_scan_bytes, 'x' ) + "</Notes>\n";
    myBundle.Write( far, CurrentLevel( StarEntries( 2 ), padding ) );
    {
        CLogCapture log;
        EXPECT_EQ( quillo::CountLevelFileStars( far ), 0 );
        EXPECT_EQ( quillo::CountLevelFileStars( far ), 0 );
        ASSERT_EQ( log.lines.size(), 1u ) << "told once";
        EXPECT_TRUE( log.Contains( "its stars lie past the first 65536 bytes" ) ) << log.lines.front();
    }
    EXPECT_EQ( Collectable( far ), 2 );
    EXPECT_EQ( quillo::CountLevelFileStars( far ), 2 ) << "counted by its load";
}

// A level saved counts the stars it was saved with, however far into its file they lie.
TEST_F( LevelStars, ALevelSavedCountsTheStarsItWasSavedWith )
{
    const std::string file = "data/levels/level.xml";
    myBundle.Write( file, CurrentLevel( StarEntries( 1 ) ) );
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( file, false ) );
    for( int star = 0; star < 3; ++star )
        task.AddCollectable( ceng::math::CVector2<float>( static_cast<float>( star ), 0.0f ), false );
    ASSERT_TRUE( task.SaveToFile( file ) );
    // The player's copy, read from now on: its bytes blanked, its size and time of writing kept,
    // the count is the save's.
    const std::filesystem::path copy = myDocuments.Path() / "datalevelslevel.xml";
    const auto written = std::filesystem::last_write_time( copy );
    myDocuments.Write( "datalevelslevel.xml", std::string( std::filesystem::file_size( copy ), ' ' ) );
    std::filesystem::last_write_time( copy, written );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 4 ) << "counted by the save, the file not read";
    std::filesystem::last_write_time( copy, written + std::chrono::seconds( 1 ) );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 0 ) << "the blank file, read once changed";
}

} // namespace
