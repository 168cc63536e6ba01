// The ball kick as the player sees it, on the headless device with the game's own pictures: a
// tap anywhere on a ball lying still kicks it and shows no cannot-kick icon, in the plain view
// and zoomed in; a tap on the ball during the kick's rest shows the icon at the pointer; the
// rest bar shows full in the first frame after the kick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"

namespace {

using platform::CFrameImage;
typedef ceng::math::CVector2<float> Vec;

// The ball lies on a slab, its centre at screen pixel (240, 183): in view at zoom 1 and 2.
const Vec ball_at( 0.0f, -4.5f );
const Vec ball_screen( 240.0f, 183.0f );

// The red of the cannot-kick icon.
bool IconRed( const platform::CRgba& pixel )
{
    return pixel.r > 150 && pixel.g < 80 && pixel.b < 80;
}

// Pixels of [x0, x1) x [y0, y1) that pass the test.
template <class Test>
int Count( const CFrameImage& frame, int x0, int y0, int x1, int y1, Test test )
{
    int count = 0;
    for( int y = y0; y < y1; ++y )
        for( int x = x0; x < x1; ++x )
            count += test( frame.GetPixel( x, y ) ) ? 1 : 0;
    return count;
}

int IconPixels( const CFrameImage& frame )
{
    return Count( frame, 0, 0, 480, 320, IconRed );
}

// Icon pixels outside the cursor picture as placed for a pointer at p: its top left corner 5
// pixels left of and 6 above the pointer, the picture 48 x 24 pixels.
int IconPixelsAway( const CFrameImage& frame, const Vec& p )
{
    const int x = static_cast<int>( p.x ) - 5;
    const int y = static_cast<int>( p.y ) - 6;
    return IconPixels( frame ) - Count( frame, x, y, x + 48, y + 24, IconRed );
}

quillo::CCamera* Camera()
{
    return quillo::CCamera::GetSingletonPtr();
}

// The display point over the screen point p in the current view.
Vec Display( const Vec& p )
{
    const float zoom = Camera()->GetTransformScale();
    const Vec offset = Camera()->GetTransformOffset();
    return Vec( ( p.x - 240.0f ) * zoom + offset.x, ( p.y - 160.0f ) * zoom + offset.y );
}

// The game's cursor goes with the graphics it was shown on.
struct CCursorGoesLast
{
    CCursorGoesLast() { quillo::CMouseCursor::GetSingletonPtr()->Clear(); }
    ~CCursorGoesLast() { delete ceng::CStaticSingleton<quillo::CMouseCursor>::GetSingletonPtr(); }
};

// A level of the ball lying still on a slab, a controller and the game's cursor, drawn on the
// headless device on a fake clock, in a view zoomed about the screen centre. Pointer events go
// to the cursor at the display point and to the controller at the screen point under it, as
// the mouse device and the gameplay hand them on.
class CKickLevel
{
public:
    explicit CKickLevel( float zoom )
    {
        Camera()->SetTransformScale( zoom );
        Camera()->SetTransformOffset( Vec( 240.0f, 160.0f ) );
        quillo::physics::CBodyDef slab;
        slab.position.Set( 0.0f, -3.25f );
        quillo::physics::CShapeDef box;
        box.type = quillo::physics::CShapeDef::type_box;
        box.halfExtents.Set( 12.0f, 0.5f );
        box.friction = 0.3f;
        slab.shapes.push_back( box );
        EXPECT_NE( task.GetImpl()->GetWorld()->CreateBody( slab ), nullptr );
        task.AddTheBall( ball_at, false );
        controller.SetPhysicsTask( &task );
        for( int step = 0; step < 60; ++step )
            task.Update( 0.016f );
    }
    ~CKickLevel() { Camera()->SetTransformScale( 1.0f ); }
    CKickLevel( const CKickLevel& ) = delete;
    CKickLevel& operator=( const CKickLevel& ) = delete;

    // A finger's tap at the display point d: a move there, a press and a release.
    void Tap( const Vec& d )
    {
        const ceng::CPoint<int> at( static_cast<int>( d.x ), static_cast<int>( d.y ) );
        quillo::CMouseCursor* cursor = quillo::CMouseCursor::GetSingletonPtr();
        cursor->MouseMove( at.x, at.y );
        controller.MouseMove( Camera()->ConvertMousePosition( at ) );
        cursor->MouseButtonDown( 1 );
        controller.MouseButtonDown( 1 );
        cursor->MouseButtonUp( 1 );
        controller.MouseButtonUp( 1 );
    }

