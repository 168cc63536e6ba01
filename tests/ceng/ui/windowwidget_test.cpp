/*
 * Drives a window widget through the desktop singleton with synthetic mouse events. The tests
 * check hit-testing of the border, the cursor shapes the window requests, edge and corner resizing
 * down to a minimum, maximizing and restoring, raising, moving and double-clicking on the title
 * bar, and the close button. Every test builds a CWindowFixture, which puts one window on a fresh
 * desktop and deletes that desktop when it goes out of scope. Events go to the desktop's OnEvent
 * and carry the recording mouse, so the cursor changes can be read back afterwards. The fake clock
 * stands still unless a test advances it, which decides whether two clicks count as a double
 * click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/ieventbase.h"
#include "ceng/ui/windowwidget.h"
#include "support/fake_clock.h"
#include "widget_probe.h"

namespace {

using ceng::CPoint;
using ceng::CRect;
using ceng::ui::CDesktopWidget;
using ceng::ui::CWindowWidget;
using testsupport::Desktop;
using testsupport::SendMouse;
namespace types = ceng::ui::types;
namespace cursor = ceng::ceng_mouse;

// Records the cursor shapes the window asks its mouse for.
class CCursorMouse : public ceng::ui::IMouse
{
public:
    CPoint<int> GetPosition() const override { return CPoint<int>( 0, 0 ); }
    CPoint<int> GetDelta() const override { return CPoint<int>( 0, 0 ); }
    unsigned int GetButtons() const override { return 0; }
    void HideCursor() override {}
    void ShowCursor() override {}
    // Only cursor changes are recorded; the position, delta and buttons always read zero, since
    // each event carries its own coordinates and buttons.
    void ChangeCursor( cursor::hardware_cursor shape ) override { shapes.push_back( shape ); }

    // The shapes are kept as ints so that expected vectors can be written directly with the enum
    // values.
    std::vector<int> shapes;
};

// A 300 x 200 window at (100, 100) on a fresh 1024 x 768 desktop, on a still clock.
struct CWindowFixture
{
    // The rect is (x, y, width, height), so the window covers x 100 to 399 and y 100 to 299, the
    // coordinates the cases below probe.
    CWindowFixture() : window( new CWindowWidget( Desktop(), CRect<int>( 100, 100, 300, 200 ), false, "Test", "" ) ) {}
    // Deleting the singleton lets the next fixture start on a new desktop.
    ~CWindowFixture() { delete CDesktopWidget::GetSingletonPtr(); }

    void Send( types::event type, int x, int y, unsigned int buttons = 0 )
    {
        // A buttons value of 1 means the first button is held; moves pass the default 0.
        ceng::ui::CMouseEvent event( type, x, y, buttons, &mouse );
        CDesktopWidget::GetSingletonPtr()->OnEvent( &event );
    }
    void Drag( CPoint<int> from, CPoint<int> to )
    {
        // A move to the start comes before the press, as a real mouse would report it.
        Send( types::mouse_move, from.x, from.y );
        Send( types::mouse_button_down, from.x, from.y, 1 );
        Send( types::mouse_move, to.x, to.y );
        Send( types::mouse_button_up, to.x, to.y, 1 );
    }
    void Click( int x, int y )
    {
        // Unlike Drag, no move precedes the press; the window is expected to act on the press
        // position alone.
        Send( types::mouse_button_down, x, y, 1 );
        Send( types::mouse_button_up, x, y, 1 );
    }

    testsupport::CFakeClock clock;
    CCursorMouse mouse;
    CWindowWidget* window;
};

TEST( WindowWidget, BorderPointsGiveTheirEdgesAndCursors )
{
    CWindowFixture f;
    // edges is a bit set read from these cases: 1 is left, 2 right, 4 top and 8 bottom, so 5 means
    // left plus top and 10 means right plus bottom.
    struct Case { int x; int y; int edges; int shape; const char* why; };
    const Case cases[] = {
        { 101, 110, 5, cursor::cursor_resize_diagonal1, "left border, 10 below the top: the top-left corner" },
        { 101, 150, 1, cursor::cursor_resize_horizontal, "left border" },
        { 399, 150, 2, cursor::cursor_resize_horizontal, "right border" },
        { 200, 100, 4, cursor::cursor_resize_vertical, "top border" },
        { 200, 299, 8, cursor::cursor_resize_vertical, "bottom border" },
        { 385, 102, 6, cursor::cursor_resize_diagonal2, "top border within 20 of the right" },
        { 102, 285, 9, cursor::cursor_resize_diagonal2, "left border within 20 of the bottom" },
        { 398, 298, 10, cursor::cursor_resize_diagonal1, "bottom-right corner" },
        { 103, 150, 0, cursor::cursor_none, "just inside the border" },
        { 115, 115, 0, cursor::cursor_none, "in the corner zone but off the border" },
        { 99, 150, 0, cursor::cursor_none, "outside" },
        { 400, 150, 0, cursor::cursor_none, "x + w is outside" },
    };
    for( const Case& c : cases )
    {
        // A corner zone reaches 20 pixels along a border. (101, 110) is on the left border and
        // within 20 of the top, giving 1 | 4 = 5, while (115, 115) lies in the zone but on no
        // border and gives 0.
        EXPECT_EQ( f.window->GetResizeCorner( CPoint<int>( c.x, c.y ) ), c.edges ) << c.why;
        // Diagonal1 serves the top-left and bottom-right corners, diagonal2 the top-right and
        // bottom-left, horizontal the side borders and vertical the top and bottom.
        EXPECT_EQ( f.window->GetResizeCursor( CPoint<int>( c.x, c.y ) ), c.shape ) << c.why;
    }

    // A window 5 pixels wide with no parent: x 2 lies on both side borders, giving 1 | 2 = 3, a
    // mix that has no cursor shape.
    CWindowWidget narrow( nullptr, CRect<int>( 0, 0, 5, 200 ), false, "narrow", "" );
    EXPECT_EQ( narrow.GetResizeCorner( CPoint<int>( 2, 100 ) ), 3 ) << "both side borders";
    EXPECT_EQ( narrow.GetResizeCursor( CPoint<int>( 2, 100 ) ), cursor::cursor_none );
}

TEST( WindowWidget, ThePointerTakesTheResizeShapeOverTheFrameOnly )
{
    CWindowFixture f;
    // A shape is recorded only when it changes, so the second move to (200, 200) adds nothing;
    // leaving the frame for the client area or for outside the window asks for the arrow both
    // times.
    f.Send( types::mouse_move, 101, 150 ); // left border
    f.Send( types::mouse_move, 101, 110 ); // top-left corner zone
    f.Send( types::mouse_move, 200, 200 ); // over the client area: the window is left
    f.Send( types::mouse_move, 200, 200 );
    f.Send( types::mouse_move, 200, 299 ); // bottom border
    f.Send( types::mouse_move, 600, 600 ); // off the window
    EXPECT_EQ( f.mouse.shapes, ( std::vector<int>{ cursor::cursor_resize_horizontal, cursor::cursor_resize_diagonal1,
                                                   cursor::cursor_arrow, cursor::cursor_resize_vertical,
                                                   cursor::cursor_arrow } ) );
}

TEST( WindowWidget, DraggingEdgesResizesDownToTheMinimum )
{
    // From these cases, the minimum size is 100 wide and 50 high, and the dragged edge follows the
    // pointer's position.
    struct Case { CPoint<int> from; CPoint<int> to; CRect<int> result; const char* why; };
    const Case cases[] = {
        { { 101, 150 }, { 351, 150 }, { 300, 100, 100, 200 }, "left edge to 350: 100 wide, the right edge stays at 400" },
        { { 101, 150 }, { 51, 150 }, { 50, 100, 350, 200 }, "left edge outwards" },
        { { 399, 150 }, { 500, 170 }, { 100, 100, 400, 200 }, "right edge: to the pointer's x" },
        { { 399, 150 }, { 120, 150 }, { 100, 100, 100, 200 }, "right edge past the minimum" },
        { { 200, 101 }, { 200, 290 }, { 100, 250, 300, 50 }, "top edge down past the minimum: the bottom stays" },
        { { 398, 298 }, { 700, 500 }, { 100, 100, 600, 400 }, "bottom-right corner, the pointer off the window" },
        { { 101, 101 }, { 81, 91 }, { 80, 90, 320, 210 }, "top-left corner" },
        { { 200, 200 }, { 300, 300 }, { 100, 100, 300, 200 }, "the client area does not resize" },
    };
    for( const Case& c : cases )
    {
        // A fresh fixture per case, so every drag starts from (100, 100, 300, 200).
        CWindowFixture f;
        // Example: the left edge dragged from 101 to 351 would leave 50 pixels, below 100, so the
        // width clamps to 100 and x becomes 400 - 100 = 300. The top edge dragged from 101 to 290
        // would leave 11, so the height clamps to 50 and y becomes 300 - 50 = 250.
        f.Drag( c.from, c.to );
        EXPECT_EQ( f.window->GetRect(), c.result ) << c.why;
        // The button-up ends the resize state in every case, including the client-area drag that
        // never started one.
        EXPECT_FALSE( f.window->IsResizing() ) << c.why;
    }
}

TEST( WindowWidget, PartsFollowTheWindowsSize )
{
    CWindowFixture f;
    // The pointer's position sets the corner, so the window becomes (100, 100) to (500, 400), that
    // is 400 x 300.
    f.Drag( { 398, 298 }, { 500, 400 } );
    const std::list<ceng::ui::CWidget*>& parts = f.window->GetChildren();
    // Only the title bar's place in the list is checked, as the last child; the close button is
    // found by its rect.
    ASSERT_EQ( parts.size(), 4u );
    // The client handle sits 2 pixels inside each border and below the 20-pixel title bar: 102 =
    // 100 + 2, 122 = 100 + 2 + 20, 396 = 400 - 2 * 2, 276 = 300 - 2 * 2 - 20.
    EXPECT_EQ( f.window->GetHandle()->GetRect(), CRect<int>( 102, 122, 396, 276 ) );
    EXPECT_EQ( parts.back()->GetRect(), CRect<int>( 102, 102, 396, 20 ) ) << "the title bar";
    bool foundClose = false;
    for( ceng::ui::CWidget* part : parts )
        foundClose = foundClose || part->GetRect() == CRect<int>( 475, 102, 20, 20 );
    EXPECT_TRUE( foundClose ) << "the close button 25 from the right";
}

TEST( WindowWidget, MaximizingFillsTheParentAndRestoringComesBackInsideIt )
{
    CWindowFixture f;
    // x 360 is 40 from the right edge at 400, inside the maximize button.
    f.Click( 360, 110 ); // the maximize button
    EXPECT_TRUE( f.window->IsMaximized() );
    EXPECT_FALSE( f.window->IsResizable() );
    EXPECT_EQ( f.window->GetRect(), CRect<int>( 0, 0, 1024, 768 ) );

    // A maximized window takes its parent's new size as well.
    CDesktopWidget::GetSingletonPtr()->Resize( 512, 384 );
    EXPECT_EQ( f.window->GetRect(), CRect<int>( 0, 0, 512, 384 ) ) << "scales with its parent";
    // (1, 200) is on the maximized window's left border, but a maximized window is not resizable,
    // so the drag does nothing.
    f.Drag( { 1, 200 }, { 100, 200 } );
    EXPECT_EQ( f.window->GetRect(), CRect<int>( 0, 0, 512, 384 ) ) << "no edge resizing";

    CDesktopWidget::GetSingletonPtr()->Resize( 350, 250 );
    // With the parent 350 wide, the maximized window's maximize button sits at x 350 - 45;
    // clicking it again restores the window.
    f.Click( 350 - 45, 10 );
    EXPECT_FALSE( f.window->IsMaximized() );
    EXPECT_TRUE( f.window->IsResizable() );
    // The saved 300 x 200 at (100, 100) would reach (400, 300), past the 350 x 250 parent, so it
    // moves to (350 - 300, 250 - 200) = (50, 50).
    EXPECT_EQ( f.window->GetRect(), CRect<int>( 50, 50, 300, 200 ) ) << "the saved size, kept inside the parent";
}

TEST( WindowWidget, TheTitleBarRaisesMovesAndMaximizes )
{
    CWindowFixture f;
    CWindowWidget* other = new CWindowWidget( CDesktopWidget::GetSingletonPtr(), CRect<int>( 150, 150, 300, 200 ), false,
                                              "Other", "" );
    // A newly created window goes to the front of the desktop's children, so front() is the
    // topmost window.
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetChildren().front(), other );

    // (120, 110) is on the first window's title bar and left of the other window, which starts at
    // x 150.
    f.Click( 120, 110 ); // the first window's title bar, outside the other
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetChildren().front(), f.window ) << "a click raises";
    EXPECT_FALSE( f.window->IsMaximized() );

    // Time moves on between click groups so that a click is not paired with the earlier one as a
    // double click.
    f.clock.Advance( 1000 );
    f.Drag( { 120, 110 }, { 170, 140 } );
    // The pointer moved by (50, 30), so the window moves from (100, 100) to (150, 130).
    EXPECT_EQ( f.window->GetRect(), CRect<int>( 150, 130, 300, 200 ) ) << "moved by the pointer's movement";

    f.clock.Advance( 1000 );
    // Two clicks with no time between them make a double click; (200, 140) is on the title bar of
    // the moved window, which now starts at y 130.
    f.Click( 200, 140 );
    f.Click( 200, 140 );
    EXPECT_TRUE( f.window->IsMaximized() ) << "a double click";
}

TEST( WindowWidget, APressAnywhereRaisesTheWindow )
{
    CWindowFixture f;
    CWindowWidget* other = new CWindowWidget( CDesktopWidget::GetSingletonPtr(), CRect<int>( 500, 100, 300, 200 ), false,
                                              "Other", "" );
    // The check comes before the button-up, so the press alone must raise the window.
    f.Send( types::mouse_button_down, 200, 200, 1 ); // the client area
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetChildren().front(), f.window );
    f.Send( types::mouse_button_up, 200, 200, 1 );
    // (501, 200) is on the other window's left border, so a press that starts a resize raises that
    // window too.
    f.Send( types::mouse_button_down, 501, 200, 1 ); // the other's left border
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetChildren().front(), other );
}

TEST( WindowWidget, TheCloseButtonOnlyMarksTheWindowDead )
{
    CWindowFixture f;
    EXPECT_FALSE( f.window->IsDead() );
    // (385, 110) is inside the close button, 15 pixels from the right edge at 400.
    f.Click( 385, 110 );
    EXPECT_TRUE( f.window->IsDead() );
    // Closing only sets the dead flag; the window stays among the desktop's children, still in
    // front.
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetChildren().front(), f.window ) << "still there";
}

} // namespace
