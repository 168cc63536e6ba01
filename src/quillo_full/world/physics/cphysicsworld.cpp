#include "quillo_full/world/physics/cphysicsworld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "ceng/utils/logger/logger.h"
#include "quillo_full/world/physics/damping.h"
#include "quillo_full/world/physics/gate.h"
#include "quillo_full/world/physics/iworldlistener.h"
#include "quillo_full/world/physics/physicsbroke.h"

namespace quillo {
namespace physics {

namespace {

// Box2D only takes a damping per second; the game's dampings are per step of this length.
const float damping_step_seconds = 0.017f;
// A level file keeps six significant digits, so a body saved with its origin at its centre of
// mass comes back with the centre a rounding off the origin. A centre within this fraction of
// the shapes' reach (at least a metre) counts as the origin: moving the body by that rounding
// would move every number of the level's next save.
const float centred_fraction = 1e-4f;

// What the world keeps of each body beside Box2D; Box2D's user data points at it.
struct CBodyInfo
{
    void* userData = nullptr;
    // As level files write them (damping.h).
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool pending = false;
    // Reported as outside the bounds and not back inside since.
    bool outside = false;
};

CBodyInfo* GetInfo( const b2Body* body )
{
    // Box2D 2.4.1 offers the user data only on a mutable body.
    return body ? reinterpret_cast<CBodyInfo*>( const_cast<b2Body*>( body )->GetUserData().pointer ) : nullptr;
}

void Warn( const std::string& what )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Physics: %s\n", what.c_str() );
}

// The farthest any of the built shapes reaches from the definition's origin along x or y, in
// metres.
float Reach( const CBuiltShape* built, int count )
{
    float reach = 0.0f;
    for( int i = 0; i < count; ++i )
    {
        if( built[ i ].shape == &built[ i ].circle )
        {
            const b2Vec2& p = built[ i ].circle.m_p;
            reach = std::max( reach, std::max( std::fabs( p.x ), std::fabs( p.y ) ) + built[ i ].circle.m_radius );
            continue;
        }
        const b2PolygonShape& polygon = built[ i ].polygon;
        for( int v = 0; v < polygon.m_count; ++v )
            reach = std::max( reach, std::max( std::fabs( polygon.m_vertices[ v ].x ), std::fabs( polygon.m_vertices[ v ].y ) ) );
    }
    return reach;
}

float Clamp01( float value )
{
    return value < 0.0f ? 0.0f : ( value > 1.0f ? 1.0f : value );
}

float Box2DDamping( float damping )
{
    float result = 0.0f;
    ToBox2DDamping( damping, damping_step_seconds, &result );
    return result;
}

// Sets a body's linear or angular damping as level files mean it.
bool SetDamping( b2Body* body, float damping, bool linear )
{
    CBodyInfo* info = GetInfo( body );
    float box2d = 0.0f;
    if( !info )
        return false;
    if( !ToBox2DDamping( damping, damping_step_seconds, &box2d ) )
    {
        Warn( std::string( linear ? "a linear" : "an angular" ) + " damping of " + std::to_string( damping ) +
              " is refused (it must be a number of at least 0)" );
        return false;
    }
    if( linear )
    {
        info->linearDamping = damping;
        body->SetLinearDamping( box2d );
    }
    else
    {
        info->angularDamping = damping;
        body->SetAngularDamping( box2d );
    }
    return true;
}

bool IsValidBox( const b2AABB& box )
{
    return IsFinite( box.lowerBound ) && IsFinite( box.upperBound ) &&
           box.lowerBound.x < box.upperBound.x && box.lowerBound.y < box.upperBound.y;
}

// Collects fixtures of live bodies until the cap is reached.
class CCappedQuery : public b2QueryCallback
{
public:
    CCappedQuery( int maxCount, std::vector<b2Fixture*>& fixtures ) : myLeft( maxCount ), myFixtures( fixtures ) {}

    bool ReportFixture( b2Fixture* fixture ) override
    {
        const CBodyInfo* info = GetInfo( fixture->GetBody() );
        if( !info || info->pending )
            return true;
        myFixtures.push_back( fixture );
        ++myFound;
        return --myLeft > 0;
    }

    int myLeft;
    int myFound = 0;
    std::vector<b2Fixture*>& myFixtures;
};

// Stands between Box2D and the game's contact filter and refuses every new pair once the
// world holds pair_capacity contacts. Box2D asks the filter before it makes a contact, so the
// cap holds inside the step's own pair update: a pile of overlapping bodies can no longer
// grow millions of contacts before anyone counts them.
class CCappedContactFilter : public b2ContactFilter
{
public:
    CCappedContactFilter( const b2World& world, b2ContactFilter& filter ) : myWorld( world ), myFilter( &filter ) {}

