/*
 * Tests CPhysicsTask's stepping, star collection, lookup of the ball, release and reset of bodies
 * that leave the world, collision switches, restitution filling, undo pushes and drawing export.
 * The fixture creates bodies through the world facade and attaches a CQuilloGraphicsBridge to
 * each, because the task picks out bodies by the bridge id ("da_ball", "the_end_ball"). Each test
 * advances the task with Update at a fixed play step, then checks Box2D state, bridge state and
 * listener callbacks. The collectable listener, collision map, physics-broke flag and camera
 * singleton are global state shared with the task.
 */
#include "quillo_full/world/cphysicstask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cundohandler.h"
#include "quillo_full/world/physics/physicsbroke.h"
#include "support/memory_surface.h"

using ceng::math::CVector2;
using quillo::CPhysicsTask;
using quillo::CQuilloGraphicsBridge;
using quillo::GetGraphicsBridge;
using quillo::physics::CBodyDef;
using quillo::physics::CShapeDef;

namespace {

// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

// Only the type, half extents and density are set; every other field keeps the CShapeDef default,
// so friction and restitution are not chosen here.
CShapeDef Box( float hx, float hy, float density )
{
    CShapeDef shape;
    shape.type = CShapeDef::type_box;
    shape.halfExtents.Set( hx, hy );
    shape.density = density;
    return shape;
}

// Installs itself as the global collectable listener for its lifetime and records each killed
// star's index and screen point in call order. Declare it inside the test so it unregisters before
// the fixture's task is destroyed.
class CStarListener : public quillo::ICollectableListener
{
public:
    CStarListener() { quillo::Collectable::mGlobalListener = this; }
    ~CStarListener() override { quillo::Collectable::mGlobalListener = nullptr; }

    void CollectableKilled( int index, const CVector2<float>& screen ) override
    {
        indices.push_back( index );
        points.push_back( screen );
    }

    std::vector<int> indices;
    std::vector<CVector2<float> > points;
};

// Counts live instances through a shared int, clones included, so the counter shows how many
// forces the task still owns after releases and clears.
class CountingForce : public quillo::IPhysicsConstantForce
{
public:
    CountingForce( void* body, int* alive ) : myBody( body ), myAlive( alive ) { ++*myAlive; }
    ~CountingForce() override { --*myAlive; }
    void Update( float dt ) override { seconds += dt; }
    void* GetBody() const override { return myBody; }
    IPhysicsConstantForce* Clone() const override { return new CountingForce( myBody, myAlive ); }

    float seconds = 0.0f;

private:
    void* myBody;
    int* myAlive;
};

// A level on the task: bodies are made through the world, each with a bridge.
class PhysicsTask : public ::testing::Test
{
protected:
    // The body is created through the world facade, so the facade's own body count includes it.
    // The bridge gets its id, and a rest record when asked, before it is attached.
    b2Body* AddBody( const CBodyDef& def, const std::string& id, bool restRecord = false )
    {
        b2Body* body = Impl()->GetWorld()->CreateBody( def );
        CQuilloGraphicsBridge* bridge = Impl()->GetBridgeFactory()->CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
        bridge->SetId( id );
        if( restRecord )
            bridge->CreateRestRecord();
        quillo::SetGraphicsBridge( body, bridge );
        return body;
    }

    b2Body* AddBox( float x, float y, float hx, float hy, float density, const std::string& id )
    {
        CBodyDef def;
        def.position.Set( x, y );
        def.shapes.push_back( Box( hx, hy, density ) );
        return AddBody( def, id );
    }

    b2Body* AddBall( float x, float y )
    {
        // The ball comes from the task's own ball path and is then fetched through the task's ball
        // lookup, so these tests also rely on that lookup.
        task.AddTheBall( CVector2<float>( x, y ), false );
        return Impl()->GetBallPhysicsObject();
    }

    void Steps( int count )
    {
        for( int i = 0; i < count; ++i )
            task.Update( play_dt );
    }

    quillo::CPhysicsTaskImpl* Impl() { return task.GetImpl(); }

    // Outlives the task, whose sprites give their surfaces back to it.
    testsupport::CFakeGfxFactory gfx;
    CPhysicsTask task;
};

} // namespace

