#include <gtest/gtest.h>

#include "ceng/ui/modifiedbuttonwidget.h"
#include "signal_log.h"
#include "support/fake_clock.h"
#include "widget_probe.h"

namespace {

using ceng::CRect;
using ceng::ui::CModifiedButtonWidget;
using testsupport::CSignalLog;
using testsupport::Desktop;
using testsupport::Log;
using testsupport::SendMouse;
namespace types = ceng::ui::types;

// A button of value 7 at (100, 10, 40, 20) on the desktop, its signals logged.
struct CModifiedFixture
{
    explicit CModifiedFixture( bool flag ) :
        button( new CModifiedButtonWidget( Desktop(), CRect<int>( 100, 10, 40, 20 ), false, "button", "", 7, flag ) )
    {
        signals.Listen( *button );
    }

    testsupport::CFakeClock clock;
    CSignalLog signals;
    CModifiedButtonWidget* button;
};

TEST( ModifiedButtonWidget, ATapSignalsInOrderWithTheValue )
{
    CModifiedFixture fixture( false );
    EXPECT_EQ( fixture.button->GetValue(), 7 );
    testsupport::Click( 105, 13 );
    testsupport::Move( 500, 500 );
    EXPECT_EQ( fixture.signals.log, ( Log{ "over 7", "press 7", "drag_start", "click 7", "click_at 5 3", "release 7",
                                           "out 7" } ) );
}

TEST( ModifiedButtonWidget, WithTheFlagOnlyAPressAfterAReleaseOnItCounts )
{
    CModifiedFixture fixture( true );
    testsupport::Click( 105, 13 );
    EXPECT_EQ( fixture.signals.log, ( Log{ "over 7" } ) );
    testsupport::Click( 105, 13 );
    EXPECT_EQ( fixture.signals.Count( "click 7" ), 1 );
    testsupport::Move( 500, 500 );
    testsupport::Click( 105, 13 ); // after a mouse-out the next press is a first one again
    EXPECT_EQ( fixture.signals.Count( "press 7" ), 1 );
}

TEST( ModifiedButtonWidget, DoubleClicksAndDragsCarryTheValue )
{
    CModifiedFixture fixture( false );
    fixture.button->SetDragable( true );
    testsupport::Click( 105, 13 );
    fixture.clock.Advance( 299 );
    SendMouse( types::mouse_button_down, 105, 12, 1 );
    SendMouse( types::mouse_move, 150, 40, 1 );
    SendMouse( types::mouse_button_up, 150, 40, 1 );
    EXPECT_EQ( fixture.signals.Count( "double 7" ), 1 );
    EXPECT_EQ( fixture.signals.Count( "drag 45 28 7" ), 1 );
    // Released off the button after leaving it: no second click.
    EXPECT_EQ( fixture.signals.Count( "click 7" ), 1 );
    // The first release, on the button, reached it twice (as the capturing listener and as the
    // widget under the pointer); the second, off the button, once.
    EXPECT_EQ( fixture.signals.Count( "drag_end" ), 3 );
}

TEST( ModifiedButtonWidget, AHandlerMayDeleteTheButtonInAnySignal )
{
    const char* const names[] = { "over", "press", "drag_start", "click", "click_at", "release", "double", "out" };
    for( const char* name : names )
    {
        CModifiedFixture fixture( false );
        fixture.signals.OnNext( name, [&fixture]() { delete fixture.button; } );
        const ceng::ui::CWidget::CWatch watch( fixture.button );
        testsupport::Click( 105, 13 );
        testsupport::Click( 105, 13 );
        testsupport::Move( 500, 500 );
        testsupport::Click( 105, 13 );
        EXPECT_FALSE( watch.IsAlive() ) << name;
    }
}

} // namespace
