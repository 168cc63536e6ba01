#ifndef QUILLO_WORLD_PHYSICS_CPHYSICSWORLD_H
#define QUILLO_WORLD_PHYSICS_CPHYSICSWORLD_H

#include <memory>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include "quillo_full/world/physics/shapedef.h"

class b2Body;
class b2ContactFilter;
class b2Fixture;
class b2Joint;
class b2World;
struct b2JointDef;

namespace quillo {
namespace physics {

class IWorldListener;

/// Most contact pairs the world keeps: the pair storage the levels were made for. A step that
/// would need one more makes none beyond it and breaks the physics (b2GetPhysicsBroke).
const int pair_capacity = 2048;

/// One touching contact as it stood after the last step: the two fixtures, their bodies
/// and 1 or 2 contact points in world metres.
struct CContact
{
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Body* bodyA;
    b2Body* bodyB;
    int pointCount;
    b2Vec2 points[ b2_maxManifoldPoints ];
};

/// The game's rigid-body world on Box2D 2.4.1, with what the game expects of a world that
/// Box2D does not do:
/// - a bounds box: a moving body that leaves it is reported to the listener once;
/// - a ground body (static, no fixtures) that every body walk here skips;
/// - destruction deferred to a pending list, flushed at the start of each step and by
///   Flush(), never while the world is locked or a CFlushHold lives (Box2D destroys at once
///   and asserts while locked);
/// - bodies whose origin is their centre of mass, static when every density is 0;
/// - dampings as level files give them (see damping.h), never negative;
/// - the physics-broken flag: a step that would make more than pair_capacity contacts makes
///   none past it, and stepping stops after it.
/// Making, destroying and moving bodies, their velocities and dampings, and joints go through
/// here, after the checks of gate.h; reading a body (pose, fixtures, velocities) and settings
/// Box2D cannot choke on (a fixture's restitution, Refilter) use Box2D directly. A body's user
/// data is reached only through GetBodyUserData and SetBodyUserData: Box2D's own slot holds
/// this world's record of the body. Lengths in metres, angles in radians, times in seconds.
/// Engine thread only.
class CPhysicsWorld
{
public:
    /// A world with the bounds box (metres; a box that is not finite and non-empty becomes
    /// +-50 m, with a warning), gravity (m/s²) and sleeping allowed, and its ground body at
    /// (0, 0). Clears the physics-broken flag.
    CPhysicsWorld( const b2AABB& bounds, const b2Vec2& gravity );
    /// Frees every body and joint without telling the listener.
    ~CPhysicsWorld();
    CPhysicsWorld( const CPhysicsWorld& ) = delete;
    CPhysicsWorld& operator=( const CPhysicsWorld& ) = delete;

    /// Told of bodies leaving the bounds and of joints going with a body (not owned; null
    /// for none).
    void SetListener( IWorldListener* listener );
    /// Decides which fixtures may touch (not owned); null restores Box2D's default rule.
    void SetContactFilter( b2ContactFilter* filter );

    /// The Box2D world, for reading only: its lists include the ground body and the bodies
    /// waiting to be destroyed.
    b2World* GetB2World() const;
    /// The bounds box, metres.
    const b2AABB& GetBounds() const;
    /// The static body without fixtures that joints to the scenery attach to.
    b2Body* GetGroundBody() const;

    /// Destroys the pending bodies, then steps the world by timeStep seconds with iterations
    /// velocity and position iterations, then breaks the physics (with a warning) when the
    /// step wanted more than pair_capacity contacts, then reports the bodies that left the
    /// bounds. Continuous collision is
    /// on. False, doing nothing more than the flush, while the physics is broken, for a
    /// time step that is not above 0, or when called during a step.
    bool Step( float timeStep, int iterations );

    /// Makes a body from def (see CBodyDef): each shape passes gate.h or is left out with a
    /// warning; shapes beyond max_shapes_per_body are left out with a warning. With mass, the
    /// shapes are moved so that the body's origin is its centre of mass and the body is
    /// dynamic; without, it is static and its origin is def.position. A centre of mass within
    /// 1e-4 of the shapes' reach (at least 1 m) of def.position, as a level saved at its
    /// centres and read back has it, counts as def.position. Null (with a warning)
    /// when the world is locked, the definition's numbers are not finite, or it had shapes
    /// and none passed.
    b2Body* CreateBody( const CBodyDef& def );
    /// Puts the body on the pending list: from now on no walk, query or count here sees it;
    /// Box2D frees it at the next flush. Null and bodies already pending are ignored; the
    /// ground body is refused with a warning.
    void DestroyBody( b2Body* body );
    /// True when the body waits on the pending list.
    bool IsPendingDestruction( const b2Body* body ) const;
    /// Destroys every pending body now, telling the listener of each joint that goes with
    /// one; done later instead while the world is locked or a CFlushHold lives.
    void Flush();