TEST_F( PhysicsTask, TheBallFallingOntoAStarCollectsItAndFinishesTheLevel )
{
    CStarListener listener;
    // Density 0 makes the slab static. y grows downward here: gravity carries bodies toward larger
    // y, so the slab at y = 5 lies under the ball at the origin.
    AddBox( 0.0f, 5.0f, 10.0f, 0.5f, 0.0f, "slab" );
    b2Body* ball = AddBall( 0.0f, 0.0f );
    ASSERT_NE( ball, nullptr );
    // The star lies between the ball and the slab, in the ball's falling path.
    task.AddCollectable( CVector2<float>( 0.0f, 3.0f ), false );

    int step = 0;
    // At most 35 steps. The listener must stay silent before each step, so the star may be
    // reported only on the step that finishes the level.
    while( step < 35 && !task.IsLevelFinished() )
    {
        EXPECT_TRUE( listener.indices.empty() );
        task.Update( play_dt );
        ++step;
    }
    EXPECT_TRUE( task.IsLevelFinished() ) << "not finished after " << step << " steps";
    ASSERT_EQ( listener.indices, std::vector<int>{ 0 } );
    EXPECT_EQ( listener.points[ 0 ], CVector2<float>( 240.0f, 283.0f ) );
    EXPECT_TRUE( Impl()->GetCollectables()[ 0 ].collected );
    // Collecting the star also drops its sprite.
    EXPECT_EQ( Impl()->GetCollectables()[ 0 ].sprite.Get(), nullptr );
    // The ball reaches 1.75 m (its radius and the star's) from the star's centre.
    EXPECT_GT( task.GetBallPosition().y, 3.0f - 1.75f );
    EXPECT_EQ( task.GetBallPosition(), CVector2<float>( ball->GetPosition().x, ball->GetPosition().y ) );

    // Twenty more steps: a collected star is not reported again, and the level stays finished.
    Steps( 20 );
    EXPECT_EQ( listener.indices.size(), 1u );
    EXPECT_TRUE( task.IsLevelFinished() );
}

// Every body named as the ball collects the stars it reaches; the listener hears them as a walk
// over the bodies, each over the stars in list order, collects them, each star once.
TEST_F( PhysicsTask, EveryBodyNamedAsTheBallCollectsTheStarsItReachesInTheWalksOrder )
{
    CStarListener listener;
    CBodyDef def;
    CShapeDef circle;
    circle.type = CShapeDef::type_circle;
    // A 0.75 m radius reaches the stars 0.5 m from each centre but not the one at x = 0.
    circle.radius = 0.75f;
    def.shapes.push_back( circle );
    def.position.Set( -10.0f, 0.0f );
    b2Body* left = AddBody( def, "da_ball" );
    def.position.Set( 10.0f, 0.0f );
    b2Body* right = AddBody( def, "da_ball" );
    // Star indices follow insertion order: 0 at 10.5, 1 at -10.5, 2 at 0, 3 at 9.5 and 4 at -9.5.
    for( const float x : { 10.5f, -10.5f, 0.0f, 9.5f, -9.5f } )
        task.AddCollectable( CVector2<float>( x, 0.0f ), false );
    // The star between them is out of either's reach.
    const std::vector<int> leftStars{ 1, 4 };
    const std::vector<int> rightStars{ 0, 3 };
    std::vector<int> expected;
    // The expected order comes from the world's own walk, so the test does not fix whether the
    // left or the right body is visited first.
    for( b2Body* body = Impl()->GetWorld()->GetFirstBody(); body; body = Impl()->GetWorld()->GetNextBody( body ) )
        if( body == left || body == right )
            expected.insert( expected.end(), ( body == left ? leftStars : rightStars ).begin(),
                             ( body == left ? leftStars : rightStars ).end() );

    task.Update( play_dt );
    EXPECT_EQ( listener.indices, expected );
    Steps( 5 );
    EXPECT_EQ( listener.indices, expected ) << "each star is collected once";
    // Star 2 is never reached, so the level does not finish.
    EXPECT_FALSE( task.IsLevelFinished() );
}

