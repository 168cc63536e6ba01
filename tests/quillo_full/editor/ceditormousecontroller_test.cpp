/*
 * Tests the editor's mouse controller on a small level loaded into a physics task. The fixture
 * gives the controller that task and sends the screen layer's sprites to a set, so a test can see
 * whether the drag indicator is drawn. Each test drives the controller as a pointer would: a
 * MouseMove, then MouseButtonDown and MouseButtonUp. It then reads back what was grabbed, dragged,
 * deleted, pinned or drawn into the background. The last two tests check the indicator's alpha
 * pulse, first through the static IndicatorAlphaAt and then on a live drag.
 */
#include "quillo_full/editor/ceditormousecontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/idraggableinterface.h"
#include "support/shown_sprites.h"

namespace {

using editortest::PictureBody;
using editortest::Screen;
using editortest::Star;
using editortest::Vec;
using editortest::WallPin;
using leveltest::Level;
using leveltest::Square;
using leveltest::World;

// A wall pin over a star over a crate at (0, -6); a star over a crate at (6, -6); the ball at
// (-6, -6); a lone crate at (0, 6).
class EditorMouseController : public flowtest::FlowFixture
{
protected:
    EditorMouseController()
    {
        // The wall pin at (0, -6) sits on a star and on crate_a, and the other star sits on
        // crate_b, so a press at each point tests the pick order among pins, stars and bodies;
        // crate_c at (0, 6) has nothing over it.
        leveltest::Load( task, Level( "<Collectables>" + Star( "0", "-6" ) + Star( "6", "-6" ) + "</Collectables><WallPins>" +
                                      WallPin( "0", "-6" ) + "</WallPins>" +
                                      World( PictureBody( "0", "-6", Square(), "crate_a" ) +
                                             PictureBody( "6", "-6", Square(), "crate_b" ) +
                                             PictureBody( "-6", "-6", leveltest::Circle( "0.75" ), "da_ball" ) +
                                             PictureBody( "0", "6", Square(), "crate_c" ) ) ) );
        // The presses below expect to find this level's objects, so the task is set before any
        // mouse event.
        controller.SetPhysicsTask( &task );
        // Shows reads this set; the destructor sets the implementation back to null before the
        // fixture and its set go away.
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    }
    ~EditorMouseController() override
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
        unlockScreenDirection();
    }

    // A sprite is matched by its raw pointer, so only the very object that was shown counts.
    bool Shows( const ceng::CSmartPtr<ceng::CSprite>& sprite ) const { return shown.count( sprite.Get() ) == 1; }

    // A press of the button at the physics point.
    void PressAt( float x, float y, unsigned int button = 1 )
    {
        // The move comes first so the press happens at the new pointer position.
        controller.MouseMove( Screen( x, y ) );
        controller.MouseButtonDown( button );
    }

    // Zero means nothing is grabbed; otherwise it is the dragged object's type, which the cases
    // read as 1 for a wall pin, 2 for a star and 3 for a body.
    int Grabbed() const { return controller.IsDragging() ? controller.GetDraggedObject()->GetType() : 0; }
    // Counts collectables, so a deleted star shows as one fewer.
    size_t Stars() const { return task.GetImpl()->GetCollectables().size(); }

    quillo::CPhysicsTask task;
    quillo::CEditorMouseController controller;
    std::set<const ceng::CSprite*> shown;
};

TEST_F( EditorMouseController, APressGrabsAPinBeforeAStarBeforeABodyAndOtherBodiesOnlyWhenEverythingMayBeDragged )
{
    const struct
    {
        float x, y;
        bool everything;
        int grabbed;  // 0: a stroke starts instead
        const char* why;
    } cases[] = {
        { 0.0f, -6.0f, false, 1, "the wall pin lies over the star and the crate" },
        { 6.0f, -6.0f, false, 2, "the star lies over the crate" },
        { -6.0f, -6.0f, false, 3, "the ball is always grabbed" },
        { 0.0f, 6.0f, false, 0, "a crate is not grabbed unless everything may be dragged" },
        { 0.0f, 6.0f, true, 3, "now it is" },
        { 0.0f, 0.0f, true, 0, "nothing lies there" },
    };
    // The flag is set again on every row and the button is released after each one, so every press
    // starts from mouse-up.
    for( const auto& c : cases )
    {
        controller.SetDragEverything( c.everything );
        PressAt( c.x, c.y );
        EXPECT_EQ( Grabbed(), c.grabbed ) << c.why;
        // A press leaves the mouse down whether it grabbed something or began a stroke.
        EXPECT_TRUE( controller.IsMouseDown() ) << c.why;
        controller.MouseButtonUp( 1 );
        EXPECT_FALSE( controller.IsMouseDown() ) << c.why;
    }
}

