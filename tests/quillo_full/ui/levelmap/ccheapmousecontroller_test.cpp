/*
 * Tests that the cheap mouse controller reads the engine's single mouse and passes moves and
 * button-1 presses to the fixture's cheap UI only inside its Update. They also check that it maps
 * the screen position through the camera offset unless told not to. Both tests use the CCheapUiBed
 * fixture: its Button helper makes widgets whose over, out and click signals go to the shared log,
 * tagged with the widget id.
 */
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"

#include <gtest/gtest.h>

#include "ceng/inputdevice/mouse.h"
#include "quillo_full/ui/levelmap/cheap_fixture.h"

namespace {

using quillo::CCheapMouseController;
using quillo::CCheapWidget;
using testsupport::Names;
typedef ceng::math::CVector2<float> Vec;

class CheapMouseController : public testsupport::CCheapUiBed
{
};

TEST_F( CheapMouseController, AppliesInputOnlyInItsUpdate )
{
    CCheapWidget* a = Button( 100, 100, 50, 50, 4 );
    CCheapMouseController controller( ui );
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();

    // The move and the press are only recorded here; the next Update hands both to the UI in one
    // pass, which is why nothing is hovered yet.
    mouse->MouseMove( 110, 110 );
    mouse->MouseButtonDown( 1 );
    EXPECT_EQ( ui.GetHovered(), nullptr ) << "nothing before the update";
    controller.Update();
    EXPECT_EQ( ui.GetHovered(), a );
    EXPECT_TRUE( a->IsMouseDownState() );
    mouse->MouseButtonUp( 4 ); // another button: ignored
    controller.Update();
    // The log holds only the hover, because releasing button 4 left button 1's press open and so
    // no click fired.
    EXPECT_EQ( log.events, Names( { "over 4" } ) );
    // Releasing button 1 over the pressed widget finishes the press, and the next Update turns it
    // into a click.
    mouse->MouseButtonUp( 1 );
    controller.Update();
    EXPECT_EQ( log.events, Names( { "over 4", "click 4" } ) );

    // A finger that stays put is not tested again, even when the button moves away.
    a->GetSprite()->MoveTo( 300, 300 );
    controller.Update();
    EXPECT_EQ( ui.GetHovered(), a );
    // A move of one pixel makes the controller test the position again, and the button now lies at
    // (300, 300), so nothing is hovered.
    mouse->MouseMove( 111, 110 );
    controller.Update();
    EXPECT_EQ( ui.GetHovered(), nullptr );

    // Disabled, nothing is recorded.
    controller.SetEnabled( false );
    // The move and press made while disabled are not kept for later: after re-enabling, Update
    // neither hovers the button under (310, 310) nor presses it.
    mouse->MouseMove( 310, 310 );
    mouse->MouseButtonDown( 1 );
    controller.SetEnabled( true );
    controller.Update();
    EXPECT_EQ( ui.GetHovered(), nullptr );
    EXPECT_FALSE( a->IsMouseDownState() );
}

TEST_F( CheapMouseController, SeesTheFingerThroughTheCamera )
{
    Button( 100, 100, 50, 50, 5 );
    CCheapMouseController controller( ui );
    quillo::CCamera::GetSingletonPtr()->SetTransformOffset( Vec( 250.0f, 160.0f ) ); // the view panned 10 right
    // The expected 145 is the screen x of 155 shifted back by the 10-unit pan this offset gives,
    // which still lies inside the 100..150 button, so the Update below finds it.
    ceng::CMouse::GetSingletonPtr()->MouseMove( 155, 120 );
    EXPECT_EQ( controller.GetMousePos().x, 145.0f );
    controller.Update();
    EXPECT_NE( ui.GetHovered(), nullptr );

    // With conversion off the raw screen x of 155 comes back unchanged.
    controller.SetConvertThroughCamera( false );
    EXPECT_EQ( controller.GetMousePos().x, 155.0f );
}

} // namespace