    bool ShouldCollide( b2Fixture* fixtureA, b2Fixture* fixtureB ) override
    {
        if( myWorld.GetContactCount() >= pair_capacity )
        {
            myFull = true;
            return false;
        }
        return myFilter->ShouldCollide( fixtureA, fixtureB );
    }

    const b2World& myWorld;
    b2ContactFilter* myFilter;
    // A pair was refused for want of room since the last step began.
    bool myFull = false;
};

} // namespace

class CPhysicsWorld::CImpl : public b2DestructionListener
{
public:
    CImpl( const b2AABB& bounds, const b2Vec2& gravity ) : myWorld( gravity ), myBounds( bounds )
    {
        myWorld.SetAllowSleeping( true );
        myWorld.SetDestructionListener( this );
        myWorld.SetContactFilter( &myCappedFilter );
        b2BodyDef ground;
        ground.userData.pointer = reinterpret_cast<uintptr_t>( new CBodyInfo );
        myGround = myWorld.CreateBody( &ground );
    }

    ~CImpl() override
    {
        for( b2Body* body = myWorld.GetBodyList(); body; body = body->GetNext() )
            delete GetInfo( body );
    }

    void SayGoodbye( b2Joint* joint ) override
    {
        if( myListener )
            myListener->NotifyJointDestroyed( joint );
    }

    void SayGoodbye( b2Fixture* ) override {}

    // Box2D calls the contact filter both inside its lock and before it (when it pairs new
    // fixtures), so the whole step counts as busy.
    bool IsBusy() const { return myStepping || myWorld.IsLocked(); }

    bool CanFlush() const { return myHolds == 0 && !IsBusy() && !myFlushing; }

    void Flush()
    {
        if( !CanFlush() )
        {
            myFlushWanted = true;
            return;
        }
        myFlushing = true;
        myFlushWanted = false;
        // A listener told of a joint may destroy more bodies: they join this same pass.
        for( size_t i = 0; i < myPending.size(); ++i )
        {
            b2Body* body = myPending[ i ];
            CBodyInfo* info = GetInfo( body );
            myWorld.DestroyBody( body );
            delete info;
        }
        myPending.clear();
        myFlushing = false;
    }

    // Bodies made around this class (through the Box2D world) have no record and are hidden.
    bool IsWalked( const b2Body* body ) const
    {
        const CBodyInfo* info = GetInfo( body );
        return body != myGround && info && !info->pending;
    }

    b2Body* SkipHidden( b2Body* body ) const
    {
        while( body && !IsWalked( body ) )
            body = body->GetNext();
        return body;
    }

    // A moving body none of whose fixture boxes touches the bounds has left them.
    void CheckBounds()
    {
        for( b2Body* body = SkipHidden( myWorld.GetBodyList() ); body; body = SkipHidden( body->GetNext() ) )
        {
            if( body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled() || !body->GetFixtureList() )
                continue;
            bool inside = false;
            for( const b2Fixture* f = body->GetFixtureList(); f && !inside; f = f->GetNext() )
                for( int child = 0; child < f->GetShape()->GetChildCount() && !inside; ++child )
                    inside = b2TestOverlap( f->GetAABB( child ), myBounds );
            CBodyInfo* info = GetInfo( body );
            if( inside )
                info->outside = false;
            else if( !info->outside )
            {
                info->outside = true;
                if( myListener )
                    myListener->NotifyBoundaryViolated( body );
            }
        }
    }

    bool RefuseWhileLocked( const char* what ) const
    {
        if( !IsBusy() )
            return false;
        Warn( std::string( what ) + " is refused during a step" );
        return true;
    }

