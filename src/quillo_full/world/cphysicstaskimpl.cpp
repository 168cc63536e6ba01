#include "quillo_full/world/cphysicstaskimpl.h"

#include <algorithm>
#include <string_view>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/work/workmeter.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/icollisionlistener.h"
#include "quillo_full/world/levelbudget.h"
#include "quillo_full/world/physics/physicsbroke.h"

namespace quillo {

namespace {

// A view: every body of the step is asked whether it is the ball, and a view's comparison
// looks at the lengths before the characters.
constexpr std::string_view ball_id = "da_ball";
const char* const end_ball_id = "the_end_ball";

const int solver_iterations = 10;
const float ball_radius = 0.75f;
const float star_radius = 1.0f;

// Bodies with a rest record are put back once they leave this box (metres).
const float play_box_bottom = 15.0f;
const float play_box_top = -40.0f;
const float play_box_side = 35.0f;

const ceng::math::CVector2<float> no_velocity( 0.0f, 0.0f );

// Contact debug boxes: half-size 0.1 m at rest, growing 0.1 m per m/s of impact.
const float max_debug_box_half_size = 3.0f;
const ceng::CColor<unsigned char> debug_box_colour( 255, 255, 255, 255 );

ceng::math::CVector2<float> ToVector( const b2Vec2& v )
{
    return ceng::math::CVector2<float>( v.x, v.y );
}

bool IsBall( const CQuilloGraphicsBridge* bridge )
{
    return bridge && bridge->GetId() == ball_id;
}

} // namespace

CPhysicsTaskImpl::CPhysicsTaskImpl( CPhysicsTask* owner ) :
    myTimeStep( 0.017f ),
    myScriptStepMs( 17 ),
    myLevelFinished( false ),
    myBodyFriction( 0.3f ),
    myAutomaticPinInit( true ),
    myOwner( owner ),
    myEndBallGone( false ),
    myInContactWalk( false )
{
    Clear();
}

CPhysicsTaskImpl::~CPhysicsTaskImpl()
{
    Clear();
    ClearConstantForces();
    ClearWallPins();
    // Releasing the bodies left their bridges to the world's last flush; the world goes
    // last, after everything that may point into it.
    myUserPins.reset();
    myWorld.reset();
}

void CPhysicsTaskImpl::Clear()
{
    ClearConstantForces();
    // The pins, the suppressions and the timers go whole first, so that releasing each body
    // finds nothing of them to walk.
    if( myUserPins )
        myUserPins->Clear();
    myScriptedEvents.ClearTimed();
    ceng::physics::CollisionMap().Clear();
    if( myWorld )
    {
        for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
            ReleaseBody( body, false );
        myWorld->Flush();
    }
    // The pins let go of the old world before it goes.
    myUserPins.reset();
    ClearWallPins();

    const float w = Gameplay().physicsWorldWidth;
    const float h = Gameplay().physicsWorldHeight;
    b2AABB bounds;
    bounds.lowerBound.Set( -w, -h );
    bounds.upperBound.Set( w, h );
    if( myInContactWalk && myWorld && !myWalkWorld )
    {
        // The walk still holds the old world's bodies; it learns of the reset from this.
        myWorld->SetListener( nullptr );
        myWorld->SetContactFilter( nullptr );
        myWalkWorld = std::move( myWorld );
    }
    myWorld.reset();
    myWorld.reset( new physics::CPhysicsWorld( bounds, b2Vec2( 0.0f, 10.0f ) ) );
    myWorld->SetListener( this );
    myWorld->SetContactFilter( this );
    myUserPins.reset( new CUserPinsManager( myWorld.get() ) );

    myLevelFinished = false;
    myEndBallGone = false;
    myRopeRecords.clear();
    myScriptedEvents.Clear();
    LevelXmlFiles().reset();
    ceng::physics::CollisionMap().Clear();
    myBackground.Clear();
    myStars.clear();
}

void CPhysicsTaskImpl::Update( float dt )
{
    KeepPlayersThingsFirst();
    UpdateConstantForces( myTimeStep );
    SimulationLoop( dt );
    if( dt > 0.0f )
    {
        myScriptedEvents.Update( myScriptStepMs );
        myBackground.Update( myScriptStepMs );
    }
    HandleCollisions();
    CheckIsLevelFinished();
}

void CPhysicsTaskImpl::SimulationLoop( float dt )
{
    if( b2GetPhysicsBroke() )
        return;
    if( dt == 0.0f )
    {
        for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
            if( CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body ) )
                bridge->UpdatePosition( ToVector( body->GetPosition() ), body->GetAngle(), no_velocity );
        return;
    }

