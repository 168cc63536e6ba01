/*
 * Drives CRunLoop with a clock the test sets by hand, so each FireDue pass sees exactly the chosen
 * time. It checks firing once per interval, catching up once when late, firing on the next pass,
 * and invalidating timers during a pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vo/vo_runloop.h"

namespace {

TEST( RunLoop, TimersFireEveryIntervalAndOnceWhenBehind )
{
    double now = 0;
    CRunLoop loop( [ &now ] { return now; } );
    std::vector<std::string> fired;
    loop.AddTimer( 0.1, [ & ] { fired.push_back( "a" + std::to_string( int( now * 100 ) ) ); } );
    loop.AddTimer( 0.25, [ & ] { fired.push_back( "b" + std::to_string( int( now * 100 ) ) ); } );
    EXPECT_DOUBLE_EQ( loop.TimeToNextTimer(), 0.1 );
    // a is due at 0.3 but late at 1.0, so it fires once and is next due at 1.1, not 0.4; b, due at
    // 0.5, fires once and goes on to 1.25.
    for( double t : { 0.05, 0.1, 0.2, 0.25, 1.0, 1.05, 1.1 } )
    {
        now = t;
        loop.FireDue();
    }
    // Behind at 1.0, each fires once and goes on from there.
    EXPECT_EQ( fired, ( std::vector<std::string>{ "a10", "a20", "b25", "a100", "b100", "a110" } ) );
}

TEST( RunLoop, ATimerAskedToFireAtOnceFiresAtTheNextPassThenEveryInterval )
{
    double now = 1.0;
    CRunLoop loop( [ &now ] { return now; } );
    std::vector<int> fired;
    loop.AddTimer( 0.25, [ & ] { fired.push_back( int( now * 100 ) ); }, CRunLoop::EFirstFire::at_once );
    // After firing at 1.0 it is next due at 1.25, so the pass at 1.125 fires nothing.
    EXPECT_DOUBLE_EQ( loop.TimeToNextTimer(), 0.0 );
    for( double t : { 1.0, 1.125, 1.25, 1.5 } )
    {
        now = t;
        loop.FireDue();
    }
    EXPECT_EQ( fired, ( std::vector<int>{ 100, 125, 150 } ) );
}

TEST( RunLoop, ATimerMayStopItselfOrAnotherWhileFiring )
{
    double now = 0;
    CRunLoop loop( [ &now ] { return now; } );
    int a = 0;
    int b = 0;
    CRunLoop::TimerId second = 0;
    const CRunLoop::TimerId first = loop.AddTimer( 0.1, [ & ] {
        ++a;
        loop.Invalidate( second );
    } );
    // It falls due in the same pass as first but never runs, because first invalidates it.
    second = loop.AddTimer( 0.1, [ & ] { ++b; } );
    now = 0.1;
    loop.FireDue();
    EXPECT_EQ( a, 1 );
    EXPECT_EQ( b, 0 );
    EXPECT_FALSE( loop.IsValid( second ) );
    EXPECT_TRUE( loop.IsValid( first ) );
    loop.Invalidate( first );
    loop.Invalidate( 0 ); // unknown ids are ignored
    // With no timer left, the wait is 1.0.
    EXPECT_DOUBLE_EQ( loop.TimeToNextTimer(), 1.0 );
    EXPECT_FALSE( loop.IsStopped() );
    loop.Stop();
    EXPECT_TRUE( loop.IsStopped() );
}

} // namespace
