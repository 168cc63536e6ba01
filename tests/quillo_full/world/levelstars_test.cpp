#include <gtest/gtest.h>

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

// A level's scripts with a start-up script of about 91 KB, the background after them: as
// earlier saves wrote a level, its stars would follow, past the first 64 KiB of the file.
std::string LongScriptAndBackground()
{
    std::string script;
    while( script.size() < 91000 )
        script += "Not(1); ";
    return "<Events>\n<OnEvent event=\"event_startup\">\n<ExecuteScript>" + script +
           "</ExecuteScript>\n</OnEvent>\n</Events>\n<Background>\n<BackgroundHandler>\n</BackgroundHandler>\n"
           "</Background>\n";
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

    // The stars a player can collect in the level: those its load keeps.
    int Collectable( const std::string& file )
    {
        quillo::CPhysicsTask task;
        if( !task.LoadFromFile( file, false ) )
            return 0;
        return static_cast<int>( task.GetImpl()->GetCollectables().size() );
    }

    CTempFolder myBundle;
    CTempFolder myDocuments;
    CScopedEnv myBundleEnv;
    CScopedEnv myDocumentsEnv;
    testsupport::CFakeGfxFactory myGfx;
};

// Each file counts what a player can collect in it, as its load reads it: its list, the root's
// own in the oldest levels, the player's copy where the editor saved one, the stars a load
// keeps (the valid ones of the first stars_per_level, the most a level holds).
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
    myDocuments.Write( "datalevelsedited.xml", CurrentLevel( StarEntries( 6 ) ) );
    myBundle.Write( "data/levels/fifth_invalid.xml", CurrentLevel( StarEntries( 4 ) + nan_star + StarEntries( 2 ) ) );
    myBundle.Write( "data/levels/recording.xml", "<Recording>\n<Collectables>\n" + StarEntries( 2 ) + "</Collectables>\n</Recording>\n" );
    myBundle.Write( "data/levels/broken.xml", "<Level version=\"1.6.1\">\n<Collectables>\n" + StarEntries( 2 ) );
    const std::string oldOrder = CurrentLevel( StarEntries( 3 ), LongScriptAndBackground() );
    ASSERT_GT( oldOrder.find( "<Collectables>" ), size_t( 64 ) << 10 );
    myBundle.Write( "data/levels/old_order.xml", oldOrder );

    const struct
    {
        const char* file;
        int stars;
        bool warned;
        const char* why;
    } cases[] = {
        { "data/levels/three.xml", 3, false, "the level's list" },
        { "data/levels/invalid.xml", 1, false, "the two invalid stars a load leaves out" },
        { "data/levels/seven.xml", quillo::stars_per_level, false, "the first five, the most a level holds" },
        { "data/levels/too_many.xml", quillo::stars_per_level, false, "past the records a load reads" },
        { "data/levels/fifth_invalid.xml", 4, false, "the first five in the file's order, one of them no star" },
        { "data/levels/oldest.xml", 3, false, "the root's own" },
        { "data/levels/second_list.xml", 4, false, "the first list, as a load reads" },
        { "data/levels/no_list.xml", 0, false, "no list" },
        { "data/levels/edited.xml", quillo::stars_per_level, false, "the player's copy of more than five" },
        { "data/levels/recording.xml", 0, false, "no level" },
        { "data/levels/old_order.xml", 3, false, "stars after a long script and the background, as saved before" },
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

// A player's file counts the stars its load keeps, and none where the load refuses the file:
// the whole document is judged as the load judges it, however soon the stars come.
TEST_F( LevelStars, AFileTheLoadRefusesCountsNoStarsWhereverItsStarsLie )
{
    const std::string stars = "<Collectables>\n" + StarEntries( 3 ) + "</Collectables>\n";
    const std::string rest = LongScriptAndBackground() + "<World>\n<Bodies>\n</Bodies>\n</World>\n";
    const std::string head = "<Level version=\"1.6.1\">\n";
    std::string manyElements;
    for( int i = 0; i < 140000; ++i )
        manyElements += "<P/>\n";
    const struct
    {
        const char* file;
        std::string text;
        int stars;
        const char* why;
    } cases[] = {
        { "whole.xml", head + stars + rest + "</Level>\n", 3, "a whole level, its stars first" },
        { "stars_last.xml", head + rest + stars + "</Level>\n", 3, "a whole level, its stars last" },
        { "cut_after_stars.xml", head + stars, 0, "cut off right after its stars' list" },
        { "unclosed.xml", head + stars + rest, 0, "its root left open" },
        { "second_root.xml", head + stars + "</Level>\n" + head + "</Level>\n", 0, "a second root" },
        { "stray_end.xml", head + stars + "</Level>\n</Level>\n", 0, "an end tag after its root" },
        { "many_elements.xml", head + stars + manyElements + "</Level>\n", 0,
          "more elements after its stars than a file may hold" },
    };
    for( const auto& c : cases )
    {
        myDocuments.Write( c.file, c.text );
        CLogCapture log;
        EXPECT_EQ( quillo::CountLevelFileStars( c.file ), c.stars ) << c.why;
        EXPECT_EQ( log.lines.size(), c.stars == 0 ? 1u : 0u ) << c.why << ": told once when it counts none";
        EXPECT_EQ( Collectable( c.file ), c.stars ) << c.why << ": what its load keeps";
    }
}

// A count is used again while its file is unchanged, and read again once the file changes,
// whatever its size and time of writing say: rewritten in place at the same size with its old
// time set back (unzip, rsync --inplace -t), or replaced by a copy that keeps its old time
// (cp -p, rsync -t).
TEST_F( LevelStars, ACountIsKeptWhileItsFileIsUnchangedAndReadAgainOnceTheFileChanges )
{
    const std::string file = "data/levels/level.xml";
    const std::string twoStars = CurrentLevel( StarEntries( 2 ) );
    const std::string oneStar = CurrentLevel( StarEntries( 1 ) + std::string( valid_star.size(), ' ' ) );
    ASSERT_EQ( oneStar.size(), twoStars.size() );
    const auto oldTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours( 24 );
    const struct
    {
        const char* why;
        bool replaced; // by a copy renamed over it, else rewritten in place
    } cases[] = {
        { "rewritten in place, its time set back", false },
        { "replaced by a copy that keeps its time", true },
    };
    for( const auto& c : cases )
    {
        const std::filesystem::path path = myBundle.Write( file, twoStars );
        std::filesystem::last_write_time( path, oldTime );
        EXPECT_EQ( quillo::CountLevelFileStars( file ), 2 ) << c.why;
        if( c.replaced )
        {
            const std::filesystem::path copy = myBundle.Write( "copy.xml", oneStar );
            std::filesystem::last_write_time( copy, oldTime );
            std::filesystem::rename( copy, path );
        }
        else
        {
            myBundle.Write( file, oneStar );
            std::filesystem::last_write_time( path, oldTime );
        }
        ASSERT_EQ( std::filesystem::file_size( path ), twoStars.size() ) << c.why;
        EXPECT_EQ( quillo::CountLevelFileStars( file ), 1 ) << c.why;
    }

    // Unchanged, the file is not read again: one that warns as it is read warns once.
    const std::string broken = "data/levels/broken.xml";
    myBundle.Write( broken, "<Level version=\"1.6.1\">\n<Collectables>\n" + StarEntries( 2 ) );
    CLogCapture log;
    EXPECT_EQ( quillo::CountLevelFileStars( broken ), 0 );
    EXPECT_EQ( quillo::CountLevelFileStars( broken ), 0 );
    ASSERT_EQ( log.lines.size(), 1u ) << "told once";
    EXPECT_TRUE( log.Contains( "element <Collectables> is not closed" ) ) << log.lines.front();
}

// A level the game saves with a long start-up script keeps its stars ahead of its scripts and
// background, and a count that has nothing kept for the file (a new process) finds them.
TEST_F( LevelStars, ALevelSavedWithALongScriptCountsItsStarsWhereNothingWasCounted )
{
    const std::string file = "data/levels/level.xml";
    myBundle.Write( file, CurrentLevel( StarEntries( 3 ), LongScriptAndBackground() ) );
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( file, false ) );
    ASSERT_TRUE( task.SaveToFile( file ) );
    EXPECT_EQ( quillo::CountLevelFileStars( file ), 3 ) << "the level saved";

    const std::string saved = testsupport::ReadText( myDocuments.Path() / "datalevelslevel.xml" );
    ASSERT_GT( saved.size(), 91000u ) << "the script is saved";
    EXPECT_LT( saved.find( "<Collectables>" ), saved.find( "<Events>" ) );
    EXPECT_LT( saved.find( "<Collectables>" ), saved.find( "<Background>" ) );
    // The saved file where no count was kept.
    const std::string fresh = "data/levels/fresh.xml";
    myBundle.Write( fresh, saved );
    CLogCapture log;
    EXPECT_EQ( quillo::CountLevelFileStars( fresh ), 3 );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
    EXPECT_EQ( Collectable( fresh ), 3 );
}

