/*
 * Checks CQuilloGameCenterManager, the singleton that turns level results read through
 * IQuilloLevelResults into board totals, achievement percentages and notices, and opens
 * CGameCenterScreen boards through its delegate, over the local service singleton. Sign-in and the
 * delegate's completions arrive at the next engine pass, so tests call EnginePass before checking
 * what they produce. The fixture gives an empty Documents folder, the service on, fake results,
 * and recorded notices and menu requests; Restart recreates manager and service over the same
 * folder. Later tests drive the GameCenterManager and GameCenterDelegate pair directly to check
 * its achievement cache and its log of missing delegate methods.
 */
#include "vo/services/quillogamecentermanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/uitask.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/engine_pass.h"
#include "support/log_capture.h"
#include "support/menu_items_requests.h"
#include "support/temp_folder.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/gamecenterdelegate.h"
#include "vo/services/gamecentermanager.h"
#include "vo/services/gamecenterscreen.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillolevelresults.h"

#include "ceng/ui/widget_probe.h"

namespace {

typedef CQuilloGameCenterManager Manager;
// Each notice as the (type, value) pair the notice hook receives, in the order raised.
typedef std::vector<std::pair<int, int> > Notices;

// The player's results, level by level, set by hand or by finishing levels as the level list
// stores a finish.
class CFakeResults : public IQuilloLevelResults
{
public:
    struct CLevel
    {
        // A default level reads as not completed, with no flags and no time.
        bool completed = false;
        bool elegant = false;
        bool didntKick = false;
        float clearTime = 0.0f;
    };

    // Each query goes through At, so a level outside 1 to 50 answers as a default level.
    bool HasCompletedAtLevel( int level ) const override { return At( level ).completed; }
    bool HasCompletedElegantAtLevel( int level ) const override { return At( level ).elegant; }
    bool DidntKickAtLevel( int level ) const override { return At( level ).didntKick; }
    float GetClearTimeAtLevel( int level ) const override { return At( level ).clearTime; }

    // Levels 1 to count completed in time seconds, elegantly and without a kick as asked.
    void CompleteFirst( int count, float time, bool elegant = false, bool didntKick = false )
    {
        // Replaces the whole entry of each level 1 to count, so flags set by hand on those levels
        // are lost; levels above count keep theirs.
        for( int level = 1; level <= count; ++level )
            levels[ level ] = CLevel{ true, elegant, didntKick, time };
    }

    // A finish stored as the level list stores it: completed, elegant once, the best time, and
    // the latest finish's kick.
    void Finish( int level, float time, int objects, int kicks )
    {
        CLevel& stored = levels[ level ];
        stored.completed = true;
        // Elegance sticks once earned; earning it needs exactly one object and no kick.
        stored.elegant = stored.elegant || ( objects == 1 && kicks < 1 );
        // A zero time means none yet, so the first finish stores its time and later ones only when
        // faster: 20 then 15 keeps 15, and a later 18 still keeps 15.
        if( stored.clearTime <= 0.0f || stored.clearTime > time )
            stored.clearTime = time;
        // Unlike elegance, the kick flag follows the latest finish only.
        stored.didntKick = kicks < 1;
    }

    // 51 entries so a level number indexes directly; entry 0 is not read by At.
    CLevel levels[ 51 ];

private:
    const CLevel& At( int level ) const
    {
        // One shared default for out-of-range levels; being const, it is never written.
        static const CLevel none;
        return level >= 1 && level <= 50 ? levels[ level ] : none;
    }
};

// A screen's owner that records what it hears.
class CRecordingDelegate : public CQuilloGameCenterDelegateAdapter
{
public:
    // Holds a reference, so the vector has to outlive the delegate.
    explicit CRecordingDelegate( std::vector<std::string>& heard ) : myHeard( heard ) {}
    void LeaderboardViewControllerDidFinish() override { myHeard.push_back( "leaderboard closed" ); }
    void AchievementViewControllerDidFinish() override { myHeard.push_back( "achievements closed" ); }

private:
    std::vector<std::string>& myHeard;
};

// An empty Documents folder, the service on, a fresh manager reading the fake results, its
// notices and title-menu requests recorded. Restart() is a new process on the same folder.
class GameCenterTest : public ::testing::Test
{
protected:
    GameCenterTest() { Connect(); }
    ~GameCenterTest() override
    {
        // The options go too, so a time recorded by the completions does not reach the next test.
        ceng::CSingletonPtr<Manager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        ceng::CSingletonPtr<quillo::CGlobalOptions>::Delete();
        // The pumps of the deleted queues go at the next pass.
        EnginePass();
    }

