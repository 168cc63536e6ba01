/*
 * Tests the debug task. It covers the frames-per-second counter, the console lines BanAsserts,
 * RecordInput and PlaybackInput run through Execute, and the counter sprite that can be dragged.
 * The fixture's fake clock times every pass. Start is needed before console lines take effect or
 * the counter exists. Stop removes both the counter and any recording device.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_debug/playbackmouse.h"
#include "ceng/tasks/task_debug/recordmouse.h"
#include "ceng/tasks/task_debug/taskdebug.h"
#include "ceng/utils/assert/assert.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/timer/globaltimer.h"
#include "recording_fixture.h"

namespace {

using ceng::CTaskDebug;
using ceng::ceng_assert::CAssertError;
using DebugTask = testsupport::CRecordingTest;

TEST_F( DebugTask, CountsThePassesOfEachSecondOnTheCounter )
{
    struct Case { unsigned int stepMs; int passes; const char* shown; const char* why; };
    // The count shows once more than 999 ms have passed. With 16 ms steps, 62 passes make 992 ms
    // and the 63rd makes 1008. With 10 ms steps, the 100th pass makes exactly 1000. With 333 ms
    // steps, 3 passes make 999 ms, so the 4th shows.
    const Case cases[] = {
        { 16, 63, "Fps: 63", "60-odd passes a second: shown at the first pass past 999 ms" },
        { 10, 100, "Fps: 100", "exactly 1000 ms is past 999" },
        { 333, 4, "Fps: 4", "999 ms is not enough" },
    };
    for( const Case& c : cases )
    {
        CTaskDebug task;
        ASSERT_TRUE( task.Start() );
        // One pass short of the count leaves the counter empty.
        for( int pass = 1; pass < c.passes; ++pass )
        {
            myClock.Advance( c.stepMs );
            task.Update();
        }
        EXPECT_EQ( task.GetCounter()->GetText(), "" ) << c.why;
        myClock.Advance( c.stepMs );
        task.Update();
        EXPECT_EQ( task.GetCounter()->GetText(), c.shown ) << c.why;
        // The next interval counts from the pass that showed the count.
        for( int pass = 1; pass < c.passes; ++pass )
        {
            myClock.Advance( c.stepMs );
            task.Update();
        }
        // Emptying the text means the second check can only pass if the count is written again at
        // the end of a fresh interval.
        task.GetCounter()->SetText( "" );
        myClock.Advance( c.stepMs );
        task.Update();
        EXPECT_EQ( task.GetCounter()->GetText(), c.shown ) << c.why;
        task.Stop();
    }
}

TEST_F( DebugTask, BanAssertsSetsTheSwitchByItsArgument )
{
    CTaskDebug task;
    ASSERT_TRUE( task.Start() );
    struct Case { const char* line; bool before; bool after; };
    const Case cases[] = {
        { "BanAsserts( 1 )", false, true },
        { "BanAsserts( 0 )", true, false },
        { "BanAsserts( -2 )", false, true },
        { "BanAsserts( 0.7 )", true, false },      // truncated to 0
        { "BanAsserts( \"off\" )", false, true },  // not a number
        { "BanAsserts( \"0\" )", false, true },    // a text, even of digits
        { "BanAsserts()", true, true },            // no argument
        { "BanAsserts", false, false },
    };
    for( const Case& c : cases )
    {
        // Each case first sets the switch opposite to, or equal to, the expected result, so a line
        // that changes nothing is caught.
        CAssertError::myBanAll = c.before;
        EXPECT_TRUE( task.Execute( c.line ) );
        EXPECT_EQ( CAssertError::myBanAll, c.after ) << c.line;
    }
    // The switch is global, so it is reset for the tests that follow.
    CAssertError::myBanAll = false;
}

TEST_F( DebugTask, RecordingReplacesAPlaybackAndGivesTheClockBack )
{
    // The press at 900000 keeps the playback running for the whole test.
    WriteDocument( "later.txt", "3\n900000 md 1\n" );
    CTaskDebug task;
    ASSERT_TRUE( task.Start() );
    EXPECT_TRUE( task.Execute( "PlaybackInput( \"later.txt\" )" ) );
    const auto* player = dynamic_cast<ceng::CPlaybackMouse*>( task.GetRecordingDevice() );
    ASSERT_NE( player, nullptr );
    task.Update();
    EXPECT_TRUE( player->IsDrivingTheClock() ) << "the task updates its device";

    // Replacing the device destroys the player, which gives the clock back, so the global time
    // follows the real 4321.
    EXPECT_TRUE( task.Execute( "RecordInput( \"now.txt\" )" ) );
    ASSERT_NE( dynamic_cast<ceng::CRecordMouse*>( task.GetRecordingDevice() ), nullptr );
    myClock.Set( 4321 );
    EXPECT_EQ( ceng::CGlobalTimer::GetTime(), 4321u ) << "the player is gone, real time is back";
    ceng::CEventBridge::GetSingletonPtr()->MouseButtonDown( 1 );
    EXPECT_NE( ReadDocument( "now.txt" ).find( "\n4321 md 1\n" ), std::string::npos );

    // Without a text argument nothing changes.
    const ceng::ITaskRecordingDeviceImpl* recorder = task.GetRecordingDevice();
    // A missing, empty or numeric argument leaves the same device in place.
    for( const char* line : { "RecordInput", "RecordInput()", "RecordInput( 5 )", "PlaybackInput( 5 )", "PlaybackInput" } )
    {
        EXPECT_TRUE( task.Execute( line ) );
        EXPECT_EQ( task.GetRecordingDevice(), recorder ) << line;
    }

    EXPECT_TRUE( task.Execute( "PlaybackInput( \"later.txt\" )" ) );
    // Stop ends the running playback and clears the device.
    task.Stop();
    EXPECT_EQ( task.GetRecordingDevice(), nullptr );
    myClock.Set( 5000 );
    EXPECT_EQ( ceng::CGlobalTimer::GetTime(), 5000u ) << "stopping the task ends the playback";
}

TEST_F( DebugTask, AnswersLinesThroughItsNameAndRefusesNothing )
{
    CTaskDebug idle;
    // Execute returns true before Start, yet the switch stays off.
    EXPECT_TRUE( idle.Execute( "BanAsserts( 1 )" ) );
    EXPECT_FALSE( CAssertError::myBanAll ) << "no console before Start";

    // The task is started under the name "Debug", so the console reaches its lines as "Debug::",
    // and an empty answer comes back.
    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "debug", "Debug", 10, nullptr ) );
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    EXPECT_EQ( app->Execute( "Debug::BanAsserts( 1 )", false ), "" );
    EXPECT_TRUE( CAssertError::myBanAll );
    CAssertError::myBanAll = false;
}

TEST_F( DebugTask, TheCounterCanBeDraggedAway )
{
    ceng::CMouse::GetSingletonPtr();
    CTaskDebug task;
    ASSERT_TRUE( task.Start() );
    ceng::CTextSprite* counter = task.GetCounter();
    // The counter is 75 x 20 at the origin, with a half-transparent backdrop one z step away from
    // it.
    EXPECT_EQ( counter->GetRect(), ceng::CRect<int>( 0, 0, 75, 20 ) );
    EXPECT_EQ( counter->GetZ(), -6 );
    EXPECT_EQ( counter->GetBackdrop()->GetZ(), -5 );
    EXPECT_EQ( counter->GetBackdrop()->GetAlpha(), 128 );

    ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
    // The grab at (70, 10) lies inside the counter. The drag moves it by (200, 100), to (200,
    // 100).
    bridge->MouseMove( 70, 10, 0, 0 );
    bridge->MouseButtonDown( 1 );
    bridge->MouseMove( 270, 110, 0, 0 );
    bridge->MouseButtonUp( 1 );
    EXPECT_EQ( counter->GetRect(), ceng::CRect<int>( 200, 100, 75, 20 ) );
    EXPECT_EQ( counter->GetBackdrop()->GetX(), 200 ) << "the backdrop follows";
    task.Stop();
    // Stop removes the counter, so GetCounter then returns null.
    EXPECT_EQ( task.GetCounter(), nullptr );
}

} // namespace
