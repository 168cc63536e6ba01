/*
 * Tests how CQuilloGameplay runs a level. It steps physics in fixed 17 ms steps from a fake clock,
 * and its timer counts only while the cursor is visible. A finished level reports its results to
 * the level list once. Playback recorders and players are attached, told of each level and
 * replaced. The GameplayTest fixture builds a fresh gameplay for each test, sends game-task lines
 * to it, registers a "Probe" command on both consoles, and sets the level list's run results to -1
 * counts and zero time so any report shows. Frame moves the clock before each Update, and
 * CFakePlayback logs every call the gameplay makes on it into a shared list.
 */
#include "quillo_full/gameplay/cquillogameplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/utils/xml/cxmlfile.h"

#include "quillo_full/camera/ccamera.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/gameplay/iplayback.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

namespace {

using quillo::CMouseCursor;
using quillo::CQuilloGameplay;
using quillo::CQuilloLevelList;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;
// An ordered log, compared whole with EXPECT_EQ, so both the order and the number of calls matter.
typedef std::vector<std::string> Calls;

// A recorder or player that writes down what the gameplay asks of it; its tick counts steps.
class CFakePlayback : public quillo::IPlayback
{
public:
    // level is what GetLevel reports. A player built with a level makes the gameplay load that
    // level when it is attached, as the playback test checks.
    CFakePlayback( bool recording, Calls& calls, const std::string& level = "" ) :
        myRecording( recording ), myCalls( calls ), myLevel( level )
    {}
    // Logging the deletion lets a test see when the gameplay destroys a playback it holds: when
    // another is attached, or when nullptr is set.
    ~CFakePlayback() override { myCalls.push_back( "deleted" ); }

    bool IsRecording() const override { return myRecording; }
    std::string GetLevel() const override { return myLevel; }
    // These log only, with the level appended, so the sequence of calls around a load can be
    // compared.
    void SetLevel( const std::string& level ) override { myCalls.push_back( "SetLevel " + level ); }
    void Finalize() override { myCalls.push_back( "Finalize" ); }

private:
    bool myRecording;
    // A reference to the test's list, so entries logged from the destructor still land there after
    // the gameplay deletes the object; the list must outlive every fake.
    Calls& myCalls;
    std::string myLevel;
};

// The level list singleton, where a finished run's clear time, object count and kicking count are
// written.
CQuilloLevelList* Levels()
{
    return CQuilloLevelList::GetSingletonPtr();
}

// A gameplay on a fake clock over ink surfaces, whose console the application console reaches
// as "Game::", with the command "Probe" on the application console and the level console.
class GameplayTest : public ::testing::Test
{
protected:
    // The run results are reset after the gameplay is built. The tests compare against these -1
    // counts and zero clear time to tell whether a finished level reported.
    GameplayTest()
    {
        scripttest::StartGameTaskStandIn();
        // Lines the game task is asked to run go to this test's gameplay. The lambda captures
        // this, so the destructor clears the target.
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) { gameplay->Execute( line ); };
        AppConsole()->AddCommand( "Probe", &probe );
        quillo::CLevelConsole::GetSingletonPtr()->AddCommand( "Probe", &probe );
        gameplay.reset( new CQuilloGameplay );
        Levels()->runClearTime = 0.0f;
        Levels()->runObjectCount = -1;
        Levels()->runKickingCount = -1;
    }
    // The gameplay is destroyed before the Probe commands and the game-task target it may call are
    // removed. Then neither console keeps a pointer to this test's probe.
    ~GameplayTest() override
    {
        gameplay.reset();
        AppConsole()->RemoveCommand( "Probe" );
        quillo::CLevelConsole::GetSingletonPtr()->RemoveCommand( "Probe" );
        scripttest::CGameTaskStandIn::target = nullptr;
    }

    // The application console, reached through the application factory singleton; Probe and the
    // timer commands are registered there.
    static ceng::CConsole* AppConsole() { return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole(); }

    // One frame after ms milliseconds.
    void Frame( unsigned int ms )
    {
        // The clock moves before Update, so that update sees ms of new backlog.
        clock.Advance( ms );
        gameplay->Update();
    }

