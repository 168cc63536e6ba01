/*
 * Checks the desktop widget's key routing and key repeat, how presses move the focus, how children
 * are kept inside the desktop, how a move reaches both a dragged button and the widget under the
 * pointer, and the size of a free camera. The key tests use a fixture that focuses one probe
 * field. RepeatsAt sets the fake clock, runs one desktop update and counts the key events that
 * update added to the shared log.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/uiconfig.h"
#include "support/fake_clock.h"
#include "widget_probe.h"

namespace {

using ceng::CRect;
using ceng::ui::CDesktopWidget;
using ceng::ui::CFocusEvent;
using testsupport::CFakeClock;
using testsupport::CProbeWidget;
using testsupport::Desktop;
using testsupport::Log;
using testsupport::SendKey;
using testsupport::SendMouse;
namespace types = ceng::ui::types;

int CountOf( const Log& log, const std::string& line )
{
    int n = 0;
    for( const std::string& entry : log )
        n += entry == line ? 1 : 0;
    return n;
}

// A focused field on the desktop and a fake clock starting at 0 before the desktop exists.
struct CKeyFixture
{
    CKeyFixture() : field( new CProbeWidget( log, Desktop(), CRect<int>( 10, 10, 100, 20 ), "F", true ) )
    {
        // The click gives the field the focus. Clearing the log afterwards drops the pointer and
        // focus events, so the tests see key events only.
        testsupport::Click( 20, 15 );
        log.clear();
    }
    // The next fixture starts with a new desktop and a new key timer.
    ~CKeyFixture() { delete CDesktopWidget::GetSingletonPtr(); }

    int RepeatsAt( unsigned int ms )
    {
        clock.Set( ms );
        const size_t before = log.size();
        CDesktopWidget::GetSingletonPtr()->Update();
        return static_cast<int>( log.size() - before );
    }

    // Declared first, so the clock reads 0 before field's initializer reaches Desktop(). Log is
    // also declared before field, because the field writes to it.
    CFakeClock clock;
    Log log;
    CProbeWidget* field;
};

TEST( DesktopKeys, KeysGoToTheFocusedWidgetWithTheirCharacter )
{
    CKeyFixture keys;
    SendKey( types::key_down, 97, 'a' );
    SendKey( types::key_up, 97, 'a' );
    EXPECT_EQ( keys.log, ( Log{ "F key_down 97 a", "F key_up 97 a" } ) );
}

// A key pressed at 0 repeats only once it has been held strictly longer than 650 ms, and the
// repeat is another key_down sent to the focus.
TEST( DesktopKeys, AKeyRepeatsOnceHeldMoreThan650Ms )
{
    const struct
    {
        unsigned int heldMs;
        int repeats;
    } cases[] = { { 600, 0 }, { 650, 0 }, { 651, 1 }, { 700, 1 } };
    for( const auto& c : cases )
    {
        CKeyFixture keys;
        SendKey( types::key_down, 97, 'a' );
        keys.log.clear();
        EXPECT_EQ( keys.RepeatsAt( c.heldMs ), c.repeats ) << "held " << c.heldMs << " ms";
        EXPECT_EQ( keys.log, c.repeats == 1 ? Log{ "F key_down 97 a" } : Log{} );
    }
}

// After the first repeat at 700, a pass needs more than 25 ms since the last one. So 725 gives
// none and 726 one. At 800, although 74 ms have passed, there is still just one repeat. After the
// release no repeats come.
TEST( DesktopKeys, RepeatPassesComeMoreThan25MsApart )
{
    CKeyFixture keys;
    SendKey( types::key_down, 97, 'a' );
    const struct
    {
        unsigned int ms;
        int repeats;
        const char* why;
    } steps[] = {
        { 700, 1, "the first pass" },
        { 725, 0, "25 ms after the last pass: not more than the interval" },
        { 726, 1, "26 ms after it" },
        { 740, 0, "14 ms after it" },
        { 800, 1, "74 ms after it: one repeat, not two" },
    };
    for( const auto& step : steps )
        EXPECT_EQ( keys.RepeatsAt( step.ms ), step.repeats ) << step.why;
    SendKey( types::key_up, 97, 'a' );
    EXPECT_EQ( keys.RepeatsAt( 900 ), 0 );
}

// B is pressed at 0 and a at 100, so at 700 only b is past 650 ms. At 800 both are, and a (97)
// repeats before b (98): by key code, not by the order of the presses.
TEST( DesktopKeys, EveryHeldKeyRepeatsInKeyOrderOnlyToTheFocus )
{
    CKeyFixture keys;
    SendKey( types::key_down, 98, 'b' );
    keys.clock.Set( 100 );
    SendKey( types::key_down, 97, 'a' );
    keys.log.clear();
    EXPECT_EQ( keys.RepeatsAt( 700 ), 1 ); // only b is held long enough
    EXPECT_EQ( keys.RepeatsAt( 800 ), 2 );
    EXPECT_EQ( keys.log, ( Log{ "F key_down 98 b", "F key_down 97 a", "F key_down 98 b" } ) );
}

// A repeat pass runs only while the held count is above zero, so only the second press starts
// repeats. At 1100, a, pressed at 0, repeats; b, pressed at 1000, does not.
TEST( DesktopKeys, AReleaseWithoutAPressHoldsRepeatsBackUntilEnoughPresses )
{
    CKeyFixture keys;
    SendKey( types::key_up, 50 );          // held count -1
    SendKey( types::key_down, 97, 'a' );   // 0: no repeat pass at all
    keys.log.clear();
    EXPECT_EQ( keys.RepeatsAt( 1000 ), 0 );
    SendKey( types::key_down, 98, 'b' );   // 1
    keys.log.clear();
    EXPECT_EQ( keys.RepeatsAt( 1100 ), 1 ); // a, held 1100 ms; b only 100 ms
}

// 323 is tracked while 324, -1, 500 and 100000 are not, so at 1000 only z repeats.
TEST( DesktopKeys, KeysOutsideTheTableAreNotTrackedButStillReachTheFocus )
{
    CKeyFixture keys;
    for( int key : { -1, 324, 100000 } )
    {
        SendKey( types::key_down, key, 'x' );
        SendKey( types::key_up, key, 'x' );
    }
    SendKey( types::key_up, 400 ); // must not lower the held count
    SendKey( types::key_down, 323, 'z' );
    SendKey( types::key_down, 500, 'y' );
    EXPECT_EQ( CountOf( keys.log, "F key_down 324 x" ), 1 );
    keys.log.clear();
    EXPECT_EQ( keys.RepeatsAt( 1000 ), 1 );
    EXPECT_EQ( keys.log, ( Log{ "F key_down 323 z" } ) );
}

// The order shows the focus moving during the press: B gets its down before A's blur and B's
// focus, and the up comes last.
TEST( DesktopFocus, ALeftPressGivesTheFocusToTheWidgetUnderThePointer )
{
    Log log;
    CProbeWidget* a = new CProbeWidget( log, Desktop(), CRect<int>( 10, 10, 100, 20 ), "A", true );
    CProbeWidget* b = new CProbeWidget( log, Desktop(), CRect<int>( 10, 50, 100, 20 ), "B", true );
    testsupport::Click( 20, 15 );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, a );
    EXPECT_TRUE( ceng::ui::IKeyboard::IsConstantEventListener( a ) );
    testsupport::Click( 20, 55 );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, b );
    EXPECT_EQ( log, ( Log{ "A over 20 15", "A down 20 15", "A focus", "A up 20 15", "A out 20 55", "B over 20 55",
                           "B down 20 55", "A blur", "B focus", "B up 20 55" } ) );
}

TEST( DesktopFocus, APressOnTheFocusedWidgetSendsNoFocusEvents )
{
    Log log;
    CProbeWidget* a = new CProbeWidget( log, Desktop(), CRect<int>( 10, 10, 100, 20 ), "A", true );
    testsupport::Click( 20, 15 );
    log.clear();
    testsupport::Click( 30, 15 );
    EXPECT_EQ( log, ( Log{ "A down 30 15", "A up 30 15" } ) );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, a );
}

// A right press on empty space only sends A its mouse-out. The left press clears the focus, blurs
// A and drops it as a keyboard listener.
TEST( DesktopFocus, ALeftPressOnEmptySpaceTakesTheFocusAwayARightPressDoesNot )
{
    Log log;
    CProbeWidget* a = new CProbeWidget( log, Desktop(), CRect<int>( 10, 10, 100, 20 ), "A", true );
    testsupport::Click( 20, 15 );
    log.clear();
    testsupport::Click( 500, 500, 2 );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, a );
    EXPECT_EQ( log, ( Log{ "A out 500 500" } ) );
    testsupport::Click( 500, 500, 1 );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, nullptr );
    EXPECT_FALSE( ceng::ui::IKeyboard::IsConstantEventListener( a ) );
    EXPECT_EQ( log, ( Log{ "A out 500 500", "A blur" } ) );
}

// Neither the label on top nor the window takes the focus, so the search goes on to the field
// beneath the label. A press on bare window finds no taker and clears the focus.
TEST( DesktopFocus, AFocusIgnoringChildPassesTheSearchToItsOwnChildren )
{
    Log log;
    CProbeWidget* window = new CProbeWidget( log, Desktop(), CRect<int>( 0, 0, 300, 300 ), "W" );
    CProbeWidget* field = new CProbeWidget( log, window, CRect<int>( 10, 10, 100, 20 ), "F", true );
    new CProbeWidget( log, window, CRect<int>( 10, 10, 50, 20 ), "label" ); // on top, no focus
    testsupport::Click( 20, 15 );
    EXPECT_EQ( CFocusEvent::myCurrentFocus, field );
    testsupport::Click( 200, 200 ); // on the window itself: no taker, focus cleared
    EXPECT_EQ( CFocusEvent::myCurrentFocus, nullptr );
}

// The cases imply a 1024 × 768 desktop. For example, 900 + 200 passes 1024, so x becomes 824. A
// child wider than the desktop is set flush right at 1024 − 2000 = −976. MoveBy goes through the
// same clamp. With child clipping off, the rect comes back unchanged.
TEST( DesktopClamp, ChildrenAreKeptInsideTheDesktop )
{
    CDesktopWidget* desktop = Desktop();
    const struct
    {
        CRect<int> asked;
        CRect<int> kept;
        const char* why;
    } cases[] = {
        { { 900, 100, 200, 100 }, { 824, 100, 200, 100 }, "past the right edge: flush at x = 1024" },
        { { -20, -5, 50, 50 }, { 0, 0, 50, 50 }, "past the left and top edges" },
        { { 10, 700, 50, 100 }, { 10, 668, 50, 100 }, "past the bottom edge" },
        { { 10, 10, 2000, 50 }, { -976, 10, 2000, 50 }, "wider than the desktop: flush right" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( desktop->ClampChildRect( c.asked ), c.kept ) << c.why;
    ceng::ui::CWidget* window = new ceng::ui::CWidget( desktop, CRect<int>( 800, 100, 200, 100 ), false, "window", "" );
    window->MoveBy( 100, 0 );
    EXPECT_EQ( window->GetRect(), CRect<int>( 824, 100, 200, 100 ) );
    desktop->SetClippingChildren( false );
    EXPECT_EQ( desktop->ClampChildRect( CRect<int>( 900, 100, 200, 100 ) ), CRect<int>( 900, 100, 200, 100 ) );
}

// The drag delta is (350 − 105, 40 − 12) = (245, 28). The same move also gives the probe under the
// pointer its mouse-over and move.
TEST( DesktopPointer, AMoveReachesTheDraggedButtonAndTheWidgetUnderThePointer )
{
    Log log;
    ceng::ui::CButtonWidget* button =
        new ceng::ui::CButtonWidget( Desktop(), CRect<int>( 100, 10, 40, 20 ), false, "button", "", 1 );
    button->SetDragable( true );
    std::vector<std::pair<int, int> > drags;
    struct CDragRecorder
    {
        void Drag( int dx, int dy ) { drags->push_back( { dx, dy } ); }
        std::vector<std::pair<int, int> >* drags;
        ceng::CMyIncomingSignals myIncomingSignals;
    } recorder{ &drags, {} };
    button->myDragSignal.Connect( new ceng::CSlot( &recorder, &CDragRecorder::Drag ) );
    new CProbeWidget( log, Desktop(), CRect<int>( 300, 0, 100, 100 ), "other" );
    SendMouse( types::mouse_button_down, 105, 12, 1 );
    SendMouse( types::mouse_move, 350, 40, 1 );
    EXPECT_EQ( drags, ( std::vector<std::pair<int, int> >{ { 245, 28 } } ) );
    EXPECT_EQ( log, ( Log{ "other over 350 40", "other move 350 40" } ) );
}

// A free camera makes the desktop 20480 × 15360, twenty times 1024 × 768, centred on the origin. A
// resize does not shrink it, and the desktop made after this one is deleted gets the same rect.
// The camera is fixed again at the end, so later desktops are fixed.
TEST( DesktopCamera, AFreeCameraMakesTheDesktopCoverTheWorldAndKeepsItsSize )
{
    CDesktopWidget* desktop = Desktop();
    ceng::ui::config::SetIsFixedCamera( false );
    EXPECT_EQ( desktop->GetRect(), CRect<int>( -10240, -7680, 20480, 15360 ) );
    desktop->Resize( 1024, 768 );
    EXPECT_EQ( desktop->GetRect(), CRect<int>( -10240, -7680, 20480, 15360 ) );
    ceng::ui::config::SetIsFixedCamera( false ); // already free: nothing moves
    EXPECT_EQ( desktop->GetRect().x, -10240 );
    delete desktop;
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetRect(), CRect<int>( -10240, -7680, 20480, 15360 ) );
    ceng::ui::config::SetIsFixedCamera( true );
    EXPECT_TRUE( ceng::ui::config::IsFixedCamera() );
}

} // namespace