    Manager* Connect()
    {
        // After a deletion this builds a new manager, so Restart and tests that recreate it call
        // Connect to hand over the results and hook again.
        Manager* manager = Manager::GetSingletonPtr();
        manager->SetLevelResults( &results );
        // The hook appends to notices through this, so the fixture has to outlive the manager; the
        // destructor deletes the manager first.
        manager->SetNoticeHook( [this]( int type, int value ) { notices.emplace_back( type, value ); } );
        return manager;
    }
    Manager* Restart()
    {
        ceng::CSingletonPtr<Manager>::Delete();
        // Unlike the destructor, Restart keeps the options singleton, so gameplay settings carry
        // over.
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        // The pass removes the old instances' pumps before new instances are created.
        EnginePass();
        return Connect();
    }
    Manager* SignedIn()
    {
        // The sign-in is only started here; it completes at the pass.
        Manager::GetSingletonPtr()->AuthenticateLocalUser();
        EnginePass();
        return Manager::GetSingletonPtr();
    }
    // One engine pass, as far as the completions go.
    static void EnginePass() { testsupport::RunEngineJobsAndThreads(); }
    static int BestScore( const std::string& board )
    {
        // Stays -1 when the board has no score, which the tests read as a missing board.
        int best = -1;
        platform::CLocalGameService::GetSingletonPtr()->GetBestScore( board, best );
        return best;
    }
    static double Percent( const std::string& identifier )
    {
        const auto& stored = platform::CLocalGameService::GetSingletonPtr()->GetAchievements();
        const auto found = stored.find( identifier );
        // -1 marks an identifier the store does not hold, distinct from a stored 0.
        return found != stored.end() ? found->second : -1.0;
    }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    // Unset so the service is on whatever the environment running the tests holds.
    testsupport::CScopedEnv myServiceOn{ "QUILLO_NO_SCORES", nullptr };
    CFakeResults results;
    Notices notices;
    // Counts title-menu rebuild requests sent through CQuilloUtil's hook.
    testsupport::CMenuItemsRequests menuRequests;
};

TEST( GameCenterCategory, EachLevelBelongsToTheBoardOfItsGroupOfTen )
{
    const struct
    {
        int level;
        const char* category;
    } cases[] = {
        { 1, Manager::INTRODUCTION_LEADERBORD_DOMAIN },  { 10, Manager::INTRODUCTION_LEADERBORD_DOMAIN },
        { 11, Manager::EASY_LEADERBORD_DOMAIN },         { 20, Manager::EASY_LEADERBORD_DOMAIN },
        { 21, Manager::MIDDLE_LEADERBORD_DOMAIN },       { 30, Manager::MIDDLE_LEADERBORD_DOMAIN },
        { 31, Manager::HARD_LEADERBORD_DOMAIN },         { 40, Manager::HARD_LEADERBORD_DOMAIN },
        { 41, Manager::VERYHARD_LEADERBORD_DOMAIN },     { 50, Manager::VERYHARD_LEADERBORD_DOMAIN },
        { 0, "" },                                       { 51, "" },
        { -3, "" },
    };
    // Each group of ten levels maps to one board; 0, 51 and negatives have none and give the empty
    // string.
    for( const auto& entry : cases )
        EXPECT_EQ( Manager::GetLeaderboardCategory( entry.level ), entry.category ) << entry.level;
    // Only the text from the seventh character on is compared, so the checks hold whatever the
    // first six characters are.
    EXPECT_EQ( std::string( Manager::INTRODUCTION_LEADERBORD_DOMAIN ).substr( 6 ), ".leaderboard.level.introduction" );
    EXPECT_EQ( std::string( Manager::ALL_NOTOUCH_ACHIEVEMENT_DOMAIN ).substr( 6 ), ".ache.donttouchball.all" );
}

TEST_F( GameCenterTest, AGroupIsReportedOnlyWhenAllTenOfItsLevelsAreCompleted )
{
    Manager* manager = SignedIn();
    // Completed with no time first, then each level gets 10.5 + level seconds, 11.5 to 29.5.
    results.CompleteFirst( 19, 0.0f );
    for( int level = 1; level <= 19; ++level )
        results.levels[ level ].clearTime = 10.5f + level;
    manager->ReportAllScores();
    // The report goes through the service, so the pass comes before reading the store.
    EnginePass();
    // 10 * 10.5 + (1 + ... + 10) = 160 seconds; level 20 is missing from the second group.
    EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), 160 );
    EXPECT_EQ( BestScore( Manager::EASY_LEADERBORD_DOMAIN ), -1 );

    // With level 20 at 7.9 s the second group is complete.
    results.levels[ 20 ] = CFakeResults::CLevel{ true, false, false, 7.9f };
    manager->ReportAllScores();
    EnginePass();
    // 9 * 10.5 + (11 + ... + 19) + 7.9 = 237.4, truncated.
    EXPECT_EQ( BestScore( Manager::EASY_LEADERBORD_DOMAIN ), 237 );
}

