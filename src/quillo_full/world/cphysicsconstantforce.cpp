/*
 * Applies a script's steady force and torque to one Box2D body at every step. The constructor
 * fixes the speed cap as the force's length. Update withholds the push past that cap.
 */
#include "quillo_full/world/cphysicsconstantforce.h"

#include <cmath>

#include <box2d/b2_body.h>

namespace quillo {

CPhysicsRelativeForce::CPhysicsRelativeForce( void* body, const ceng::math::CVector2<float>& force, float torque,
                                              const ceng::math::CVector2<float>& point, bool relative ) :
    myBody( body ),
    myForce( force ),
    myTorque( torque ),
    myPoint( point ),
    myRelative( relative ),
    mySpeedCap( force.Length() )
{
}

void CPhysicsRelativeForce::Update( float )
{
    if( !myBody )
        return;
    b2Body* body = static_cast<b2Body*>( myBody );
    body->SetAwake( true );

    const b2Vec2 velocity = body->GetLinearVelocity();
    b2Vec2 force( myForce.x, myForce.y );
    const float speed = velocity.Length();
    // Withheld only when speed exceeds both the cap and the distance to the force. For example,
    // with force (10,0) and velocity (12,0), 12 > 2 and 12 > 10, so there is no push; with
    // velocity (-12,0) the distance is 22 and the push is applied.
    const bool applied = !( speed > ( velocity - force ).Length() && speed > mySpeedCap );
    if( myRelative )
        force = b2Mul( body->GetTransform().q, force );
    const b2Vec2 at = body->GetWorldPoint( b2Vec2( myPoint.x, myPoint.y ) );
    if( !applied || !force.IsValid() || !at.IsValid() || !std::isfinite( myTorque ) )
        return;
    body->ApplyForce( force, at, true );
    if( body->IsAwake() )
        body->ApplyTorque( myTorque, false );
}

IPhysicsConstantForce* CPhysicsRelativeForce::Clone() const
{
    return new CPhysicsRelativeForce( myBody, myForce, myTorque, myPoint, myRelative );
}

} // namespace quillo
