/*
 * Checks the CQuilloUtil helpers: MD5 text, the leaderboard settings held in the gameplay options,
 * title-menu rebuild requests passed to a replaceable hook, and progress queries answered from the
 * CQuilloLevelList singleton. The tests that use the options or level-list singletons delete them
 * first, so each is built again while the environment points at a temporary folder. They delete
 * them again at the end, so the next test does not inherit changed values. ProgressQueries writes
 * a ten-level list into a temporary bundle and records levels 1 to 9 through the level list's own
 * calls, so the queries read results stored the way a played game stores them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ceng/utils/string/string_utils.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/menu_items_requests.h"
#include "support/temp_folder.h"
#include "vo/services/cquilloutil.h"

using quillo::CQuilloLevelList;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

TEST( QuilloUtil, Md5TextIs32LowerCaseHexDigitsOfTheDigest )
{
    // The text is a std::string rather than a char pointer so a case can hold an embedded zero
    // byte, where a C string would end.
    struct Case { std::string text; const char* md5; };
    const Case cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" }, // digest bytes 0x00 and 0x04 keep their leading 0
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57edf4a22be3c955ac49da2e2107b67a" }, // longer than one 64-byte block
        { std::string( "a\0b", 3 ), "70350f6027bce3713f6b76473084309b" }, // every byte counts, zeros too
    };
    // Each expectation compares the whole lowercase hex text, so a dropped leading zero or an
    // uppercase digit in any of the sixteen bytes fails it.
    for( const Case& c : cases )
        EXPECT_EQ( CQuilloUtil::GetMd5AsString( c.text ), c.md5 ) << c.text;
}

TEST( QuilloUtil, LeaderboardSettingsAreTheGameplayOptions )
{
    CTempFolder documents;
    CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // The variable is set before the options exist, so deleting the singleton here makes
    // GetSingletonPtr build new options under the empty folder instead of reusing ones an earlier
    // test left.
    ceng::CSingleton<quillo::CGlobalOptions>::Delete();
    // CQuilloUtil reads this same singleton, so writes through this reference are what its getters
    // report.
    quillo::options::COptionsGameplay& gameplay = *ceng::CSingleton<quillo::CGlobalOptions>::GetSingletonPtr()->gameplay;

    // Freshly built options start with automatic submission on.
    EXPECT_TRUE( CQuilloUtil::IsAutoSubmitToGameCenter() );
    gameplay.autoSubmit = false;
    EXPECT_FALSE( CQuilloUtil::IsAutoSubmitToGameCenter() );

    EXPECT_EQ( CQuilloUtil::GetLastSubmitTimeToGameCenterAsString(), "" ) << "never submitted";
    // The update stores a nonzero time, and the util's text is the option's own formatted time, 19
    // characters long.
    CQuilloUtil::UpdateLastSubmitTimeToGameCenter();
    EXPECT_NE( gameplay.lastSubmitTime, 0 );
    EXPECT_EQ( CQuilloUtil::GetLastSubmitTimeToGameCenterAsString(), gameplay.GetLastSubmitTimeAsString() );
    EXPECT_EQ( CQuilloUtil::GetLastSubmitTimeToGameCenterAsString().size(), 19u );
    // Deleted so the turned-off autoSubmit does not reach later tests.
    ceng::CSingleton<quillo::CGlobalOptions>::Delete();
}

TEST( QuilloUtil, TitleMenuRebuildRequestsGoToTheRegisteredHook )
{
    testsupport::CMenuItemsRequests requests;
    // Constructing requests installs a counting hook and keeps the one it replaced; a non-empty
    // Previous() shows a hook was already in place.
    EXPECT_TRUE( requests.Previous() ) << "the game registers its hook at start-up";
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    // Each request reaches the hook once, so two calls count 2.
    EXPECT_EQ( requests.count, 2 );

    // Without a hook a request goes nowhere.
    const std::function<void()> counting = CQuilloUtil::SetMainMenuItemsHook( nullptr );
    // With an empty hook the request is dropped without error; calling an empty std::function
    // would throw, so the update has to skip it.
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    EXPECT_EQ( requests.count, 2 );
    // SetMainMenuItemsHook returned the counter it replaced, so putting it back reconnects the
    // requests.
    CQuilloUtil::SetMainMenuItemsHook( counting );
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    EXPECT_EQ( requests.count, 3 );
}

// Ten levels; levels 1 to 9 finished with the run values of the table, level 10 not.
class ProgressQueries : public ::testing::Test
{
protected:
    // Members are built in declaration order, so both folders exist before these initialisers read
    // their paths, and on destruction the variables are restored before the folders are removed.
    ProgressQueries()
        : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ),
          myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() )
    {
        std::string text = "<LevelList>\n";
        // Level 3, for example, yields <Level filename="l3.xml" position="3" >, so file names and
        // positions both follow the level number.
        for( int level = 1; level <= 10; ++level )
            text += ceng::FormatString( "<Level filename=\"l%d.xml\" position=\"%d\" >\n</Level>\n", level, level );
        myBundle.Write( "data/level_list.xml", text + "</LevelList>\n" );

        struct Run { float seconds; int objects, kicks; };
        // runs[ level - 1 ] holds the finish of that level; level 10 gets no entry and stays
        // unplayed.
        const Run runs[] = {
            { 15.0f, 1, 0 },  // 1: fast at exactly 15 s, elegant, no kick
            { 15.01f, 1, 0 }, // 2: just not fast
            { 3.0f, 2, 1 },   // 3: fast, kicked
            { 40.0f, 2, 0 },  // 4: no kick
            { 10.0f, 1, 2 },  // 5: fast, kicked, one object: not elegant
            { 20.0f, 3, 0 }, { 20.0f, 3, 0 }, { 20.0f, 3, 0 }, { 20.0f, 3, 0 },
        };
        // Deleted so the list is created after both variables are set and reads this bundle's ten
        // levels.
        ceng::CSingleton<CQuilloLevelList>::Delete();
        CQuilloLevelList* list = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
        for( int level = 1; level <= 9; ++level )
        {
            // LoadedThisFile makes the named level current, the run values are set next, and
            // GetNextLevel stores them as that level's finish, so these steps keep this order.
            list->LoadedThisFile( "l" + std::to_string( level ) + ".xml" );
            list->runClearTime = runs[ level - 1 ].seconds;
            list->runObjectCount = runs[ level - 1 ].objects;
            list->runKickingCount = runs[ level - 1 ].kicks;
            list->GetNextLevel();
        }
    }
    // Deleting here keeps the recorded finishes from reaching the next test and the list from
    // outliving its folders.
    ~ProgressQueries() override { ceng::CSingleton<CQuilloLevelList>::Delete(); }

    CTempFolder myDocuments;
    CTempFolder myBundle;
    CScopedEnv myDocumentsEnv;
    CScopedEnv myBundleEnv;
};

TEST_F( ProgressQueries, PerLevelQueriesReadTheLevelList )
{
    EXPECT_TRUE( CQuilloUtil::HasCompletedAtLevel( 9 ) );
    EXPECT_FALSE( CQuilloUtil::HasCompletedAtLevel( 10 ) );
    // Level 11 lies beyond the ten-level list and reads as not completed.
    EXPECT_FALSE( CQuilloUtil::HasCompletedAtLevel( 11 ) );
    EXPECT_TRUE( CQuilloUtil::HasCompletedElegantAtLevel( 1 ) );
    // Level 5 used one object but kicked twice; an elegant finish needs one object and no kick, as
    // level 1 had.
    EXPECT_FALSE( CQuilloUtil::HasCompletedElegantAtLevel( 5 ) );
    EXPECT_TRUE( CQuilloUtil::DidntKickAtLevel( 4 ) );
    EXPECT_FALSE( CQuilloUtil::DidntKickAtLevel( 3 ) );
    // The stored time is the run's own value, unrounded.
    EXPECT_FLOAT_EQ( CQuilloUtil::GetClearTimeAtLevel( 2 ), 15.01f );

    EXPECT_TRUE( CQuilloUtil::HasCompletedSpeedyAtLevel( 1 ) ) << "exactly 15.0 s is fast";
    EXPECT_FALSE( CQuilloUtil::HasCompletedSpeedyAtLevel( 2 ) );
    EXPECT_FALSE( CQuilloUtil::HasCompletedSpeedyAtLevel( 10 ) ) << "no time is no fast finish";
}

TEST_F( ProgressQueries, RangeQueriesCountCompletedLevelsInclusively )
{
    EXPECT_TRUE( CQuilloUtil::HasCompletedInLevel( 1, 9 ) );
    EXPECT_FALSE( CQuilloUtil::HasCompletedInLevel( 1, 10 ) ) << "only level 10 is missing";
    EXPECT_TRUE( CQuilloUtil::HasCompletedInLevel( 5, 4 ) ) << "an empty range";
    // Levels 1 to 3: 15 + 15.01 + 3 = 33.01.
    EXPECT_FLOAT_EQ( CQuilloUtil::GetTotalClearTimeInLevel( 1, 3 ), 33.01f );
    // Levels past 9 add nothing: 15 + 15.01 + 3 + 40 + 10 + 4 × 20 = 163.01; the tolerance allows
    // for float rounding in the running sum.
    EXPECT_NEAR( CQuilloUtil::GetTotalClearTimeInLevel( 1, 50 ), 163.01f, 0.001f );

    EXPECT_EQ( CQuilloUtil::GetCompletedLevelCount( 1, 50 ), 9 );
    EXPECT_EQ( CQuilloUtil::GetCompletedLevelCount( 9, 10 ), 1 );
    // Only levels 1 and 2 used one object with no kick.
    EXPECT_EQ( CQuilloUtil::GetCompletedElegantLevelCount( 1, 50 ), 2 );
    // Levels 1, 2, 4 and 6 to 9 had zero kicks: seven.
    EXPECT_EQ( CQuilloUtil::GetDidntKickLevelCount( 1, 50 ), 7 );
    // Levels 1, 3 and 5 took at most 15 s (15, 3 and 10 s); level 2's 15.01 s misses.
    EXPECT_EQ( CQuilloUtil::GetCompletedSpeedyLevelCount( 1, 50 ), 3 );

    ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr()->NullAllCompletes(); // a new game
    EXPECT_EQ( CQuilloUtil::GetCompletedSpeedyLevelCount( 1, 50 ), 0 ) << "counts need the level completed";
    EXPECT_FLOAT_EQ( CQuilloUtil::GetTotalClearTimeInLevel( 1, 2 ), 30.01f ) << "best times stay";
}

} // namespace