TEST_F( GameCenterTest, NothingIsReportedOrSubmittedBeforeSigningIn )
{
    results.CompleteFirst( 10, 12.0f, true, true );
    Manager::GetSingletonPtr()->ReportAllScores();
    // Neither call, nor the pass after them, writes anything, not even an empty store file.
    Manager::GetSingletonPtr()->SubmitAllAchievements();
    EnginePass();
    EXPECT_FALSE( std::filesystem::exists( myDocuments.Path() / platform::CLocalGameService::store_file ) );
}

TEST_F( GameCenterTest, SharesCountTwoPercentPerLevelAndAllSpeedyNeedsStrictlyUnderFifteenSeconds )
{
    const struct
    {
        CFakeResults::CLevel level;
        double clear, elegant, noKick, speedy;
    } cases[] = {
        { { true, false, false, 15.0f }, 2, 0, 0, 0 },       // exactly 15.0 s is not under 15 s
        { { true, false, false, 14.99f }, 2, 0, 0, 2 },
        { { true, true, true, 30.0f }, 2, 2, 2, 0 },
        { { false, true, true, 5.0f }, 0, 0, 0, 0 },         // flags of a level not completed
        { { true, false, false, 0.0f }, 2, 0, 0, 0 },        // no time at all
    };
    // Only level 7 changes, and each completed level is 2% of the 50. For the all-speedy share a
    // time must be below 15 s and above zero, and every flag of a level not completed is ignored.
    Manager* manager = Manager::GetSingletonPtr();
    for( const auto& entry : cases )
    {
        results.levels[ 7 ] = entry.level;
        EXPECT_DOUBLE_EQ( manager->GetAllClearAchievementPercent(), entry.clear );
        EXPECT_DOUBLE_EQ( manager->GetAllElegantAchievementPercent(), entry.elegant );
        EXPECT_DOUBLE_EQ( manager->GetAllNoTouchAchievementPercent(), entry.noKick );
        EXPECT_DOUBLE_EQ( manager->GetAllSpeedyAchievementPercent(), entry.speedy ) << entry.level.clearTime;
    }
    // Fifty levels at 9 s complete every share, so speedy reaches 100.
    results.CompleteFirst( 50, 9.0f, true, true );
    EXPECT_DOUBLE_EQ( manager->GetAllSpeedyAchievementPercent(), 100.0 );
}