// The ball is kept at hand between looks (the kick's reach asks for it every step): after
// whatever makes, releases, renames or replaces it, or clears or loads the level, the next look
// finds the ball a walk over the bodies finds.
TEST_F( PhysicsTask, TheBallKeptAtHandIsTheBallAfterEveryChange )
{
    // A fresh reference walk over the bodies, ignoring whatever the task keeps at hand.
    const auto walked = [ this ]() -> b2Body* {
        for( b2Body* body = Impl()->GetWorld()->GetFirstBody(); body; body = Impl()->GetWorld()->GetNextBody( body ) )
            if( GetGraphicsBridge( body ) && GetGraphicsBridge( body )->GetId() == "da_ball" )
                return body;
        return nullptr;
    };
    b2Body* slab = nullptr;
    // The changes run in sequence on one task, so each row builds on the rows before it. slab is
    // captured by reference so later rows can rename the body the third row made.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool ball;
    } changes[] = {
        { "an empty level", [] {}, false },
        { "the ball made", [ this ] { AddBall( 1.0f, 0.0f ); }, true },
        { "another body made", [ this, &slab ] { slab = AddBox( 0.0f, 5.0f, 10.0f, 0.5f, 0.0f, "slab" ); }, true },
        { "a step", [ this ] { Steps( 1 ); }, true },
        { "the ball released", [ this ] { Impl()->RemoveBodiesWithId( "da_ball", true ); }, false },
        { "a body renamed the ball", [ &slab ] { GetGraphicsBridge( slab )->SetId( "da_ball" ); }, true },
        { "the ball renamed", [ &slab ] { GetGraphicsBridge( slab )->SetId( "slab" ); }, false },
        { "a new ball made", [ this ] { AddBall( -2.0f, 0.0f ); }, true },
        { "a second ball made, the newer found first", [ this ] { AddBall( 3.0f, 0.0f ); }, true },
        { "the level cleared", [ this ] { task.Clear(); }, false },
        { "a level read", [ this ] { ASSERT_TRUE( task.LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ), false ) ); }, true },
        { "the level read again", [ this ] { ASSERT_TRUE( task.LoadFromFile( leveltest::FixtureLevel( "star_under_ball.xml" ), false ) ); }, true },
    };
    for( const auto& c : changes )
    {
        SCOPED_TRACE( c.what );
        c.change();
        b2Body* ball = walked();
        EXPECT_EQ( ball != nullptr, c.ball );
        // The kept ball must match a fresh walk after each change, including when there is no
        // ball.
        EXPECT_EQ( Impl()->GetBallPhysicsObject(), ball );
        if( ball )
        {
            EXPECT_EQ( task.GetBallPosition(), CVector2<float>( ball->GetPosition().x, ball->GetPosition().y ) );
        }
        // Looked for again with nothing changed: the same.
        EXPECT_EQ( Impl()->GetBallPhysicsObject(), ball );
    }
}

TEST_F( PhysicsTask, TheBallSpriteIsCentredOnTheBallThroughTheCamera )
{
    // Registers a 22 x 20 picture under the ball's sprite path before the ball is made, so its
    // sprite loads this picture; the width check below confirms it.
    gfx.AddImage( "data/gfx/the_ball.png", 22, 20, testsupport::CMemorySurface::Color( 0, 0, 255, 255 ) );
    AddBox( 0.0f, 5.0f, 10.0f, 0.5f, 0.0f, "slab" );
    b2Body* ball = AddBall( -2.0f, 0.0f );
    CQuilloGraphicsBridge* bridge = GetGraphicsBridge( ball );
    ASSERT_NE( bridge, nullptr );
    EXPECT_EQ( bridge->GetId(), "da_ball" );
    ASSERT_NE( bridge->GetRestRecord(), nullptr );
    ASSERT_EQ( bridge->GetSprite()->GetRect().w, 22 ) << "the sprite file names the picture";
    // The spin and push make the ball roll along the slab before the sprite is checked.
    ball->SetAngularVelocity( 3.0f );
    ball->SetLinearVelocity( b2Vec2( 2.0f, 0.0f ) );

    Steps( 100 );
    // The expected centre is the camera's screen mapping of the body's final position.
    const ceng::CPoint<int> expected = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen(
        CVector2<float>( ball->GetPosition().x, ball->GetPosition().y ) );
    const CVector2<float> centre = bridge->GetSprite()->GetCenterPos();
    EXPECT_EQ( centre, CVector2<float>( static_cast<float>( expected.x ), static_cast<float>( expected.y ) ) );
    EXPECT_NE( expected.x, 240 - 30 ); // it rolled
    EXPECT_NEAR( bridge->GetSprite()->GetCenterPointImpl()->myAngle, ball->GetAngle(), 0.0075f );
}

