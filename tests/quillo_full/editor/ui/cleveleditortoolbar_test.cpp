/*
 * Tests the editor's toolbar windows on a desktop of their own, with a fake clock and fake
 * graphics, and records every request they send to the command master. Run advances the clock in
 * fixed steps, 18 ms by default, and collects the toolbar window's top after each update, so
 * slides are checked as lists of numbers. Pointer positions reach the toolbar through
 * CheckMouseMovement, which switches the open or closed state at once, while the windows move only
 * in later updates. Presses and drags go through the desktop, and the recording master shows which
 * editor commands they caused.
 */
#include "quillo_full/editor/ui/cleveleditortoolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/editor/ileveleditorcommandset.h"
#include "quillo_full/editor/ui/cleveleditorwindows.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

namespace {

using quillo::CLevelEditorToolbar;
using Point = ceng::CPoint<int>;

// Records what the windows ask of the editor.
class CRecordingMaster : public quillo::ILevelEditorCommandSet
{
public:
    // Each command appends one word, so a test can compare the whole sequence of requests.
    void AddBallOnDrag( int, int ) override { calls.push_back( "ball" ); }
    void AddStarOnDrag( int, int ) override { calls.push_back( "star" ); }
    void AddWallPinOnDrag( int, int, int pinType ) override
    {
        calls.push_back( "pin" );
        // Pin types are kept apart to check which types the windows ask for.
        pinTypes.push_back( pinType );
    }
    void AddElementFromFileOnDrag( const std::string& file, int, int ) override { calls.push_back( "file " + file ); }
    void StartSimulation() override { calls.push_back( "start" ); }
    void StopSimulation() override { calls.push_back( "stop" ); }
    ceng::CColor<unsigned char> NextDrawingColor() override
    {
        calls.push_back( "colour" );
        // The colour window shows this returned colour after a click.
        return nextColor;
    }

    std::vector<std::string> calls;
    std::vector<int> pinTypes;
    ceng::CColor<unsigned char> nextColor{ 10, 20, 30, 0 };
};

// The toolbar on a desktop of its own, fake graphics and a fake clock.
class ToolbarTest : public ::testing::Test
{
protected:
    ToolbarTest()
    {
        testsupport::Desktop();
        toolbar = std::make_unique<CLevelEditorToolbar>();
        // The master is set before any test runs, so every drag or click reaches it.
        toolbar->SetCommandMaster( &master );
    }
    // The toolbar goes before the desktop it sits on.
    ~ToolbarTest() override
    {
        toolbar.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
    }

    // Updates every stepMs for ms; the toolbar window's top after each update.
    std::vector<int> Run( unsigned int ms, unsigned int stepMs = 18 )
    {
        std::vector<int> tops;
        // Run( 6 * 18 ) gives six tops; Run( 1000 ) is 56 steps, 1008 ms.
        for( unsigned int t = 0; t < ms; t += stepMs )
        {
            clock.Advance( stepMs );
            toolbar->Update();
            tops.push_back( ToolbarTop() );
        }
        return tops;
    }
    int ToolbarTop() const { return toolbar->GetToolbarWindow()->GetRect().y; }
    int StopMenuTop() const { return toolbar->GetStopMenuWindow()->GetRect().y; }
    int ColorTop() const { return toolbar->GetChangeColorWindow()->GetRect().y; }
    // The centre of a widget, for pointer events.
    static Point Centre( const ceng::ui::CWidget* w )
    {
        // Integer halves: a widget 41 pixels high has its centre 20 below its top.
        return Point( w->GetRect().x + w->GetRect().w / 2, w->GetRect().y + w->GetRect().h / 2 );
    }
    // A press on the widget and a drag to (x, y); the release when release is set.
    static void Drag( const ceng::ui::CWidget* w, int x, int y, bool release = true )
    {
        // The press is at the widget's centre; the move keeps button 1 down so the desktop sees a
        // drag.
        const Point from = Centre( w );
        testsupport::SendMouse( ceng::ui::types::mouse_button_down, from.x, from.y, 1 );
        testsupport::SendMouse( ceng::ui::types::mouse_move, x, y, 1 );
        if( release )
            testsupport::SendMouse( ceng::ui::types::mouse_button_up, x, y, 1 );
    }

