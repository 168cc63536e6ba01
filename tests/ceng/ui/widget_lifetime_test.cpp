/*
 * Deletes widgets and listeners while the desktop or the constant mouse list still refers to them.
 * It checks that focus, hover, the keyboard listener and the constant listeners are cleared, then
 * sends more traffic so routing runs again afterwards. Deletions happen both between events and
 * from inside handlers while an event travels, using CProbeWidget's one-shot actions, with CWatch
 * telling whether a widget still exists.
 */
#include <gtest/gtest.h>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/ieventbase.h"
#include "widget_probe.h"

namespace {

using ceng::CRect;
using ceng::ui::CFocusEvent;
using ceng::ui::CMouseEvent;
using ceng::ui::CWidget;
using ceng::ui::IKeyboard;
using ceng::ui::IMouse;
using testsupport::CProbeWidget;
using testsupport::Desktop;
using testsupport::Log;
using testsupport::SendKey;
using testsupport::SendMouse;
namespace types = ceng::ui::types;

// Pointer and key traffic over the whole desktop after a deletion.
void MoreEvents()
{
    // Visits the spot where the test widgets stood, then a point away from them, so the router
    // runs over every place a deleted widget held.
    testsupport::Move( 20, 15 );
    testsupport::Click( 20, 15 );
    SendKey( types::key_down, 97, 'a' );
    SendKey( types::key_up, 97, 'a' );
    testsupport::Move( 600, 600 );
    SendMouse( types::event_end, 600, 600 );
    Desktop()->Update();
}

TEST( WidgetLifetime, DeletingTheFocusedHoveredAndDraggedWidgetsLeavesNoTrace )
{
    Log log;
    CProbeWidget* field = new CProbeWidget( log, Desktop(), CRect<int>( 10, 10, 100, 20 ), "F", true );
    ceng::ui::CButtonWidget* button =
        new ceng::ui::CButtonWidget( Desktop(), CRect<int>( 200, 10, 40, 20 ), false, "button", "", 1 );
    button->SetDragable( true );
    // (20, 15) is inside the focusable field, so the click makes it both hovered and focused.
    testsupport::Click( 20, 15 );
    ASSERT_EQ( CFocusEvent::myCurrentFocus, field );
    ASSERT_EQ( CMouseEvent::myCurrentlyOn, field );
    delete field;
    EXPECT_EQ( CFocusEvent::myCurrentFocus, nullptr );
    // The keyboard's constant listener is expected to be cleared along with the focus.
    EXPECT_EQ( IKeyboard::myConstantListener, nullptr );
    EXPECT_EQ( CMouseEvent::myCurrentlyOn, nullptr );
    SendMouse( types::mouse_button_down, 210, 15, 1 );
    // A press on the dragable button puts it on the constant mouse list.
    ASSERT_EQ( IMouse::myConstantListeners().size(), 1u );
    delete button;
    EXPECT_TRUE( IMouse::myConstantListeners().empty() );
    MoreEvents();
}

TEST( WidgetLifetime, DeletingAParentDeletesItsSubtreeAndClearsWhatItHeld )
{
    Log log;
    CProbeWidget* window = new CProbeWidget( log, Desktop(), CRect<int>( 0, 0, 300, 300 ), "W" );
    CProbeWidget* field = new CProbeWidget( log, window, CRect<int>( 10, 10, 100, 20 ), "F", true );
    const CWidget::CWatch watch( field );
    testsupport::Click( 20, 15 );
    delete window;
    // The field went with its window.
    EXPECT_FALSE( watch.IsAlive() );
    EXPECT_TRUE( Desktop()->GetChildren().empty() );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, nullptr );
    MoreEvents();
}

