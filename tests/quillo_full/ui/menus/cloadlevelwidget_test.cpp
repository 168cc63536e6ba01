// The level-select strip: which tap picks which level, the first drag that does not move it,
// the limits of drags, flings and arrows, and a frozen window once a level is chosen.
#include "quillo_full/ui/menus/cloadlevelwidget.h"

#include <gtest/gtest.h>

#include <vector>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow_fixture.h"

namespace {

using ceng::ui::types::event_end;
using ceng::ui::types::mouse_button_down;
using ceng::ui::types::mouse_button_up;
using ceng::ui::types::mouse_move;
using quillo::CLoadLevelWidget;

class LoadLevelWidget : public flowtest::FlowFixture
{
protected:
    ~LoadLevelWidget() override { delete ceng::ui::CDesktopWidget::GetSingletonPtr(); }

    CLoadLevelWidget* Make( bool continueMode = false )
    {
        CLoadLevelWidget* window = new CLoadLevelWidget( testsupport::Desktop(), ceng::CRect<int>( 0, 0, 480, 320 ),
                                                         "loadgame Window", continueMode );
        window->myLevelSelected.Connect( new ceng::CSlot( this, &LoadLevelWidget::Chosen ) );
        return window;
    }
    void Chosen( int level ) { chosen.push_back( level ); }
    static int StripX( const CLoadLevelWidget* window ) { return window->myStrip->GetRect().x; }
    // A drag over the window by the pointer from x to x + dx at height y (by default above
    // the strip), in steps of step pixels, with the end of each event batch; the button is
    // released at the end.
    static void Drag( int x, int dx, int step, int y = 150 )
    {
        testsupport::SendMouse( mouse_button_down, x, y, 1 );
        testsupport::SendMouse( event_end, x, y, 1 );
        const int sign = dx < 0 ? -1 : 1;
        for( int i = 1; i * step <= dx * sign; ++i )
        {
            testsupport::SendMouse( mouse_move, x + sign * i * step, y, 1 );
            testsupport::SendMouse( event_end, x + sign * i * step, y, 1 );
        }
        testsupport::SendMouse( mouse_button_up, x + dx, y, 1 );
        testsupport::SendMouse( event_end, x + dx, y, 1 );
    }
    // The pointer comes to (x, y) with no button held, as a mouse's does before a press.
    static void Hover( int x, int y )
    {
        testsupport::SendMouse( mouse_move, x, y );
        testsupport::SendMouse( event_end, x, y );
    }