TEST_F( GameCenterTest, SubmittingAllSendsTheSharesAndTheElegantLevels )
{
    Manager* manager = SignedIn();
    // Five levels at 14 s: clear 5 × 2 = 10 and speedy 10, since 14 is under 15; no kick flag is
    // set, so no-kick stays 0.
    results.CompleteFirst( 5, 14.0f );
    results.levels[ 2 ].elegant = true;
    // Levels 2 and 4, elegant and completed, give 2 × 2 = 4 and their own per-level achievements
    // at 100.
    results.levels[ 4 ].elegant = true;
    results.levels[ 9 ].elegant = true; // not completed now: no achievement
    manager->SubmitAllAchievements();
    EnginePass();
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_CLEAR_ACHIEVEMENT_DOMAIN ), 10.0 );
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_ELEGANT_ACHIEVEMENT_DOMAIN ), 4.0 );
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_NOTOUCH_ACHIEVEMENT_DOMAIN ), 0.0 );
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_SPEEDY_ACHIEVEMENT_DOMAIN ), 10.0 );
    EXPECT_DOUBLE_EQ( Percent( std::string( Manager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX ) + "2" ), 100.0 );
    EXPECT_DOUBLE_EQ( Percent( std::string( Manager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX ) + "4" ), 100.0 );
    // Level 9's flag without completion stores no entry, read as -1.
    EXPECT_DOUBLE_EQ( Percent( std::string( Manager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX ) + "9" ), -1.0 );
    EXPECT_NE( quillo::CGlobalOptions::GetSingletonPtr()->gameplay->lastSubmitTime, 0 ) << "the completions record the time";
}

TEST_F( GameCenterTest, NoticesOfAFinishedLevelFollowTheCountsBeforeIt )
{
    // Each case completes levels 1 to completedBefore with timeBefore and the given flags, then
    // finishes one level. A notice comes when a count crosses a quarter of the 50 levels. The 13th
    // first clear makes 13 of 50, 26%, past 25, so {1, 25}; the 25th gives 50% and the 38th 76%,
    // reported as 75; the 50th gives type 2 with 100. Finishing a level already counted changes no
    // count and raises nothing.
    const struct
    {
        const char* why;
        int completedBefore;
        float timeBefore;
        bool elegantBefore, noKickBefore;
        int level;
        float clearTime;
        int objects, kicks;
        Notices expected;
    } cases[] = {
        { "13th first clear", 12, 20.0f, false, false, 13, 20.0f, 2, 1, { { 1, 25 } } },
        { "an old level again", 13, 20.0f, false, false, 5, 20.0f, 2, 1, {} },
        { "25th", 24, 20.0f, false, false, 25, 20.0f, 2, 1, { { 1, 50 } } },
        { "38th", 37, 20.0f, false, false, 38, 20.0f, 2, 1, { { 1, 75 } } },
        { "the last level", 49, 20.0f, false, false, 50, 20.0f, 2, 1, { { 2, 100 } } },
        { "elegant: its own notice", 12, 20.0f, false, false, 13, 20.0f, 1, 0, { { 1, 25 }, { 0, 13 } } },
        { "13th elegant and kickless", 12, 20.0f, true, true, 13, 20.0f, 1, 0,
          { { 1, 25 }, { 0, 13 }, { 3, 25 }, { 5, 25 } } },
        { "already elegant and kickless", 12, 20.0f, true, true, 5, 20.0f, 1, 0, {} },
        { "exactly 15.0 s is fast", 12, 15.0f, false, false, 13, 15.0f, 2, 1, { { 1, 25 }, { 7, 25 } } },
        { "just over 15 s", 12, 15.0f, false, false, 13, 15.01f, 2, 1, { { 1, 25 } } },
        { "already fast", 13, 15.0f, false, false, 5, 15.0f, 2, 1, {} },
        { "all fast", 49, 10.0f, false, false, 50, 10.0f, 2, 1, { { 2, 100 }, { 8, 100 } } },
        { "all kickless", 49, 20.0f, false, true, 50, 20.0f, 2, 0, { { 2, 100 }, { 6, 100 } } },
    };
    // For these notices a finish at exactly 15.0 s counts as fast, whereas the speedy share needs
    // strictly less. An elegant finish adds type 0 with the level number, and when the elegant and
    // kickless counts also reach 13, types 3 and 5 follow at 25.
    Manager* manager = Manager::GetSingletonPtr();
    for( const auto& entry : cases )
    {
        // Results and notices start over each case so one case's levels and notices do not reach
        // the next.
        results = CFakeResults();
        results.CompleteFirst( entry.completedBefore, entry.timeBefore, entry.elegantBefore, entry.noKickBefore );
        notices.clear();
        // The results hold only the counts before this finish, as at a level's end before the
        // level list stores it.
        manager->ShowAchivementAleartsWhenLevelIsFinished( entry.level, entry.clearTime, entry.objects, entry.kicks );
        EXPECT_EQ( notices, entry.expected ) << entry.why;
    }
}