    testsupport::CFakeClock clock{ 50000 };
    testsupport::CFakeGfxFactory graphics;
    CRecordingMaster master;
    std::unique_ptr<CLevelEditorToolbar> toolbar;
};

// Each area is divided by the scale and shifted by the offset, rounding up: at scale 2 and offset
// (100, 50), y 253 gives 126.5 + 50, which rounds up to 177, and height 67 gives 33.5, which
// rounds up to 34; at scale 0.5 and offset (-240, -160), x 362 gives 724 - 240 = 484.
TEST_F( ToolbarTest, AreasFollowTheViewsScaleAndOffsetRoundingUp )
{
    const struct
    {
        float scale;
        int ox, oy;
        ceng::CRect<int> rect, expected;
        const char* why;
    } cases[] = {
        { 1, 0, 0, { 0, 253, 480, 67 }, { 0, 253, 480, 67 }, "unzoomed: the screen area itself" },
        { 2, 100, 50, { 0, 253, 480, 67 }, { 100, 177, 240, 34 }, "the toolbar area zoomed in twice" },
        { 2, 100, 50, { 362, 279, 118, 41 }, { 281, 190, 59, 21 }, "the open area: halves round up" },
        { 0.5f, -240, -160, { 362, 253, 118, 67 }, { 484, 346, 236, 134 }, "zoomed out" },
    };
    for( const auto& c : cases )
    {
        toolbar->SetScale( c.scale );
        toolbar->SetOffset( c.ox, c.oy );
        EXPECT_EQ( toolbar->GetScaledAndOffsetRect( c.rect ), c.expected ) << c.why;
    }

    // The area tests use the same rectangles: top and left edges in, right and bottom out.
    toolbar->SetScale( 2 );
    toolbar->SetOffset( 100, 50 );
    // The scaled toolbar area spans x 100 to 339 and y 177 to 210: x 340, just past 100 + 240, and
    // y 176 are out.
    EXPECT_FALSE( toolbar->IsMouseOutOfTheToolbarArea( Point( 100, 177 ) ) );
    EXPECT_FALSE( toolbar->IsMouseOutOfTheToolbarArea( Point( 339, 210 ) ) );
    EXPECT_TRUE( toolbar->IsMouseOutOfTheToolbarArea( Point( 340, 210 ) ) );
    EXPECT_TRUE( toolbar->IsMouseOutOfTheToolbarArea( Point( 100, 176 ) ) );
    EXPECT_TRUE( toolbar->IsMouseOutOfTheToolbarArea( Point( 0, 253 ) ) ) << "the unzoomed place is out";
}

TEST_F( ToolbarTest, StartsClosedAndShowsItsTabAfterTheCloseDelay )
{
    // The toolbar and stop menu start below the screen at 320, the colour window at 0.
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_closed );
    EXPECT_EQ( ToolbarTop(), 320 );
    EXPECT_EQ( StopMenuTop(), 320 );
    EXPECT_EQ( ColorTop(), 0 );
    // Five updates (90 ms) stay put; the sixth, at 108 ms, is past the 101 ms delay.
    const std::vector<int> tops = Run( 6 * 18 );
    EXPECT_EQ( std::vector<int>( tops.begin(), tops.begin() + 5 ), std::vector<int>( 5, 320 ) );
    // Each step moves half of the way left: 320 - 22.5 is 297.5, shown as 297.
    EXPECT_EQ( tops[ 5 ], 297 ) << "half of the way from 320 to 275";
    Run( 20 * 18 );
    EXPECT_EQ( ToolbarTop(), 275 );
    // The colour window has moved up by the same 45 pixels as the toolbar.
    EXPECT_EQ( ColorTop(), -45 );
    EXPECT_EQ( StopMenuTop(), 320 ) << "the stop menu waits below the screen while editing";
}

