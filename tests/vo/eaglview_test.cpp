/*
 * Checks EAGLView, the view that drives the engine, against fakes from the shell fixture: myView
 * is the view, myEngine counts the passes it makes on the main thread and on its own thread,
 * myMusic records the music calls, and Advance, myNow and myLoop drive the main thread's timers.
 * Each check works through the view's public calls in the order the shell makes them.
 * startAnimation comes before any tick can make a pass, and commands from the engine side wait in
 * flags until soundControl, drawView or updateOverlays takes them. The SDL event queue and the
 * screen direction are process-wide, so the fixture resets both around each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "mySDL/input_records.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/queued_events.h"
#include "vo/eaglview.h"
#include "vo/services/eaglview_hooks.h"
#include "vo/shell_fakes.h"

namespace {

using testsupport::DrainQueue;
using testsupport::WaitFor;
// Records are the queue's or the music's calls as text, compared in order.
typedef std::vector<std::string> Records;

class EAGLViewTest : public testsupport::CShellFixture
{
protected:
    // Input queued by an earlier check would otherwise show up in this check's DrainQueue.
    EAGLViewTest() { mySDL_ClearAllEvent(); }
    ~EAGLViewTest() override
    {
        mySDL_ClearAllEvent();
        // The tilting check locks and turns the screen. Without this reset, the following checks
        // would start turned or locked.
        unlockScreenDirection();
        setScreenDirection( 0 );
    }
};

TEST_F( EAGLViewTest, MakesTheEngineOnceAndAttachesItselfStoppedWithoutATimer )
{
    // The fixture builds the view, and the view makes the engine in its constructor. Building it
    // must not make a second one.
    EXPECT_EQ( myEngine.created, 1 );
    EXPECT_EQ( vo::AttachedEAGLView(), myView.get() );
    // cengStatus( 0 ) only reads the status. The view starts stopped, with no timer running.
    EXPECT_EQ( myView->cengStatus( 0 ), EAGLView::status_stop );
    EXPECT_FALSE( myView->IsAnimating() );
    EXPECT_DOUBLE_EQ( myView->getAnimationInterval(), 1.0 / 60.0 );
    // Destroying the view detaches it, so the hooks find no view afterwards.
    myView.reset();
    EXPECT_EQ( vo::AttachedEAGLView(), nullptr );
}

TEST_F( EAGLViewTest, TheRunStatusIsOnlyWrittenByNonZeroValues )
{
    // A non-zero argument writes the status and zero only reads it, so this read leaves the status
    // as it is.
    EXPECT_EQ( myView->cengStatus( 0 ), 1 );
    // Two threads write the same value at once, and the read afterwards must see that value.
    std::thread other( [ this ] { myView->cengStatus( 2 ); } );
    myView->cengStatus( 2 );
    other.join();
    EXPECT_EQ( myView->cengStatus( 0 ), 2 );
    myView->startAnimation();
    EXPECT_TRUE( myView->IsAnimating() );
    myView->stopAnimation();
    EXPECT_FALSE( myView->IsAnimating() );
    // Stopping the animation writes the stopped status back.
    EXPECT_EQ( myView->cengStatus( 0 ), 1 );
}

TEST_F( EAGLViewTest, TheFirstTickRunsOnePassHereThenTheEngineThreadRunsTheRest )
{
    myView->startAnimation();
    // Starting only arms the timer. No pass runs until a tick comes.
    EXPECT_EQ( myEngine.passes, 0 );
    Advance( 1.0 / 60.0 );
    // The first tick makes one pass on the main thread and then hands over to the engine thread,
    // which keeps making passes by itself.
    EXPECT_EQ( myEngine.mainPasses, 1 );
    EXPECT_TRUE( WaitFor( [ this ] { return myEngine.passes > 5; } ) );
    EXPECT_TRUE( myView->IsEngineThreadRunning() );
    Advance( 1.0 / 60.0 );
    // A tick while the engine thread runs neither starts another thread nor makes a main-thread
    // pass.
    EXPECT_EQ( myEngine.mainPasses, 1 ) << "no second thread while one runs";
}

TEST_F( EAGLViewTest, StoppingLetsThePassFinishAndNothingRunsUntilStartedAgain )
{
    myView->startAnimation();
    // Hold parks the fake engine inside its next pass, so stopAnimation lands in the middle of a
    // pass.
    myEngine.Hold();
    myView->drawView();
    ASSERT_TRUE( myEngine.WaitUntilHeld() );
    myView->stopAnimation();
    const int passes = myEngine.passes;
    myEngine.Release();
    ASSERT_TRUE( WaitFor( [ this ] { return !myView->IsEngineThreadRunning(); } ) );
    // The held pass runs to its end after Release, and the thread then sees the stop and exits
    // without starting another pass.
    EXPECT_EQ( myEngine.passes, passes ) << "the held pass finished, no other began";
    // A tick while stopped does nothing.
    myView->drawView();
    EXPECT_EQ( myEngine.passes, passes );

    myView->startAnimation();
    myView->drawView();
    // Starting again repeats the first-start order: one pass here (the second main pass overall),
    // then the thread.
    EXPECT_EQ( myEngine.mainPasses, 2 );
    EXPECT_TRUE( WaitFor( [ this, passes ] { return myEngine.passes > passes + 1; } ) );
}

TEST_F( EAGLViewTest, AnEmptyKernelEndsTheRunOnce )
{
    int ended = 0;
    myView->SetOnEngineEnded( [ &ended ] { ++ended; } );
    // At pass 3 the fake engine reports its kernel empty, which ends the run.
    myEngine.endAtPass = 3;
    myView->startAnimation();
    myView->drawView();
    ASSERT_TRUE( WaitFor( [ this ] { return !myView->IsEngineThreadRunning(); } ) );
    // The end is not delivered from the engine thread. It waits for the main thread.
    EXPECT_EQ( ended, 0 );
    myView->drawView();
    myView->drawView();
    // The first tick after the run ended calls the callback, and the second tick does not call it
    // again.
    EXPECT_EQ( ended, 1 );
    EXPECT_EQ( myEngine.passes, 3 ) << "no pass after the kernel emptied";
}

TEST_F( EAGLViewTest, TerminationPutsQuitFirstJoinsTheThreadAndDeliversIt )
{
    myView->startAnimation();
    myView->drawView();
    ASSERT_TRUE( WaitFor( [ this ] { return myEngine.passes > 2; } ) );
    myEngine.Hold();
    ASSERT_TRUE( myEngine.WaitUntilHeld() );
    // An event is already queued while the engine is held, so the quit must overtake it.
    mySDL_PushEventAt( SDL_Event{}, 1 );
    // The release comes 20 ms later from another thread, so that waitForQuilloThreadFinish starts
    // while the pass is still held.
    std::thread release( [ this ] {
        std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
        myEngine.Release();
    } );
    myView->waitForQuilloThreadFinish();
    release.join();
    EXPECT_FALSE( myView->IsEngineThreadRunning() );
    EXPECT_EQ( myView->cengStatus( 0 ), EAGLView::status_stop );
    // After the thread is joined, one more pass on the main thread delivers the queued quit.
    EXPECT_EQ( myEngine.mainPasses, 2 ) << "one last pass here delivers the quit";
    EXPECT_EQ( DrainQueue().front(), "quit" );
}

TEST_F( EAGLViewTest, TheLoadingOverlayTicksEveryFifthOfASecondAndGrowsADotEveryFiveTicks )
{
    // This input was queued before the load began, so it must be dropped.
    mySDL_PushEventAt( platform::MotionRecord( 1, 1 ), 1 );
    EAGLViewStartNowLoading();
    EXPECT_EQ( DrainQueue(), Records{} ) << "input from before is dropped as the load begins, before any tick";
    // Input of the next pass (a replay pushes it before the pass) survives the overlay's
    // opening, however many passes later the main thread's tick comes.
    mySDL_PushEventAt( platform::MotionRecord( 2, 2 ), 1 );
    myView->drawView();
    EXPECT_TRUE( myView->IsLoadingShown() );
    EXPECT_EQ( DrainQueue().size(), 1u ) << "input that came after the load began is kept";
    // While the overlay shows, the timer ticks every 0.2 s instead of every 1/60 s.
    EXPECT_DOUBLE_EQ( myView->getAnimationInterval(), 0.2 );
    EXPECT_EQ( myView->GetLoadingText(), "Now Loading" );

    // Fingers land on the overlay, not in the game.
    myView->TouchesBegan( { platform::CTouch{ 1, 100, 100, 100, 100, 1 } } );
    EXPECT_EQ( DrainQueue(), Records{} );

    for( int tick = 1; tick <= 10; ++tick )
        myView->drawView();
    EXPECT_EQ( myView->GetLoadingCount(), 10 );
    // One dot is added every five ticks, so ten ticks give two dots.
    EXPECT_EQ( myView->GetLoadingText(), "Now Loading.." );

    // The load is over: the next finger is the player's, before the overlay's tick has come.
    EAGLViewStopNowLoading();
    // The overlay stays until its next tick, but input already goes through to the game.
    EXPECT_TRUE( myView->IsLoadingShown() );
    myView->TouchesBegan( { platform::CTouch{ 1, 100, 100, 100, 100, 1 } } );
    EXPECT_FALSE( DrainQueue().empty() ) << "a finger after the load reaches the game";
    myView->TouchesEnded( { platform::CTouch{ 1, 100, 100, 100, 100, 1 } } );
    DrainQueue();
    myView->drawView();
    EXPECT_FALSE( myView->IsLoadingShown() );
    // A closed overlay reports "?" as its text, and the frame interval returns to 1/60 s.
    EXPECT_EQ( myView->GetLoadingText(), "?" );
    EXPECT_DOUBLE_EQ( myView->getAnimationInterval(), 1.0 / 60.0 );
}

TEST_F( EAGLViewTest, MusicCommandsReplaceEachOtherAndTheVolumeRidesAlong )
{
    myView->startSound();
    // Take discards the calls made at start, so only the calls from the commands below are
    // compared.
    myMusic.Take();
    EAGLViewStopSound();
    // A play command replaces a pending stop.
    EAGLViewPlayCurrentSound();
    EXPECT_EQ( myView->GetSoundFlag(), EAGLView::sound_play_current );
    EAGLViewSetBGMVolume( 0.25f );
    EAGLViewPlayNextSound();
    // The volume flag is ORed in beside the music command. A new music command replaces
    // play_current and keeps the volume.
    EXPECT_EQ( myView->GetSoundFlag(), EAGLView::sound_play_next | EAGLView::sound_set_volume );
    // A stop replaces play_next, and the volume flag stays.
    EAGLViewStopSound();
    myView->soundControl();
    // One soundControl applies the pending command and then the volume, and clears every flag.
    EXPECT_EQ( myMusic.Take(), ( Records{ "pause", "volume 0.25" } ) );
    EXPECT_EQ( myView->GetSoundFlag(), 0 );
    myView->soundControl();
    // With no flags set, a tick makes no call.
    EXPECT_EQ( myMusic.Take(), Records{} );
}

// With the music off nothing is read at start (the music decoder stays unloaded) until the
// player turns it on; then the chosen track plays as it would have from the start.
TEST_F( EAGLViewTest, StartingTheMusicLoadsTheChosenTrackAtTheOptionsVolumeOnceTheMusicIsOn )
{
    // The freshly loaded track is given the options' volume before it starts, also when the
    // volume was kept while the music was off.
    const Records chosenTrack = { "stop", "unload", "load quillo_BGM2.m4a", "volume 0.75", "start" };
    struct Case { const char* why; bool musicOn; Records atStart; Records turnedOn; };
    const Case cases[] = {
        { "music on", true, [ & ] {
              // With no track loaded yet, the volume set at start is only kept until a track is
              // loaded.
              Records calls = { "volume 0.75" };   // no track yet: only kept
              calls.insert( calls.end(), chosenTrack.begin(), chosenTrack.end() );
              return calls;
          }(), { "start" } },
        { "music off", false, {}, chosenTrack },
    };
    // The options are a global singleton, so they are saved here and restored after the cases.
    quillo::options::COptionsGameplay& options = *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
    const quillo::options::COptionsGameplay saved = options;
    for( const Case& c : cases )
    {
        options.soundNo = 1;
        options.soundVolume = 0.75f;
        options.soundPlayOnStart = c.musicOn;
        myView->startSound();
        EXPECT_EQ( myMusic.Take(), c.atStart ) << c.why;
        ASSERT_NE( myView->GetSound(), nullptr );
        // Both tracks are known whether or not the music is on.
        EXPECT_EQ( myView->GetSound()->soundCount(), 2 ) << c.why;
        EXPECT_FLOAT_EQ( myView->GetSound()->getBGMVolume(), 0.75f ) << c.why;
        options.soundPlayOnStart = true;   // as the options dialog's "ON" does first
        EAGLViewPlayCurrentSound();
        myView->soundControl();
        EXPECT_EQ( myMusic.Take(), c.turnedOn ) << c.why;
        // Ending the sound and taking its calls returns each case to the same starting point.
        myView->endSound();
        myMusic.Take();
    }
    options = saved;
}

TEST_F( EAGLViewTest, AWindowedStartBeginsTheMusicOnlyAfterTheFirstPassDrewItsFrame )
{
    // The sound device opens on the sound system's worker meanwhile (a loopback one here).
    testsupport::CLoopbackSound device;
    bool soundDuringFirstPass = true;
    // The hook runs inside the first main pass. It records whether the sound exists yet, and it
    // asks for the next track the way a first screen may.
    myEngine.duringMainPass = [ this, &soundDuringFirstPass ] {
        soundDuringFirstPass = myView->GetSound() != nullptr;
        EAGLViewPlayNextSound();   // what the first screen may ask of the music
    };
    myView->startSoundAfterFirstFrame();
    myView->startAnimation();
    // startSoundAfterFirstFrame only arms the sound. Nothing is created before the first pass.
    EXPECT_EQ( myView->GetSound(), nullptr );
    EXPECT_EQ( myMusic.Take(), Records{} );

    Advance( 1.0 / 60.0 );
    ASSERT_EQ( myEngine.mainPasses, 1 );
    EXPECT_FALSE( soundDuringFirstPass ) << "the first frame does not wait for the music";
    ASSERT_NE( myView->GetSound(), nullptr );
    EXPECT_EQ( myView->GetSound()->soundCount(), 2 );
    EXPECT_NE( myMusic.Take(), Records{} ) << "the music engine was started";
    // The request made during the first pass is still pending, because soundControl has not taken
    // it yet.
    EXPECT_NE( myView->GetSoundFlag(), 0 ) << "what the first pass asked for is kept for the next tick";
    myView->stopAnimation();
    // The engine thread must end before the fixture tears down the view.
    ASSERT_TRUE( WaitFor( [ this ] { return !myView->IsEngineThreadRunning(); } ) );
}

TEST_F( EAGLViewTest, TheNextTrackFadesOutSwitchesAndFadesBackIn )
{
    myView->startSound();
    // The fade scales from this volume: out as 0.8*(count-1000)/1000 while the count is above
    // 1000, and back in as 0.8*(1000-count)/1000 below 1000.
    myView->GetSound()->setBGMVolume( 0.8f );
    EAGLViewPlayNextSound();
    myView->soundControl(); // takes the command: the fade begins at count 2000
    struct Case { int ticks; float volume; int track; };
    const Case steps[] = {
        { 1, 0.8f * 995 / 1000, 0 },  // 5 counts a tick at 1/60 s
        { 199, 0.0f, 0 },             // count 1000: silent
        { 1, 0.8f * 5 / 1000, 1 },    // below 1000: the next track, fading in
        { 199, 0.8f, 1 },             // count 0: back at the old volume
    };
    for( const Case& step : steps )
    {
        for( int i = 0; i < step.ticks; ++i )
            myView->soundControl();
        EXPECT_NEAR( myView->GetSound()->getBGMVolume(), step.volume, 1e-5 ) << step.ticks;
        EXPECT_EQ( myView->GetSound()->currentSoundNo(), step.track );
    }

    // A volume command during a fade holds for one tick, then the fade takes over again; at
    // 0.2 s a tick the fade moves 60 counts a tick.
    EAGLViewPlayNextSound();
    // This takes the command, and the count starts again at 2000.
    myView->soundControl();
    EAGLViewSetBGMVolume( 0.1f );
    // The volume command wins for this tick, while the count still moves 5, to 1995.
    myView->soundControl();
    EXPECT_FLOAT_EQ( myView->GetSound()->getBGMVolume(), 0.1f );
    myView->setAnimationInterval( 0.2 );
    myView->soundControl();
    // The fade keeps 0.8 as its base, not 0.1. A 0.2 s tick is twelve 1/60 s steps, so 60 counts:
    // 1995-60 = 1935, giving 0.8*935/1000.
    EXPECT_NEAR( myView->GetSound()->getBGMVolume(), 0.8f * ( 1995 - 60 - 1000 ) / 1000, 1e-5 );
}

// This is the web prompt's callback. It counts its calls through the int behind the void pointer.
void CountCall( void* calls )
{
    ++*static_cast<int*>( calls );
}

// SetBrowserOpener takes a plain function, so the opened page is kept in a global.
std::string theOpened;
bool RecordOpened( const std::string& url )
{
    theOpened = url;
    return true;
}

TEST_F( EAGLViewTest, TheWebPromptAnswersNoHeadlessAndRunsItsCallbackOnTheEngineThread )
{
    testsupport::CLogCapture log;
    int calls = 0;
    // Showing the prompt stops the animation, and the prompt is answered at the next tick.
    EAGLViewWebTo( CountCall, &calls );
    myView->drawView();
    EXPECT_FALSE( myView->IsPromptShown() );
    EXPECT_TRUE( myView->IsAnimating() ) << "no restarts the frame timer";
    EXPECT_TRUE( log.Contains( "[WARNING] No window to ask \"Open the Quillo web page in your browser?\" in: answered No" ) );
    // The callback is only queued by the answer. It waits until the next engine pass.
    EXPECT_EQ( calls, 0 ) << "the callback waits for the engine";
    myView->drawView(); // the frame timer runs again: a pass here, after the callback
    EXPECT_EQ( calls, 1 );
    EXPECT_EQ( myEngine.mainPasses, 1 );
}

TEST_F( EAGLViewTest, YesOpensTheMakersPageAndTheGameGoesOn )
{
    // The recording opener stands in, so no browser opens. It is reset right after, so the other
    // checks run without it.
    EAGLView::SetBrowserOpener( RecordOpened );
    theOpened.clear();
    myView->stopAnimation();
    // Button 0 is yes: it opens the page and restarts the timer.
    myView->clickedButtonAtIndex( 0 );
    EAGLView::SetBrowserOpener( nullptr );
    EXPECT_EQ( theOpened, "https://quillo.example.org/iphone/fromapp/redirect.cgi?appid=org.quillo.game" );
    EXPECT_TRUE( myView->IsAnimating() );

    testing::internal::CaptureStdout();
    myView->stopAnimation();
    // Button 2 cancels, prints "cancel" and leaves the timer stopped.
    myView->clickedButtonAtIndex( 2 );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "cancel\n" );
    EXPECT_FALSE( myView->IsAnimating() );
}

TEST_F( EAGLViewTest, ThePromptsButtonsAreFoundWhereThePlayerSeesThem )
{
    CEAGLViewOverlayState state;
    state.promptShown = true;
    myView->GetOverlay().SetState( state );
    // PromptButtonAt returns the button under a point, or -1 for none. A turned screen puts the
    // buttons elsewhere.
    struct Case { bool reversed; int x, y, button; };
    const Case cases[] = {
        { false, 130, 200, 0 }, { false, 300, 200, 1 }, { false, 240, 200, -1 }, { false, 130, 100, -1 },
        { true, 350, 120, 0 },  { true, 180, 120, 1 },  { true, 130, 200, -1 },
    };
    for( const Case& c : cases )
    {
        state.reversed = c.reversed;
        myView->GetOverlay().SetState( state );
        EXPECT_EQ( myView->GetOverlay().PromptButtonAt( c.x, c.y ), c.button ) << c.x << ", " << c.y << ( c.reversed ? " turned" : "" );
    }
    state.promptShown = false;
    myView->GetOverlay().SetState( state );
    // A hidden prompt has no buttons, even where button 0 was.
    EXPECT_EQ( myView->GetOverlay().PromptButtonAt( 130, 200 ), -1 );
}

TEST_F( EAGLViewTest, TiltingTurnsTheScreenUnlessAStrokeHoldsItAndDrawsItAtOnce )
{
    // A stroke locks the screen direction. Tilting then changes only the status bar's orientation.
    lockScreenDirection();
    myView->accelerometer( 4 );
    EXPECT_EQ( getScreenDirection(), 0 );
    EXPECT_EQ( myView->GetStatusBarOrientation(), 3 );
    EXPECT_EQ( myEngine.gfxPasses, 0 );

    unlockScreenDirection();
    myView->accelerometer( 4 );
    EXPECT_EQ( getScreenDirection(), 1 );
    EXPECT_EQ( myView->GetStatusBarOrientation(), 4 );
    // With no engine thread to draw the turned screen, accelerometer draws it with one graphics
    // pass.
    EXPECT_EQ( myEngine.gfxPasses, 1 ) << "no engine thread runs: a graphics pass shows the turn";
    myView->updateOverlays();
    // The overlays learn of the turn only at their next update.
    EXPECT_TRUE( myView->GetOverlay().GetState().reversed );

    // Reporting the current orientation again makes no pass.
    myView->accelerometer( 4 ); // already turned
    EXPECT_EQ( myEngine.gfxPasses, 1 );
    myView->accelerometer( 3 );
    EXPECT_EQ( getScreenDirection(), 0 );
    EXPECT_EQ( myView->GetStatusBarOrientation(), 3 );
}

TEST_F( EAGLViewTest, NoticesFromAnyThreadShowOnTheStripAtTheNextOverlayTick )
{
    // A notice sent from another thread is only queued. It waits for the main thread's overlay
    // tick.
    std::thread engine( [] { EAGLViewAddMessageToAhivementNotice( std::string( "WEBTO-NO" ) ); } );
    engine.join();
    EXPECT_TRUE( myView->GetNoticeView().IsHidden() );
    myView->updateOverlays();
    EXPECT_FALSE( myView->GetNoticeView().IsHidden() );
    EXPECT_EQ( myView->GetNoticeView().GetLabel(), "No" );
    EXPECT_TRUE( myView->GetOverlay().GetState().noticeShown );
}

// On the game's own time the main loop makes every pass, one a turn, and its timers run on the
// game's clock: a notice the game asks for shows from the turn of its pass and slides in over
// the game's time, however fast the machine (the notice of a failed save ended with the run).
TEST_F( EAGLViewTest, OnTheGamesOwnTimeTheLoopMakesEveryPassAndTheNoticeSlidesOnTheGamesClock )
{
    // Each pass moves the game's clock by 0.017 s, so the notice's timing depends on passes and
    // not on wall time.
    const double step = 0.017;
    const int noticePass = 3;
    myEngine.onGameTime = true;
    myEngine.duringMainPass = [ this, step, noticePass ] {
        myNow += step;
        if( myEngine.mainPasses == noticePass )
            EAGLViewAddMessageToAhivementNotice( std::string( "WEBTO-NO" ) );
    };
    myView->startAnimation();
    const AchievementNoticeView& notice = myView->GetNoticeView();
    // The slide starts with the notice at 3*0.017 = 0.051 s, after a delay, and lasts
    // slide_in_duration.
    const double slideEnds = noticePass * step + AchievementNoticeView::slide_in_delay + AchievementNoticeView::slide_in_duration;
    for( int turn = 1; turn <= 60; ++turn )
    {
        // StepGame makes exactly one pass, and FireDue then fires the loop's timers that are due
        // at myNow.
        myView->StepGame();
        myLoop.FireDue();
        ASSERT_EQ( myEngine.mainPasses, turn );
        // The notice is hidden exactly through turns 1 and 2, before its pass.
        EXPECT_EQ( notice.IsHidden(), turn < noticePass ) << "turn " << turn;
        if( myNow < slideEnds )
            EXPECT_LT( notice.GetSlide(), AchievementNoticeView::slide_distance ) << "turn " << turn;
        else
            EXPECT_FLOAT_EQ( notice.GetSlide(), AchievementNoticeView::slide_distance ) << "turn " << turn;
    }
    EXPECT_EQ( myEngine.passes, 60 );
    EXPECT_FALSE( myView->IsEngineThreadRunning() ) << "no engine thread on the game's own time";

    // A run found over ends the application once, and no pass is made after it.
    bool ended = false;
    myView->SetOnEngineEnded( [ &ended ] { ended = true; } );
    myEngine.endAtPass = 61;
    // Pass 61 finds the run over and ends it. The second StepGame must make no pass.
    myView->StepGame();
    myView->StepGame();
    EXPECT_TRUE( ended );
    EXPECT_EQ( myEngine.passes, 61 );
}

TEST_F( EAGLViewTest, HooksForTheTimerAndTheScreenWaitForTheMainThread )
{
    // The hooks only post the request. The main thread applies it at its next overlay update.
    EAGLViewStartAnimation();
    EXPECT_FALSE( myView->IsAnimating() );
    myView->updateOverlays();
    EXPECT_TRUE( myView->IsAnimating() );
    EAGLViewStopAnimation();
    myView->updateOverlays();
    EXPECT_FALSE( myView->IsAnimating() );
}

} // namespace