TEST_F( PhysicsTask, BodiesLeavingTheWorldAreReleasedAndTheEndBallFinishesTheLevel )
{
    CBodyDef falling;
    falling.position.Set( 0.0f, 40.0f );
    falling.shapes.push_back( Box( 0.5f, 0.5f, 1.0f ) );
    // Three falling boxes: one named as the end ball, one with no bridge at all, and one with a
    // rest record.
    b2Body* endBall = AddBody( falling, "the_end_ball" );
    falling.position.Set( 5.0f, 40.0f );
    b2Body* plain = Impl()->GetWorld()->CreateBody( falling ); // no bridge at all
    falling.position.Set( -5.0f, 40.0f );
    b2Body* kept = AddBody( falling, "kept", true );
    ASSERT_TRUE( endBall && plain && kept );
    // Stores the current poses in the rest records, so the kept body has a pose to return to.
    Impl()->ResetRestableObjects();

    int steps = 0;
    // Stepping ends when the end ball leaves the world, or after 200 steps.
    while( !task.IsLevelFinished() && steps < 200 )
    {
        task.Update( play_dt );
        ++steps;
    }
    ASSERT_TRUE( task.IsLevelFinished() );
    // Out once the whole box is past y = 50: at least sqrt(2 * 10.5 / 10) s of falling.
    EXPECT_GT( steps * 0.017f, 1.44f );
    // The facade counts only the kept body: the end ball and the bridgeless body were both
    // released.
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 1 );
    EXPECT_EQ( Impl()->GetWorld()->GetFirstBody(), kept );
    // The body with a rest record went back each time it left the play box.
    EXPECT_LT( kept->GetPosition().y, 50.0f );
    // The facade flushed the released bodies at once (creation may resume).
    EXPECT_EQ( Impl()->GetWorld()->GetB2World()->GetBodyCount(), 2 );

    // Further steps keep the level finished.
    Steps( 5 );
    EXPECT_TRUE( task.IsLevelFinished() );
}

