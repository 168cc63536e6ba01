/*
 * Tests the bridge that ties a physics body to its sprite. Pose updates are placed on the sprite
 * through the camera, and only when the pose changes. The bridge owns its collision listener and
 * rest record and can tint its sprite. Releasing a body clears rope links that point back to it.
 * Wireframe debug lines are queued on a timed option. The fixture gives a fake graphics factory
 * and a 20 x 10 pixel sprite built on one of its buffers.
 */
#include "quillo_full/cquillographicsbridge.h"

#include <gtest/gtest.h>

#include <memory>

#include <box2d/b2_body.h>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/cphysicstask.h"
#include "quillo_full/cphysicstaskimpl.h"
#include "quillo_full/icollisionlistener.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

using ceng::math::CVector2;
using quillo::CQuilloGraphicsBridge;

namespace {

// Counts live listeners through a shared int: up in the constructor, down in the destructor. The
// test can then see when the bridge deletes a listener.
class CListener : public quillo::ICollisionListener
{
public:
    explicit CListener( int* alive ) : myAlive( alive ) { ++*myAlive; }
    ~CListener() override { --*myAlive; }
    void OnCollision( void*, float, const CVector2<float>& ) override {}
    void Serialize( ceng::CXmlFileSys* ) override {}

private:
    int* myAlive;
};

// The global Direct3D object's queue of debug lines, where wireframes are put.
ceng::impl::CDirect3DDebugLines& DebugLines()
{
    return ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines;
}

class GraphicsBridge : public ::testing::Test
{
protected:
    // The sprite's 20 x 10 size is what the rectangle checks below rely on.
    GraphicsBridge() : sprite( new ceng::CSprite( gfx.NewBuffer( 20, 10 ) ) ) {}

    testsupport::CFakeGfxFactory gfx;
    ceng::CSmartPtr<ceng::CSprite> sprite;
};

} // namespace

TEST_F( GraphicsBridge, TheSpriteFollowsOnlyAChangedPoseCentredThroughTheCamera )
{
    CQuilloGraphicsBridge bridge( sprite );
    // The starting pose is (0, 0) at angle 1: giving it again changes nothing.
    bridge.UpdatePosition( CVector2<float>( 0.0f, 0.0f ), 1.0f, CVector2<float>() );
    // Left at x 0 and with no centre point, so the repeated pose drew nothing.
    EXPECT_EQ( sprite->GetX(), 0 );
    EXPECT_EQ( sprite->GetCenterPointImpl(), nullptr );

    bridge.SetInitialRotation( 0.25f );
    bridge.UpdatePosition( CVector2<float>( 0.0f, 0.0f ), 0.75f, CVector2<float>() ); // angle alone
    // Angle 0.75 with initial rotation 0.25 leaves the sprite at 0.5. Centred at (240, 243), the
    // 20 x 10 sprite's rectangle starts at (240 - 10, 243 - 5) = (230, 238).
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 240.0f, 243.0f ) );
    EXPECT_EQ( sprite->GetRect(), ceng::CRect<int>( 230, 238, 20, 10 ) );
    EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myAngle, 0.5f );

    bridge.UpdatePosition( CVector2<float>( 1.0f, 1.0f ), 0.75f, CVector2<float>() );
    // A move of (1, 1) m shifts the centre by (15, 13) pixels, from (240, 243) to (255, 256).
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 255.0f, 256.0f ) );
    EXPECT_EQ( bridge.GetPosition(), CVector2<float>( 1.0f, 1.0f ) );

    // Moving the sprite by hand shows whether the next update places it again.
    sprite->MoveTo( 0, 0 );
    bridge.UpdatePosition( CVector2<float>( 1.0f, 1.0f ), 0.75f, CVector2<float>() );
    EXPECT_EQ( sprite->GetX(), 0 ) << "an unchanged pose does not redraw";
    // Redraw places the sprite from the stored pose even though the pose has not changed.
    bridge.Redraw();
    EXPECT_EQ( sprite->GetCenterPos(), CVector2<float>( 255.0f, 256.0f ) );
}