TEST_F( ToolbarTest, PointerOpensAtOnceAndClosesAfterTheDelay )
{
    Run( 1000 );
    ASSERT_EQ( ToolbarTop(), 275 );

    // (300, 300) is left of the open area, which starts at x 362.
    toolbar->CheckMouseMovement( Point( 300, 300 ) );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_closed ) << "outside the open area";
    toolbar->CheckMouseMovement( Point( 362, 279 ) );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_open );
    // From 275 toward 222, half of the way is 248.5, shown as 248.
    EXPECT_EQ( Run( 18 ), std::vector<int>{ 248 } ) << "the opening slide starts with the next update";
    Run( 400 );
    EXPECT_EQ( ToolbarTop(), 222 );
    EXPECT_TRUE( toolbar->IsMouseCursorDoingSomethingHere( Point( 40, 230 ) ) ) << "on the open toolbar";

    // (100, 260) is still inside the unzoomed toolbar area, which starts at y 253; y 252 is
    // outside and closes it.
    toolbar->CheckMouseMovement( Point( 100, 260 ) );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_open ) << "still inside the toolbar area";
    toolbar->CheckMouseMovement( Point( 100, 252 ) );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_closed );
    EXPECT_FALSE( toolbar->IsMouseCursorDoingSomethingHere( Point( 40, 230 ) ) ) << "a closed toolbar takes nothing";
    const std::vector<int> tops = Run( 6 * 18 );
    EXPECT_EQ( tops[ 4 ], 222 ) << "90 ms after the decision it has not moved";
    EXPECT_EQ( tops[ 5 ], 248 );
    Run( 400 );
    EXPECT_EQ( ToolbarTop(), 275 );
}

// After the last 18 ms step, an update 17 ms later does not move; 34 ms later it moves to 248, and
// 17 ms after that it waits again. The fourth update halves the 26 pixels left, 248 - 13 = 235.
TEST_F( ToolbarTest, StepsComeAtMostEvery18Ms )
{
    Run( 1000 );
    toolbar->CheckMouseMovement( Point( 400, 300 ) );
    EXPECT_EQ( Run( 17 * 4, 17 ), ( std::vector<int>{ 275, 248, 248, 235 } ) )
        << "17 ms after a step is too early; 34 ms is not";
}

TEST_F( ToolbarTest, SimulatingSwapsTheToolbarForTheStopMenu )
{
    Run( 1000 );
    // Not editable closes the toolbar below the screen and brings up the stop menu instead.
    toolbar->SetEditable( false );
    EXPECT_FALSE( toolbar->IsEditable() );
    Run( 1000 );
    EXPECT_EQ( ToolbarTop(), 320 ) << "closed for good, below the screen";
    EXPECT_EQ( ColorTop(), -97 ) << "the colour button's slide stops with the toolbar's, 0.83 px short of -98";
    EXPECT_EQ( StopMenuTop(), 275 );

    // The same pointer that would open the toolbar now opens only the stop menu; x 361, just left
    // of the open area, closes it.
    toolbar->CheckMouseMovement( Point( 400, 300 ) );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_closed ) << "the toolbar stays shut";
    EXPECT_EQ( toolbar->GetStopMenuState(), CLevelEditorToolbar::stopmenu_open );
    Run( 400 );
    EXPECT_EQ( StopMenuTop(), 222 );
    EXPECT_TRUE( toolbar->IsMouseCursorDoingSomethingHere( Point( 400, 240 ) ) );
    toolbar->CheckMouseMovement( Point( 361, 300 ) );
    EXPECT_EQ( toolbar->GetStopMenuState(), CLevelEditorToolbar::stopmenu_closed );
    Run( 400 );
    EXPECT_EQ( StopMenuTop(), 275 );

    toolbar->SetEditable( true );
    Run( 1000 );
    EXPECT_EQ( ToolbarTop(), 275 );
    EXPECT_EQ( ColorTop(), -45 );
    EXPECT_EQ( StopMenuTop(), 320 );
    // Setting the same editable value again changes no state.
    toolbar->SetEditable( true );
    EXPECT_EQ( toolbar->GetToolbarState(), CLevelEditorToolbar::toolbar_closed ) << "no change, nothing done";
}

TEST_F( ToolbarTest, DraggingTheBallOutAsksForOneBallAndTheHintGoes )
{
    Run( 1000 );
    toolbar->CheckMouseMovement( Point( 400, 300 ) );
    Run( 400 );
    quillo::CLevelEditorToolbarWindow* window = toolbar->GetToolbarWindow();
    // A full drag with release asks for one ball and hides the hint.
    Drag( window->myBallButton, 200, 100 );
    EXPECT_EQ( master.calls, std::vector<std::string>{ "ball" } );
    EXPECT_FALSE( window->IsDragMeShown() );

    master.calls.clear();
    Drag( window->myStarButton, 220, 100 );
    // A click on the start button after a star drag gives the calls in that order.
    testsupport::Click( Centre( window->myStartButton ).x, Centre( window->myStartButton ).y );
    EXPECT_EQ( master.calls, ( std::vector<std::string>{ "star", "start" } ) );
}

