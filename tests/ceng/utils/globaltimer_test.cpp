/*
 * Tests CGlobalTimer's shared static state: its source myImpl, the offset myOffSet subtracted from
 * each reading, and the freeze set by Pause and lifted by Resume. CFakeClock supplies the readings
 * where it is made. Tests that change the statics set them back, because every later test shares
 * them.
 */
#include <gtest/gtest.h>

#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/timer/timer.h"
#include "mySDL/sdl_timer.h"
#include "support/fake_clock.h"

using ceng::CGlobalTimer;
using ceng::CTimer;
using testsupport::CFakeClock;

namespace {

TEST( GlobalTimer, DefaultSourceIsTheTickCount )
{
    // With no fake clock, the default source must read SDL ticks, so the reading lies between the
    // two readings taken on either side of it.
    ASSERT_NE( dynamic_cast<ceng::CGlobalTimerImplTimeH*>( CGlobalTimer::myImpl.Get() ), nullptr );
    const unsigned int before = SDL_GetTicks();
    const unsigned int reading = CGlobalTimer::GetTime();
    const unsigned int after = SDL_GetTicks();
    EXPECT_LE( before, reading );
    EXPECT_LE( reading, after );
}

TEST( GlobalTimer, ReadsTheSourceLessTheOffset )
{
    CFakeClock clock( 5000 );
    EXPECT_EQ( CGlobalTimer::GetTime(), 5000u );
    CGlobalTimer::myOffSet = 1000;
    EXPECT_EQ( CGlobalTimer::GetTime(), 4000u );
    CGlobalTimer::myOffSet = 6000;
    // 5000-6000 in unsigned 32 bits is 2^32-1000.
    EXPECT_EQ( CGlobalTimer::GetTime(), 4294966296u ) << "wraps around in 32 bits";
    // Reset so that later tests read no offset.
    CGlobalTimer::myOffSet = 0;
}

TEST( GlobalTimer, ReadsZeroWithoutASource )
{
    CFakeClock clock( 5000 );
    CGlobalTimer::myImpl = nullptr;
    // Both a held null and an emptied pointer read as 0 instead of failing.
    EXPECT_EQ( CGlobalTimer::GetTime(), 0u ) << "a smart pointer holding null";
    CGlobalTimer::myImpl.Free();
    EXPECT_EQ( CGlobalTimer::GetTime(), 0u ) << "an empty smart pointer";
}

TEST( GlobalTimer, ReplacedSourceIsReleased )
{
    // Counts its live instances, so the test sees the old source go.
    struct CCountedSource : public ceng::IGlobalTimerImpl
    {
        explicit CCountedSource( int& live ) : myLive( live ) { ++myLive; }
        ~CCountedSource() override { --myLive; }
        unsigned int GetTime() const override { return 42; }
        int& myLive;
    };
    int live = 0;
    CFakeClock clock( 5000 );
    CGlobalTimer::myImpl = new CCountedSource( live );
    EXPECT_EQ( CGlobalTimer::GetTime(), 42u );
    // Assigning a new source deletes the old one, so only one instance is still alive.
    CGlobalTimer::myImpl = new CCountedSource( live );
    EXPECT_EQ( live, 1 );
}

TEST( GlobalTimer, FrozenIntervalIsLeftOut )
{
    CFakeClock clock( 1000 );
    CTimer timer;
    clock.Advance( 200 );

    CGlobalTimer::Pause();
    clock.Advance( 1000 );
    EXPECT_EQ( CGlobalTimer::GetTime(), 1200u ) << "the frozen clock keeps its reading";
    // The timer was made at 1000, so it reads 200; the frozen 1000 ms do not count.
    EXPECT_EQ( timer.GetTime(), 200u );

    CGlobalTimer::Resume();
    EXPECT_EQ( CGlobalTimer::GetTime(), 1200u );
    clock.Advance( 3 );
    EXPECT_EQ( CGlobalTimer::GetGlobalTimer()->GetTime(), 1203u );
    // After Resume the reading goes on from 1200 and leaves the frozen stretch out: 1203, and 203
    // for the timer.
    EXPECT_EQ( timer.GetTime(), 203u );
}

TEST( GlobalTimer, FreezingTwiceKeepsTheFirstReading )
{
    CFakeClock clock( 1000 );
    CGlobalTimer::Pause();
    clock.Advance( 500 );
    // A second Pause takes no new reading, so after Resume the clock still reads the first, 1000.
    CGlobalTimer::Pause();
    CGlobalTimer::Resume();
    EXPECT_EQ( CGlobalTimer::GetTime(), 1000u );
}

TEST( GlobalTimer, ContinuingARunningClockDoesNotMoveItBack )
{
    CFakeClock clock( 1000 );
    CGlobalTimer::Pause();
    clock.Advance( 100 );
    CGlobalTimer::Resume();
    clock.Advance( 400 );
    ASSERT_EQ( CGlobalTimer::GetTime(), 1400u );

    // Resuming a clock that runs neither moves it back nor leaves it paused; 1400 is 1000 plus the
    // 400 ms since the resume.
    CGlobalTimer::Resume();
    EXPECT_EQ( CGlobalTimer::GetTime(), 1400u );
    EXPECT_FALSE( CGlobalTimer::myPause );
}

} // namespace