TEST_F( GameCenterTest, SignInCodeZeroEnablesCodeTwoDisablesAndEitherEndsTheRequest )
{
    Manager* manager = Manager::GetSingletonPtr();
    // True means a request was started.
    EXPECT_TRUE( manager->AuthenticateLocalUser() );
    EXPECT_TRUE( manager->IsAuthenticating() );
    EXPECT_FALSE( manager->AuthenticateLocalUser() ) << "one request at a time";
    // The sign-in finishes at the pass, enables the service and asks for one title-menu rebuild.
    EnginePass();
    EXPECT_FALSE( manager->IsAuthenticating() );
    EXPECT_TRUE( manager->HasAuthenticated() );
    EXPECT_TRUE( manager->IsEnabled() );
    EXPECT_EQ( menuRequests.count, 1 );
    EXPECT_FALSE( manager->AuthenticateLocalUser() ) << "already signed in";

    // Code 2 turns the service off and asks for a rebuild.
    manager->ProcessGameCenterAuth( 2, "LocalGameServiceErrorDomain" );
    EXPECT_FALSE( manager->IsEnabled() );
    EXPECT_EQ( menuRequests.count, 2 );
    // Code 3 leaves the state alone, yet the count going from 2 to 4 over this call and the next
    // shows it still asks for a rebuild, as code 0 does.
    manager->ProcessGameCenterAuth( 3, "LocalGameServiceErrorDomain" );
    EXPECT_FALSE( manager->IsEnabled() ) << "other codes change nothing";
    manager->ProcessGameCenterAuth( 0, "" );
    EXPECT_TRUE( manager->IsEnabled() );
    EXPECT_EQ( menuRequests.count, 4 );
}

TEST_F( GameCenterTest, TheServiceCanBeUsedOnlyWhenSignedInAndNotTurnedDown )
{
    // CanUseGameCenter needs both a finished sign-in and the service not turned off by code 2.
    EXPECT_FALSE( CQuilloUtil::CanUseGameCenter() ) << "not signed in";
    Manager* manager = SignedIn();
    EXPECT_TRUE( CQuilloUtil::CanUseGameCenter() );
    manager->ProcessGameCenterAuth( 2, "LocalGameServiceErrorDomain" );
    EXPECT_FALSE( CQuilloUtil::CanUseGameCenter() ) << "the player turned it down";
}

TEST_F( GameCenterTest, ARefusedSignInStopsFurtherSignInsUntilThePlayerAsksToSubmit )
{
    results.CompleteFirst( 10, 11.0f );
    Manager* manager = Manager::GetSingletonPtr();
    // Refused before any sign-in: the service is off, and AuthenticateLocalUser starts none while
    // it is.
    manager->ProcessGameCenterAuth( 2, "LocalGameServiceErrorDomain" );
    EXPECT_FALSE( manager->AuthenticateLocalUser() );

    // The options dialog's button: the submit waits for the sign-in, which it starts.
    manager->SubmitAndReportWithDialog();
    // The button turns the service back on, marks the submit pending and starts the sign-in;
    // nothing is stored until the pass.
    EXPECT_TRUE( manager->IsEnabled() );
    EXPECT_TRUE( manager->IsSubmitPending() );
    EXPECT_TRUE( manager->IsAuthenticating() );
    EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), -1 );

    EnginePass(); // the sign-in completes and runs the pending submit
    EXPECT_FALSE( manager->IsSubmitPending() );
    // 10 levels × 11 s = 110 on the Introduction board, and 10 × 2 = 20% cleared.
    EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), 110 );
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_CLEAR_ACHIEVEMENT_DOMAIN ), 20.0 );

    // Signed in: the button submits at once.
    results.CompleteFirst( 10, 10.0f );
    // Signed in, the submit reaches the store during the call: 10 × 10 s = 100, lower than 110,
    // replaces it with no pass in between.
    manager->SubmitAndReportWithDialog();
    EXPECT_FALSE( manager->IsSubmitPending() );
    EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), 100 );
}