TEST_F( ToolbarTest, TheDragHintShowsOverTheButtonAndFadesBetweenOneAndTwoSeconds )
{
    Run( 1000 );
    toolbar->CheckMouseMovement( Point( 400, 300 ) );
    Run( 400 );
    quillo::CLevelEditorToolbarWindow* window = toolbar->GetToolbarWindow();
    const Point ball = Centre( window->myBallButton );
    // The press is never released, so the hint stays and no drop happens.
    testsupport::SendMouse( ceng::ui::types::mouse_button_down, ball.x, ball.y, 1 );
    ASSERT_TRUE( window->IsDragMeShown() );
    const ceng::CRect<int> hint = window->GetDragMe()->GetRect();
    EXPECT_NEAR( hint.x + hint.w / 2, ball.x, 1 ) << "centred on the button";
    EXPECT_NEAR( hint.y + hint.h / 2, window->myBallButton->GetRect().y - 30, 1 ) << "30 pixels above its top";

    const struct
    {
        unsigned int atMs;
        int alpha;
        bool shown;
    } steps[] = { { 990, 255, true }, { 1512, 129, true }, { 2016, 0, true }, { 2034, 0, false } };
    unsigned int now = 0;
    for( const auto& s : steps )
    {
        while( now < s.atMs )
        {
            clock.Advance( 18 );
            toolbar->Update();
            now += 18;
        }
        EXPECT_EQ( window->IsDragMeShown(), s.shown ) << s.atMs;
        if( s.shown )
        {
            EXPECT_EQ( window->GetDragMe()->GetAlpha(), s.alpha ) << s.atMs;
        }
    }
    EXPECT_TRUE( master.calls.empty() ) << "no drop, nothing made";
}

TEST_F( ToolbarTest, PinsAreOfRandomTypesOneToFourWhateverTheButtonCarries )
{
    Run( 1000 );
    // A fixed seed makes the 40 pin types repeat from run to run.
    std::srand( 7 );
    quillo::CLevelEditorToolbarWindow* window = toolbar->GetToolbarWindow();
    // The button carries 2, yet the types asked for still cover 1 to 4.
    EXPECT_EQ( window->myPinButton->GetValue(), 2 );
    for( int i = 0; i < 40; ++i )
    {
        toolbar->CheckMouseMovement( Point( 400, 300 ) );
        Run( 400 );
        Drag( window->myPinButton, 200, 100 );
        // Closes the toolbar after each drag so the next pass opens it anew.
        toolbar->CloseToolbar();
        Run( 400 );
    }
    ASSERT_EQ( master.pinTypes.size(), 40u );
    const std::set<int> types( master.pinTypes.begin(), master.pinTypes.end() );
    EXPECT_EQ( types, ( std::set<int>{ 1, 2, 3, 4 } ) );
}

TEST_F( ToolbarTest, TheColourButtonShowsTheNextColourWithRedAndBlueSwapped )
{
    quillo::CLevelEditorChangeColorWindow* window = toolbar->GetChangeColorWindow();
    // The window starts with its own colour, before any click.
    EXPECT_EQ( window->GetShownColor(), ceng::CColor<unsigned char>( 223, 68, 55, 255 ) );
    Run( 1000 );
    const Point button = Centre( window->myColorButton );
    // Keeps the click's x at 1 or more.
    testsupport::Click( std::max( button.x, 1 ), button.y );
    EXPECT_EQ( master.calls, std::vector<std::string>{ "colour" } );
    // The master's (10, 20, 30, 0) is shown with its first and third parts swapped.
    EXPECT_EQ( window->GetShownColor(), ceng::CColor<unsigned char>( 30, 20, 10, 0 ) );
}

TEST_F( ToolbarTest, TheStopButtonStopsTheSimulation )
{
    // The toolbar is made not editable and the pointer placed before the run, so the 1000 ms also
    // slide the stop menu fully open before its button is clicked.
    toolbar->SetEditable( false );
    toolbar->CheckMouseMovement( Point( 400, 300 ) );
    Run( 1000 );
    const Point stop = Centre( toolbar->GetStopMenuWindow()->myStopButton );
    testsupport::Click( stop.x, stop.y );
    EXPECT_EQ( master.calls, std::vector<std::string>{ "stop" } );
}

} // namespace