TEST_F( EditorMouseController, AGrabbedObjectFollowsThePointerKeepingWhereItWasHeldAndTurnsAboutIt )
{
    // The press lands 3 px right of and 2 px below the ball's screen point, so the grab offset
    // matters: the later move of (43, -18) must carry the ball by (40, -20), not snap it onto the
    // pointer.
    controller.MouseMove( Screen( -6.0f, -6.0f ) + Vec( 3.0f, 2.0f ) );
    controller.MouseButtonDown( 1 );
    ASSERT_EQ( Grabbed(), 3 );
    quillo::IDraggableInterface* ball = controller.GetDraggedObject();
    const ceng::CPoint<int> before = ball->GetScreenPosition();
    controller.MouseMove( Screen( -6.0f, -6.0f ) + Vec( 43.0f, -18.0f ) );
    // Screen points go through the physics frame and back: a pixel either way.
    EXPECT_NEAR( ball->GetScreenPosition().x, before.x + 40, 1 );
    EXPECT_NEAR( ball->GetScreenPosition().y, before.y - 20, 1 );
    EXPECT_TRUE( Shows( controller.GetIndicator() ) );
    const ceng::CPoint<int> pointer( static_cast<int>( controller.GetPointer().x ), static_cast<int>( controller.GetPointer().y ) );
    EXPECT_EQ( controller.GetMousePositionInScreen(), pointer ) << "unzoomed, the indicator stands on the pointer";

    const ceng::CPoint<int> held = ball->GetScreenPosition();
    // Turning by pi about the pointer mirrors the ball through it: a ball held at h with the
    // pointer at p lands at 2p - h.
    controller.RotateDraggable( 3.14159265f );
    const ceng::CPoint<int> turned = ball->GetScreenPosition();
    EXPECT_NEAR( turned.x, 2 * pointer.x - held.x, 1 ) << "half a turn about the pointer";
    EXPECT_NEAR( turned.y, 2 * pointer.y - held.y, 1 );
    // After the turn the ball's offset from the pointer is the mirrored one, so a move of 10 px
    // must shift it by exactly 10 from where it turned to.
    controller.MouseMove( controller.GetPointer() + Vec( 10.0f, 0.0f ) );
    EXPECT_NEAR( ball->GetScreenPosition().x, turned.x + 10, 1 ) << "the grab offset was taken again";
    EXPECT_NEAR( ball->GetScreenPosition().y, turned.y, 1 );

    // Releasing ends the drag and takes the indicator off the screen.
    controller.MouseButtonUp( 1 );
    EXPECT_FALSE( controller.IsDragging() );
    EXPECT_FALSE( Shows( controller.GetIndicator() ) );
}

TEST_F( EditorMouseController, WithRopeDrawingAPressOnAnObjectDrawsInsteadOfGrabbing )
{
    // Rope mode is on, so a press on the ball must begin a stroke instead of grabbing it.
    controller.SetRopeMode( true );
    PressAt( -6.0f, -6.0f );
    EXPECT_FALSE( controller.IsDragging() );
    EXPECT_TRUE( controller.IsMouseDown() ) << "a stroke is drawn";
    controller.MouseButtonUp( 1 );
}

TEST_F( EditorMouseController, TheRightButtonDeletesWhatIsUnderThePointerButNotWhileSomethingIsGrabbed )
{
    PressAt( -6.0f, -6.0f );
    ASSERT_TRUE( controller.IsDragging() );
    controller.MouseMove( Screen( 6.0f, -6.0f ) );
    // Button 4 is the right button; pressing it over the star at (6, -6) while the ball is held
    // must leave both stars.
    controller.MouseButtonDown( 4 );
    EXPECT_EQ( Stars(), 2u ) << "the right press while dragging removes nothing";
    controller.MouseButtonUp( 1 );

    // With nothing held, the same right press removes the star under the pointer.
    controller.MouseMove( Screen( 6.0f, -6.0f ) );
    controller.MouseButtonDown( 4 );
    EXPECT_EQ( Stars(), 1u );
    controller.MouseButtonUp( 4 );
}

