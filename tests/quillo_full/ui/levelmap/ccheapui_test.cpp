/*
 * Tests the cheap UI's hit test, hover, press and click handling on widgets made by the fixture's
 * Button helper, which logs each widget's over, out and click signals by id. CSpriteBed::Played
 * records the animations each sprite was asked to play, so the tests can check signals and sprite
 * feedback side by side. Input reaches the UI as MouseMoved, MouseDown and MouseUp calls in that
 * order, as the mouse controller would send them. The tests pin down which of two overlapping
 * widgets wins and how a press that slides away is cancelled. They also check that repeated states
 * stay silent and that a click handler may empty the UI.
 */
#include "quillo_full/ui/levelmap/ccheapui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillo_full/ui/levelmap/cheap_fixture.h"

namespace {

using quillo::CCheapUi;
using quillo::CCheapWidget;
using testsupport::CSpriteBed;
using testsupport::Names;
typedef ceng::math::CVector2<float> Vec;

// Clears the UI when a button is clicked.
struct CClearer
{
    // Clearing the UI from inside the click slot removes the very widget whose signal is running;
    // the last test checks the UI copes with that.
    void Click( int ) { ui->Clear(); }
    CCheapUi* ui = nullptr;
    ceng::CMyIncomingSignals myIncomingSignals;
};

class CheapUi : public testsupport::CCheapUiBed
{
};

TEST_F( CheapUi, HitsTheScaledRectangleWithoutItsRightAndBottomEdges )
{
    CCheapWidget* plain = Button( 10, 20, 40, 30, 1 );
    CCheapWidget* scaled = Button( 10, 20, 40, 30, 2 );
    scaled->GetSprite()->Resize( 80, 15 ); // drawn at twice the width, half the height
    struct Case { Vec p; bool plain; bool scaled; const char* why; };
    // Hits are half-open, so x must lie in [left, left + drawn width) and y in [top, top + drawn
    // height); the plain button covers 10..50 by 20..50, the scaled one 10..90 by 20..35.
    const Case cases[] = {
        { Vec( 10.0f, 20.0f ), true, true, "the top-left corner is in" },
        { Vec( 49.9f, 49.9f ), true, false, "just inside the plain bottom-right" },
        { Vec( 50.0f, 20.0f ), false, true, "the right edge is out" },
        { Vec( 10.0f, 50.0f ), false, false, "the bottom edge is out" },
        { Vec( 9.9f, 25.0f ), false, false, "left of the left edge" },
        { Vec( 89.9f, 34.9f ), false, true, "inside the scaled size" },
        { Vec( 90.0f, 25.0f ), false, false, "the scaled right edge is out" },
        { Vec( 30.0f, 35.0f ), true, false, "the scaled bottom edge is out" },
    };
    for( const Case& c : cases )
    {
        EXPECT_EQ( plain->IsMouseOver( c.p ), c.plain ) << c.why;
        EXPECT_EQ( scaled->IsMouseOver( c.p ), c.scaled ) << c.why;
    }
    // A widget without a sprite is never hit, whatever the point.
    CCheapWidget nothing( ceng::CSmartPtr<ceng::CSprite>( nullptr ) );
    EXPECT_FALSE( nothing.IsMouseOver( Vec( 0.0f, 0.0f ) ) );
}

TEST_F( CheapUi, TheFirstCreatedOfOverlappingButtonsIsHoveredAndKeepsItsHover )
{
    CCheapWidget* a = Button( 0, 0, 50, 50, 1 );
    CCheapWidget* b = Button( 30, 0, 50, 50, 2 );
    // At x 40 both buttons overlap (a covers 0..50, b 30..80), and the one created first is
    // returned.
    EXPECT_EQ( ui.FindWidgetAtPos( Vec( 40.0f, 10.0f ) ), a );

    ui.MouseMoved( Vec( 40.0f, 10.0f ) );
    EXPECT_EQ( ui.GetHovered(), a );
    ui.MouseMoved( Vec( 45.0f, 10.0f ) ); // over both: a keeps it
    EXPECT_EQ( ui.GetHovered(), a );
    ui.MouseMoved( Vec( 60.0f, 10.0f ) ); // off a: b takes it in the same move
    EXPECT_EQ( ui.GetHovered(), b );
    ui.MouseMoved( Vec( 40.0f, 10.0f ) ); // b keeps it over the overlap
    EXPECT_EQ( ui.GetHovered(), b );
    // Only hover changes are signalled: moves that keep the same hovered widget add nothing to the
    // log.
    EXPECT_EQ( log.events, Names( { "over 1", "out 1", "over 2" } ) );
    // Each hover change also plays the matching mouse_over or mouse_out animation on the sprite.
    EXPECT_EQ( CSpriteBed::Played( a->GetSprite() ), Names( { "mouse_over", "mouse_out" } ) );
}

TEST_F( CheapUi, APressReleasedOnTheButtonClicksItAndASlideToAnotherDoesNot )
{
    CCheapWidget* a = Button( 0, 0, 50, 50, 7 );
    CCheapWidget* b = Button( 100, 0, 50, 50, 8 );

    ui.MouseMoved( Vec( 10.0f, 10.0f ) );
    ui.MouseDown();
    ui.MouseUp();
    // A press and release with the finger still on the button gives one click, and the sprite
    // plays mouse_down then mouse_up.
    EXPECT_EQ( log.events, Names( { "over 7", "click 7" } ) );
    EXPECT_EQ( CSpriteBed::Played( a->GetSprite() ), Names( { "mouse_over", "mouse_down", "mouse_up" } ) );

    // Both logs are cleared so the slide below is judged only by what follows.
    log.events.clear();
    CSpriteBed::Played( a->GetSprite() ).clear();
    ui.MouseDown();
    ui.MouseMoved( Vec( 110.0f, 10.0f ) );
    EXPECT_FALSE( a->IsMouseDownState() ) << "the press shows only while the finger is on it";
    ui.MouseUp();
    EXPECT_EQ( log.events, Names( { "out 7", "over 8" } ) ) << "no click";
    // Sliding off plays mouse_out between the press and the release; the release still plays
    // mouse_up on a, but no click is sent.
    EXPECT_EQ( CSpriteBed::Played( a->GetSprite() ), Names( { "mouse_down", "mouse_out", "mouse_up" } ) );
    EXPECT_TRUE( CSpriteBed::Played( b->GetSprite() ) == Names( { "mouse_over" } ) );
    // The release forgets the press even though it ended off the pressed widget.
    EXPECT_EQ( ui.GetPressed(), nullptr );

    ui.MouseDown(); // a press on nothing
    ui.MouseMoved( Vec( 300.0f, 10.0f ) );
    ui.MouseUp();
    // Only the out of b is added: a press that began on nothing clicks nothing.
    EXPECT_EQ( log.events, Names( { "out 7", "over 8", "out 8" } ) );
}

TEST_F( CheapUi, RepeatedStatesAreSilentAndTheAltSpriteFollowsTheHover )
{
    CCheapWidget* a = Button( 0, 0, 50, 50, 3 );
    ceng::CSmartPtr<ceng::CSprite> alt = bed.Sprite( 0, 0, 20, 10 );
    a->SetAltSprite( alt );

    // A state set twice is signalled once, and clearing a press that never happened is silent.
    a->SetMouseOver( true );
    a->SetMouseOver( true );
    a->SetMouseDown( false );
    EXPECT_EQ( log.events, Names( { "over 3" } ) );
    EXPECT_EQ( CSpriteBed::Played( a->GetSprite() ), Names( { "mouse_over" } ) );

    // Hovered: the alt sprite is centred on the finger, even off the button (the engine
    // puts the middle of a 20 x 10 sprite on (100, 100) at (89, 94)).
    a->IsMouseOver( Vec( 100.0f, 100.0f ) );
    // The existing comment's numbers: 100 less half of 20 is 90 and 100 less half of 10 is 95, and
    // the engine places the sprite at (89, 94).
    EXPECT_EQ( alt->GetRect().x, 89 );
    EXPECT_EQ( alt->GetRect().y, 94 );
    a->SetMouseOver( false );
    // IsMouseOver moves the alt sprite only while the widget is hovered; here it is not hovered,
    // so the sprite stays at (89, 94).
    a->IsMouseOver( Vec( 200.0f, 200.0f ) );
    EXPECT_EQ( alt->GetRect().x, 89 ) << "not hovered and missed: it stays";
}

TEST_F( CheapUi, AClickHandlerMayClearTheUi )
{
    CClearer clearer;
    clearer.ui = &ui;
    CCheapWidget* a = Button( 0, 0, 50, 50, 1 );
    // The clearing slot is connected after the fixture's logging slots on the same click signal.
    a->myClickSignal.Connect( new ceng::CSlot( &clearer, &CClearer::Click ) );
    ui.MouseMoved( Vec( 5.0f, 5.0f ) );
    ui.MouseDown();
    ui.MouseUp();
    // After the handler empties the UI, no widget and no hover remain for the rest of MouseUp to
    // act on.
    EXPECT_TRUE( ui.GetWidgets().empty() );
    EXPECT_EQ( ui.GetHovered(), nullptr );
}

} // namespace
