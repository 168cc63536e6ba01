#include "platform/periodic_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using platform::CPeriodicThread;

// Polls until done holds, for a minute at most (a loaded machine may hold a thread up long).
template <class Done>
bool Eventually( Done done )
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes( 1 );
    while( !done() && std::chrono::steady_clock::now() < until )
        std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
    return done();
}

// The work runs again and again on a thread other than its owner's, and never once the
// object is gone.
TEST( PeriodicThread, CallsItsWorkRepeatedlyElsewhereUntilDestroyed )
{
    std::atomic<int> calls{ 0 };
    std::atomic<bool> elsewhere{ true };
    const std::thread::id owner = std::this_thread::get_id();
    auto thread = std::make_unique<CPeriodicThread>( std::chrono::milliseconds( 1 ), [ & ] {
        elsewhere = elsewhere && std::this_thread::get_id() != owner;
        ++calls;
    } );
    EXPECT_TRUE( Eventually( [ & ] { return calls >= 3; } ) );
    thread.reset();
    const int atEnd = calls;
    std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    EXPECT_EQ( calls, atEnd ) << "no call after the end";
    EXPECT_TRUE( elsewhere );
}

// The end waits for a call under way: what the work touches may go right after it.
TEST( PeriodicThread, TheEndWaitsForTheCallUnderWay )
{
    std::atomic<bool> inside{ false };
    std::atomic<bool> finished{ false };
    auto thread = std::make_unique<CPeriodicThread>( std::chrono::milliseconds( 1 ), [ & ] {
        if( finished )
            return;
        inside = true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
        finished = true;
    } );
    ASSERT_TRUE( Eventually( [ & ] { return inside.load(); } ) );
    thread.reset();
    EXPECT_TRUE( finished );
}

// A long period does not hold the end up: it comes at once, with no call made.
TEST( PeriodicThread, EndsAtOnceWithinALongPeriod )
{
    std::atomic<int> calls{ 0 };
    const auto began = std::chrono::steady_clock::now();
    {
        CPeriodicThread thread( std::chrono::hours( 1 ), [ & ] { ++calls; } );
    }
    EXPECT_LT( std::chrono::steady_clock::now() - began, std::chrono::minutes( 1 ) );
    EXPECT_EQ( calls, 0 );
}

} // namespace