    myWorld->Step( myTimeStep, solver_iterations );
    myStepBalls.Clear();
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        if( CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body ) )
        {
            bridge->UpdatePosition( ToVector( body->GetPosition() ), body->GetAngle(), no_velocity );
            TrackBall( body, *bridge );
        }
        CheckBodyLeak( body );
    }
    CollectReachedStars();

    b2World* world = myWorld->GetB2World();
    for( b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext() )
        if( CWallPin* pin = CWallPin::OfJoint( joint ) )
            pin->SetPhysicsPosition( ToVector( joint->GetAnchorA() ) );
    if( myUserPins )
        myUserPins->Update();
}

void CPhysicsTaskImpl::TrackBall( b2Body* body, const CQuilloGraphicsBridge& bridge )
{
    if( !IsBall( &bridge ) || !body->GetFixtureList() )
        return;
    // A ball whose first shape is not a circle tests from the origin with no radius.
    ceng::math::CVector2<float> ball;
    float radius = 0.0f;
    const b2Shape* shape = body->GetFixtureList()->GetShape();
    if( shape->GetType() == b2Shape::e_circle )
    {
        myBallPosition = ToVector( body->GetPosition() );
        ball = myBallPosition;
        radius = shape->m_radius;
    }
    myStepBalls.AddBall( ball, radius );
}

void CPhysicsTaskImpl::CollectReachedStars()
{
    // Nothing between the walk over the bodies and here reads or changes the stars, so they
    // are collected as the walk would have, in its order.
    myStepBalls.FindReached( myStars, myReachedStars );
    for( const size_t star : myReachedStars )
        RemoveCollectable( static_cast<int>( star ), false );
}

void CPhysicsTaskImpl::CheckBodyLeak( b2Body* body )
{
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
    if( myLevelFinished || !bridge || !bridge->GetRestRecord() )
        return;
    const b2Vec2& p = body->GetPosition();
    if( p.y > play_box_bottom || p.y < play_box_top || p.x < -play_box_side || p.x > play_box_side )
        ResetBody( body );
}

void CPhysicsTaskImpl::HandleCollisions()
{
    const bool debugBoxes = CGlobalOptions::GetSingletonPtr()->debug->physicsShowCollisions;
    myWorld->GetContacts( myContacts );
    if( myContacts.empty() )
        return;

    physics::CPhysicsWorld& world = *myWorld;
    {
        // Listeners run scripts: the bodies they release stay valid until the hold ends.
        physics::CPhysicsWorld::CFlushHold hold( world );
        myInContactWalk = true;
        for( const physics::CContact& contact : myContacts )
        {
            if( myWalkWorld )
                break;
            DispatchContact( contact, debugBoxes );
        }
        myInContactWalk = false;
        // Bridges unlink their rope neighbours through the bodies, so they go before the
        // flush.
        myWalkBridges.clear();
    }
    myWalkWorld.reset();
}

void CPhysicsTaskImpl::DispatchContact( const physics::CContact& contact, bool debugBoxes )
{
    b2Body* a = contact.bodyA;
    b2Body* b = contact.bodyB;
    for( int i = 0; i < contact.pointCount; ++i )
    {
        // Looked up again at every point: a script may have released a body or reset the
        // level since.
        if( myWalkWorld || myWorld->IsPendingDestruction( a ) || myWorld->IsPendingDestruction( b ) )
            return;
        CQuilloGraphicsBridge* bridgeA = GetGraphicsBridge( a );
        CQuilloGraphicsBridge* bridgeB = GetGraphicsBridge( b );
        if( !debugBoxes && ( !bridgeA || !bridgeB ) )
            return;
        ICollisionListener* listenerA = bridgeA ? bridgeA->GetCollisionListener() : nullptr;
        ICollisionListener* listenerB = bridgeB ? bridgeB->GetCollisionListener() : nullptr;
        if( !debugBoxes && !listenerA && !listenerB )
            return;

        const b2Vec2& p = contact.points[ i ];
        const float impact = ( b->GetLinearVelocityFromWorldPoint( p ) - a->GetLinearVelocityFromWorldPoint( p ) ).Length();
        const ceng::math::CVector2<float> point = ToVector( p );
        if( listenerA )
            listenerA->OnCollision( b, impact, point );
        if( listenerB && !myWalkWorld && !myWorld->IsPendingDestruction( b ) )
            listenerB->OnCollision( a, impact, point );
        if( debugBoxes )
        {
            const float h = std::min( 0.1f * impact + 0.1f, max_debug_box_half_size );
            DrawABox( types::hack_AABB( p.x + h, p.y + h, p.x - h, p.y - h ), debug_box_colour );
        }
    }
}