TEST_F( PhysicsTask, ABodyWithARestRecordLeavingThePlayBoxIsBackAtItsRestPoseOneStepLater )
{
    b2Body* ball = AddBall( 1.0f, -2.0f );
    // The rest record now holds the start pose (1, -2) with angle 0.
    task.ResetRestableObjects();
    CQuilloGraphicsBridge* bridge = GetGraphicsBridge( ball );
    // Non-zero rest velocities make the velocities restored by a reset differ from the (3, 3) set
    // before each step.
    bridge->GetRestRecord()->vx = 0.5f;
    bridge->GetRestRecord()->angularVelocity = -1.0f;
    int forcesAlive = 0;
    task.AddConstantForce( new CountingForce( ball, &forcesAlive ) );

    struct Case { b2Vec2 outside; const char* why; };
    // Each case puts the ball just past one edge of the play box and gives it speed; one step
    // later it must be back at the rest pose with the rest record's velocities.
    const Case cases[] = {
        { b2Vec2( 36.0f, 0.0f ), "right of x = 35" },
        { b2Vec2( -35.5f, 0.0f ), "left of x = -35" },
        { b2Vec2( 0.0f, 15.5f ), "below y = 15" },
        { b2Vec2( 0.0f, -41.0f ), "above y = -40" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        Impl()->GetWorld()->SetTransform( ball, c.outside, 2.0f );
        ball->SetLinearVelocity( b2Vec2( 3.0f, 3.0f ) );
        task.Update( play_dt );
        EXPECT_EQ( ball->GetPosition(), b2Vec2( 1.0f, -2.0f ) );
        EXPECT_EQ( ball->GetAngle(), 0.0f );
        EXPECT_EQ( ball->GetLinearVelocity(), b2Vec2( 0.5f, 0.0f ) );
        EXPECT_EQ( ball->GetAngularVelocity(), -1.0f );
    }
    EXPECT_EQ( forcesAlive, 0 ) << "a reset drops the body's constant forces";

    // Inside the box nothing is reset.
    Impl()->GetWorld()->SetTransform( ball, b2Vec2( 34.0f, 14.0f ), 0.0f );
    task.Update( play_dt );
    // Still moving at the 0.5 m/s set by the last reset, so x grows past 34.
    EXPECT_GT( ball->GetPosition().x, 34.0f );

    // Once the level is finished the leak check stops.
    task.AddCollectable( CVector2<float>( 34.0f, 14.0f ), false );
    // The star at the ball's place is collected on this step, which finishes the level.
    task.Update( play_dt );
    ASSERT_TRUE( task.IsLevelFinished() );
    Impl()->GetWorld()->SetTransform( ball, b2Vec2( 40.0f, 0.0f ), 0.0f );
    task.Update( play_dt );
    // Placed past x = 35 after the finish, the ball is not reset and stays near 40.
    EXPECT_GT( ball->GetPosition().x, 39.0f );
}

TEST_F( PhysicsTask, AStepOfNoTimeMovesNothingButStillRefreshesSpritesAndTheFinishTest )
{
    b2Body* ball = AddBall( 0.0f, 0.0f );
    CQuilloGraphicsBridge* bridge = GetGraphicsBridge( ball );
    // Both pose and angle are set so the bridge's copies of both can be compared below.
    Impl()->GetWorld()->SetTransform( ball, b2Vec2( 2.0f, 1.0f ), 0.25f );
    for( int i = 0; i < 10; ++i )
        task.Update( 0.0f );
    EXPECT_EQ( ball->GetPosition(), b2Vec2( 2.0f, 1.0f ) );
    // The bridge's pose matches the transform set above, so a zero-time update still refreshes it.
    EXPECT_EQ( bridge->GetPosition(), CVector2<float>( 2.0f, 1.0f ) );
    EXPECT_EQ( bridge->GetAngle(), 0.25f );
    EXPECT_FALSE( task.IsLevelFinished() ) << "a level without stars never finishes";

    // The star test belongs to the moving step only; the finish test runs always.
    task.AddCollectable( CVector2<float>( 2.0f, 1.0f ), false );
    task.Update( 0.0f );
    // The star sits exactly on the ball but is not collected, because no time passed.
    EXPECT_FALSE( Impl()->GetCollectables()[ 0 ].collected );
    Impl()->RemoveCollectable( 0, false );
    // After the star is removed, a zero-time update runs the finish test and reports the level
    // finished.
    task.Update( 0.0f );
    EXPECT_TRUE( task.IsLevelFinished() );
}

TEST_F( PhysicsTask, ABrokenPhysicsFreezesTheWorldUntilTheNextClear )
{
    b2Body* ball = AddBall( 0.0f, 0.0f );
    // The flag is global, so while it is set every step leaves the ball in place.
    b2SetPhysicsBroke( true );
    Steps( 10 );
    EXPECT_EQ( ball->GetPosition(), b2Vec2( 0.0f, 0.0f ) );
    // Clear resets the global flag and removes the bodies, so stepping works again for a new ball.
    task.Clear();
    EXPECT_FALSE( b2GetPhysicsBroke() );
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 0 );
    ball = AddBall( 0.0f, 0.0f );
    Steps( 10 );
    EXPECT_GT( ball->GetPosition().y, 0.0f );
}

