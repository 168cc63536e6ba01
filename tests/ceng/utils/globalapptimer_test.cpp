/*
 * Tests that the CGlobalAppTimer singleton, read through a fake clock, pauses with the CTimer
 * children made from it when CEventBridge reports focus lost, and runs on when focus returns. It
 * also tests that a timer made after Delete has not heard an earlier focus event.
 */
#include <gtest/gtest.h>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "support/fake_clock.h"

using ceng::CEventBridge;
using ceng::CGlobalAppTimer;
using ceng::CTimer;
using testsupport::CFakeClock;

namespace {

TEST( GlobalAppTimer, FocusLossPausesItAndItsChildrenUntilFocusReturns )
{
    CFakeClock clock( 1000 );
    CGlobalAppTimer* app = CGlobalAppTimer::GetSingletonPtr();
    CTimer child( *app );
    clock.Advance( 100 );

    CEventBridge::GetSingletonPtr()->WindowFocus( false );
    EXPECT_TRUE( app->IsPaused() );
    clock.Advance( 5000 );
    // The 5000 ms without focus are left out, so both read the 100 ms run before it.
    EXPECT_EQ( app->GetTime(), 100u );
    EXPECT_EQ( child.GetTime(), 100u );

    CEventBridge::GetSingletonPtr()->WindowFocus( true );
    clock.Advance( 20 );
    // 100 ms before the pause plus 20 ms after it.
    EXPECT_EQ( app->GetTime(), 120u );
    EXPECT_EQ( child.GetTime(), 120u );
}

TEST( GlobalAppTimer, DeletedTimerStopsListening )
{
    CFakeClock clock( 1000 );
    CGlobalAppTimer::GetSingletonPtr();
    CGlobalAppTimer::Delete();
    // This event comes while no timer exists, so the one made next starts unpaused.
    CEventBridge::GetSingletonPtr()->WindowFocus( false );
    CGlobalAppTimer* fresh = CGlobalAppTimer::GetSingletonPtr();
    EXPECT_FALSE( fresh->IsPaused() ) << "the new timer heard nothing of the earlier event";
}

} // namespace