TEST( WidgetLifetime, HandlersMayDeleteWidgetsWhileAnEventTravels )
{
    const struct
    {
        const char* widget;
        const char* kind;
        const char* victim;
        const char* why;
    } cases[] = {
        { "A", "out", "B", "A's mouse-out deletes B, which was about to get the mouse-over" },
        { "B", "over", "B", "B's mouse-over deletes B before its move" },
        { "A", "out", "A", "A's mouse-out deletes A itself" },
        { "B", "down", "W", "B's press deletes its whole window before the focus search" },
        { "A", "blur", "B", "A's focus-lost deletes B, which was taking the focus" },
        { "B", "focus", "B", "B deletes itself as it gains the focus" },
        { "A", "blur", "W", "A's focus-lost deletes the window holding both" },
    };
    for( const auto& c : cases )
    {
        Log log;
        CProbeWidget* window = new CProbeWidget( log, Desktop(), CRect<int>( 0, 0, 300, 300 ), "W" );
        CProbeWidget* a = new CProbeWidget( log, window, CRect<int>( 10, 10, 100, 20 ), "A", true );
        CProbeWidget* b = new CProbeWidget( log, window, CRect<int>( 10, 50, 100, 20 ), "B", true );
        const CWidget::CWatch windowWatch( window );
        testsupport::Click( 20, 15 ); // A hovered and focused
        CProbeWidget* owners[] = { a, b };
        // Each case picks which probe gets the one-shot action and which widget that action
        // deletes.
        CProbeWidget* owner = std::string( c.widget ) == "A" ? owners[ 0 ] : owners[ 1 ];
        CWidget* victim = std::string( c.victim ) == "A" ? static_cast<CWidget*>( a )
                          : std::string( c.victim ) == "B" ? static_cast<CWidget*>( b )
                                                            : static_cast<CWidget*>( window );
        const CWidget::CWatch victimWatch( victim );
        owner->OnNext( c.kind, [victim]() { delete victim; } );
        // The click at B's place gives A its out and B its over and press, and moves the focus
        // from A to B; each case's action fires at one of these steps.
        testsupport::Click( 20, 55 ); // to B
        EXPECT_FALSE( victimWatch.IsAlive() ) << c.why;
        MoreEvents();
        // Cases that left the window alive remove it, so the next case does not find it on the
        // desktop.
        if( windowWatch.IsAlive() )
            delete window;
    }
}

// A constant listener that deletes another (or itself) when it hears a move.
class CDeletingListener : public ceng::ui::IEventBase
{
public:
    explicit CDeletingListener( Log& log, const char* name ) : myLog( log ), myName( name ) {}
    void OnEvent( ceng::ui::IEvent* ) override {}
    // Clears victim before deleting, so a later event deletes nothing more; deleting this listener
    // is the last thing done.
    void OnMouseEvent( CMouseEvent* ) override
    {
        myLog.push_back( myName );
        ceng::ui::IEventBase* doomed = victim;
        victim = nullptr;
        delete doomed; // may be this listener
    }
    ceng::ui::IEventBase* victim = nullptr;

private:
    Log& myLog;
    const char* myName;
};

TEST( WidgetLifetime, AConstantListenerMayDeleteTheNextOneOrItself )
{
    Log log;
    CDeletingListener* first = new CDeletingListener( log, "first" );
    CDeletingListener* second = new CDeletingListener( log, "second" );
    CDeletingListener* third = new CDeletingListener( log, "third" );
    for( CDeletingListener* listener : { first, second, third } )
        IMouse::AddConstantEventListeners( listener );
    IMouse::AddConstantEventListeners( first ); // listed once
    first->victim = second;
    third->victim = third;
    CMouseEvent move( types::mouse_move, 1, 1, 0, nullptr );
    // First deletes second, so second never hears the event; third deletes itself. The second
    // event reaches only first, whose victim is now null.
    IMouse::OnMouseEvent( &move );
    IMouse::OnMouseEvent( &move );
    EXPECT_EQ( log, ( Log{ "first", "third", "first" } ) );
    delete first;
    // Deleting a listener is expected to take it off the constant list.
    EXPECT_TRUE( IMouse::myConstantListeners().empty() );
}

} // namespace