TEST_F( PhysicsTask, ReleasingABodyDropsItsBridgeForcesAndCollisionEntries )
{
    b2Body* a = AddBox( 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, "removeable" );
    b2Body* b = AddBox( 3.0f, 0.0f, 0.5f, 0.5f, 1.0f, "removeable" );
    b2Body* c = AddBox( 6.0f, 0.0f, 0.5f, 0.5f, 1.0f, "other" );
    int forcesAlive = 0;
    // Two forces on a and one on c, to show that releasing a body destroys every force on it.
    task.AddConstantForce( new CountingForce( a, &forcesAlive ) );
    task.AddConstantForce( new CountingForce( c, &forcesAlive ) );
    task.AddConstantForce( new CountingForce( a, &forcesAlive ) );
    // Switches off the pair a and c, so the release must drop that collision map entry.
    task.SetCollisionBetween( a, c, false );
    task.Update( play_dt );

    // Releasing both "removeable" bodies destroys a's two forces and leaves c's, and a's entry
    // leaves the collision map, so the pair reads as colliding again.
    Impl()->RemoveBodiesWithId( "removeable", true );
    EXPECT_EQ( forcesAlive, 1 );
    EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( a, c ) );
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 1 );
    EXPECT_EQ( Impl()->GetWorld()->GetB2World()->GetBodyCount(), 2 );
    EXPECT_EQ( Impl()->GetWorld()->GetFirstBody(), c );
    (void)b;

    task.Clear();
    // Clear destroys the one remaining force.
    EXPECT_EQ( forcesAlive, 0 );
}

TEST_F( PhysicsTask, RestRecordsTakeTheCurrentPoseAndRestitutionFillsOnlyZeroes )
{
    b2Body* ball = AddBall( 0.0f, 0.0f );
    CQuilloGraphicsBridge* bridge = GetGraphicsBridge( ball );
    bridge->CreateRestRecord();
    // The ball falls for ten steps, so its pose differs from where it was made.
    Steps( 10 );
    CBodyDef def;
    def.shapes.push_back( Box( 1.0f, 1.0f, 1.0f ) );
    def.shapes.push_back( Box( 0.5f, 0.5f, 1.0f ) );
    def.shapes[ 1 ].restitution = 0.6f;
    b2Body* box = AddBody( def, "box", true );
    box->SetLinearVelocity( b2Vec2( 1.0f, 0.0f ) );
    // Rest records take each body's current position with zero velocity: the fallen ball's y, and
    // vx 0 for the box although it was moving.
    task.ResetRestableObjects();
    const quillo::CRestRecord& rest = *bridge->GetRestRecord();
    EXPECT_EQ( rest.y, ball->GetPosition().y );
    EXPECT_GT( rest.y, 0.0f );
    EXPECT_EQ( rest.vy, 0.0f );
    EXPECT_EQ( GetGraphicsBridge( box )->GetRestRecord()->vx, 0.0f );

    // Restitution is filled only where a fixture's value is 0. With false the ball gets 0.3 and
    // the box's plain square stays 0; with true that square gets 0.15. The 0.6 fixture never
    // changes.
    Impl()->CheckForRestitution( false );
    EXPECT_FLOAT_EQ( ball->GetFixtureList()->GetRestitution(), 0.3f );
    EXPECT_EQ( box->GetFixtureList()->GetRestitution(), 0.6f ); // newest fixture first
    EXPECT_EQ( box->GetFixtureList()->GetNext()->GetRestitution(), 0.0f );
    Impl()->CheckForRestitution( true );
    EXPECT_EQ( box->GetFixtureList()->GetRestitution(), 0.6f );
    EXPECT_FLOAT_EQ( box->GetFixtureList()->GetNext()->GetRestitution(), 0.15f );
}

TEST_F( PhysicsTask, TheUndoStateIsPushedOnlyWithAnUndoHandler )
{
    class CUndo : public quillo::CUndoHandler
    {
    public:
        void PushNewState( const ceng::CSmartPtr<ceng::CXmlNode>& state ) override { names.push_back( state->GetName() ); }
        std::vector<std::string> names;
    };
    // Added before any handler is set, so no state is pushed for it.
    task.AddCollectable( CVector2<float>( 0.0f, 0.0f ), false );
    CUndo undo;
    task.SetUndoHandler( &undo );
    task.AddCollectable( CVector2<float>( 1.0f, 0.0f ), false );
    AddBall( 0.0f, 0.0f );
    // One pushed state for the star and one for the ball, each named by the root of the saved
    // level.
    EXPECT_EQ( undo.names, ( std::vector<std::string>{ "Level", "Level" } ) );
    // Cleared before the local handler goes out of scope, so the task, a member, holds no pointer
    // to it.
    task.SetUndoHandler( nullptr );
}

