// The title screen on a fake clock: the intro once per installation, the console line of each
// final choice, the windows it opens one at a time, "MenuLL", the continue item, and the
// leaderboard items rebuilt on request.
#include "quillo_full/flow/cquillomainmenutask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow/cquillomainmenutaskimpl.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/ui/menus/chelpwidget.h"
#include "quillo_full/ui/menus/cleaderboardwidget.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/cmainmenuwidget.h"
#include "quillo_full/ui/menus/coptionwidget.h"
#include "support/engine_pass.h"
#include "support/log_capture.h"
#include "support/shown_sprites.h"
#include "support/temp_folder.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

using quillo::CQuilloMainMenuTask;
// The impl holds the screen's state that the tests read (intro, menu, windows, dying, pending
// command). Its Command_ methods are the menu's choices, which the tests call directly instead of
// clicking.
typedef CQuilloMainMenuTask::CQuilloMainMenuTaskImpl Impl;

// QUILLO_NO_SCORES is "1" for the fixture's life, so the title runs without the leaderboard
// service. Each test makes its screen with Start and moves time on with Run.
class MainMenuTask : public flowtest::FlowFixture
{
protected:
    // Desktop() is called before any screen is built. The destructor deletes the desktop widget
    // singleton, so the next test's call starts again.
    MainMenuTask() { testsupport::Desktop(); }
    // The task is stopped and destroyed before the desktop widget it used is deleted. The
    // leaderboard singletons follow, so no screen is left to refer to them.
    ~MainMenuTask() override
    {
        // task is null when a test never called Start.
        if( task )
            task->Stop();
        task.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        // The title made the leaderboard manager (without the service); the next test makes
        // its own.
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        // Lets engine work queued during the teardown run before the next test begins.
        testsupport::RunEngineJobsAndThreads();
    }

    // Finishes the level as its end does: completed, and the list moves on.
    static void Complete( int level )
    {
        // Complete( 2 ) alone still gives no Continue button and Complete( 1 ) gives one, as
        // ContinueIsOfferedOnlyWhenLevelOneIsCompleted checks.
        flowtest::Levels()->LoadedThisFile( flowtest::Levels()->GetLevelFile( level ) );
        flowtest::Levels()->GetNextLevel();
    }
    // The intro writes this file only when it runs to its end past 4500 ms; ending it with Esc
    // leaves it unwritten.
    static std::filesystem::path Marker() { return flowtest::Documents() / "havePrintedINTRO"; }
    // Only the file's existence counts, so an empty file written through a temporary stream is
    // enough; most tests write it to get the menu at once.
    static void WriteMarker() { std::ofstream( Marker() ).flush(); }

    // A title screen, started; the intro shows unless the marker exists.
    Impl* Start( bool openLoadLevel = false )
    {
        // The tests stop the previous task before calling Start again; the assignment then
        // destroys it.
        task = std::make_unique<CQuilloMainMenuTask>( openLoadLevel );
        task->Start();
        // GetImpl turns null once the screen goes after a final choice, so the returned pointer is
        // read only before that.
        return task->GetImpl();
    }
    // ms of time in frames of 10 ms (the last one shorter), the task updated after each.
    void Run( unsigned int ms )
    {
        // Run( 1451 ) makes 145 frames of 10 ms and one of 1 ms, 146 updates in all; this 1 ms
        // step is what tells 1450 ms apart from 1451 ms.
        while( ms > 0 )
        {
            const unsigned int step = ms < 10 ? ms : 10;
            Threads( step );
            // Animations are brought to the clock's time before the task updates, so the task sees
            // the alphas of the current frame.
            ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
            task->Update();
            ms -= step;
        }
    }

    std::unique_ptr<CQuilloMainMenuTask> task;
    testsupport::CScopedEnv noService{ "QUILLO_NO_SCORES", "1" };
};

