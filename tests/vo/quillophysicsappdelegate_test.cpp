/*
 * Tests of the application delegate on a headless shell: what a launch and the end of the splash
 * start, how losing focus or being minimised pauses music, animation and the application timer and
 * how coming back resumes them, the title menu's rebuild requests, closing the window, the
 * splash's timing, and a level whose clock leaves out the time spent away. AppDelegate builds the
 * delegate over the shell fixture's window, view and loop, with a temporary player's folder named
 * in QUILLO_DOCUMENTS. LevelAwayFromTheWindow instead plays a real level pass by pass on its fake
 * clock and moves focus through the window listener interface, as the window layer would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ceng/utils/timer/globalapptimer.h"
#include "mq/mq_paths.h"
#include "platform/gl_layer.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/menu_items_requests.h"
#include "support/temp_folder.h"
#include "vo/quillophysicsappdelegate.h"
#include "vo/shell_fakes.h"
#include "vo/voci.h"

namespace {

typedef std::vector<std::string> Calls;

// The application on a headless window, with the player's folder of its own.
class AppDelegate : public testsupport::CShellFixture
{
protected:
    // Members are built in declaration order after the base fixture: the folder exists before the
    // environment names it, and the delegate is built only once the folder is named and the
    // shell's window, view and loop exist.
    AppDelegate() : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ), myApp( myWindow, *myView, myLoop ) {}
    // Every test ends with a terminate, even one that already called it itself.
    ~AppDelegate() override { myApp.applicationWillTerminate(); }

    // The gameplay options live in the global options singleton; tests change them before
    // refocusing to steer what the resume does.
    quillo::options::COptionsGameplay& Options() { return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay; }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv;
    QuilloPhysicsAppDelegate myApp;
};

TEST_F( AppDelegate, AHeadlessLaunchStartsTheGameAtOnceWithoutMusicAndLeavesTheMarkerAlone )
{
    myApp.applicationDidFinishLaunching();
    // A headless launch skips the splash, so the marker stays unset.
    EXPECT_FALSE( QuilloPhysicsAppDelegate::havePrintedVoCI() );
    EXPECT_TRUE( myView->IsAnimating() );
    EXPECT_EQ( myView->GetSound(), nullptr );
    // Calls{} is an empty record: the launch made no music call.
    EXPECT_EQ( myMusic.Take(), Calls{} );
}

TEST_F( AppDelegate, TheEndOfTheSplashMakesTheMarkerAndStartsTheGameOnce )
{
    myApp.didFinishVoCI();
    EXPECT_TRUE( QuilloPhysicsAppDelegate::havePrintedVoCI() );
    // The marker is also kept as a file in the player's folder.
    EXPECT_TRUE( isExistFile( "havePrintedVoCI", 1 ) );
    EXPECT_TRUE( myView->IsAnimating() );
    // With the animation stopped, a second end of the splash shows whether it would start the game
    // again.
    myView->stopAnimation();
    myApp.didFinishVoCI();
    EXPECT_FALSE( myView->IsAnimating() ) << "the game starts once";
}

TEST_F( AppDelegate, ResigningSilencesAndStopsAndBecomingActiveResumesWhenTheMusicIsOn )
{
    myApp.applicationDidFinishLaunching();
    myView->startSound(); // as a windowed launch does
    // Take empties the record, so only the focus change's calls are compared below.
    myMusic.Take();
    myApp.FocusChanged( false );
    EXPECT_FALSE( myApp.IsActive() );
    // Resigning first silences, then pauses; the volume is written with two decimals.
    EXPECT_EQ( myMusic.Take(), ( Calls{ "volume 0.00", "pause" } ) );
    EXPECT_FALSE( myView->IsAnimating() );
    EXPECT_EQ( myView->cengStatus( 0 ), EAGLView::status_stop );
    myApp.FocusChanged( false ); // once is enough
    EXPECT_EQ( myMusic.Take(), Calls{} );

    // The volume is read on resume: 0.4 shows up as "volume 0.40".
    Options().soundVolume = 0.4f;
    myApp.FocusChanged( true );
    EXPECT_TRUE( myApp.IsActive() );
    EXPECT_EQ( myMusic.Take(), ( Calls{ "volume 0.40", "start" } ) );
    EXPECT_TRUE( myView->IsAnimating() );
}

TEST_F( AppDelegate, AwayTheApplicationsTimeStandsStillAndTheLastPassGetsItBack )
{
    myApp.applicationDidFinishLaunching();
    const ceng::CGlobalAppTimer* time = ceng::CGlobalAppTimer::GetSingletonPtr();
    myApp.FocusChanged( false );
    EXPECT_TRUE( time->IsPaused() ) << "focus lost";
    myApp.FocusChanged( true );
    EXPECT_FALSE( time->IsPaused() );
    // Minimising pauses the timer just as losing focus does.
    myApp.Iconified( true );
    EXPECT_TRUE( time->IsPaused() ) << "minimised";
    myApp.applicationWillTerminate();
    EXPECT_FALSE( time->IsPaused() ) << "the quit reaches every task, running again";
}

TEST_F( AppDelegate, BecomingActiveWithTheMusicOffLeavesItPaused )
{
    myApp.applicationDidFinishLaunching();
    myView->startSound();
    myApp.Iconified( true );
    EXPECT_FALSE( myApp.IsActive() );
    myMusic.Take();
    Options().soundPlayOnStart = false;
    // Focus without un-minimising keeps the application inactive.
    myApp.FocusChanged( true ); // still minimised: nothing
    EXPECT_FALSE( myApp.IsActive() );
    myApp.Iconified( false );
    // Set back only after the window came back, so the resume above ran with the music off and
    // made no call.
    Options().soundPlayOnStart = true;
    EXPECT_TRUE( myApp.IsActive() );
    EXPECT_EQ( myMusic.Take(), Calls{} );
    EXPECT_TRUE( myView->IsAnimating() );
}

TEST_F( AppDelegate, BecomingActiveAndEnteringTheForegroundAskTheTitleMenuToRebuildItsServiceItems )
{
    myApp.applicationDidFinishLaunching();
    testsupport::CMenuItemsRequests requests;
    myApp.FocusChanged( false );
    EXPECT_EQ( requests.count, 0 ) << "resigning asks nothing";
    myApp.FocusChanged( true );
    EXPECT_EQ( requests.count, 1 ) << "becoming active";
    myApp.Iconified( true );
    EXPECT_EQ( requests.count, 1 );
    myApp.Iconified( false );
    // Un-minimising counts twice: once for the foreground and once for becoming active.
    EXPECT_EQ( requests.count, 3 ) << "entering the foreground, then becoming active";
    myApp.applicationWillEnterForeground();
    EXPECT_EQ( requests.count, 4 ) << "the foreground alone asks too";
}

TEST_F( AppDelegate, ClosingTheWindowEndsTheRunLoop )
{
    myApp.CloseRequested();
    EXPECT_TRUE( myLoop.IsStopped() );
}

// Counts how often the splash tells its delegate it ended.
class CSplashRecorder : public IVoCIDelegate
{
public:
    void didFinishVoCI() override { ++finished; }
    int finished = 0;
};

TEST_F( AppDelegate, WithoutAWindowTheSplashEndsAtOnceAndTellsItsDelegateOnce )
{
    CSplashRecorder recorder;
    VoCISetWindow( &myWindow );
    // With a headless window the splash ends inside the start call itself.
    VoCIStart( &recorder, myLoop );
    EXPECT_EQ( recorder.finished, 1 );
    // Five more seconds bring no second call.
    Advance( 5.0 );
    EXPECT_EQ( recorder.finished, 1 );
    // The splash's window is cleared so later tests start without it.
    VoCISetWindow( nullptr );
}

TEST_F( AppDelegate, TheSplashFadesInHoldsAndFadesOutOverSixtyFrames )
{
    VoCI splash( myWindow );
    std::vector<std::string> seen;
    for( int frame = 1; frame <= 60; ++frame )
    {
        splash.updateFrame();
        if( frame == 1 || frame == 15 || frame == 16 || frame == 45 || frame == 46 || frame == 60 )
            seen.push_back( std::to_string( frame ) + ": step " + std::to_string( splash.GetSeq() ) + " alpha " +
                            std::to_string( static_cast<int>( splash.GetAlpha() * 15 + 0.5f ) ) + "/15" );
    }
    // Alpha is rounded to fifteenths: it fades in to full by frame 15, holds through frame 45,
    // drops to 14/15 at frame 46 and reaches 0 at frame 60, where the fourth step begins.
    EXPECT_EQ( seen, ( std::vector<std::string>{ "1: step 0 alpha 1/15", "15: step 1 alpha 15/15", "16: step 1 alpha 15/15",
                                                 "45: step 2 alpha 15/15", "46: step 2 alpha 14/15", "60: step 3 alpha 0/15" } ) );
    EXPECT_TRUE( splash.IsEnded() );
    const std::vector<uint8_t> logo = MakeVoCILogo();
    EXPECT_EQ( logo.size(), 196608u );
}

// A level played in the application's window, the level task run pass by pass on its fake
// clock while the window's focus comes and goes through the window layer's own callbacks.
class LevelAwayFromTheWindow : public flowtest::LevelTask
{
protected:
    // The shell is declared before the delegate, so its window, view and loop exist when the
    // delegate takes them.
    LevelAwayFromTheWindow() : myApp( myShell.myWindow, *myShell.myView, myShell.myLoop ) {}
    // Leaves the application active, so its clock is not left stopped for later tests.
    ~LevelAwayFromTheWindow() override
    {
        // The application's clock must not stay stopped for the tests that follow.
        if( !myApp.IsActive() )
            Window().FocusChanged( true );
    }

    // The window as its layer calls it.
    platform::IWindowListener& Window() { return myShell.myWindow; }

    testsupport::CShell myShell;
    QuilloPhysicsAppDelegate myApp;
};

TEST_F( LevelAwayFromTheWindow, TheLevelClockAndTheSavedClearTimeLeaveOutTheTimeAwayFromTheWindow )
{
    const struct
    {
        const char* how;
        // Capture-free lambdas convert to these function pointers, one pair per way of leaving.
        void ( *leave )( platform::IWindowListener& );
        void ( *come_back )( platform::IWindowListener& );
    } ways[] = {
        { "focus lost", []( platform::IWindowListener& w ) { w.FocusChanged( false ); },
          []( platform::IWindowListener& w ) { w.FocusChanged( true ); } },
        { "minimised", []( platform::IWindowListener& w ) { w.Iconified( true ); },
          []( platform::IWindowListener& w ) { w.Iconified( false ); } },
    };
    // Two levels, so clearing level 1 moves the game on to level 2's file.
    WriteGameLevelList( { { 1, Fixture( "pinned_seesaw.xml" ) }, { 2, Fixture( "star_under_ball.xml" ) } } );
    for( const auto& way : ways )
    {
        Start( "?open_map?" );
        impl()->SetLevelMap( nullptr );
        // Over a second of clear time shows the level is running before the window is left.
        ASSERT_TRUE( PassUntil( [] { return flowtest::Levels()->runClearTime > 1.0f; } ) ) << way.how;
        ASSERT_FALSE( impl()->GetPhysicsTask()->IsLevelFinished() ) << way.how;

        // Ten seconds away; the engine makes no pass meanwhile.
        const float before = flowtest::Levels()->runClearTime;
        way.leave( Window() );
        EXPECT_FALSE( myApp.IsActive() ) << way.how;
        // Ten seconds pass on the fake clock while the application is inactive.
        clock.Advance( 10000 );
        way.come_back( Window() );
        EXPECT_TRUE( myApp.IsActive() ) << way.how;
        // No pass ran while away, so the level clock has not moved.
        EXPECT_FLOAT_EQ( flowtest::Levels()->runClearTime, before ) << way.how;
        Pass();
        // One pass adds 17 ms: the time away is not counted into it.
        EXPECT_NEAR( flowtest::Levels()->runClearTime, before + 0.017f, 0.0005f ) << way.how << ": one pass more";

        // The level ends by itself; every pass until then counts 17 ms, and nothing else.
        int passes = 1;
        // At most 600 passes, so a level that never ends fails the assertion below instead of
        // looping forever.
        while( !impl()->GetPhysicsTask()->IsLevelFinished() && passes < 600 )
        {
            Pass();
            ++passes;
        }
        ASSERT_TRUE( impl()->GetPhysicsTask()->IsLevelFinished() ) << way.how;
        const float clearTime = flowtest::Levels()->runClearTime;
        // 0.02 s tolerance over the passes counted, far below the ten seconds away.
        EXPECT_NEAR( clearTime, before + 0.017f * passes, 0.02f ) << way.how;
        // Waits until the game moves on to level 2, after level 1's time has been saved.
        ASSERT_TRUE( PassUntil( [this] { return impl()->GetLevelFile() == Fixture( "star_under_ball.xml" ); }, 3000 ) );
        EXPECT_FLOAT_EQ( flowtest::Levels()->GetLevelClearTime( 1 ), clearTime ) << way.how << ": as saved";
        // Under ten seconds proves the time away was not saved either.
        EXPECT_LT( flowtest::Levels()->GetLevelClearTime( 1 ), 10.0f ) << way.how;
        task.Stop();
        // A new player each time: the next run plays level 1 again and saves its own time.
        std::filesystem::remove( flowtest::Documents() / "dataplayer_level_list.xml" );
        // Deleting the level list singleton makes the next way reload it from the now missing
        // file.
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }
}

} // namespace