TEST_F( EditorMouseController, ABackgroundStrokeGoesIntoTheBackgroundAndMakesNoBody )
{
    controller.LoadBrushFromFile( bed.brushFile );
    controller.SetDrawingToBackground( true );
    const size_t bodies = leveltest::Bodies( task ).size();
    // A closed square whose top-left corner is at (200, 120), with sides of 60 screen pixels.
    const testsupport::CStroke square = testsupport::SquareStroke( 200.0f, 120.0f, 60.0f );
    controller.MouseMove( square.front() );
    controller.MouseButtonDown( 1 );
    for( const Vec& p : square )
        controller.MouseMove( p );
    controller.MouseButtonUp( 1 );

    // The stroke adds no physics body and counts as no placed object; the background handler holds
    // its drawing data and one stroke sprite instead.
    EXPECT_EQ( leveltest::Bodies( task ).size(), bodies );
    EXPECT_EQ( task.GetObjectCount(), 0 );
    ASSERT_NE( task.GetBackgroundHandler()->GetDrawingData(), nullptr );
    EXPECT_EQ( task.GetBackgroundHandler()->GetStrokeSprites().size(), 1u );
    EXPECT_FALSE( controller.IsMouseDown() );

    // Drawing the same square with the flag cleared checks that the flag alone sent the first
    // stroke to the background.
    controller.SetDrawingToBackground( false );
    controller.MouseMove( square.front() );
    controller.MouseButtonDown( 1 );
    for( const Vec& p : square )
        controller.MouseMove( p );
    controller.MouseButtonUp( 1 );
    EXPECT_EQ( leveltest::Bodies( task ).size(), bodies + 1 ) << "without the flag a stroke is a body again";
}

TEST_F( EditorMouseController, APinGestureOverABodySetsAWallPinOfTypeTwo )
{
    const size_t pins = task.GetImpl()->GetWallPins().size();
    // Nothing lies at (0, 0), so the pin is refused; at (0, 6) crate_c lies under it.
    EXPECT_FALSE( controller.AddUserPin( Vec( 0.0f, 0.0f ), ceng::CSmartPtr<ceng::CSprite>() ) ) << "nothing there";
    ASSERT_TRUE( controller.AddUserPin( Vec( 0.0f, 6.0f ), ceng::CSmartPtr<ceng::CSprite>() ) );
    ASSERT_EQ( task.GetImpl()->GetWallPins().size(), pins + 1 );
    // A pin set by the user gets the sprite file ending in _02.
    EXPECT_EQ( task.GetImpl()->GetWallPins().back()->GetSpriteFile(), "data/gfx/pin_02.xml" );
    // Once the task is flagged to show that nothing more can be made, a further pin is refused
    // even over the crate.
    task.SetNeedShowCantCreateAnymore();
    EXPECT_FALSE( controller.AddUserPin( Vec( 0.0f, 6.0f ), ceng::CSmartPtr<ceng::CSprite>() ) ) << "the object limit";
}

TEST( EditorIndicator, PulsesFromFullDownToHalfAndBackEveryElevenHundredMilliseconds )
{
    const struct
    {
        unsigned int t;
        int alpha;
    } table[] = { { 0, -1 },    { 100, -1 },  { 101, 254 }, { 350, 191 }, { 599, 128 },
                  { 600, 128 }, { 850, 191 }, { 1099, 254 }, { 1100, 255 }, { 5000, 255 } };
    // Up to t = 100 the function gives -1, and the next test reads 255 at those times. From 101
    // the alpha falls to 128 at 599 and 600, then climbs back to 254 at 1099; 350 gives 191, about
    // halfway down. From 1100 on it is 255.
    for( const auto& row : table )
        EXPECT_EQ( quillo::CEditorMouseController::IndicatorAlphaAt( row.t ), row.alpha ) << "t = " << row.t;
}

TEST_F( EditorMouseController, ThePulseRunsOnTheIndicatorAndStartsAgainAfterACycle )
{
    PressAt( -6.0f, -6.0f );
    ASSERT_TRUE( controller.IsDragging() );
    std::vector<int> alphas;
    for( int i = 0; i < 13; ++i )
    {
        // Each update adds 100 ms.
        controller.UpdateDraggingAction( 100 );
        alphas.push_back( controller.GetIndicator()->GetAlpha() );
    }
    // t before each update: 0, 100, ... 1100 (then 0 again), 100.
    EXPECT_EQ( alphas, ( std::vector<int>{ 255, 255, 229, 204, 178, 153, 128, 153, 178, 204, 229, 255, 255 } ) );
    // 13 updates make 1300 ms; the clock started over at 1100, so 200 are left.
    EXPECT_EQ( controller.GetIndicatorTimeMs(), 200u );
    controller.MouseButtonUp( 1 );
}

} // namespace