TEST_F( MainMenuTask, TheFirstStartShowsTheIntroThenWritesTheMarkerAndBuildsTheMenu )
{
    Impl* screen = Start();
    ASSERT_TRUE( screen->HasIntro() );
    EXPECT_EQ( screen->GetMenu(), nullptr );
    const ceng::CSmartPtr<ceng::CSprite> text = screen->GetIntroText();
    ASSERT_NE( text.Get(), nullptr );

    task->Update(); // the intro's clock starts at the first frame, not at construction
    Run( 500 );
    EXPECT_EQ( text->GetAlpha(), 0 ) << "invisible until 500 ms";
    Run( 510 );
    EXPECT_EQ( text->GetAlpha(), 255 ) << "fully visible at 1000 ms";
    Run( 2990 );
    EXPECT_EQ( text->GetAlpha(), 255 );
    // At 4000 ms the screen drops its intro text, but the local smart pointer keeps the sprite so
    // its fading alpha can still be read.
    EXPECT_NE( screen->GetIntroText().Get(), nullptr );
    Run( 10 );
    EXPECT_EQ( screen->GetIntroText().Get(), nullptr ) << "fading from 4000 ms";
    EXPECT_FALSE( std::filesystem::exists( Marker() ) );
    Run( 490 );
    EXPECT_LT( text->GetAlpha(), 255 );
    EXPECT_TRUE( screen->HasIntro() ) << "still at 4500 ms";
    EXPECT_FALSE( std::filesystem::exists( Marker() ) );
    Run( 1 );
    EXPECT_TRUE( std::filesystem::exists( Marker() ) ) << "written after 4500 ms";
    EXPECT_FALSE( screen->HasIntro() );
    EXPECT_NE( screen->GetMenu(), nullptr );

    // The second start shows no logo and builds the menu at once.
    task->Stop();
    // This start finds the marker written at 4501 ms.
    Impl* second = Start();
    EXPECT_FALSE( second->HasIntro() );
    EXPECT_NE( second->GetMenu(), nullptr );
    EXPECT_NE( second->GetBackground().Get(), nullptr );
}

TEST_F( MainMenuTask, EscEndsTheIntroWithoutWritingTheMarker )
{
    Impl* screen = Start();
    Run( 1000 );
    // Sent one second into the intro, while the text is still fading in.
    task->Execute( "EscPressed()" );
    EXPECT_EQ( screen->GetMenu(), nullptr ) << "the menu comes with the next frame";
    Run( 10 );
    EXPECT_FALSE( screen->HasIntro() );
    EXPECT_NE( screen->GetMenu(), nullptr );
    Run( 5000 );
    // The marker stays unwritten, so an intro ended with Esc shows again on the next start.
    EXPECT_FALSE( std::filesystem::exists( Marker() ) );
}

TEST_F( MainMenuTask, EachFinalChoiceRunsItsLine1100MsAfterTheChoice )
{
    WriteMarker();
    const std::string first = flowtest::Levels()->GetLevelFile( 1 );
    const std::string third = flowtest::Levels()->GetLevelFile( 3 );
    ASSERT_FALSE( first.empty() );
    // Continue passes "?open_map?" instead of a file. New Game passes level 1's file and the
    // level-select choice passes level 3's. The editor line keeps its own spacing before ")".
    const struct
    {
        void ( *choose )( Impl& );
        std::string line; // as the task "Game" receives it (the console drops the ';')
    } cases[] = {
        { []( Impl& s ) { s.Command_Continue(); }, "StartSubTask( Game, \"?open_map?\")" },
        { []( Impl& s ) { s.Command_NewGame(); }, "StartSubTask( Game, \"" + first + "\")" },
        { []( Impl& s ) { s.Command_FromLoadLevel( 3 ); }, "StartSubTask( Game, \"" + third + "\")" },
        { []( Impl& s ) { s.Command_LevelEditor(); }, "StartSubTask( Editor, \"data/editor/empty_level.xml\" )" },
    };
    for( const auto& c : cases )
    {
        Impl* screen = Start();
        gameLines.clear();
        c.choose( *screen );
        // The screen starts dying at the choice itself, which is what makes it refuse any further
        // command.
        EXPECT_TRUE( screen->IsDying() );
        Run( 1100 );
        EXPECT_TRUE( gameLines.empty() ) << c.line;
        EXPECT_NE( task->GetImpl(), nullptr );
        Run( 1 );
        // In the frame past 1100 ms the screen is destroyed first and its line runs after.
        EXPECT_EQ( task->GetImpl(), nullptr ) << "the screen goes before its line runs";
        EXPECT_EQ( gameLines, std::vector<std::string>{ c.line } );
        task->Stop();
    }
}

TEST_F( MainMenuTask, QuitLeavesTheMenuOnTheScreen )
{
    WriteMarker();
    Impl* screen = Start();
    screen->Command_Quit();
    EXPECT_EQ( screen->GetPendingCommand(), "Quit()" );
    quillo::CMainMenuWidget* menu = screen->GetMenu();
    // The watch tells whether the widget has been deleted since.
    const ceng::ui::CWidget::CWatch watch( menu );
    task->Stop();
    EXPECT_TRUE( watch.IsAlive() );
}

