/*
 * Checks the screen direction singleton through its Call dispatcher and through the plain get,
 * set, lock and unlock functions. The tests expect only 0 and 1 to be accepted, a set while locked
 * to leave the value and return the current one, and lock, unlock and unknown operations to return
 * their argument. All tests share the one singleton, so the second test's opening expectation of 0
 * relies on the first test's script ending with the direction at 0.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Direct3D/screen_direction.h"

namespace {

// One call and the value it must return; reason is streamed into the failure message so a failing
// step names itself.
struct DirectionStep
{
    const char* reason;
    // An int rather than one of the op_ constants, so a step can carry an operation number that no
    // operation has, as the step with 9 does.
    int operation;
    int dir;
    int result;
};

// One script run from a fresh process, each step with the result it must give.
TEST( ScreenDirection, OperationsFollowTheLock )
{
    // Each step depends on the state the earlier ones left: the lock is why the following set of 0
    // still answers 1, and the get with 7 shows a get ignores its argument.
    const std::vector<DirectionStep> steps = {
        { "starts normal", ScreenDirObj::op_get, 7, 0 },
        { "sets reversed", ScreenDirObj::op_set, 1, 1 },
        { "a value other than 0 and 1 is refused", ScreenDirObj::op_set, 2, 1 },
        { "a negative value is refused", ScreenDirObj::op_set, -1, 1 },
        { "lock returns its argument", ScreenDirObj::op_lock, 5, 5 },
        { "no change while locked", ScreenDirObj::op_set, 0, 1 },
        { "get while locked", ScreenDirObj::op_get, 0, 1 },
        { "unlock returns its argument", ScreenDirObj::op_unlock, 3, 3 },
        { "changes again after unlocking", ScreenDirObj::op_set, 0, 0 },
        { "an unknown operation returns its argument", 9, 4, 4 },
        { "and changes nothing", ScreenDirObj::op_get, 0, 0 },
    };
    for( const DirectionStep& step : steps )
        EXPECT_EQ( ScreenDirObj::GetInstance().Call( step.operation, step.dir ), step.result ) << step.reason;
}

TEST( ScreenDirection, PlainFunctionsMatchTheOperations )
{
    EXPECT_EQ( getScreenDirection(), 0 );
    EXPECT_EQ( setScreenDirection( 1 ), 1 );
    // While locked, the set below must leave the 1 set just before and answer with it.
    lockScreenDirection();
    EXPECT_EQ( setScreenDirection( 0 ), 1 );
    unlockScreenDirection();
    EXPECT_EQ( setScreenDirection( 0 ), 0 );
    // 2 is refused, and the answer is the current 0, not the argument.
    EXPECT_EQ( setScreenDirection( 2 ), 0 );
}

TEST( ScreenDirection, IsSafeToUseFromManyThreads )
{
    std::vector<std::thread> threads;
    for( int t = 0; t < 4; ++t )
        threads.emplace_back( [ t ] {
            for( int i = 0; i < 2000; ++i )
            {
                // Neighbouring threads write opposite values at the same iteration, so sets and
                // gets interleave heavily; only the range of what is read is checked, not which
                // write won.
                setScreenDirection( ( i + t ) % 2 );
                const int dir = getScreenDirection();
                EXPECT_TRUE( dir == 0 || dir == 1 );
            }
        } );
    for( std::thread& thread : threads )
        thread.join();
}

} // namespace