// What the service's side reports to the game, heard through the screens' bridge.
class CRecordingCompletions : public CQuilloGameCenterDelegateAdapter
{
public:
    void AchievementSubmitted( int code, std::string, std::string identifier, double percent ) override
    {
        // Records identifier, percentage truncated to a whole number, and code, one string per
        // completion; the string argument is ignored.
        heard.push_back( identifier + " " + std::to_string( static_cast<int>( percent ) ) + " " + std::to_string( code ) );
    }
    std::vector<std::string> heard;
};

TEST_F( GameCenterTest, TheCacheReportsAnAchievementOnlyWhenItsPercentageRises )
{
    CRecordingCompletions game;
    GameCenterDelegate bridge( &game );
    GameCenterManager service( &bridge );
    platform::CLocalGameService* store = platform::CLocalGameService::GetSingletonPtr();

    service.submitAchievement( "x", 10.0 );
    EnginePass();
    // Without a signed-in player the submit still completes, carrying code 6.
    EXPECT_EQ( game.heard, ( std::vector<std::string>{ "x 10 6" } ) ) << "no cache without a signed-in player";

    service.authenticateLocalUser();
    // Stored directly, so the cache first learns of the 40 when the next submit loads it.
    store->SubmitAchievement( "x", 40.0 ); // earned before: the first submit loads it
    const struct
    {
        double percent;
        const char* heard; // "" for nothing reported
    } steps[] = { { 30.0, "" }, { 40.0, "" }, { 60.0, "x 60 0" }, { 100.0, "x 100 0" }, { 100.0, "" }, { 120.0, "" } };
    // 30 and 40 do not rise above 40 and report nothing; 60 and 100 do; a second 100 and a 120,
    // which cannot rise above 100, report nothing.
    for( const auto& step : steps )
    {
        game.heard.clear();
        service.submitAchievement( "x", step.percent );
        EnginePass();
        EXPECT_EQ( game.heard, step.heard[ 0 ] ? std::vector<std::string>{ step.heard } : std::vector<std::string>() )
            << step.percent;
    }

    // The cache, not only the store, keeps a report from going out again.
    service.submitAchievement( "z", 50.0 );
    EnginePass();
    store->ResetAchievements();
    game.heard.clear();
    service.submitAchievement( "z", 50.0 );
    EnginePass();
    EXPECT_TRUE( game.heard.empty() );
    EXPECT_TRUE( store->GetAchievements().empty() );
}

TEST_F( GameCenterTest, CompletionsTheDelegateHasNoMethodForAreLoggedAsMissedAtTheNextPass )
{
    CRecordingCompletions game;
    GameCenterDelegate bridge( &game );
    GameCenterManager service( &bridge );
    testsupport::CLogCapture log;
    // Neither completion has a method on the delegate.
    service.reloadHighScoresForCategory( Manager::INTRODUCTION_LEADERBORD_DOMAIN );
    service.mapPlayerIDtoPlayer( "local" );
    EXPECT_TRUE( log.lines.empty() ) << "not inside the request";
    EnginePass();
    // Each missed completion logs one warning at the pass, in request order.
    EXPECT_EQ( log.lines, ( std::vector<std::string>{
                              "[WARNING] Missed Method: the service's delegate has no reloadScoresComplete.\n",
                              "[WARNING] Missed Method: the service's delegate has no mappedPlayerIDToPlayer.\n" } ) );
    EXPECT_TRUE( game.heard.empty() );
}