// A level named in the player's folder is counted only where its load reads it: a link there
// that leads out of the folder counts nothing, with the load's own warning, however many stars
// the file it leads to holds; a link that stays in the folder counts as its file.
TEST_F( LevelStars, ALinkOutOfThePlayersFolderCountsWhatItsLoadReads )
{
    CTempFolder elsewhere;
    const std::string threeStars = CurrentLevel( StarEntries( 3 ) );
    const std::filesystem::path outside = elsewhere.Write( "level.xml", threeStars );
    const std::filesystem::path inside = myDocuments.Write( "mine.xml", threeStars );
    myDocuments.Write( "plain.xml", threeStars );
    std::filesystem::create_symlink( outside, myDocuments.Path() / "linked_out.xml" );
    std::filesystem::create_symlink( inside, myDocuments.Path() / "linked_in.xml" );
    const struct
    {
        const char* file;
        int stars;
        const char* why;
    } cases[] = {
        { "plain.xml", 3, "a file of the folder" },
        { "linked_in.xml", 3, "a link to a file of the folder" },
        { "linked_out.xml", 0, "a link to a file outside the folder" },
    };
    for( const auto& c : cases )
    {
        {
            CLogCapture log;
            EXPECT_EQ( quillo::CountLevelFileStars( c.file ), c.stars ) << c.why;
            EXPECT_EQ( log.lines.size(), c.stars == 0 ? 1u : 0u ) << c.why;
            if( c.stars == 0 && !log.lines.empty() )
                EXPECT_TRUE( log.Contains( "is a link to a file outside the player's folder; it is not read, and it "
                                           "counts no stars" ) )
                    << log.lines.front();
        }
        EXPECT_EQ( Collectable( c.file ), c.stars ) << c.why << ": what its load keeps";
    }
}

} // namespace