void CPhysicsTaskImpl::CheckIsLevelFinished()
{
    myLevelFinished = myEndBallGone;
    if( myLevelFinished || myStars.empty() )
        return;
    for( const Collectable& star : myStars )
        if( !star.collected )
            return;
    myLevelFinished = true;
}

void CPhysicsTaskImpl::NotifyBoundaryViolated( b2Body* body )
{
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
    if( IsBall( bridge ) || ( bridge && bridge->GetRestRecord() ) )
        return;
    if( bridge && bridge->GetId() == end_ball_id )
        myEndBallGone = true;
    ReleaseBody( body, false );
    myOwner->RequestRecovery();
}

void CPhysicsTaskImpl::NotifyJointDestroyed( b2Joint* joint )
{
    if( myUserPins )
        myUserPins->ForgetJoint( joint );
    // A wall pin's joint carries its pin (CheckForPins): no walk over the wall pins.
    if( CWallPin* pin = CWallPin::OfJoint( joint ) )
        pin->ForgetJoint( joint );
}

bool CPhysicsTaskImpl::ShouldCollide( b2Fixture* a, b2Fixture* b )
{
    if( !ceng::physics::CollisionMap().DoCollide( a->GetBody(), b->GetBody() ) )
        return false;
    return b2ContactFilter::ShouldCollide( a, b );
}

void CPhysicsTaskImpl::DropBodyLinks( b2Body* body )
{
    myScriptedEvents.ClearScriptsForBody( body );
    RemoveConstantForceBasedOnBody( body );
    if( myUserPins )
        myUserPins->CheckUserPinsForBodyRemove( body );
}

void CPhysicsTaskImpl::ReleaseBody( b2Body* body, bool )
{
    if( !body || myWorld->IsPendingDestruction( body ) )
        return;
    DropBodyLinks( body );
    std::unique_ptr<CQuilloGraphicsBridge> bridge( GetGraphicsBridge( body ) );
    SetGraphicsBridge( body, nullptr );
    // Only the walked world's listeners can be running; a world made during the walk has none.
    if( myInContactWalk && !myWalkWorld && bridge )
        myWalkBridges.push_back( std::move( bridge ) );
    bridge.reset();
    myWorld->DestroyBody( body );
    ceng::physics::CollisionMap().BodyDied( body );
}

void CPhysicsTaskImpl::RemoveBodiesWithId( const std::string& id, bool clean )
{
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( bridge && bridge->GetId() == id )
            ReleaseBody( body, false );
    }
    if( clean )
        myWorld->Flush();
}

void CPhysicsTaskImpl::ResetBody( b2Body* body )
{
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
    if( !bridge || !bridge->GetRestRecord() )
        return;
    DropBodyLinks( body );
    const CRestRecord& rest = *bridge->GetRestRecord();
    // A fixed body already at its rest pose is left there: Box2D keeps no velocity, force or
    // sleep for it, and moving it to where it is would only work out its shapes' boxes again.
    // One whose rest pose lies out of play is put back at every step.
    if( body->GetType() == b2_staticBody && body->GetPosition() == b2Vec2( rest.x, rest.y ) &&
        body->GetAngle() == rest.angle )
        return;
    myWorld->SetTransform( body, b2Vec2( rest.x, rest.y ), rest.angle );
    myWorld->ClearForces( body );
    myWorld->SetVelocity( body, b2Vec2( rest.vx, rest.vy ), rest.angularVelocity );
}

void CPhysicsTaskImpl::ResetRestableObjects()
{
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( !bridge )
            continue;
        if( IsBall( bridge ) && !bridge->GetRestRecord() )
            bridge->CreateRestRecord();
        if( CRestRecord* rest = bridge->GetRestRecord() )
        {
            *rest = CRestRecord();
            rest->x = body->GetPosition().x;
            rest->y = body->GetPosition().y;
            rest->angle = body->GetAngle();
        }
    }
}

void CPhysicsTaskImpl::CheckForRestitution( bool all )
{
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        const bool ball = IsBall( GetGraphicsBridge( body ) );
        if( !ball && !all )
            continue;
        const float value = ball ? Gameplay().quilloBallRestitution : Gameplay().physicsDefaultRestitution;
        for( b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext() )
            if( fixture->GetRestitution() == 0.0f )
                fixture->SetRestitution( value );
    }
}

