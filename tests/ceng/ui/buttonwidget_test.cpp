/*
 * Drives a button widget on the desktop with simulated mouse input and checks, in order, the
 * signals it sends. The fixture places one button at (100, 10, 40, 20), so the point (110, 15)
 * that Run's words use lies inside it. The tests cover select types, which decide when a press
 * counts; double-click timing against a fake clock; dragging; a menu that switches its buttons'
 * select types; and handlers that delete the button in the middle of an event.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "signal_log.h"
#include "support/fake_clock.h"
#include "widget_probe.h"

namespace {

using ceng::CRect;
using ceng::ui::CButtonWidget;
using ceng::ui::CWidget;
using testsupport::CSignalLog;
using testsupport::Desktop;
using testsupport::Log;
using testsupport::SendMouse;
namespace types = ceng::ui::types;

// A button at (100, 10, 40, 20) on the desktop, its signals logged.
struct CButtonFixture
{
    // The default select type is 1, under which each left tap clicks. Nothing here deletes the
    // button, so tests that build several fixtures delete it themselves; otherwise an old button
    // would still sit under the next one's taps.
    explicit CButtonFixture( char selectType = 1 ) :
        button( new CButtonWidget( Desktop(), CRect<int>( 100, 10, 40, 20 ), false, "button", "", selectType ) )
    {
        signals.Listen( *button );
    }

    // Runs a script of words: "tap" (left press and release on the button), "right" (the
    // same with the right button), "press", "release", "leave" (the pointer goes elsewhere).
    void Run( const std::string& script )
    {
        std::istringstream words( script );
        std::string word;
        // Words other than the five listed are skipped and have no effect.
        while( words >> word )
        {
            if( word == "tap" )
                testsupport::Click( 110, 15, 1 );
            else if( word == "right" )
                testsupport::Click( 110, 15, 2 );
            else if( word == "press" )
                SendMouse( types::mouse_button_down, 110, 15, 1 );
            else if( word == "release" )
                SendMouse( types::mouse_button_up, 110, 15, 1 );
            else if( word == "leave" )
                testsupport::Move( 500, 500 );
        }
    }

    CSignalLog signals;
    CButtonWidget* button;
};

TEST( ButtonWidget, SelectTypesDecideWhichPressesCount )
{
    const struct
    {
        char selectType;
        const char* script;
        int clicks;
        const char* why;
    } cases[] = {
        { 1, "tap", 1, "type 1: every left tap clicks" },
        { 1, "tap tap tap", 3, "type 1: each tap" },
        { 1, "right", 0, "the right button is no click button" },
        { 0, "tap tap", 0, "type 0 never reacts" },
        { 2, "tap", 0, "type 2: a first tap only highlights" },
        { 2, "tap tap", 1, "type 2: the second tap clicks" },
        { 2, "tap leave tap", 0, "type 2: leaving in between makes the next tap a first one" },
        { 2, "tap leave tap tap", 1, "type 2: ... and the one after it clicks" },
        { 1, "press leave release", 0, "moving off the button before the release" },
        { 1, "press leave tap", 1, "a fresh tap after coming back" },
    };
    for( const auto& c : cases )
    {
        CButtonFixture fixture( c.selectType );
        fixture.Run( c.script );
        EXPECT_EQ( fixture.signals.Count( "click" ), c.clicks ) << c.why;
        delete fixture.button;
    }
}

TEST( ButtonWidget, SetSelectTipeSwitchesReactionsWithoutChangingTheType )
{
    CButtonFixture fixture( 2 );
    fixture.button->SetSelectTipe( 0 );
    fixture.Run( "tap tap" );
    EXPECT_EQ( fixture.signals.Count( "click" ), 0 ); // pressed never set while unselectable
    fixture.button->SetSelectTipe( 1 );
    fixture.Run( "tap" ); // still type 2, and released over from before: this tap clicks
    EXPECT_EQ( fixture.signals.Count( "click" ), 1 );
}

TEST( ButtonWidget, TwoPressesAtMost299MsApartAreADoubleClick )
{
    const struct
    {
        unsigned int gapMs;
        int doubles;
    } cases[] = { { 0, 1 }, { 299, 1 }, { 300, 0 }, { 1000, 0 } };
    // The gap on the fake clock between the two taps decides: 299 ms still makes a double click,
    // 300 ms does not. Both taps click either way.
    for( const auto& c : cases )
    {
        testsupport::CFakeClock clock( 5000 );
        CButtonFixture fixture;
        fixture.Run( "tap" );
        clock.Advance( c.gapMs );
        fixture.Run( "tap" );
        EXPECT_EQ( fixture.signals.Count( "double" ), c.doubles ) << c.gapMs << " ms";
        EXPECT_EQ( fixture.signals.Count( "click" ), 2 );
        delete fixture.button;
    }
}

// The taps come at 0, 300, 350 and 400. The 300 ms gap ends the first wait with no double, the tap
// at 350 opens a new wait, and the tap 50 ms later gives a double, logged before its click.
TEST( ButtonWidget, ASlowSecondPressEndsTheWaitInsteadOfStartingANewOne )
{
    testsupport::CFakeClock clock;
    CButtonFixture fixture;
    fixture.Run( "tap" );
    clock.Set( 300 );
    fixture.Run( "tap" ); // too late: the wait ends
    clock.Set( 350 );
    fixture.Run( "tap" ); // starts a new wait
    clock.Set( 400 );
    fixture.Run( "tap" );
    EXPECT_EQ( fixture.signals.log, ( Log{ "click", "click", "click", "double", "click" } ) );
}

TEST( ButtonWidget, LeavingTheButtonEndsTheWaitForASecondClick )
{
    testsupport::CFakeClock clock;
    CButtonFixture fixture;
    fixture.Run( "tap leave tap" );
    EXPECT_EQ( fixture.signals.Count( "double" ), 0 );
}

// The drag delta is the pointer's offset from the press point, less how far the button has moved
// since. Pressed at (105, 12) and moved to (150, 40), the delta is (45, 28). It stays (45, 28) on
// the repeated move because the button never moves itself. After the release the button no longer
// hears every move, so the move to (300, 300) logs nothing.
TEST( ButtonWidget, ADragSignalsTheMoveThatKeepsTheGrabOffset )
{
    CButtonFixture fixture;
    fixture.button->SetDragable( true );
    SendMouse( types::mouse_button_down, 105, 12, 1 );
    SendMouse( types::mouse_move, 150, 40, 1 ); // off the button: still heard
    SendMouse( types::mouse_move, 150, 40, 1 );
    SendMouse( types::mouse_button_up, 150, 40, 1 );
    SendMouse( types::mouse_move, 300, 300 );
    EXPECT_EQ( fixture.signals.log, ( Log{ "drag_start", "drag 45 28", "drag 45 28", "drag_end" } ) );
    EXPECT_EQ( fixture.button->GetRect(), CRect<int>( 100, 10, 40, 20 ) ); // it does not move itself
    EXPECT_TRUE( ceng::ui::IMouse::myConstantListeners().empty() );
}

// The mover shifts the button by each delta, to (145, 38) after the first. The pointer at (150,
// 40) is then over the button, so the same move reaches it a second time, as the widget under the
// pointer. That second delivery is (0, 0), since the offset is already kept. The move to 151
// repeats the pattern.
TEST( ButtonWidget, AListenerThatMovesTheButtonMakesTheNextDragRelative )
{
    CButtonFixture fixture;
    fixture.button->SetDragable( true );
    struct CMover
    {
        void Drag( int dx, int dy ) { button->MoveBy( dx, dy ); }
        CButtonWidget* button;
        ceng::CMyIncomingSignals myIncomingSignals;
    } mover{ fixture.button, {} };
    fixture.button->myDragSignal.Connect( new ceng::CSlot( &mover, &CMover::Drag ) );
    SendMouse( types::mouse_button_down, 105, 12, 1 );
    SendMouse( types::mouse_move, 150, 40, 1 );
    SendMouse( types::mouse_move, 151, 40, 1 );
    EXPECT_EQ( fixture.button->GetRect(), CRect<int>( 146, 38, 40, 20 ) );
    EXPECT_EQ( fixture.signals.log, ( Log{ "drag_start", "drag 45 28", "drag 0 0", "drag 1 0", "drag 0 0" } ) );
}

// A release on the dragged button reaches it twice: as a constant listener and as the widget
// under the pointer; each delivery ends the drag.
TEST( ButtonWidget, OtherDragButtonsAndANotDragableButton )
{
    CButtonFixture fixture;
    SendMouse( types::mouse_button_down, 105, 12, 1 );
    SendMouse( types::mouse_move, 150, 40, 1 );
    EXPECT_EQ( fixture.signals.Count( "drag_start" ), 0 );
    fixture.button->SetDragable( true );
    fixture.button->SetDragableButtons( 2 );
    EXPECT_TRUE( fixture.button->GetDragable() );
    SendMouse( types::mouse_button_down, 105, 12, 2 );
    // This move lands on the button, so it arrives twice. With the button unmoved, both deliveries
    // are (1, 0).
    SendMouse( types::mouse_move, 106, 12, 2 );
    SendMouse( types::mouse_button_up, 106, 12, 2 );
    EXPECT_EQ( fixture.signals.log, ( Log{ "drag_start", "drag 1 0", "drag 1 0", "drag_end", "drag_end" } ) );
}

// A menu makes all its buttons unselectable once one of them is clicked.
class CMenu : public CWidget
{
public:
    CMenu() : CWidget( Desktop(), CRect<int>( 0, 0, 400, 100 ), false, "menu", "" ) {}
    void SetSelectTipeAll( char type ) override
    {
        // The dynamic_cast skips children that are not buttons, so only buttons get the new type.
        for( CWidget* child : GetChildren() )
            if( CButtonWidget* button = dynamic_cast<CButtonWidget*>( child ) )
                button->SetSelectTipe( type );
    }
};

TEST( ButtonWidget, AClickMakesTheOtherButtonsOfAMenuUnselectable )
{
    CMenu* menu = new CMenu;
    CButtonWidget* first = new CButtonWidget( menu, CRect<int>( 0, 0, 50, 50 ), false, "first", "", 1 );
    CButtonWidget* second = new CButtonWidget( menu, CRect<int>( 100, 0, 50, 50 ), false, "second", "", 1 );
    CSignalLog signals;
    signals.Listen( *first );
    signals.Listen( *second );
    // The first click switches every button of the menu, so the tap on the second button counts
    // nothing until SetSelectTipeAll( 1 ) restores them.
    testsupport::Click( 10, 10 );
    testsupport::Click( 110, 10 );
    EXPECT_EQ( signals.Count( "click" ), 1 );
    menu->SetSelectTipeAll( 1 );
    testsupport::Click( 110, 10 );
    EXPECT_EQ( signals.Count( "click" ), 2 );
}

// For each signal name, the handler deletes the dialog, with its inner button, the next time that
// signal comes. The test expects the script of a tap, a drag and tap-leave-tap to send each of the
// five signals. So in every case the dialog must end up deleted, and no drag may be left holding a
// constant mouse listener.
TEST( ButtonWidget, ASignalMayDeleteTheButtonAndEventsGoOnCleanly )
{
    const char* const signals[] = { "click", "double", "drag_start", "drag", "drag_end" };
    for( const char* name : signals )
    {
        testsupport::CFakeClock clock;
        CButtonFixture fixture;
        fixture.button->SetDragable( true );
        CWidget* dialog = new CWidget( Desktop(), CRect<int>( 0, 0, 300, 300 ), false, "dialog", "" );
        // The button moves into a dialog that a handler throws away.
        CButtonWidget* button = new CButtonWidget( dialog, CRect<int>( 100, 10, 40, 20 ), false, "inner", "", 1 );
        button->SetDragable( true );
        fixture.signals.Listen( *button );
        fixture.signals.OnNext( name, [dialog]() { delete dialog; } );
        const CWidget::CWatch watch( dialog );
        fixture.Run( "tap" );
        SendMouse( types::mouse_button_down, 110, 15, 1 );
        SendMouse( types::mouse_move, 120, 15, 1 );
        SendMouse( types::mouse_button_up, 120, 15, 1 );
        fixture.Run( "tap leave tap" );
        EXPECT_FALSE( watch.IsAlive() ) << name;
        EXPECT_TRUE( ceng::ui::IMouse::myConstantListeners().empty() ) << name;
        delete fixture.button;
    }
}

} // namespace
