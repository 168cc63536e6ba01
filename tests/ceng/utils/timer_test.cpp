/*
 * Tests CTimer against a CFakeClock that each test creates before its timers, so every reading is
 * an exact number of milliseconds. A table of scenarios drives pause, resume, reset, SetTime and
 * moving a timer below zero through one parameterised test. Standalone tests cover the time since
 * the last Updated call, children built on a parent timer, assignment, timers made by subtraction,
 * and the global root timer. Children are checked to stop with a paused parent and to count only
 * the parent's running time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/timer/timer.h"
#include "support/fake_clock.h"

using ceng::CGlobalTimer;
using ceng::CTimer;
using testsupport::CFakeClock;

namespace {

// A timer passed or returned by value would run on a temporary: only direct construction
// makes a child.
static_assert( !std::is_convertible<const CTimer&, CTimer>::value, "CTimer must not copy implicitly" );

// One scenario: act receives the fresh timer and the clock and may drive either, and expectedMs is
// the timer's reading once act returns.
struct TimerCase
{
    // Serves both as the parameter's printed name and as the failure message.
    const char* reason;
    std::function<void( CTimer&, CFakeClock& )> act;
    unsigned int expectedMs;
};

// Gtest calls this overload to print a parameter value, so a failing case is shown by its reason
// rather than by its raw bytes.
void PrintTo( const TimerCase& c, std::ostream* os ) { *os << c.reason; }

class TimerCases : public ::testing::TestWithParam<TimerCase> {};

// The timer is built right after the clock is set to 1000, so every scenario starts from a reading
// of 0 whatever the clock shows.
TEST_P( TimerCases, ReadsAsExpected )
{
    CFakeClock clock( 1000 );
    CTimer timer;
    GetParam().act( timer, clock );
    EXPECT_EQ( timer.GetTime(), GetParam().expectedMs ) << GetParam().reason;
}

// Worked pause case: 100 ms running, then 5 ms paused and ignored, then 7 ms after resume, gives
// 107. Worked negative case: at 200, subtracting 300 leaves the timer 100 ms behind zero. It reads
// 0 until that debt is run off, so 130 ms later it reads 30.
INSTANTIATE_TEST_SUITE_P( Cases, TimerCases, ::testing::Values(
    TimerCase{ "a new timer reads 0",
        []( CTimer&, CFakeClock& ) {}, 0 },
    TimerCase{ "a running timer follows its source",
        []( CTimer&, CFakeClock& c ) { c.Advance( 250 ); }, 250 },
    TimerCase{ "after a pause the reading continues from the paused value",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 100 ); t.Pause(); c.Advance( 5 ); t.Resume(); c.Advance( 7 ); }, 107 },
    TimerCase{ "a paused timer does not advance",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 100 ); t.Pause(); c.Advance( 500 ); }, 100 },
    TimerCase{ "a second pause keeps the first pause's value",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 100 ); t.Pause(); c.Advance( 50 ); t.Pause(); c.Advance( 50 ); t.Resume(); }, 100 },
    TimerCase{ "resume on a running timer changes nothing",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 40 ); t.Resume(); }, 40 },
    TimerCase{ "reset on a running timer reads 0",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 300 ); t.Reset(); }, 0 },
    TimerCase{ "reset on a paused timer reads 0 while paused",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 300 ); t.Pause(); t.Reset(); c.Advance( 10 ); }, 0 },
    TimerCase{ "reset on a paused timer counts from 0 after resume",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 300 ); t.Pause(); t.Reset(); c.Advance( 10 ); t.Resume(); c.Advance( 20 ); }, 20 },
    TimerCase{ "set time on a running timer reads the new time and counts on",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 100 ); t.SetTime( 50 ); c.Advance( 10 ); }, 60 },
    TimerCase{ "set time ahead of the source: a running timer reads the time",
        []( CTimer& t, CFakeClock& c ) { c.Set( 2000 ); t.SetTime( 5000 ); }, 5000 },
    TimerCase{ "set time ahead of the source: a running timer counts on",
        []( CTimer& t, CFakeClock& c ) { c.Set( 2000 ); t.SetTime( 5000 ); c.Advance( 10 ); }, 5010 },
    TimerCase{ "set time ahead of the source: a paused timer reads the time",
        []( CTimer& t, CFakeClock& c ) { c.Set( 2000 ); t.Pause(); t.SetTime( 5000 ); }, 5000 },
    TimerCase{ "moving a paused timer below 0 reads 0",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 200 ); t.Pause(); t -= 300; }, 0 },
    TimerCase{ "a paused timer moved below 0 reads 0 for 100 ms after resume",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 200 ); t.Pause(); t -= 300; t.Resume(); c.Advance( 100 ); }, 0 },
    TimerCase{ "a paused timer moved below 0 then counts up from 0",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 200 ); t.Pause(); t -= 300; t.Resume(); c.Advance( 130 ); }, 30 },
    TimerCase{ "a running timer moved below 0 reads 0 for 100 ms",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 200 ); t -= 300; c.Advance( 100 ); }, 0 },
    TimerCase{ "a running timer moved below 0 then counts up from 0",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 200 ); t -= 300; c.Advance( 125 ); }, 25 },
    TimerCase{ "moving back by another timer subtracts its reading",
        []( CTimer& t, CFakeClock& c ) { c.Advance( 500 ); CTimer other; c.Advance( 120 ); t -= other; }, 500 } ) );

// Updated marks the 100 ms point, so the derivate is the 250 ms since then (0.25 s). GetSeconds is
// the whole reading, 100 + 250 = 350 ms (0.35 s).
TEST( Timer, DerivateIsTheTimeSinceTheLastUpdate )
{
    CFakeClock clock( 1000 );
    CTimer timer;
    clock.Advance( 100 );
    timer.Updated();
    clock.Advance( 250 );
    EXPECT_EQ( timer.GetDerivate(), 250u );
    EXPECT_FLOAT_EQ( timer.GetDerivateSeconds(), 0.25f );
    EXPECT_FLOAT_EQ( timer.GetSeconds(), 0.35f );
}

// The child counts only while both it and its parent run. The first 100 ms counts. The 400 ms with
// the parent paused and the 50 ms with the child paused do not. The last 30 ms brings the child to
// 130. The parent misses only its own 400 ms, so it reads 100 + 50 + 30 = 180.
TEST( Timer, ChildStopsWithItsPausedParent )
{
    CFakeClock clock( 1000 );
    CTimer parent;
    CTimer child( parent );
    clock.Advance( 100 );
    EXPECT_EQ( child.GetTime(), 100u );

    parent.Pause();
    clock.Advance( 400 );
    EXPECT_EQ( child.GetTime(), 100u ) << "a child of a paused parent does not advance";
    child.Pause();
    parent.Resume();
    clock.Advance( 50 );
    EXPECT_EQ( child.GetTime(), 100u ) << "pausing the child froze its reading";
    child.Resume();
    clock.Advance( 30 );
    EXPECT_EQ( child.GetTime(), 130u );
    EXPECT_EQ( parent.GetTime(), 180u ) << "the parent's paused interval is absent";
}

// The child reads 0 when built even though the parent already reads 700, so it counts only what
// the parent runs after that point.
TEST( Timer, ChildStartsAtZeroOnAParentThatHasRun )
{
    CFakeClock clock( 1000 );
    CTimer parent;
    clock.Advance( 700 );
    CTimer child( parent );
    clock.Advance( 20 );
    EXPECT_EQ( child.GetTime(), 20u );
}

// Assignment takes the other timer's pause state and its reading of 100, but the child keeps
// counting on its parent. With the parent paused, resuming the child still leaves it at 100.
TEST( Timer, AssignmentKeepsTheTimersOwnSource )
{
    CFakeClock clock( 1000 );
    CTimer parent;
    CTimer child( parent );
    CTimer other;
    clock.Advance( 100 );
    other.Pause();

    child = other;
    EXPECT_TRUE( child.IsPaused() );
    EXPECT_EQ( child.GetTime(), 100u );

    parent.Pause();
    child.Resume();
    clock.Advance( 60 );
    EXPECT_EQ( child.GetTime(), 100u ) << "the child still runs on its paused parent";
}

// At the subtractions the parent reads 700 and earlier reads 200: 700 - 300 = 400, 700 - 200 =
// 500, and 700 - 900 is clamped to 0. The child reads 50 when 20 is subtracted, so behind reads 30
// and then 40 after another 10 ms, although the child is gone by then. The parent reads 760 when
// paused, so parent - 100 reads 660 and stays there.
TEST( Timer, DifferenceReadsLessAndOutlivesTheTimer )
{
    CFakeClock clock( 1000 );
    CTimer parent;
    clock.Advance( 500 );
    CTimer earlier;
    clock.Advance( 200 );

    const CTimer less = parent - 300;
    EXPECT_EQ( less.GetTime(), 400u );
    const CTimer byTimer = parent - earlier;
    EXPECT_EQ( byTimer.GetTime(), 500u ) << "less the other timer's reading at the time";
    EXPECT_EQ( ( parent - 900 ).GetTime(), 0u ) << "below 0 reads 0";

    std::unique_ptr<CTimer> behind;
    {
        CTimer child( parent );
        clock.Advance( 50 );
        behind.reset( new CTimer( child - 20 ) );
        EXPECT_EQ( behind->GetTime(), 30u );
    }
    clock.Advance( 10 );
    EXPECT_EQ( behind->GetTime(), 40u ) << "it runs on the timer's own source, which is still there";

    parent.Pause();
    CTimer paused = parent - 100;
    EXPECT_TRUE( paused.IsPaused() );
    clock.Advance( 90 );
    EXPECT_EQ( paused.GetTime(), 660u );
    EXPECT_EQ( behind->GetTime(), 40u ) << "it stops with its source";

    // The root timer reads the clock itself, so subtracting 1000 tracks the global time minus 1000
    // as the clock moves on.
    CTimer fromRoot = *CGlobalTimer::GetGlobalTimer() - 1000;
    EXPECT_EQ( fromRoot.GetTime(), CGlobalTimer::GetTime() - 1000u ) << "the root timer's reading is the clock";
    clock.Advance( 5 );
    EXPECT_EQ( fromRoot.GetTime(), CGlobalTimer::GetTime() - 1000u );
}

// The root timer is a single shared instance and reads the fake clock's 1000 directly. Pausing it
// sets IsPaused, but it still advances with the clock, reaching 1300.
TEST( Timer, RootTimerFollowsTheGlobalClockEvenWhenPaused )
{
    CFakeClock clock( 1000 );
    CTimer* root = CGlobalTimer::GetGlobalTimer();
    EXPECT_EQ( root, CGlobalTimer::GetGlobalTimer() );
    EXPECT_EQ( root->GetTime(), 1000u );

    root->Pause();
    EXPECT_TRUE( root->IsPaused() );
    clock.Advance( 300 );
    EXPECT_EQ( root->GetTime(), 1300u );
}

} // namespace