    // Frames on a 60 Hz clock (16.6 ms, the fraction carried on).
    void Frames60( int count )
    {
        // Time is kept in tenths of a millisecond: each frame adds 166, advances the clock by the
        // whole ms and keeps the remainder. For example, five frames advance 16, 17, 16, 17 and 17
        // ms (remainders 6, 2, 8, 4, 0), which is 83 ms in all.
        for( int i = 0; i < count; ++i )
        {
            myTenthsMs += 166;
            Frame( myTenthsMs / 10 );
            myTenthsMs %= 10;
        }
    }

    // A recorder attached to the gameplay, counting its steps.
    CFakePlayback* AttachCounter()
    {
        // A recording fake. GetTick is inherited from IPlayback and counts the steps the gameplay
        // reports. The gameplay holds the fake from here on; the test never deletes it.
        CFakePlayback* counter = new CFakePlayback( true, calls );
        gameplay->SetPlayback( counter );
        return counter;
    }

    std::string WriteLevel( const std::string& name, const std::string& children )
    {
        // Wraps the children with leveltest::Level, writes the result into the bed's folder and
        // returns the full path to load.
        return bed.folder.Write( name, leveltest::Level( children ) ).string();
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CDrawingBed bed;
    // probe.calls collects the argument of each Probe call in order, so Probe(start) adds "start".
    scripttest::CProbeCommand probe;
    // Shared by every CFakePlayback a test makes, including those the gameplay has already
    // deleted.
    Calls calls;
    // Held by pointer so a test can swap in a fresh gameplay partway through.
    std::unique_ptr<CQuilloGameplay> gameplay;

private:
    // The remainder below one millisecond carried between Frames60 frames, in tenths of a
    // millisecond.
    unsigned int myTenthsMs = 0;
};

// A step is taken only when the backlog exceeds 17 ms, and each step consumes 17 ms. For 60 ms
// that gives steps at 60, 43 and 26, leaving 9. Adding 8 ms brings it to 17, which is no step yet;
// 1 more gives 18 and a fourth step. For 70 ms, four steps use 68, and the 2 ms left are dropped
// because four steps is the most per frame.
TEST_F( GameplayTest, StepsAreSeventeenMillisecondsAtMostFourAFrameAndABiggerBacklogIsDropped )
{
    struct
    {
        unsigned int backlogMs;
        unsigned int steps;
        unsigned int carriedMs;
        const char* why;
    } cases[] = {
        { 17, 0, 17, "17 ms of backlog is not yet a step" },
        { 18, 1, 1, "18 ms make one and carry 1" },
        { 60, 3, 9, "60 ms make three and carry 9" },
        { 70, 4, 0, "70 ms make four and drop the 2 left" },
        { 1000, 4, 0, "a second makes four too" },
    };
    for( const auto& c : cases )
    {
        // A fresh gameplay for each case, so no backlog or tick carries over from the previous
        // case.
        gameplay.reset( new CQuilloGameplay );
        CFakePlayback* counter = AttachCounter();
        Frame( c.backlogMs );
        EXPECT_EQ( counter->GetTick(), c.steps ) << c.why;
        Frame( 17 - c.carriedMs );
        EXPECT_EQ( counter->GetTick(), c.steps ) << c.why << ": what was carried";
        Frame( 1 );
        EXPECT_EQ( counter->GetTick(), c.steps + 1 ) << c.why << ": what was carried";
    }
}

// A 1000 ms timeout queued at start-up falls due on step 59: 58 × 17 = 986 is still short, and 59
// × 17 = 1003 reaches it. The loop follows the tick rather than the time, so the check inside
// fails if any 16.6 ms frame ever makes two steps. The final 70 ms hitch must hit the four-step
// cap, as in the first test.
TEST_F( GameplayTest, OnASixtyHertzClockAStartUpTimeoutExplodesAtStep59AndA70MsHitchMakesFourSteps )
{
    const std::string level = WriteLevel(
        "boom.xml", "<Events><OnEvent event=\"event_startup\"><ExecuteScript>"
                    "SetTimeout(\"Game::PhysicsAddExplosion(0, 2, 3, 500)\", 1000)</ExecuteScript></OnEvent></Events>" +
                        leveltest::World( leveltest::Body( "1.5", "3", leveltest::Polygon( { "-3,-0.5", "3,-0.5", "3,0.5", "-3,0.5" },
                                                                                         "<Density>0</Density>" ),
                                                           "slab" ) +
                                          leveltest::Body( "1.5", "2", leveltest::Polygon( { "-0.5,-0.5", "0.5,-0.5", "0.5,0.5", "-0.5,0.5" } ),
                                                           "target" ) ) );
    gameplay->LoadFromFile( level );
    CFakePlayback* counter = AttachCounter();
    // Found by the id given in the level's Body. The box sits beside the explosion centre (0, 2),
    // and the slab of density 0 holds it in place.
    b2Body* target = gameplay->GetPhysicsTask()->GetObjectWithId( "target" );
    ASSERT_NE( target, nullptr );

    int frames = 0;
    while( counter->GetTick() < 59 )
    {
        const unsigned int before = counter->GetTick();
        Frames60( 1 );
        ++frames;
        EXPECT_LE( counter->GetTick() - before, 1u ) << "one step at most per 16.6 ms frame";
        // Checked at tick 58 only: the timed script must still be queued one step before it falls
        // due.
        if( counter->GetTick() == 58 )
        {
            EXPECT_EQ( gameplay->GetScriptedEvents()->GetTimedScripts().size(), 1u ) << "not yet after 58 steps";
        }
    }
    EXPECT_EQ( frames, 61 ) << "59 steps need more than 1003 ms: 61 frames of 16.6 ms";
    EXPECT_TRUE( gameplay->GetScriptedEvents()->GetTimedScripts().empty() ) << "the timeout ran in step 59";
    // Two more frames step the world on before the box's velocity is read.
    Frames60( 2 );
    EXPECT_GT( target->GetLinearVelocity().x, 1.0f ) << "and the box was pushed away from the centre";

    const unsigned int before = counter->GetTick();
    Frame( 70 );
    EXPECT_EQ( counter->GetTick() - before, 4u );
}

// Start-up scripts wait for the next Update after a load. The first two Updates add no clock time,
// so they make no physics step, yet the script still runs once. Loading again arms the scripts
// again, and so does handing over a physics task, even the same one.
TEST_F( GameplayTest, StartUpScriptsRunOnceAfterEachLoadEvenWithoutAStep )
{
    const std::string level =
        WriteLevel( "start.xml", "<Events><OnEvent event=\"event_startup\"><ExecuteScript>Probe(start)</ExecuteScript>"
                                 "</OnEvent></Events>" );
    gameplay->LoadFromFile( level );
    EXPECT_TRUE( probe.calls.empty() ) << "not before the next frame";
    gameplay->Update();
    gameplay->Update();
    EXPECT_EQ( probe.calls, Calls{ "start" } );

    gameplay->LoadFromFile( level );
    Frame( 5 );
    EXPECT_EQ( probe.calls, ( Calls{ "start", "start" } ) );

    gameplay->SetPhysicsTask( gameplay->GetPhysicsTask() );
    gameplay->Update();
    EXPECT_EQ( probe.calls, ( Calls{ "start", "start", "start" } ) ) << "a new physics task starts again";
}

// Gameplay time counts only while the cursor is visible, and the first frame after the cursor
// comes back zeroes counts taken during the scene. The level is then stepped until it finishes,
// for at most 100 frames of 17 ms. The level list must hold the clear time and counts, and must
// not be written again. A run that finishes entirely under a hidden cursor reports nothing.
TEST_F( GameplayTest, TheClockStartsWithAVisibleCursorAndAFinishedLevelReportsOnce )
{
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    CMouseCursor::GetSingletonPtr()->PushCursorState( CMouseCursor::cursor_hidden_cursor );
    for( int i = 0; i < 5; ++i )
        Frame( 17 );
    EXPECT_EQ( gameplay->GetGameplayTimeSec(), 0.0f ) << "a scripted scene hides the cursor: no time counts";
    gameplay->GetPhysicsTask()->SetKickingCount( 2 );

    CMouseCursor::GetSingletonPtr()->PopCursorState();
    Frame( 17 );
    EXPECT_EQ( gameplay->GetPhysicsTask()->GetKickingCount(), 0 ) << "what happened during the scene does not count";
    int frames = 0;
    // frames++ < 100 bounds the loop, so a level that never finishes fails the assertion below
    // instead of hanging the test.
    while( !gameplay->GetPhysicsTask()->IsLevelFinished() && frames++ < 100 )
        Frame( 17 );
    ASSERT_TRUE( gameplay->GetPhysicsTask()->IsLevelFinished() );
    const float clearTime = gameplay->GetGameplayTimeSec();
    EXPECT_GT( clearTime, 0.2f );
    EXPECT_EQ( Levels()->runClearTime, clearTime );
    EXPECT_EQ( Levels()->runObjectCount, 0 );
    EXPECT_EQ( Levels()->runKickingCount, 0 );

    // Reported once: later frames change nothing while the level stays finished.
    gameplay->GetPhysicsTask()->SetKickingCount( 3 );
    // Values written after the report. A second report would overwrite them with the task's
    // counts.
    Levels()->runObjectCount = 7;
    Frame( 100 );
    Frame( 100 );
    EXPECT_EQ( Levels()->runKickingCount, 0 );
    EXPECT_EQ( Levels()->runObjectCount, 7 );
    EXPECT_EQ( Levels()->runClearTime, clearTime ) << "the clock stands still";

    // Finished while the cursor stayed hidden the whole time: no results at all.
    Levels()->runObjectCount = -1;
    // runObjectCount was put back to -1 just above, so any report from this hidden-cursor run
    // would show.
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    CMouseCursor::GetSingletonPtr()->PushCursorState( CMouseCursor::cursor_hidden_cursor );
    for( int i = 0; i < 100; ++i )
        Frame( 17 );
    EXPECT_TRUE( gameplay->GetPhysicsTask()->IsLevelFinished() );
    EXPECT_EQ( Levels()->runObjectCount, -1 );
    EXPECT_EQ( Levels()->runClearTime, 0.0f );
    // Popped so the shared cursor singleton is left as it was found, for later tests.
    CMouseCursor::GetSingletonPtr()->PopCursorState();
}

// A 17 ms frame followed by a 500 ms frame reads 0.5 s, so the first frame's 17 ms do not count.
// While paused, 300 ms of clock with no Update add nothing. The next Update, with a visible
// cursor, resumes the timer and zeroes the kicking count. From then on the timer follows the clock
// without further Updates: 100 ms more reads 0.6 s.
TEST_F( GameplayTest, PausingTheClockLastsUntilTheNextFrameWithAVisibleCursor )
{
    gameplay->LoadFromFile( leveltest::FixtureLevel( "ramp_to_star.xml" ) );
    Frame( 17 );
    Frame( 500 );
    EXPECT_NEAR( gameplay->GetGameplayTimeSec(), 0.5f, 1e-4f );
    gameplay->GetPhysicsTask()->SetKickingCount( 1 );
    gameplay->PauseGameplayTimer();
    clock.Advance( 300 );
    EXPECT_NEAR( gameplay->GetGameplayTimeSec(), 0.5f, 1e-4f );
    gameplay->Update();
    EXPECT_EQ( gameplay->GetPhysicsTask()->GetKickingCount(), 0 ) << "resuming zeroes the counts";
    clock.Advance( 100 );
    EXPECT_NEAR( gameplay->GetGameplayTimeSec(), 0.6f, 1e-4f );
}

// A recorder is sent SetLevel for the level already loaded when it is attached, then Finalize and
// SetLevel on each later load. Attaching a player deletes the previous playback, sends the player
// the current level, then loads the player's own level with the same Finalize and SetLevel pair.
// SetPlayback(nullptr) deletes the current playback.
TEST_F( GameplayTest, PlaybackIsToldOfLevelsAndStepsAndAPlayerLoadsItsLevel )
{
    const std::string first = leveltest::FixtureLevel( "star_under_ball.xml" );
    const std::string second = leveltest::FixtureLevel( "ramp_to_star.xml" );
    gameplay->LoadFromFile( first );
    CFakePlayback* recorder = new CFakePlayback( true, calls );
    gameplay->SetPlayback( recorder );
    // Attaching hands the playback the gameplay's own mouse controller.
    EXPECT_EQ( recorder->GetMouseController(), gameplay->GetMouseController() );
    EXPECT_EQ( gameplay->GetRecorder(), recorder );
    // 10 ms makes no step. The next 30 ms bring the backlog to 40, which makes two steps of 17 and
    // leaves 6. GetTick then reads 2, so the playback is updated once per step, not once per
    // frame.
    Frame( 10 );
    EXPECT_EQ( recorder->GetTick(), 0u ) << "no step, no update";
    Frame( 30 );
    EXPECT_EQ( recorder->GetTick(), 2u ) << "one update per step";

    gameplay->LoadFromFile( second );
    EXPECT_EQ( calls, ( Calls{ "SetLevel " + first, "Finalize", "SetLevel " + second } ) );

    calls.clear();
    CFakePlayback* player = new CFakePlayback( false, calls, first );
    gameplay->SetPlayback( player );
    EXPECT_EQ( calls, ( Calls{ "deleted", "SetLevel " + second, "Finalize", "SetLevel " + first } ) )
        << "the recorder goes; the player loads the level of its recording";
    EXPECT_EQ( gameplay->GetLevelFile(), first );

    calls.clear();
    gameplay->SetPlayback( nullptr );
    EXPECT_EQ( calls, Calls{ "deleted" } );
    EXPECT_EQ( gameplay->GetRecorder(), nullptr );
}

// With a null physics task, a load, a frame and mouse input all pass without effect, and the parts
// that belong to a task read null. Handed a caller-owned task later, the gameplay uses that object
// itself and plays a level to its finish on it.
TEST_F( GameplayTest, AGameplayWithoutAPhysicsTaskPlaysNothing )
{
    gameplay->SetPhysicsTask( nullptr );
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    Frame( 100 );
    gameplay->MouseMove( 100, 100 );
    gameplay->MouseButtonDown( 4 );
    gameplay->MouseButtonUp( 4 );
    EXPECT_EQ( gameplay->GetScriptedEvents(), nullptr );
    EXPECT_EQ( gameplay->GetBackgroundHandler(), nullptr );
    EXPECT_EQ( gameplay->GetPhysicsTask2(), nullptr );

    // Handed a task later, it plays on it.
    quillo::CPhysicsTask task;
    gameplay->SetPhysicsTask( &task );
    EXPECT_EQ( gameplay->GetPhysicsTask2(), &task ) << "the caller's task itself, not a copy";
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    for( int i = 0; i < 60; ++i )
        Frame( 17 );
    EXPECT_TRUE( task.IsLevelFinished() );
    // The gameplay goes before the local task it points at.
    gameplay.reset();
}

// The first load switches on a random colour after each stroke and picks a starting colour from
// the three listed. A later load keeps a colour set since then, switches cursor feedback back on,
// and pops the cursors that scripts pushed, so the cursor returns to the drawing icon.
TEST_F( GameplayTest, ASoftResetPicksAFirstColourOnceAndPopsTheScriptsCursors )
{
    quillo::CMouseController* controller = gameplay->GetMouseController();
    EXPECT_FALSE( controller->GetRandomColorAfterStroke() );
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    EXPECT_TRUE( controller->GetRandomColorAfterStroke() );
    const Color picked = controller->GetDrawingInterface()->GetDrawingColor();
    const Color colours[] = { Color( 55, 68, 223, 0 ), Color( 221, 107, 23, 0 ), Color( 102, 162, 26, 0 ) };
    EXPECT_TRUE( picked == colours[ 0 ] || picked == colours[ 1 ] || picked == colours[ 2 ] );

    controller->SetDrawingColor( Color( 1, 2, 3, 255 ) );
    controller->SetCursorFeedback( false );
    gameplay->Execute( "MousePushCursor(cursor_hidden_cursor)" );
    EXPECT_EQ( CMouseCursor::GetSingletonPtr()->GetCursorType(), CMouseCursor::cursor_hidden_cursor );
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    EXPECT_EQ( controller->GetDrawingInterface()->GetDrawingColor(), Color( 1, 2, 3, 255 ) ) << "later resets keep it";
    EXPECT_TRUE( controller->GetCursorFeedback() );
    EXPECT_EQ( CMouseCursor::GetSingletonPtr()->GetCursorType(), CMouseCursor::cursor_draw_icon )
        << "the level's cursor changes do not outlive it";
}

// Once SetQuilloGameplayInterface names a target, commands act on that target instead of the
// gameplay. A 0 ms timer from the application console runs at once. At zoom 2, display (0, 0)
// becomes the pointer position given.
TEST_F( GameplayTest, TheCommandsActOnTheTargetGivenAndPointerPositionsPassThroughTheCamera )
{
    // The fake target is built over the gameplay's own physics task.
    scripttest::CFakeGameplay target( *gameplay->GetPhysicsTask() );
    gameplay->SetQuilloGameplayInterface( &target );
    gameplay->Execute( "MenuOpen()" );
    EXPECT_EQ( target.calls, Calls{ "OpenMenu" } );
    AppConsole()->Execute( "SetTimeout(\"Probe(now)\", 0)", false );
    EXPECT_EQ( probe.calls, Calls{ "now" } ) << "the newest set's timers are in force";

    quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
    // The camera is a shared singleton, so the scale is put back to 1 at the end of the test.
    camera->SetTransformScale( 2.0f );
    gameplay->MouseMove( 0, 0 );
    EXPECT_EQ( gameplay->GetMouseController()->GetPointer(), Vec( 120.0f, 80.0f ) ) << "the display's corner at zoom 2";
    camera->SetTransformScale( 1.0f );
}

// A cursor pushed by a script switches the controller's cursor feedback off, and popping it
// switches feedback back on. DebugLoadShape reads a saved mouse path from the documents folder and
// adds it to the world as a drawn body with id "removeable". A missing file adds nothing.
TEST_F( GameplayTest, ScriptsTakeTheCursorFromTheControllerAndLoadStrokesAsIfDrawn )
{
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    quillo::CMouseController* controller = gameplay->GetMouseController();
    gameplay->Execute( "MousePushCursor(cursor_normal_arrow)" );
    EXPECT_FALSE( controller->GetCursorFeedback() );
    gameplay->Execute( "MousePopCursor()" );
    EXPECT_TRUE( controller->GetCursorFeedback() );

    // QUILLO_DOCUMENTS points at the test's folder for this scope, so the stroke is written there
    // and read back from there.
    const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", bed.folder.Path().c_str() );
    quillo::CMousePath stroke;
    for( const Vec& p : testsupport::SquareStroke( 300.0f, 40.0f, 60.0f ) )
        stroke.AddPoint( p );
    ceng::XmlSaveToFile( stroke, "debug_square_stroke.xml", "MousePath" );
    // The body count beforehand, so exactly one new body can be checked.
    const int bodies = gameplay->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount();
    gameplay->Execute( "DebugLoadShape(\"debug_square_stroke.xml\")" );
    EXPECT_EQ( gameplay->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount(), bodies + 1 );
    EXPECT_NE( gameplay->GetPhysicsTask()->GetObjectWithId( "removeable" ), nullptr );
    gameplay->Execute( "DebugLoadShape(\"no_such_stroke.xml\")" );
    EXPECT_EQ( gameplay->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount(), bodies + 1 );
}

// Draws a line across the pit with button 1, in screen pixels, and expects one object. Then 60 Hz
// frames run until a result is reported, for at most 600 frames (about 10 s). The run must finish
// with one object and no kicks, in between 2 and 8 seconds of gameplay time.
TEST_F( GameplayTest, AFirstPlayableLevelADrawnRampCarriesTheBallToTheStar )
{
    gameplay->LoadFromFile( leveltest::FixtureLevel( "ramp_to_star.xml" ) );
    Frames60( 3 );
    // A ramp over the pit, from the ledge to the shelf (display = screen pixels, unzoomed).
    const testsupport::CStroke ramp = testsupport::LineStroke( Vec( 195.0f, 224.0f ), Vec( 293.0f, 224.0f ) );
    gameplay->MouseMove( 195, 224 );
    gameplay->MouseButtonDown( 1 );
    for( const Vec& p : ramp )
        gameplay->MouseMove( static_cast<int>( p.x ), static_cast<int>( p.y ) );
    gameplay->MouseButtonUp( 1 );
    ASSERT_EQ( gameplay->GetPhysicsTask()->GetObjectCount(), 1 );

    int frames = 0;
    while( Levels()->runObjectCount < 0 && frames++ < 600 )
        Frames60( 1 );
    EXPECT_TRUE( gameplay->GetPhysicsTask()->IsLevelFinished() );
    EXPECT_EQ( Levels()->runObjectCount, 1 );
    EXPECT_EQ( Levels()->runKickingCount, 0 );
    EXPECT_GT( Levels()->runClearTime, 2.0f );
    EXPECT_LT( Levels()->runClearTime, 8.0f );
}

// RecordingStart attaches a recorder, which stores the drawn stroke as one action_stroke. Finalize
// writes the recording, and RecordingStop detaches the recorder. RecordingPlay, started from
// another level, attaches a player that loads the recording's level by its stored name and draws
// the ramp again, so the level finishes with one object.
TEST_F( GameplayTest, ARampRecordedByTheConsoleCommandsReplaysToTheStar )
{
    // A folder of its own, as tests run in parallel and every recorder writes the same names.
    const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", bed.folder.Path().c_str() );
    // A recording names its level inside the game's data or the player's folder.
    const std::string level = "ramp_to_star.xml";
    // Copied into the documents folder, so the bare name loads and is the name stored in the
    // recording.
    std::filesystem::copy_file( leveltest::FixtureLevel( level ), bed.folder.Path() / level );
    gameplay->LoadFromFile( level );
    gameplay->Execute( "RecordingStart( \"ramp\" )" );
    quillo::CPlaybackRecorder* recorder = dynamic_cast<quillo::CPlaybackRecorder*>( gameplay->GetRecorder() );
    ASSERT_NE( recorder, nullptr );
    Frames60( 3 );
    gameplay->MouseMove( 195, 224 );
    gameplay->MouseButtonDown( 1 );
    for( const Vec& p : testsupport::LineStroke( Vec( 195.0f, 224.0f ), Vec( 293.0f, 224.0f ) ) )
        gameplay->MouseMove( static_cast<int>( p.x ), static_cast<int>( p.y ) );
    gameplay->MouseButtonUp( 1 );
    ASSERT_EQ( recorder->GetActions().size(), 1u );
    EXPECT_EQ( recorder->GetActions()[ 0 ].action, quillo::CPlaybackPlayer::action_stroke );
    // The recording's name is read before RecordingStop, which detaches the recorder; GetRecorder
    // is null afterwards.
    recorder->Finalize();
    const std::string recording = recorder->GetLastRecording();
    gameplay->Execute( "RecordingStop()" );
    EXPECT_EQ( gameplay->GetRecorder(), nullptr );

    // Another level is loaded first, so the GetLevelFile check shows that the player switched
    // levels.
    gameplay->LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ) );
    gameplay->Execute( "RecordingPlay( \"" + recording + "\" )" );
    ASSERT_NE( gameplay->GetRecorder(), nullptr );
    EXPECT_FALSE( gameplay->GetRecorder()->IsRecording() );
    EXPECT_EQ( gameplay->GetLevelFile(), level ) << "the recording's level is loaded";
    int frames = 0;
    while( Levels()->runObjectCount < 0 && frames++ < 600 )
        Frames60( 1 );
    EXPECT_TRUE( gameplay->GetPhysicsTask()->IsLevelFinished() );
    EXPECT_EQ( Levels()->runObjectCount, 1 ) << "the ramp was drawn again";
}

// With no ramp drawn, 600 frames (about 10 s) pass without a finish, and the object count keeps
// its -1 value.
TEST_F( GameplayTest, WithoutTheRampTheBallIsLostInThePit )
{
    gameplay->LoadFromFile( leveltest::FixtureLevel( "ramp_to_star.xml" ) );
    Frames60( 600 );
    EXPECT_FALSE( gameplay->GetPhysicsTask()->IsLevelFinished() );
    EXPECT_EQ( Levels()->runObjectCount, -1 );
}

} // namespace
