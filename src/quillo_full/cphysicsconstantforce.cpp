/*
 * Pushes one Box2D body with a fixed force and torque each step, holding off when the body already
 * races along the force.
 */
#include "quillo_full/cphysicsconstantforce.h"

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
    b2Body* body = static_cast<b2Body*>( myBody );
    if( !body )
        return;
    body->SetAwake( true );

    const b2Vec2 v = body->GetLinearVelocity();
    b2Vec2 f( myForce.x, myForce.y );
    // The push is skipped only when speed is over the cap and the velocity leans toward the
    // unrotated force. With force (0,5) and cap 5, velocity (0,6) gives 6 > 1 and 6 > 5, so there
    // is no push; velocity (0,-6) gives |v-f| = 11, so it pushes.
    const bool apply = !( v.Length() > ( v - f ).Length() && v.Length() > mySpeedCap );
    if( myRelative )
        f = b2Mul( b2Rot( body->GetAngle() ), f );
    const b2Vec2 at = body->GetWorldPoint( b2Vec2( myPoint.x, myPoint.y ) );
    if( !apply )
        return;
    body->ApplyForce( f, at, true );
    if( body->IsAwake() )
        body->ApplyTorque( myTorque, false );
}

IPhysicsConstantForce* CPhysicsRelativeForce::Clone() const
{
    return new CPhysicsRelativeForce( myBody, myForce, myTorque, myPoint, myRelative );
}

} // namespace quillo