TEST_F( GraphicsBridge, ItOwnsItsListenerAndRestRecordAndTintsItsSprite )
{
    int alive = 0;
    int body = 0;
    {
        CQuilloGraphicsBridge bridge( sprite );
        bridge.SetCollisionListener( new CListener( &alive ) );
        bridge.SetBody( &body );
        EXPECT_EQ( bridge.GetCollisionListener()->GetBody(), &body );
        // Setting a second listener deletes the first, so one stays alive.
        bridge.SetCollisionListener( new CListener( &alive ) );
        EXPECT_EQ( alive, 1 );
        EXPECT_EQ( bridge.GetCollisionListener()->GetBody(), nullptr ) << "the body is passed by SetBody only";
        bridge.CreateRestRecord();
        bridge.GetRestRecord()->x = 4.0f;
        // A second CreateRestRecord gives a fresh record: the x of 4 is gone.
        bridge.CreateRestRecord();
        EXPECT_EQ( bridge.GetRestRecord()->x, 0.0f );

        bridge.SetSpriteColor( ceng::CColor<unsigned char>( 10, 20, 30, 255 ) );
        // The tint is set as a state on the surface most recently made by the fake factory.
        testsupport::CMemorySurface* surface = gfx.myMade.back();
        ASSERT_EQ( surface->myStates.count( ceng::IPixel::state_tint ), 1u );
        EXPECT_EQ( bridge.GetSpriteColor(), ceng::CColor<unsigned char>( 10, 20, 30, 255 ) );

        // A bridge without a sprite is given colour and pose calls, and the test expects them to
        // run without failing.
        CQuilloGraphicsBridge empty( ( ceng::CSmartPtr<ceng::CSprite>() ) );
        empty.SetSpriteColor( ceng::CColor<unsigned char>( 1, 2, 3, 4 ) );
        empty.UpdatePosition( CVector2<float>( 3.0f, 3.0f ), 0.0f, CVector2<float>() );
    }
    // Destroying the bridge deleted the listener it still held.
    EXPECT_EQ( alive, 0 );
}

TEST_F( GraphicsBridge, RopeNeighboursForgetOnlyLinksBackToTheGoneBody )
{
    quillo::CPhysicsTask task;
    quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    quillo::physics::CBodyDef def;
    def.shapes.resize( 1 );
    b2Body* bodies[ 3 ];
    for( b2Body*& body : bodies )
    {
        body = world->CreateBody( def );
        // Each body gets a bridge from the task's bridge factory, all sharing the fixture's
        // sprite.
        quillo::SetGraphicsBridge( body, task.GetImpl()->GetBridgeFactory()->CreateNew( body, sprite ) );
    }
    CQuilloGraphicsBridge* first = quillo::GetGraphicsBridge( bodies[ 0 ] );
    CQuilloGraphicsBridge* middle = quillo::GetGraphicsBridge( bodies[ 1 ] );
    CQuilloGraphicsBridge* last = quillo::GetGraphicsBridge( bodies[ 2 ] );
    first->SetNextRopeBody( bodies[ 1 ] );
    middle->SetPreviousRopeBody( bodies[ 0 ] );
    middle->SetNextRopeBody( bodies[ 2 ] );
    last->SetPreviousRopeBody( bodies[ 0 ] ); // points elsewhere: kept

    // Releasing the middle body clears the first bridge's link to it. The last bridge's link
    // points to the first body, so it stays. The released body loses its bridge.
    task.GetImpl()->ReleaseBody( bodies[ 1 ], false );
    EXPECT_EQ( first->GetNextRopeBody(), nullptr );
    EXPECT_EQ( last->GetPreviousRopeBody(), bodies[ 0 ] );
    EXPECT_EQ( quillo::GetGraphicsBridge( bodies[ 1 ] ), nullptr );
}

TEST_F( GraphicsBridge, WireframesAreQueuedOnlyWhenSwitchedOnAndAfterHalfASecond )
{
    testsupport::CFakeClock clock( 1000 );
    quillo::CPhysicsTask task;
    quillo::physics::CBodyDef def;
    def.shapes.resize( 2 );
    def.shapes[ 1 ].type = quillo::physics::CShapeDef::type_circle;
    def.shapes[ 1 ].localPosition.Set( 3.0f, 0.0f );
    b2Body* body = task.GetImpl()->GetWorld()->CreateBody( def );
    std::unique_ptr<CQuilloGraphicsBridge> bridge( task.GetImpl()->GetBridgeFactory()->CreateNew( body, sprite ) );
    bool& on = quillo::CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions;
    // Rendering more frames than a line is shown for empties the queue, whatever earlier tests
    // left in it.
    for( int frame = 0; frame <= ceng::impl::CDirect3DDebugLines::frames_shown + 1; ++frame )
        DebugLines().RenderTo( nullptr );
    ASSERT_TRUE( DebugLines().IsEmpty() );

    // 501 past the bridge's creation at 1000, yet nothing is queued while the option is off.
    clock.Advance( 501 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_TRUE( DebugLines().IsEmpty() ) << "switched off";
    on = true;
    // At 1500 the bridge is exactly 500 old, which is not yet enough; one more tick queues the
    // lines.
    clock.Set( 1500 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_TRUE( DebugLines().IsEmpty() ) << "only 500 ms old";
    clock.Advance( 1 );
    bridge->UpdatePosition( CVector2<float>(), 0.0f, CVector2<float>() );
    EXPECT_FALSE( DebugLines().IsEmpty() );
    // The option lives in the global options singleton, so it is switched back off for later
    // tests.
    on = false;
}
