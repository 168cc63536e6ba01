// The mouse controller's pins and ropes: a small scribble sets a pin, a line from one pin to
// another becomes a rope.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "Direct3D/screen_direction.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/pin_fixture.h"
#include "quillo_full/world/cquillographicsbridge.h"

namespace {

using pintest::Options;
using pintest::Vec;
using testsupport::CStroke;

// Goes through the camera singleton's integer pixels, so the result is a whole-pixel position, as
// the pointer would report it.
Vec ToScreen( const Vec& metres )
{
    const ceng::CPoint<int> p = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( metres );
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

// A small round scribble of radius 6 pixels about a screen point, 20 points.
CStroke Scribble( const Vec& centre )
{
    CStroke stroke;
    for( int i = 0; i <= 20; ++i )
    {
        // Steps of 0.33 rad reach 6.6 rad at i = 20. That is a little past one full turn of about
        // 6.28 rad, so the scribble closes on itself like a hand-drawn loop.
        const float a = static_cast<float>( i ) * 0.33f;
        stroke.push_back( centre + Vec( 6.0f * std::cos( a ), 6.0f * std::sin( a ) ) );
    }
    return stroke;
}

// A controller over two ledges 8 m apart, with ink surfaces and the test brush.
class ControllerPins : public ::testing::Test
{
protected:
    // The gameplay options are copied before anything else runs, so the destructor can undo any
    // switch a test flips, such as ropeOnePinRopesInUse.
    ControllerPins() : mySavedOptions( Options() )
    {
        controller.SetPhysicsTask( &task );
        // Without a loaded brush a stroke gets no sprite and makes no body, so the brush must be
        // in place before any Draw.
        controller.LoadBrushFromFile( bed.brushFile );
        left = task.AddObject( Vec( -7.0f, 1.0f ), 0.0f, Vec( 4.0f, 1.0f ), 0, ceng::CSmartPtr<ceng::CSprite>(), 1, false, false );
        right = task.AddObject( Vec( 7.0f, 1.0f ), 0.0f, Vec( 4.0f, 1.0f ), 0, ceng::CSmartPtr<ceng::CSprite>(), 1, false, false );
    }
    ~ControllerPins() override
    {
        Options() = mySavedOptions;
        // A stroke in progress locks the screen direction, and unlocking here keeps that lock from
        // reaching the next test.
        unlockScreenDirection();
    }

    // The pointer moves to the first point before the press so the stroke starts there. Every
    // later point arrives as a move with the button held, and the release ends the stroke.
    void Draw( const CStroke& stroke )
    {
        controller.MouseMove( stroke.front() );
        controller.MouseButtonDown( 1 );
        for( size_t i = 1; i < stroke.size(); ++i )
            controller.MouseMove( stroke[ i ] );
        controller.MouseButtonUp( 1 );
    }

    // Pins are kept in the task's user-pin list, not among the bodies, so this count and
    // leveltest::Bodies change independently.
    size_t PinCount() const { return task.GetImpl()->GetUserPins()->GetPins().size(); }

    // Bodies whose id holds "da_rope_".
    std::vector<b2Body*> RopePieces() const
    {
        // Rope pieces are told apart from other bodies only by the id their graphics bridge
        // carries.
        std::vector<b2Body*> pieces;
        for( b2Body* body : leveltest::Bodies( task ) )
            if( quillo::GetGraphicsBridge( body )->GetId().find( "da_rope_" ) != std::string::npos )
                pieces.push_back( body );
        return pieces;
    }

    quillo::options::COptionsGameplay mySavedOptions;
    // Declared before the task and controller, so by member order it is constructed before them
    // and destroyed after them.
    testsupport::CFakeClock clock{ 1000 };
    testsupport::CDrawingBed bed;
    quillo::CPhysicsTask task;
    quillo::CMouseController controller;
    b2Body* left = nullptr;
    b2Body* right = nullptr;
};

TEST_F( ControllerPins, AScribbleOnALedgeSetsAPinAndASecondScribbleOnItSetsNoOther )
{
    const Vec pin( -6.0f, 0.6f );
    Draw( Scribble( ToScreen( pin ) ) );
    ASSERT_EQ( PinCount(), 1u );
    const quillo::CUserPin* set = task.GetImpl()->GetUserPins()->GetPins()[ 0 ];
    // The point lies over the left ledge, so the set pin must report that ledge as its base body.
    EXPECT_EQ( set->GetBaseBody(), left );
    EXPECT_NEAR( set->GetPosition().x, pin.x, 0.3f ) << "at the scribble's centre";
    EXPECT_EQ( leveltest::Bodies( task ).size(), 2u ) << "and no body";

    // A second scribble 0.3 m from the first pin, on the same ledge, is absorbed: the pin count
    // stays one and still no body appears.
    Draw( Scribble( ToScreen( pin + Vec( 0.3f, 0.0f ) ) ) );
    EXPECT_EQ( PinCount(), 1u );
    EXPECT_EQ( leveltest::Bodies( task ).size(), 2u );
}

TEST_F( ControllerPins, ALineFromOnePinToAnotherBecomesARopeHangingBetweenThem )
{
    Draw( Scribble( ToScreen( Vec( -6.0f, 0.6f ) ) ) );
    Draw( Scribble( ToScreen( Vec( 6.0f, 0.6f ) ) ) );
    // Both pins must exist first. The line's ends lie 0.4 m from each pin in x and in y, near
    // enough to be carried onto them.
    ASSERT_EQ( PinCount(), 2u );
    // Drawn from near the first pin to near the second: the ends are carried to the pins.
    Draw( testsupport::LineStroke( ToScreen( Vec( -5.6f, 0.2f ) ), ToScreen( Vec( 5.6f, 0.2f ) ) ) );

    const std::vector<b2Body*> pieces = RopePieces();
    ASSERT_GE( pieces.size(), 11u );
    const std::string id = quillo::GetGraphicsBridge( pieces.front() )->GetId();
    // The front piece's id must begin with the 19 characters of "removeable_da_rope_".
    EXPECT_EQ( id.compare( 0, 19, "removeable_da_rope_" ), 0 ) << id;
    EXPECT_TRUE( pintest::Joined( left, pieces.back() ) ) << "the oldest piece hangs from the first pin";
    // The other end of the list is joined to the second pin, so the rope's two ends hang from
    // different ledges.
    EXPECT_TRUE( pintest::Joined( right, pieces.front() ) );
}

TEST_F( ControllerPins, ALineFromAPinBackToItStaysALineUnlessOnePinRopesAreOn )
{
    // This pin sits at y = 0. The line below passes 0.5 m under it and ends 1.7 m to each side, so
    // both ends fall near this one pin.
    Draw( Scribble( ToScreen( Vec( -6.0f, 0.0f ) ) ) );
    ASSERT_EQ( PinCount(), 1u );
    const CStroke line = testsupport::LineStroke( ToScreen( Vec( -7.7f, -0.5f ) ), ToScreen( Vec( -4.3f, -0.5f ) ) );
    Draw( line );
    EXPECT_TRUE( RopePieces().empty() );
    // Three bodies are the two ledges and the line itself. By default a line with both ends on one
    // pin is not a rope.
    ASSERT_EQ( leveltest::Bodies( task ).size(), 3u ) << "a line body";

    // With the option on, the very same stroke is drawn again and now becomes a rope.
    Options().ropeOnePinRopesInUse = true;
    Draw( line );
    EXPECT_FALSE( RopePieces().empty() );
}

TEST_F( ControllerPins, APinThatGoesWhileAStrokeStartedOnItIsDrawnIsNoLongerUsed )
{
    Draw( Scribble( ToScreen( Vec( -6.0f, 0.6f ) ) ) );
    Draw( Scribble( ToScreen( Vec( 6.0f, 0.6f ) ) ) );
    const CStroke line = testsupport::LineStroke( ToScreen( Vec( -5.6f, 0.2f ) ), ToScreen( Vec( 5.6f, 0.2f ) ) );
    controller.MouseMove( line.front() );
    controller.MouseButtonDown( 1 );
    // Only the first half of the points go in before the pin is removed, so the stroke is still
    // open when its starting pin disappears.
    for( size_t i = 1; i < line.size() / 2; ++i )
        controller.MouseMove( line[ i ] );
    // A double tap elsewhere (another finger) takes the first pin away mid-stroke.
    task.RemoveObject( Vec( -6.0f, 0.6f ) );
    // RemoveObject at the pin's point took the pin, not a ledge, so one pin remains.
    ASSERT_EQ( PinCount(), 1u );
    for( size_t i = line.size() / 2; i < line.size(); ++i )
        controller.MouseMove( line[ i ] );
    controller.MouseButtonUp( 1 );
    EXPECT_TRUE( RopePieces().empty() ) << "one end on no pin: a line";
}

} // namespace