TEST_F( GameCenterTest, EachGroupsBoardIsHeadedByTheNameTheBestTimesListGivesTheGroup )
{
    testsupport::Desktop();
    std::vector<std::string> heard;
    CRecordingDelegate dialog( heard );
    Manager* manager = Manager::GetSingletonPtr();
    // The first request signs in.
    manager->ShowLeaderboard( &dialog, Manager::INTRODUCTION_LEADERBORD_DOMAIN );
    EnginePass();
    const struct
    {
        std::string category;
        std::string caption;
    } groups[] = { { Manager::INTRODUCTION_LEADERBORD_DOMAIN, "Introduction" },
                   { Manager::EASY_LEADERBORD_DOMAIN, "Easy" },
                   { Manager::MIDDLE_LEADERBORD_DOMAIN, "Middle" },
                   { Manager::HARD_LEADERBORD_DOMAIN, "Hard" },
                   { Manager::VERYHARD_LEADERBORD_DOMAIN, "Very Hard" } };
    for( const auto& group : groups )
    {
        manager->ShowLeaderboard( &dialog, group.category );
        CGameCenterScreen* screen = manager->GetGameCenterDelegate()->GetScreen();
        ASSERT_NE( screen, nullptr ) << group.caption;
        // rfind from position 0 matches only at the start, so this checks the text begins with the
        // group's heading.
        EXPECT_EQ( screen->GetText().rfind( "Leaderboard\n" + group.caption + ": levels ", 0 ), 0u ) << screen->GetText();
        // A click closes the screen, and the pass delivers the close, before the next group opens
        // its own.
        testsupport::Click( 200, 150 );
        EnginePass();
    }
}

TEST_F( GameCenterTest, TheLeaderboardScreenListsTheStoreAndItsCloseReachesTheDelegateThatOpenedIt )
{
    testsupport::Desktop();
    std::vector<std::string> heard;
    CRecordingDelegate dialog( heard );
    Manager* manager = Manager::GetSingletonPtr();

    // Not signed in: the sign-in starts and the dialog hears at once that nothing is shown.
    manager->ShowLeaderboard( &dialog, Manager::INTRODUCTION_LEADERBORD_DOMAIN );
    // The dialog hears the close during the call, since no screen opens.
    EXPECT_EQ( heard, ( std::vector<std::string>{ "leaderboard closed" } ) );
    EXPECT_TRUE( manager->IsAuthenticating() );
    EnginePass();
    heard.clear();

    // 10 levels at 9.5 s make 95 s on the Introduction board.
    results.CompleteFirst( 10, 9.5f );
    manager->ReportAllScores();
    // No pass follows ReportAllScores, yet the board already lists the 95.
    manager->ShowLeaderboard( &dialog, Manager::INTRODUCTION_LEADERBORD_DOMAIN );
    CGameCenterScreen* screen = manager->GetGameCenterDelegate()->GetScreen();
    ASSERT_NE( screen, nullptr );
    EXPECT_EQ( screen->GetText(), "Leaderboard\nIntroduction: levels 1 to 10\n\n1. Local player: 95 s\n" );
    testsupport::Click( 200, 150 );
    // The click removes the screen at once.
    EXPECT_EQ( manager->GetGameCenterDelegate()->GetScreen(), nullptr );
    EXPECT_TRUE( heard.empty() ) << "heard at the next pass, outside the widgets' event";
    EnginePass();
    EXPECT_EQ( heard, ( std::vector<std::string>{ "leaderboard closed" } ) );

    // An empty category still answers, with an empty board.
    manager->ShowLeaderboard( &dialog, "" );
    ASSERT_NE( manager->GetGameCenterDelegate()->GetScreen(), nullptr );
    // An empty category has no caption and no scores, so the board shows a blank heading line and
    // "No score yet.".
    EXPECT_EQ( manager->GetGameCenterDelegate()->GetScreen()->GetText(), "Leaderboard\n\n\nNo score yet.\n" );
    testsupport::Click( 10, 10 );
    EnginePass();
    // The close of the empty board is the second thing heard.
    EXPECT_EQ( heard.size(), 2u );
}