    b2World myWorld;
    b2AABB myBounds;
    b2Body* myGround = nullptr;
    IWorldListener* myListener = nullptr;
    b2ContactFilter myDefaultFilter;
    CCappedContactFilter myCappedFilter{ myWorld, myDefaultFilter };
    std::vector<b2Body*> myPending;
    int myHolds = 0;
    bool myFlushWanted = false;
    bool myFlushing = false;
    bool myStepping = false;
};

CPhysicsWorld::CPhysicsWorld( const b2AABB& bounds, const b2Vec2& gravity )
{
    b2AABB box = bounds;
    if( !IsValidBox( box ) )
    {
        Warn( "the world bounds are not a finite, non-empty box; +-50 m are used" );
        box.lowerBound.Set( -50.0f, -50.0f );
        box.upperBound.Set( 50.0f, 50.0f );
    }
    b2Vec2 g = gravity;
    if( !IsFinite( g ) )
    {
        Warn( "the gravity is not a finite number; there is none" );
        g.SetZero();
    }
    myImpl.reset( new CImpl( box, g ) );
    b2SetPhysicsBroke( false );
}

CPhysicsWorld::~CPhysicsWorld() = default;

void CPhysicsWorld::SetListener( IWorldListener* listener )
{
    myImpl->myListener = listener;
}

void CPhysicsWorld::SetContactFilter( b2ContactFilter* filter )
{
    myImpl->myCappedFilter.myFilter = filter ? filter : &myImpl->myDefaultFilter;
}

b2World* CPhysicsWorld::GetB2World() const
{
    return &myImpl->myWorld;
}

const b2AABB& CPhysicsWorld::GetBounds() const
{
    return myImpl->myBounds;
}

b2Body* CPhysicsWorld::GetGroundBody() const
{
    return myImpl->myGround;
}

bool CPhysicsWorld::Step( float timeStep, int iterations )
{
    if( myImpl->RefuseWhileLocked( "a step" ) )
        return false;
    Flush();
    if( b2GetPhysicsBroke() )
        return false;
    if( !( timeStep > 0.0f ) || !std::isfinite( timeStep ) )
    {
        Warn( "a step of no time is refused" );
        return false;
    }
    if( iterations < 1 )
        iterations = 1;
    myImpl->myStepping = true;
    myImpl->myCappedFilter.myFull = false;
    myImpl->myWorld.Step( timeStep, iterations, iterations );
    myImpl->myStepping = false;
    if( myImpl->myCappedFilter.myFull )
    {
        Warn( "more contacts than the pair storage holds; the world stops until the next level" );
        b2SetPhysicsBroke( true );
    }
    myImpl->CheckBounds();
    return true;
}

b2Body* CPhysicsWorld::CreateBody( const CBodyDef& def )
{
    if( myImpl->RefuseWhileLocked( "making a body" ) )
        return nullptr;
    std::string fault;
    if( !CheckBodyDef( def, &fault ) )
    {
        Warn( fault + "; the body is not made" );
        return nullptr;
    }
    const int count = static_cast<int>( def.shapes.size() );
    if( count > max_shapes_per_body )
        Warn( "a body of " + std::to_string( count ) + " shapes keeps the first " + std::to_string( max_shapes_per_body ) );

    // Built shapes are in the definition's frame until the centre of mass is known.
    CBuiltShape built[ max_shapes_per_body ];
    const CShapeDef* defs[ max_shapes_per_body ];
    int kept = 0;
    float mass = 0.0f;
    b2Vec2 moment( 0.0f, 0.0f );
    for( int i = 0; i < count && i < max_shapes_per_body; ++i )
    {
        const CShapeDef& shape = def.shapes[ static_cast<size_t>( i ) ];
        if( !BuildShape( shape, &built[ kept ], &fault ) )
        {
            Warn( fault + "; the shape is left out" );
            continue;
        }
        if( shape.density > 0.0f )
        {
            b2MassData data;
            built[ kept ].shape->ComputeMass( &data, shape.density );
            mass += data.mass;
            moment += data.mass * data.center;
        }
        defs[ kept++ ] = &shape;
    }
    if( count > 0 && kept == 0 )
    {
        Warn( "no shape of the body could be made; the body is not made" );
        return nullptr;
    }

    // Move the shapes so that the body's origin is its centre of mass: the game places,
    // resets and saves bodies by that point.
    b2Vec2 centre( 0.0f, 0.0f );
    if( mass > 0.0f )
        centre = ( 1.0f / mass ) * moment;
    const float rounding = centred_fraction * std::max( 1.0f, Reach( built, kept ) );
    if( std::fabs( centre.x ) <= rounding && std::fabs( centre.y ) <= rounding )
        centre.SetZero();
    // Each shape's mass is finite (gate.h); their sum, or the body's new origin, may not be.
    if( !std::isfinite( mass ) || !IsFinite( centre ) || !IsFinite( def.position + b2Mul( b2Rot( def.angle ), centre ) ) )
    {
        Warn( "the body's mass or centre is out of range; the body is not made" );
        return nullptr;
    }
    for( int i = 0; i < kept && ( centre.x != 0.0f || centre.y != 0.0f ); ++i )
    {
        if( built[ i ].shape == &built[ i ].circle )
            built[ i ].circle.m_p -= centre;
        else
        {
            b2PolygonShape& polygon = built[ i ].polygon;
            for( int v = 0; v < polygon.m_count; ++v )
                polygon.m_vertices[ v ] -= centre;
            polygon.m_centroid -= centre;
        }
    }

    b2BodyDef bodyDef;
    bodyDef.type = mass > 0.0f ? b2_dynamicBody : b2_staticBody;
    bodyDef.position = def.position + b2Mul( b2Rot( def.angle ), centre );
    bodyDef.angle = def.angle;
    bodyDef.linearVelocity = def.linearVelocity;
    bodyDef.angularVelocity = def.angularVelocity;
    CBodyInfo* info = new CBodyInfo;
    info->linearDamping = Clamp01( def.linearDamping );
    info->angularDamping = Clamp01( def.angularDamping );
    bodyDef.linearDamping = Box2DDamping( info->linearDamping );
    bodyDef.angularDamping = Box2DDamping( info->angularDamping );
    bodyDef.allowSleep = def.allowSleep;
    bodyDef.awake = !def.isSleeping;
    bodyDef.fixedRotation = def.fixedRotation;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>( info );
    b2Body* body = myImpl->myWorld.CreateBody( &bodyDef );

    for( int i = 0; i < kept; ++i )
    {
        b2FixtureDef fixture;
        fixture.shape = built[ i ].shape;
        fixture.friction = defs[ i ]->friction;
        fixture.restitution = defs[ i ]->restitution;
        fixture.density = defs[ i ]->density;
        fixture.filter.categoryBits = defs[ i ]->categoryBits;
        fixture.filter.maskBits = defs[ i ]->maskBits;
        fixture.filter.groupIndex = defs[ i ]->groupIndex;
        body->CreateFixture( &fixture );
    }
    return body;
}

void CPhysicsWorld::DestroyBody( b2Body* body )
{
    if( !body )
        return;
    if( body == myImpl->myGround )
    {
        Warn( "the ground body is never destroyed" );
        return;
    }
    CBodyInfo* info = GetInfo( body );
    if( !info )
    {
        Warn( "a body made outside the world is not destroyed" );
        return;
    }
    if( info->pending )
        return;
    info->pending = true;
    myImpl->myPending.push_back( body );
}

bool CPhysicsWorld::IsPendingDestruction( const b2Body* body ) const
{
    const CBodyInfo* info = GetInfo( body );
    return info && info->pending;
}

void CPhysicsWorld::Flush()
{
    myImpl->Flush();
}

b2Body* CPhysicsWorld::GetFirstBody() const
{
    return myImpl->SkipHidden( myImpl->myWorld.GetBodyList() );
}

b2Body* CPhysicsWorld::GetNextBody( const b2Body* body ) const
{
    return body ? myImpl->SkipHidden( const_cast<b2Body*>( body )->GetNext() ) : nullptr;
}

std::vector<b2Body*> CPhysicsWorld::GetBodiesOldestFirst() const
{
    std::vector<b2Body*> bodies;
    for( b2Body* body = GetFirstBody(); body; body = GetNextBody( body ) )
        bodies.push_back( body );
    std::reverse( bodies.begin(), bodies.end() );
    return bodies;
}

int CPhysicsWorld::GetBodyCount() const
{
    return myImpl->myWorld.GetBodyCount() - 1 - static_cast<int>( myImpl->myPending.size() );
}

bool CPhysicsWorld::SetTransform( b2Body* body, const b2Vec2& position, float angle )
{
    if( !body || myImpl->RefuseWhileLocked( "moving a body" ) )
        return false;
    if( !IsFinite( position ) || !std::isfinite( angle ) )
    {
        Warn( "a body position or angle that is not a finite number is refused" );
        return false;
    }
    body->SetTransform( position, angle );
    return true;
}

bool CPhysicsWorld::SetVelocity( b2Body* body, const b2Vec2& linear, float angular )
{
    if( !body )
        return false;
    if( !IsFinite( linear ) || !std::isfinite( angular ) )
    {
        Warn( "a body velocity that is not a finite number is refused" );
        return false;
    }
    body->SetLinearVelocity( linear );
    body->SetAngularVelocity( angular );
    return true;
}

void CPhysicsWorld::ClearForces( b2Body* body )
{
    if( !body )
        return;
    // Box2D forgets forces only when a body falls asleep, which also stops it.
    const b2Vec2 linear = body->GetLinearVelocity();
    const float angular = body->GetAngularVelocity();
    body->SetAwake( false );
    body->SetAwake( true );
    body->SetLinearVelocity( linear );
    body->SetAngularVelocity( angular );
}

bool CPhysicsWorld::SetLinearDamping( b2Body* body, float damping )
{
    return SetDamping( body, damping, true );
}

bool CPhysicsWorld::SetAngularDamping( b2Body* body, float damping )
{
    return SetDamping( body, damping, false );
}

bool CPhysicsWorld::SetFixedRotation( b2Body* body, bool fixed )
{
    if( !body || myImpl->RefuseWhileLocked( "fixing a body's rotation" ) )
        return false;
    body->SetFixedRotation( fixed );
    return true;
}

bool CPhysicsWorld::SetStatic( b2Body* body )
{
    if( !body || myImpl->RefuseWhileLocked( "making a body static" ) )
        return false;
    // The origin already is the centre of mass, so the pose stays as it is.
    body->SetType( b2_staticBody );
    return true;
}

float CPhysicsWorld::GetLinearDamping( const b2Body* body ) const
{
    const CBodyInfo* info = GetInfo( body );
    return info ? info->linearDamping : 0.0f;
}

float CPhysicsWorld::GetAngularDamping( const b2Body* body ) const
{
    const CBodyInfo* info = GetInfo( body );
    return info ? info->angularDamping : 0.0f;
}

b2Joint* CPhysicsWorld::CreateJoint( const b2JointDef& def )
{
    if( myImpl->RefuseWhileLocked( "joining bodies" ) )
        return nullptr;
    if( !def.bodyA || !def.bodyB || def.bodyA == def.bodyB || IsPendingDestruction( def.bodyA ) ||
        IsPendingDestruction( def.bodyB ) )
    {
        Warn( "a joint needs two different bodies that exist; it is not made" );
        return nullptr;
    }
    return myImpl->myWorld.CreateJoint( &def );
}

bool CPhysicsWorld::DestroyJoint( b2Joint* joint )
{
    if( !joint )
        return true;
    if( myImpl->RefuseWhileLocked( "removing a joint" ) )
        return false;
    myImpl->myWorld.DestroyJoint( joint );
    return true;
}

int CPhysicsWorld::QueryAABB( const b2AABB& box, int maxCount, std::vector<b2Fixture*>& fixtures ) const
{
    if( maxCount <= 0 || !IsFinite( box.lowerBound ) || !IsFinite( box.upperBound ) ||
        box.lowerBound.x > box.upperBound.x || box.lowerBound.y > box.upperBound.y )
        return 0;
    CCappedQuery query( maxCount, fixtures );
    myImpl->myWorld.QueryAABB( &query, box );
    return query.myFound;
}

bool CPhysicsWorld::TestPoint( const b2Body* body, const b2Vec2& point ) const
{
    if( !body || !IsFinite( point ) )
        return false;
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        if( f->TestPoint( point ) )
            return true;
    return false;
}

void CPhysicsWorld::GetContacts( std::vector<CContact>& contacts ) const
{
    contacts.clear();
    for( b2Contact* c = myImpl->myWorld.GetContactList(); c; c = c->GetNext() )
    {
        if( !c->IsTouching() || c->GetManifold()->pointCount <= 0 )
            continue;
        CContact contact;
        contact.fixtureA = c->GetFixtureA();
        contact.fixtureB = c->GetFixtureB();
        contact.bodyA = contact.fixtureA->GetBody();
        contact.bodyB = contact.fixtureB->GetBody();
        if( IsPendingDestruction( contact.bodyA ) || IsPendingDestruction( contact.bodyB ) )
            continue;
        b2WorldManifold manifold;
        c->GetWorldManifold( &manifold );
        contact.pointCount = c->GetManifold()->pointCount;
        for( int i = 0; i < contact.pointCount; ++i )
            contact.points[ i ] = manifold.points[ i ];
        contacts.push_back( contact );
    }
}

int CPhysicsWorld::GetProxyCount() const
{
    return myImpl->myWorld.GetProxyCount();
}

int CPhysicsWorld::GetContactCount() const
{
    return myImpl->myWorld.GetContactCount();
}

CPhysicsWorld::CFlushHold::CFlushHold( CPhysicsWorld& world ) : myWorld( world )
{
    ++myWorld.myImpl->myHolds;
}

CPhysicsWorld::CFlushHold::~CFlushHold()
{
    if( --myWorld.myImpl->myHolds == 0 && myWorld.myImpl->myFlushWanted )
        myWorld.Flush();
}

void* GetBodyUserData( const b2Body* body )
{
    const CBodyInfo* info = GetInfo( body );
    return info ? info->userData : nullptr;
}

void SetBodyUserData( b2Body* body, void* data )
{
    if( CBodyInfo* info = GetInfo( body ) )
        info->userData = data;
}

} // namespace physics
} // namespace quillo