    std::vector<int> chosen;

public:
    ceng::CMyIncomingSignals myIncomingSignals;
};

TEST_F( LoadLevelWidget, ATapPicksTheNumberUnderItAndNothingInTheGaps )
{
    // x measured from the strip's left edge: a 48-pixel box every 68 pixels.
    const struct
    {
        int x;
        int level; // 0: nothing
    } cases[] = { { 0, 1 }, { 47, 1 }, { 48, 0 }, { 60, 0 }, { 67, 0 }, { 68, 2 }, { 115, 2 }, { 116, 0 }, { 136, 3 } };
    for( const auto& c : cases )
    {
        CLoadLevelWidget* window = Make();
        chosen.clear();
        window->PrivateSignalCallerXY( c.x, 10 );
        if( c.level == 0 )
        {
            EXPECT_TRUE( chosen.empty() ) << "x " << c.x;
            EXPECT_FALSE( window->myIsSelected ) << "x " << c.x;
        }
        else
        {
            EXPECT_EQ( chosen, std::vector<int>{ c.level } ) << "x " << c.x;
            // The highlight sits on the chosen number.
            const ceng::CRect<int> b = window->myBackdrop->GetRect();
            EXPECT_NEAR( b.x + b.w / 2.0, 43 - 44 + 68 * c.level, 1 ) << "x " << c.x;
        }
        delete window;
    }
}

TEST_F( LoadLevelWidget, TheLastLevelOfTheListCanBePickedAndTapsPastItChooseNothing )
{
    // Record 0 is the list's placeholder: the game's fifty levels are records 1 to 50.
    CLoadLevelWidget* window = Make();
    const int last = flowtest::Levels()->GetNumberOfLevels() - 1;
    ASSERT_EQ( last, 50 );
    window->PrivateSignalCallerXY( ( last - 1 ) * 68, 10 );
    EXPECT_EQ( chosen, std::vector<int>{ last } );

    CLoadLevelWidget* second = Make();
    chosen.clear();
    second->PrivateSignalCallerXY( last * 68, 10 );
    second->PrivateSignalCallerXY( 60 * 68 + 10, 10 );
    EXPECT_TRUE( chosen.empty() );
    delete window;
}

TEST_F( LoadLevelWidget, EveryLevelOfTheListIsOnTheStripAndCanBePickedThere )
{
    const struct
    {
        int lastPosition; // the highest position the player's list names
        int lastShown;
        const char* why;
    } cases[] = {
        { 12, 50, "a short player's list leaves the game's fifty" },
        { 63, 63, "a longer list: the strip grows to hold every number" },
    };
    for( const auto& c : cases )
    {
        WriteGameLevelList( { { c.lastPosition, "more.xml" } } );
        ASSERT_EQ( flowtest::Levels()->GetNumberOfLevels(), c.lastShown + 1 ) << c.why;
        CLoadLevelWidget* window = Make();
        const auto* text = dynamic_cast<const ceng::CTextSprite*>( window->myStrip->GetSprite().Get() );
        ASSERT_NE( text, nullptr );
        EXPECT_EQ( text->GetText().substr( 0, 8 ), "_1_ _2_ " ) << c.why;

        // Moved to its end, the strip shows its last number, and a tap there picks it.
        window->MoveButtons( -100000 );
        const std::string shown = text->GetText();
        const std::string last = std::to_string( c.lastShown );
        EXPECT_EQ( shown.substr( shown.size() - last.size() - 1 ), " " + last ) << c.why;
        const ceng::CRect<int> strip = window->myStrip->GetRect();
        const int lastCentreX = strip.x + ( c.lastShown - 1 ) * 68 + 24;
        EXPECT_LT( lastCentreX, 480 ) << c.why;
        chosen.clear();
        testsupport::Click( lastCentreX, strip.y + 22 );
        EXPECT_EQ( chosen, std::vector<int>{ c.lastShown } ) << c.why;
        delete window;
    }
}

TEST_F( LoadLevelWidget, AfterAChoiceTapsDragsAndFlingsAreIgnored )
{
    CLoadLevelWidget* window = Make();
    window->PrivateSignalCallerXY( 70, 10 );
    window->PrivateSignalCallerXY( 140, 10 );
    EXPECT_EQ( chosen, std::vector<int>{ 2 } );
    const int x = StripX( window );
    window->myVelocity = -20;
    EXPECT_FALSE( window->AutoScroll() );
    Drag( 300, -100, 10 );
    EXPECT_EQ( StripX( window ), x );
}

TEST_F( LoadLevelWidget, TheFirstDragMovesOnlyAfterFiveMovesAndAnEarlyReleaseCancelsIt )
{
    CLoadLevelWidget* window = Make();
    // Four moves, then the release: nothing moves, and no fling follows.
    Drag( 300, -40, 10 );
    EXPECT_EQ( StripX( window ), 43 );
    EXPECT_EQ( window->myVelocity, 0 );
    // The next drag moves the strip with the pointer.
    Drag( 300, -40, 10 );
    EXPECT_EQ( StripX( window ), 3 );
}

TEST_F( LoadLevelWidget, TheFirstDragFollowsOnceFiveMovesHavePassed )
{
    CLoadLevelWidget* window = Make();
    Drag( 300, -100, 10 );
    // The moves before the fifth count too: they wait in the pending distance.
    EXPECT_EQ( StripX( window ), 43 - 100 );
}

TEST_F( LoadLevelWidget, ADragThatBeginsOnANumberMovesTheStripAndPicksNothingWhileATapPicksTheNumber )
{
    // The row of numbers: number 4's box spans x 247 to 294 while the strip is at x 43.
    const int row = 273;
    const struct
    {
        bool hoverFirst; // a mouse comes over the strip before it presses; a finger does not
        bool secondDrag; // the first drag after opening waits five moves; the next does not
    } cases[] = { { true, false }, { false, false }, { true, true }, { false, true } };
    for( const auto& c : cases )
    {
        CLoadLevelWidget* window = Make();
        if( c.secondDrag )
            Drag( 300, -40, 10 );
        const int x = StripX( window );
        if( c.hoverFirst )
            Hover( 257, row );
        Drag( 257, -100, 10, row );
        EXPECT_EQ( StripX( window ), x - 100 ) << c.hoverFirst << c.secondDrag << ": the strip follows the pointer";
        EXPECT_TRUE( chosen.empty() ) << c.hoverFirst << c.secondDrag << ": released over a number, none picked";
        EXPECT_FALSE( window->myIsSelected );
        delete window;
    }

    // A tap on a number picks it, with or without the pointer there before.
    for( const bool hoverFirst : { true, false } )
    {
        CLoadLevelWidget* window = Make();
        chosen.clear();
        if( hoverFirst )
            Hover( 257, row );
        testsupport::SendMouse( mouse_button_down, 257, row, 1 );
        testsupport::SendMouse( event_end, 257, row, 1 );
        testsupport::SendMouse( mouse_button_up, 257, row, 1 );
        testsupport::SendMouse( event_end, 257, row, 1 );
        EXPECT_EQ( chosen, std::vector<int>{ 4 } ) << hoverFirst;
        EXPECT_EQ( StripX( window ), 43 ) << hoverFirst;
        delete window;
    }
}

TEST_F( LoadLevelWidget, DragsAndFlingsStopAtTheEnds )
{
    CLoadLevelWidget* window = Make();
    window->myIgnoreFirstDrag = false;
    // To the right: the left edge never passes x 43.
    Drag( 100, 200, 10 );
    EXPECT_EQ( StripX( window ), 43 );

    // A fling to the left runs until the right end reaches 393.
    window->myVelocity = -25;
    int ticks = 0;
    while( window->AutoScroll() && ticks < 1000 )
        ++ticks;
    const ceng::CRect<int> r = window->myStrip->GetRect();
    EXPECT_EQ( r.x + r.w - 4, 393 );
    EXPECT_EQ( window->myVelocity, 0 );

    // A fling to the right stops at 43; the fling runs on the cooperative thread too.
    window->myVelocity = 30;
    for( int i = 0; i < 400; ++i )
        Threads( 17 );
    EXPECT_EQ( StripX( window ), 43 );
}

TEST_F( LoadLevelWidget, AFastFlingToTheRightIsCutTo30 )
{
    CLoadLevelWidget* window = Make();
    window->myIgnoreFirstDrag = false;
    window->MoveButtons( -1000 );
    testsupport::SendMouse( mouse_button_down, 100, 150, 1 );
    testsupport::SendMouse( mouse_move, 150, 150, 1 );
    testsupport::SendMouse( mouse_button_up, 150, 150, 1 );
    EXPECT_EQ( window->myVelocity, 30 );
    testsupport::SendMouse( mouse_button_down, 300, 150, 1 );
    testsupport::SendMouse( mouse_move, 250, 150, 1 );
    testsupport::SendMouse( mouse_button_up, 250, 150, 1 );
    EXPECT_EQ( window->myVelocity, -50 ); // the other way is not cut
}

TEST_F( LoadLevelWidget, ArrowsLeaveTheScreenAtTheLimitsAndStepByOneNumber )
{
    CLoadLevelWidget* window = Make();
    EXPECT_EQ( window->myPrevButton->GetRect().x, 9 - 480 );
    EXPECT_EQ( window->myNextButton->GetRect().x, 442 );
    window->NextLevels();
    EXPECT_EQ( StripX( window ), 43 - 68 );
    EXPECT_EQ( window->myPrevButton->GetRect().x, 9 );
    window->PrevLevels();
    EXPECT_EQ( StripX( window ), 43 );
    EXPECT_EQ( window->myPrevButton->GetRect().x, 9 - 480 );
    window->MoveButtons( -5000 );
    EXPECT_EQ( window->myNextButton->GetRect().x, 442 - 480 );
}

TEST_F( LoadLevelWidget, ExitClosesOrContinuesTheCurrentLevel )
{
    CLoadLevelWidget* closing = Make( false );
    testsupport::Click( 9 + 33, 35 + 27 );
    EXPECT_TRUE( closing->myIsDying );
    EXPECT_TRUE( chosen.empty() );
    delete closing;

    flowtest::Levels()->LoadedThisFile( flowtest::Levels()->GetLevelFile( 3 ) );
    CLoadLevelWidget* continuing = Make( true );
    testsupport::Click( 9 + 33, 35 + 27 );
    EXPECT_FALSE( continuing->myIsDying );
    EXPECT_EQ( chosen, std::vector<int>{ 3 } );
}

} // namespace