    // The frame as the graphics task draws it now.
    CFrameImage Draw()
    {
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        return screen.Draw();
    }

    // One 17 ms step of play, then its frame.
    CFrameImage Step()
    {
        clock.Advance( 17 );
        task.Update( 0.016f );
        controller.Update();
        return Draw();
    }

    float BallSpeed() const { return task.GetImpl()->GetBallPhysicsObject()->GetLinearVelocity().Length(); }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CScreenFrame screen;
    CCursorGoesLast cursor;
    quillo::CPhysicsTask task;
    quillo::CMouseController controller;
};

TEST( KickFrame, ATapAnywhereOnTheBallKicksItWithoutTheCannotKickIcon )
{
    const struct
    {
        Vec offset;   // from the ball's centre, screen pixels
        const char* where;
    } sides[] = { { Vec( -8.0f, 0.0f ), "left" }, { Vec( 8.0f, 0.0f ), "right" },
                  { Vec( 0.0f, -7.0f ), "top" },  { Vec( 0.0f, 7.0f ), "bottom" } };
    for( const float zoom : { 1.0f, 2.0f } )
        for( const auto& side : sides )
        {
            SCOPED_TRACE( std::string( side.where ) + " at zoom " + std::to_string( zoom ) );
            CKickLevel level( zoom );
            ASSERT_LT( level.BallSpeed(), 0.05f ) << "lying still";
            const Vec pointer = Display( ball_screen + side.offset );
            level.Tap( pointer );
            ASSERT_EQ( level.task.GetKickingCount(), 1 ) << "kicked";
            EXPECT_EQ( IconPixels( level.Draw() ), 0 ) << "at once";
            // The ball rolls over or away from the pointer through the rest's first second.
            for( int step = 0; step < 60; ++step )
                EXPECT_EQ( IconPixels( level.Step() ), 0 ) << "after " << step + 1 << " steps";
            EXPECT_GT( level.BallSpeed(), 1.0f ) << "it rolls";
        }
}

TEST( KickFrame, ATapOnTheBallDuringTheRestShowsTheIconAtThePointer )
{
    for( const float zoom : { 1.0f, 2.0f } )
    {
        SCOPED_TRACE( "zoom " + std::to_string( zoom ) );
        CKickLevel level( zoom );
        level.Tap( Display( ball_screen ) );
        for( int step = 0; step < 20; ++step )
            level.Step();
        const b2Vec2 ball = level.task.GetImpl()->GetBallPhysicsObject()->GetPosition();
        const ceng::CPoint<int> rolled = Camera()->ConvertPhysicsToScreen( Vec( ball.x, ball.y ) );
        const Vec pointer = Display( Vec( static_cast<float>( rolled.x ), static_cast<float>( rolled.y ) ) );
        level.Tap( pointer );
        EXPECT_EQ( level.task.GetKickingCount(), 1 ) << "the rest refused the kick";
        level.clock.Advance( 17 );
        const CFrameImage frame = level.Draw();
        EXPECT_GT( IconPixels( frame ), 30 ) << "the icon shows";
        EXPECT_EQ( IconPixelsAway( frame, pointer ), 0 ) << "at the pointer (" << pointer.x << ", " << pointer.y << ")";
    }
}

// The bar's fill, orange, at its left and right ends (the fill spans 190 to 289 across, 10 to
// 17 down; the dark track lies around it).
TEST( KickFrame, TheRestBarShowsFullInTheFirstFrameAfterTheKick )
{
    const auto orange = []( const platform::CRgba& pixel ) { return pixel.r > 200 && pixel.g > 110 && pixel.b < 90; };
    CKickLevel level( 1.0f );
    EXPECT_EQ( Count( level.Draw(), 186, 6, 296, 22, orange ), 0 ) << "no bar before the kick";
    level.Tap( Display( ball_screen ) );
    const CFrameImage frame = level.Step();
    EXPECT_EQ( Count( frame, 190, 12, 193, 16, orange ), 12 ) << "the left end";
    EXPECT_EQ( Count( frame, 286, 12, 289, 16, orange ), 12 ) << "the right end";
}

} // namespace