TEST_F( MainMenuTask, ALevelNameThatCouldEndTheLineIsRefused )
{
    WriteMarker();
    // The names carry a quote with a parenthesis, a semicolon or a closing parenthesis: in the
    // first, the quote would close the string and add a Quit() call to the line.
    for( const std::string name : { "a\");Quit();(\".xml", "b;c.xml", "d).xml" } )
    {
        // Each round puts a different name on level 1's entry.
        WriteGameLevelList( { { 1, name } } );
        testsupport::CLogCapture log;
        Impl* screen = Start();
        screen->Command_NewGame();
        EXPECT_FALSE( screen->IsDying() ) << name;
        EXPECT_TRUE( screen->GetPendingCommand().empty() ) << name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
        task->Stop();
    }
}

TEST_F( MainMenuTask, AWindowOpensAfterTheFadeAndRefusesEverythingElseMeanwhile )
{
    WriteMarker();
    Impl* screen = Start();
    screen->Command_Help();
    // Help was asked for first, so Option, Continue and New Game are all refused: none of them
    // starts the screen dying.
    screen->Command_Option(); // refused: help was asked for first
    screen->Command_Continue();
    screen->Command_NewGame();
    EXPECT_FALSE( screen->IsDying() );
    // The window opens in the frame past 1450 ms, like every window asked for from the menu.
    Run( 1450 );
    EXPECT_EQ( screen->GetHelpWindow(), nullptr ) << "1450 ms are not enough";
    Run( 1 );
    ASSERT_NE( screen->GetHelpWindow(), nullptr );
    Run( 3000 );
    EXPECT_EQ( screen->GetOptionWindow(), nullptr );

    // The level-select choice passes the guard's window test: only dying refuses it.
    screen->Command_Help();
    // Level 2 is chosen while the help window is up.
    screen->Command_FromLoadLevel( 2 );
    EXPECT_TRUE( screen->IsDying() );
}

TEST_F( MainMenuTask, EscClosesTheHelpWindowWhichGoes1450MsLater )
{
    WriteMarker();
    Impl* screen = Start();
    screen->Command_Help();
    Run( 1460 );
    ASSERT_NE( screen->GetHelpWindow(), nullptr );
    task->Execute( "EscPressed()" );
    // Esc marks the window dying, but the window stays until its own 1450 ms fade ends.
    EXPECT_TRUE( screen->GetHelpWindow()->myIsDying );
    Run( 1450 );
    EXPECT_NE( screen->GetHelpWindow(), nullptr );
    Run( 10 );
    // It goes in the frame past 1450 ms, the 1460th.
    EXPECT_EQ( screen->GetHelpWindow(), nullptr );
    // Back to idle: the menu takes commands again.
    screen->Command_Option();
    Run( 1460 );
    EXPECT_NE( screen->GetOptionWindow(), nullptr );
}

TEST_F( MainMenuTask, MenuLLOpensTheLevelSelectWindowAtOnce )
{
    WriteMarker();
    // true is how "MenuLL" asks for the level-select window.
    Impl* screen = Start( true );
    EXPECT_EQ( screen->GetLoadLevelWindow(), nullptr );
    // The window comes with the first update, not at construction.
    Run( 10 );
    ASSERT_NE( screen->GetLoadLevelWindow(), nullptr );

    // Its choice starts that level.
    gameLines.clear();
    // The call at ( 68 + 5, 10 ) makes the choice whose line names level 2; that line follows 1100
    // ms later, as for the menu's final choices.
    screen->GetLoadLevelWindow()->PrivateSignalCallerXY( 68 + 5, 10 );
    Run( 1101 );
    EXPECT_EQ( gameLines,
               std::vector<std::string>{ "StartSubTask( Game, \"" + flowtest::Levels()->GetLevelFile( 2 ) + "\")" } );
}

TEST_F( MainMenuTask, SelectLevelWaitsAndClearsTheNowGamingFlag )
{
    WriteMarker();
    quillo::NOW_GAMING_FLAG = true;
    Impl* screen = Start();
    // The flag is cleared when the choice is made, while the window waits for the usual 1451 ms.
    screen->Command_LoadLevel();
    EXPECT_FALSE( quillo::NOW_GAMING_FLAG );
    Run( 1450 );
    EXPECT_EQ( screen->GetLoadLevelWindow(), nullptr );
    Run( 1 );
    ASSERT_NE( screen->GetLoadLevelWindow(), nullptr );
    EXPECT_FALSE( screen->GetLoadLevelWindow()->myContinueMode );
}

