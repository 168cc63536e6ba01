// A stroke drawn through the mouse controller, on the headless device: the frame shows it where
// it was drawn, and it moves and turns with its body as the body falls onto a ledge's corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"

namespace {

using platform::CFrameImage;
typedef ceng::math::CVector2<float> Vec;

// True when a pixel within radius of p shows the light stroke on the dark screen.
bool InkNear( const CFrameImage& frame, const Vec& p, int radius = 4 )
{
    for( int dy = -radius; dy <= radius; ++dy )
        for( int dx = -radius; dx <= radius; ++dx )
        {
            const platform::CRgba pixel =
                frame.GetPixel( static_cast<int>( std::lround( p.x ) ) + dx, static_cast<int>( std::lround( p.y ) ) + dy );
            if( std::max( { pixel.r, pixel.g, pixel.b } ) > 100 )
                return true;
        }
    return false;
}

// Points of a 60-pixel square around its centre (the middles of its sides, or its corners),
// turned by angle radians on the screen (y down, as the body turns).
std::vector<Vec> SquarePoints( const Vec& centre, float angle, bool corners )
{
    const float h = 30.0f;
    const std::vector<Vec> sides = { Vec( 0.0f, -h ), Vec( h, 0.0f ), Vec( 0.0f, h ), Vec( -h, 0.0f ) };
    const std::vector<Vec> ends = { Vec( -h, -h ), Vec( h, -h ), Vec( h, h ), Vec( -h, h ) };
    std::vector<Vec> points;
    for( Vec p : corners ? ends : sides )
        points.push_back( centre + p.Rotate( angle ) );
    return points;
}

TEST( MouseControllerFrame, TheStrokeShowsWhereItWasDrawnAndTurnsWithItsBody )
{
    ceng::Random( 0, 1 );
    ceng::LGMRandom::SetSeed( 99 );
    std::srand( 3 );
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    quillo::CPhysicsTask task;
    // A ledge without a picture, whose right end lies under the square's left half.
    quillo::physics::CBodyDef ledge;
    ledge.position.Set( -10.0f, -2.0f );
    quillo::physics::CShapeDef slab;
    slab.type = quillo::physics::CShapeDef::type_box;
    slab.halfExtents.Set( 4.0f, 0.5f );
    slab.density = 0.0f;
    ledge.shapes.push_back( slab );
    ASSERT_NE( task.GetImpl()->GetWorld()->CreateBody( ledge ), nullptr );

    quillo::CMouseController controller;
    controller.SetPhysicsTask( &task );
    controller.SetDrawingColor( ceng::CColor<unsigned char>( 240, 240, 240, 255 ) );
    const testsupport::CStroke square = testsupport::SquareStroke( 130.0f, 50.0f, 60.0f );
    controller.MouseMove( square.front() );
    controller.MouseButtonDown( 1 );
    for( const Vec& p : square )
        controller.MouseMove( p );
    controller.MouseButtonUp( 1 );

    b2Body* box = task.GetImpl()->GetWorld()->GetFirstBody();
    ASSERT_NE( box, nullptr );
    ASSERT_NE( box->GetType(), b2_staticBody ) << "the square's body";

    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage drawn = screen.Draw();
    for( const Vec& middle : SquarePoints( Vec( 160.0f, 80.0f ), 0.0f, false ) )
        EXPECT_TRUE( InkNear( drawn, middle ) ) << "where it was drawn, at " << middle.x << ", " << middle.y;
    EXPECT_FALSE( InkNear( drawn, Vec( 160.0f, 80.0f ) ) ) << "an outline";

    // It falls onto the ledge's corner and tips over it.
    for( int step = 0; step < 90; ++step )
        task.Update( 0.016f );
    const float angle = box->GetAngle();
    ASSERT_GT( std::fabs( angle ), 0.3f ) << "it has turned";
    const ceng::CPoint<int> at =
        quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( Vec( box->GetPosition().x, box->GetPosition().y ) );
    const Vec centre( static_cast<float>( at.x ), static_cast<float>( at.y ) );
    ASSERT_GT( centre.y, 100.0f ) << "it has fallen";

    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage fallen = screen.Draw();
    for( bool corners : { false, true } )
        for( const Vec& p : SquarePoints( centre, angle, corners ) )
            EXPECT_TRUE( InkNear( fallen, p, 5 ) ) << "the turned outline, at " << p.x << ", " << p.y;
    // The upright square's corners lie well outside a square turned by more than 0.3 rad.
    for( const Vec& corner : SquarePoints( centre, 0.0f, true ) )
        EXPECT_FALSE( InkNear( fallen, corner, 2 ) ) << "not upright, at " << corner.x << ", " << corner.y;
}

TEST( MouseControllerFrame, AStrokeWhoseBodyIsNotCentredInItStaysWhereItWasDrawn )
{
    ceng::Random( 0, 1 );
    ceng::LGMRandom::SetSeed( 99 );
    std::srand( 3 );
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    quillo::CPhysicsTask task;
    quillo::CMouseController controller;
    controller.SetPhysicsTask( &task );
    controller.SetDrawingColor( ceng::CColor<unsigned char>( 240, 240, 240, 255 ) );
    // A right triangle: its body's centre of mass lies a third of the way in from the right
    // angle, 15 pixels off the middle of the stroke's picture.
    const std::vector<Vec> corners = { Vec( 200.0f, 60.0f ), Vec( 290.0f, 60.0f ), Vec( 200.0f, 150.0f ),
                                       Vec( 200.0f, 64.0f ) };
    const testsupport::CStroke triangle = testsupport::HandStroke( corners );
    controller.MouseMove( triangle.front() );
    controller.MouseButtonDown( 1 );
    for( const Vec& p : triangle )
        controller.MouseMove( p );
    controller.MouseButtonUp( 1 );
    ASSERT_EQ( task.GetImpl()->GetWorld()->GetBodyCount(), 1 );

    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage drawn = screen.Draw();
    const Vec where[] = { Vec( 203.0f, 63.0f ), Vec( 245.0f, 60.0f ), Vec( 283.0f, 62.0f ), Vec( 245.0f, 105.0f ),
                          Vec( 202.0f, 143.0f ), Vec( 200.0f, 105.0f ) };
    for( const Vec& p : where )
        EXPECT_TRUE( InkNear( drawn, p ) ) << "the stroke as drawn, at " << p.x << ", " << p.y;
    EXPECT_FALSE( InkNear( drawn, Vec( 230.0f, 90.0f ) ) ) << "inside the triangle";
}

} // namespace