TEST_F( GameCenterTest, TheAchievementScreenShowsTheSharesAndTheElegantLevels )
{
    testsupport::Desktop();
    std::vector<std::string> heard;
    Manager* manager = SignedIn();
    // Three levels at 12 s, elegant but kicked: 3 × 2 = 6% cleared, elegant and under 15 s, and 0%
    // without a kick.
    results.CompleteFirst( 3, 12.0f, true, false );
    manager->SubmitAllAchievements();
    EnginePass();
    {
        CRecordingDelegate dialog( heard );
        // The text shows each share as a whole percent and lists the elegant levels separated by
        // spaces.
        manager->ShowAchievements( &dialog );
        ASSERT_NE( manager->GetGameCenterDelegate()->GetScreen(), nullptr );
        EXPECT_EQ( manager->GetGameCenterDelegate()->GetScreen()->GetText(),
                   "Achievements\n\n"
                   "Every level cleared: 6%\n"
                   "Every level cleared elegantly: 6%\n"
                   "Every level cleared without a kick: 0%\n"
                   "Every level cleared in under 15 s: 6%\n"
                   "Elegant levels: 1 2 3\n" );
    } // the dialog is gone before its screen closes
    testsupport::Click( 10, 10 );
    EnginePass();
    // The close found no dialog, so nothing was recorded.
    EXPECT_TRUE( heard.empty() );
}

TEST_F( GameCenterTest, WithoutTheServiceNothingIsReportedShownOrCalledBack )
{
    // The manager is deleted before the variable is set, so the one Connect builds sees the
    // service off.
    ceng::CSingletonPtr<Manager>::Delete();
    testsupport::CScopedEnv off( "QUILLO_NO_SCORES", "1" );
    Manager* manager = Connect();
    std::vector<std::string> heard;
    CRecordingDelegate dialog( heard );
    results.CompleteFirst( 50, 5.0f, true, true );

    EXPECT_FALSE( manager->IsGameCenterAvailable() );
    // With the service off there is no delegate, so no screen can open.
    EXPECT_EQ( manager->GetGameCenterDelegate(), nullptr );
    EXPECT_FALSE( manager->AuthenticateLocalUser() );
    EXPECT_FALSE( manager->HasAuthenticated() );
    manager->SubmitAndReportWithDialog();
    manager->ShowLeaderboard( &dialog, Manager::EASY_LEADERBORD_DOMAIN );
    manager->ShowAchievements( &dialog );
    // This notice does not reach the notice hook either.
    manager->ShowAchivementAleart( 2, 100 );
    EnginePass();
    EXPECT_TRUE( heard.empty() );
    EXPECT_TRUE( notices.empty() );
    EXPECT_EQ( menuRequests.count, 0 );
    // No call created the store file.
    EXPECT_FALSE( std::filesystem::exists( myDocuments.Path() / platform::CLocalGameService::store_file ) );
}

TEST_F( GameCenterTest, TenFinishedLevelsWriteTheIntroductionTotalThatARestartReadsBack )
{
    Manager* manager = SignedIn();
    float total = 0.0f;
    for( int level = 1; level <= 10; ++level )
    {
        // Times run from 9.25 to 18.25 s; their sum is 82.5 + 55 = 137.5, truncated to 137 on the
        // board.
        const float time = 8.25f + level;
        total += time;
        // The level's end as the level task runs it: notices first, then the stored results,
        // then, with automatic submission, the reports at the next level's start.
        manager->ShowAchivementAleartsWhenLevelIsFinished( level, time, 1, 0 );
        results.Finish( level, time, 1, 0 );
        manager->SubmitAllAchievements();
        manager->ReportAllScores();
        EnginePass();
        // Only the tenth finish completes the group, so the board stays empty until then.
        EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), level < 10 ? -1 : static_cast<int>( total ) );
    }
    EXPECT_EQ( static_cast<int>( total ), 137 );
    // One elegant notice per level; no share reached a quarter yet.
    EXPECT_EQ( notices.size(), 10u );

    Manager* restarted = Restart();
    // Sign-in is not kept across the restart, while the store is.
    EXPECT_FALSE( restarted->HasAuthenticated() );
    EXPECT_EQ( BestScore( Manager::INTRODUCTION_LEADERBORD_DOMAIN ), 137 );
    // 10 cleared levels × 2 = 20%, and level 10's elegant achievement is stored at 100.
    EXPECT_DOUBLE_EQ( Percent( Manager::ALL_CLEAR_ACHIEVEMENT_DOMAIN ), 20.0 );
    EXPECT_DOUBLE_EQ( Percent( std::string( Manager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX ) + "10" ), 100.0 );
}

} // namespace