b2Body* CPhysicsTaskImpl::CreateTheBallBody( const ceng::math::CVector2<float>& position )
{
    physics::CShapeDef circle;
    circle.type = physics::CShapeDef::type_circle;
    circle.radius = ball_radius;
    circle.density = 1.0f;
    circle.friction = myBodyFriction;
    circle.restitution = 0.0f;
    physics::CBodyDef def;
    def.position.Set( position.x, position.y );
    def.shapes.push_back( circle );
    b2Body* body = myWorld->CreateBody( def );
    if( !body )
        return nullptr;

    // The ball and the stars are the game's to show, whatever the level's own sprites took.
    const ceng::CWorkScope game( nullptr );
    CQuilloGraphicsBridge* bridge = NewBridge(
        ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( ball_sprite_file ) ) );
    LinkBridge( body, bridge, std::string( ball_id ) );
    bridge->CreateRestRecord();
    return body;
}

b2Body* CPhysicsTaskImpl::GetBallPhysicsObject() const
{
    // A body goes only after its bridge has left it, so an unchanged count keeps the ball alive.
    if( myBallWorld == myWorld.get() && myBallBridgeChanges == GetBridgeChangeCount() )
        return myBall;
    myBall = nullptr;
    for( b2Body* body = myWorld->GetFirstBody(); body && !myBall; body = myWorld->GetNextBody( body ) )
        if( IsBall( GetGraphicsBridge( body ) ) )
            myBall = body;
    myBallWorld = myWorld.get();
    myBallBridgeChanges = GetBridgeChangeCount();
    return myBall;
}

void CPhysicsTaskImpl::AddCollectable( const ceng::math::CVector2<float>& position )
{
    Collectable star;
    star.index = static_cast<int>( myStars.size() );
    star.radius = star_radius;
    star.position = position;
    const ceng::CWorkScope game( nullptr );
    star.sprite = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( star_sprite_file );
    star.spriteFile = star_sprite_file;
    if( star.sprite.Get() )
    {
        const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( position );
        star.sprite->MoveCenterTo( screen.x, screen.y );
    }
    myStars.push_back( star );
}

void CPhysicsTaskImpl::RemoveCollectable( int index, bool erase )
{
    if( index < 0 || index >= static_cast<int>( myStars.size() ) )
        return;
    if( !erase )
    {
        myStars[ static_cast<size_t>( index ) ].Kill();
        return;
    }
    myStars[ static_cast<size_t>( index ) ] = myStars.back();
    myStars.pop_back();
    for( size_t i = 0; i < myStars.size(); ++i )
        myStars[ i ].index = static_cast<int>( i );
}

int CPhysicsTaskImpl::FindCollectableAtPosition( const ceng::math::CVector2<float>& point ) const
{
    for( size_t i = 0; i < myStars.size(); ++i )
    {
        const Collectable& star = myStars[ i ];
        if( !star.collected && star.radius * star.radius > ( star.position - point ).LengthSquared() )
            return static_cast<int>( i );
    }
    return -1;
}

bool CPhysicsTaskImpl::RemoveCollectableAtPosition( const ceng::math::CVector2<float>& point )
{
    const int index = FindCollectableAtPosition( point );
    if( index < 0 )
        return false;
    RemoveCollectable( index, true );
    return true;
}

void CPhysicsTaskImpl::AddConstantForce( IPhysicsConstantForce* force )
{
    if( !force )
        return;
    myConstantForces.PushBack( force );
    myConstantForces.Tie( force, force->GetBody() );
}

void CPhysicsTaskImpl::UpdateConstantForces( float dt )
{
    for( IPhysicsConstantForce* force : myConstantForces.Elements() )
        force->Update( dt );
}

void CPhysicsTaskImpl::RemoveConstantForceBasedOnBody( b2Body* body )
{
    myConstantForces.RemoveTiedTo(
        body, []( IPhysicsConstantForce* ) { return true; }, []( IPhysicsConstantForce* force ) { delete force; } );
}

void CPhysicsTaskImpl::ClearConstantForces()
{
    for( IPhysicsConstantForce* force : myConstantForces.Elements() )
        delete force;
    myConstantForces.Clear();
}

void CPhysicsTaskImpl::ClearWallPins()
{
    for( CWallPin* pin : myWallPins )
        delete pin;
    myWallPins.clear();
}

void CPhysicsTaskImpl::SetCollisionBetween( b2Body* a, b2Body* b, bool collide )
{
    b2World* world = myWorld->GetB2World();
    if( collide )
        ceng::physics::RemoveCollisionRemover( world, a, b );
    else
        ceng::physics::RemoveCollisionBetweenBodies( world, a, b );
}

} // namespace quillo