TEST_F( PhysicsTask, ACollisionSwitchedOffLetsABoxFallThroughTheSlab )
{
    b2Body* slab = AddBox( 0.0f, 5.0f, 10.0f, 0.5f, 0.0f, "slab" );
    b2Body* box = AddBox( 0.0f, 3.9f, 0.5f, 0.5f, 1.0f, "box" );
    Steps( 30 );
    // The slab's top is 5 - 0.5 = 4.5, so a resting box's centre is 4.5 - 0.5 = 4.0.
    EXPECT_NEAR( box->GetPosition().y, 4.0f, 0.03f );
    task.SetCollisionBetween( slab, box, false );
    Steps( 30 );
    // With the pair switched off, the box drops through the slab and past its centre.
    EXPECT_GT( box->GetPosition().y, 5.0f );
    task.SetCollisionBetween( slab, box, true );
    // Switching the pair back on restores the entry in the global collision map.
    EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( slab, box ) );
}

TEST_F( PhysicsTask, TheLevelAsDrawingDataHoldsBackgroundBodiesAndTheFramesCorners )
{
    typedef CVector2<float> Vec;
    typedef ceng::CColor<unsigned char> Colour;
    // The frame's two corner drawings always come last: (0, 0), then an invisible (480, 320).
    const auto cornersOf = []( const quillo::CQuilloDrawingDataCollection& picture, size_t from ) {
        ASSERT_EQ( picture.myDrawings.size(), from + 2 );
        EXPECT_EQ( picture.myDrawings[ from ]->myPoints, std::vector<Vec>{ Vec( 0.0f, 0.0f ) } );
        EXPECT_EQ( picture.myDrawings[ from + 1 ]->myPoints, std::vector<Vec>{ Vec( 480.0f, 320.0f ) } );
        EXPECT_EQ( picture.myDrawings[ from + 1 ]->myColor.a, 0 ) << "invisible";
    };
    // An empty level gives only the two corners.
    const ceng::CSmartPtr<quillo::CQuilloDrawingData> empty = task.GetAsDrawingData();
    ASSERT_EQ( empty->GetType(), quillo::CQuilloDrawingData::type_collection );
    cornersOf( static_cast<const quillo::CQuilloDrawingDataCollection&>( *empty.Get() ), 0 );

    // A background stroke painted 10, 20 pixels off its points, and two drawn bodies (the
    // world lists the newest first) next to one without a drawing.
    task.GetBackgroundHandler()->AddDrawingData(
        new quillo::CQuilloDrawingData( { Vec( 1.0f, 2.0f ), Vec( 30.0f, 2.0f ) }, Colour( 9, 9, 9, 255 ), {} ),
        ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite ) );
    task.GetBackgroundHandler()->GetDrawingData()->myMoveBy = ceng::CPoint<int>( 10, 20 );
    const Colour first( 1, 0, 0, 255 );
    const Colour second( 2, 0, 0, 255 );
    for( const Colour& colour : { first, second } )
        GetGraphicsBridge( AddBox( 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, "drawn" ) )
            ->SetDrawingData( new quillo::CQuilloDrawingData( { Vec( 50.0f, 60.0f ), Vec( 70.0f, 80.0f ) }, colour, {} ) );
    // A body without a drawing adds nothing, so only the background and two bodies come before the
    // corners.
    AddBox( 0.0f, 3.0f, 1.0f, 1.0f, 0.0f, "plain" );

    const ceng::CSmartPtr<quillo::CQuilloDrawingData> level = task.GetAsDrawingData();
    const auto& picture = static_cast<const quillo::CQuilloDrawingDataCollection&>( *level.Get() );
    cornersOf( picture, 3 );
    // The background's points are moved by (10, 20): (1, 2) becomes (11, 22) and (30, 2) becomes
    // (40, 22).
    EXPECT_EQ( picture.myDrawings[ 0 ]->myPoints, ( std::vector<Vec>{ Vec( 11.0f, 22.0f ), Vec( 40.0f, 22.0f ) } ) );
    EXPECT_EQ( picture.myDrawings[ 1 ]->myColor, second );
    EXPECT_EQ( picture.myDrawings[ 2 ]->myColor, first );
    EXPECT_EQ( picture.myDrawings[ 1 ]->FindLowestCorner(), Vec( 5.0f, 5.0f ) )
        << "where the body's (here absent) sprite stands, less the margin";
}
