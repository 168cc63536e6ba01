#include "quillo_full/world/ballmotion.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/physics/cphysicsworld.h"

namespace quillo {

namespace {

// The body the ball is pinned to, or null. Box2D lists a body's joints newest first.
const b2Body* PinnedTo( const physics::CPhysicsWorld& world, const b2Body& ball )
{
    for( const b2JointEdge* edge = ball.GetJointList(); edge; edge = edge->next )
        if( !world.IsPendingDestruction( edge->other ) )
            return edge->other;
    return nullptr;
}

// The body the ball lies on, or null: its contact lowest under the ball along gravity.
const b2Body* LiesOn( const physics::CPhysicsWorld& world, const b2Body& ball )
{
    b2Vec2 down = world.GetB2World()->GetGravity();
    if( down.Normalize() <= 0.0f )
        return nullptr;
    const b2Body* support = nullptr;
    float lowest = 0.0f;
    for( const b2ContactEdge* edge = ball.GetContactList(); edge; edge = edge->next )
    {
        b2Contact* contact = edge->contact;
        if( !contact->IsTouching() || !contact->IsEnabled() || contact->GetFixtureA()->IsSensor() ||
            contact->GetFixtureB()->IsSensor() || world.IsPendingDestruction( edge->other ) )
            continue;
        if( contact->GetManifold()->pointCount <= 0 )
            continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold( &manifold );
        // Box2D's normal points from fixture A to fixture B; turn it to point away from the ball.
        const b2Vec2 away = contact->GetFixtureA()->GetBody() == &ball ? manifold.normal : -manifold.normal;
        const float below = b2Dot( away, down );
        if( below <= lowest )
            continue;
        lowest = below;
        support = edge->other;
    }
    return support;
}

} // namespace

CBallMotion GetBallMotionOnCarrier( const physics::CPhysicsWorld& world, const b2Body& ball )
{
    CBallMotion motion;
    motion.velocity = ball.GetLinearVelocity();
    motion.turning = ball.GetAngularVelocity();

    // A pin holds the ball to its body whatever the ball touches, and makes no contact itself.
    const b2Body* carrier = PinnedTo( world, ball );
    if( !carrier )
        carrier = LiesOn( world, ball );
    if( carrier )
    {
        // The carrier's velocity at the ball's centre, as if that point were part of it: a ball
        // carried rigidly by a turning plank then reads still. At the contact point it would
        // read the turn times the radius, a motion the ball does not have against the plank.
        motion.velocity -= carrier->GetLinearVelocityFromWorldPoint( ball.GetWorldCenter() );
        motion.turning -= carrier->GetAngularVelocity();
    }
    return motion;
}

bool IsStill( const CBallMotion& motion )
{
    return motion.velocity.Length() < ball_still_speed && std::fabs( motion.turning ) < ball_still_turning;
}

} // namespace quillo