    /// The newest body that is neither the ground body nor pending; null when none. Walk on
    /// with GetNextBody: bodies made during the walk are not visited, and a body destroyed
    /// during it stays valid until the next flush.
    b2Body* GetFirstBody() const;
    /// The body after body in the same order; null at the end.
    b2Body* GetNextBody( const b2Body* body ) const;
    /// The bodies GetFirstBody walks.
    int GetBodyCount() const;
    /// The bodies GetFirstBody walks, oldest first: the order in which they were made.
    std::vector<b2Body*> GetBodiesOldestFirst() const;

    /// Puts the body's origin (its centre of mass) at position and turns it to angle. False,
    /// with a warning, when the world is locked or a number is not finite.
    bool SetTransform( b2Body* body, const b2Vec2& position, float angle );
    /// Sets the velocities (m/s, rad/s) of a moving body; static bodies ignore them. False,
    /// with a warning, when a number is not finite.
    bool SetVelocity( b2Body* body, const b2Vec2& linear, float angular );
    /// Forgets the force and torque gathered on the body since the last step and wakes it;
    /// its velocities stay.
    void ClearForces( b2Body* body );
    /// Sets the fraction of the linear velocity lost per step (damping.h). A damping below 0
    /// (speeding up) or not finite is refused with a warning and changes nothing.
    bool SetLinearDamping( b2Body* body, float damping );
    /// The same for the angular velocity.
    bool SetAngularDamping( b2Body* body, float damping );
    /// Keeps the body at its angle, its spin stopped (true), or lets it turn again (false): a
    /// platform the level's script moves stays level under what it carries. False, with a
    /// warning, during a step.
    bool SetFixedRotation( b2Body* body, bool fixed );
    /// Makes the body static: no mass, no velocities, no gathered force or torque; it keeps its
    /// pose. False, with a warning, during a step.
    bool SetStatic( b2Body* body );
    /// The damping last given, as level files write it.
    float GetLinearDamping( const b2Body* body ) const;
    float GetAngularDamping( const b2Body* body ) const;

    /// Joins two bodies. Null, with a warning, when the world is locked, a body is missing or
    /// pending, or both are the same body.
    b2Joint* CreateJoint( const b2JointDef& def );
    /// Destroys the joint now (the listener is not told); null is ignored. False, with a
    /// warning, while the world is locked.
    bool DestroyJoint( b2Joint* joint );

    /// Appends to fixtures at most maxCount fixtures of bodies that are not pending whose
    /// boxes overlap the box (metres), in no fixed order; returns how many were appended. A
    /// box that is not finite or is inside out finds nothing.
    int QueryAABB( const b2AABB& box, int maxCount, std::vector<b2Fixture*>& fixtures ) const;
    /// True when a fixture of the body contains the point (metres).
    bool TestPoint( const b2Body* body, const b2Vec2& point ) const;
    /// Replaces contacts by the touching contacts after the last step, in the world's contact
    /// order, leaving out those with a pending body. Take this copy before telling anyone of
    /// contacts, and hold a CFlushHold while doing so: listeners may destroy bodies.
    void GetContacts( std::vector<CContact>& contacts ) const;

    /// Fixture proxies in the broad phase (one per circle or polygon).
    int GetProxyCount() const;
    /// Pairs of fixtures whose boxes overlap.
    int GetContactCount() const;

    /// While one lives, Flush() waits; the last to go flushes when a flush was asked for.
    class CFlushHold
    {
    public:
        explicit CFlushHold( CPhysicsWorld& world );
        ~CFlushHold();
        CFlushHold( const CFlushHold& ) = delete;
        CFlushHold& operator=( const CFlushHold& ) = delete;

    private:
        CPhysicsWorld& myWorld;
    };

private:
    class CImpl;
    std::unique_ptr<CImpl> myImpl;
};

/// The user data of a body made by a CPhysicsWorld (the game keeps its graphics bridge
/// there); null for none or a null body.
void* GetBodyUserData( const b2Body* body );
/// Sets it; nothing for a null body.
void SetBodyUserData( b2Body* body, void* data );

} // namespace physics
} // namespace quillo

#endif