TEST_F( MainMenuTask, ContinueIsOfferedOnlyWhenLevelOneIsCompleted )
{
    WriteMarker();
    Impl* screen = Start();
    // No level is completed in the fresh player's list yet.
    EXPECT_EQ( screen->GetMenu()->myContinueButton, nullptr );
    task->Stop();

    Complete( 2 );
    screen = Start();
    EXPECT_EQ( screen->GetMenu()->myContinueButton, nullptr ) << "level 2 alone does not count";
    task->Stop();

    Complete( 1 );
    screen = Start();
    EXPECT_NE( screen->GetMenu()->myContinueButton, nullptr );
}

TEST_F( MainMenuTask, TheServiceWindowsNeedTheService )
{
    WriteMarker();
    Impl* screen = Start();
    screen->Command_Leaderboard();
    screen->Command_Achivements();
    // Neither choice opens a window or starts the screen dying when there is no service.
    Run( 1500 );
    EXPECT_EQ( screen->GetLeaderboardWindow(), nullptr );
    EXPECT_FALSE( screen->IsDying() );
    // Nothing was requested: other windows still open.
    screen->Command_Option();
    Run( 1460 );
    EXPECT_NE( screen->GetOptionWindow(), nullptr );
}

} // namespace

namespace {

// The title screen with the leaderboard service and a layer that knows what it shows.
class MainMenuTaskWithService : public MainMenuTask
{
protected:
    // Deletes any leaderboard manager and service left by an earlier test, so signing in starts
    // afresh. The screen layer then records every shown sprite into shown.
    MainMenuTaskWithService()
    {
        // A service signed in by an earlier test would answer at once.
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        testsupport::RunEngineJobsAndThreads();
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    }
    // The layer's impl, which was given shown, is removed here while shown still exists.
    ~MainMenuTaskWithService() override
    {
        if( task )
            task->Stop();
        task.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
    }

    // A std::set holds each sprite at most once, so the count is 0 or 1.
    bool Shown( const ceng::CSmartPtr<ceng::CSprite>& sprite ) const { return shown.count( sprite.Get() ) == 1; }

    // nullptr unsets the variable. This member is built after the base's noService, so the unset
    // holds for the whole test.
    testsupport::CScopedEnv service{ "QUILLO_NO_SCORES", nullptr };
    std::set<const ceng::CSprite*> shown;
};

TEST_F( MainMenuTaskWithService, ARebuildRequestShowsOrHidesTheServiceItemsAtTheNextFrame )
{
    WriteMarker();
    Impl* screen = Start(); // signs in
    Run( 10 );
    quillo::CMainMenuWidget* menu = screen->GetMenu();
    ASSERT_NE( menu->myLeaderboardButton, nullptr );
    const ceng::CSmartPtr<ceng::CSprite> items[] = { menu->myLeaderboardButterfly, menu->myAchievementsButterfly,
                                                     menu->myLeaderboardButton->GetSprite(),
                                                     menu->myAchievementsButton->GetSprite() };
    for( const auto& item : items )
        EXPECT_TRUE( Shown( item ) ) << "signed in";

    // A refused sign-in turns the service off and asks for the rebuild itself.
    CQuilloGameCenterManager* manager = CQuilloGameCenterManager::GetSingletonPtr();
    // The rebuild is only requested here; the task applies it in its next update, so the items
    // still show until Run.
    manager->ProcessGameCenterAuth( 2, "" );
    for( const auto& item : items )
        EXPECT_TRUE( Shown( item ) ) << "not before the next frame";
    Run( 10 );
    for( const auto& item : items )
        EXPECT_FALSE( Shown( item ) ) << "turned down";

    // Turned on again without a new sign-in: nothing asks, until the shell does (as on
    // coming back to the foreground).
    manager->ClickedAlertButton( nullptr, 0 );
    // Turning the service on again asks for no rebuild, so the items stay hidden.
    Run( 10 );
    for( const auto& item : items )
        EXPECT_FALSE( Shown( item ) ) << "no request yet";
    // This request, like the manager's own after the refusal, takes effect at the next frame.
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    Run( 10 );
    for( const auto& item : items )
        EXPECT_TRUE( Shown( item ) ) << "rebuilt on request";
}

} // namespace
