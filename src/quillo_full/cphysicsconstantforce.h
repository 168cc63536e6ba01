#ifndef QUILLO_CPHYSICSCONSTANTFORCE_H
#define QUILLO_CPHYSICSCONSTANTFORCE_H

#include "ceng/utils/math/vector2.h"

namespace quillo {

/// A force that scripts attach to a body and that the physics task applies at every step.
/// The task owns its forces.
class IPhysicsConstantForce
{
public:
    virtual ~IPhysicsConstantForce() = default;

    /// Pushes the body for one step of dt seconds.
    virtual void Update( float dt ) = 0;
    /// True when the force acts on the body (a b2Body).
    virtual bool HasBody( void* body ) const = 0;
    /// A new copy, owned by the caller.
    virtual IPhysicsConstantForce* Clone() const = 0;
};

/// A force (N) and torque (N·m) applied at a point of a body (metres, in the body's frame) at
/// every step; with relative, the force turns with the body. A body already moving along the
/// force faster than the force's length (in m/s) is pushed no further.
class CPhysicsRelativeForce : public IPhysicsConstantForce
{
public:
    /// body: a b2Body, not owned (null pushes nothing).
    CPhysicsRelativeForce( void* body, const ceng::math::CVector2<float>& force, float torque,
                           const ceng::math::CVector2<float>& point, bool relative );

    /// Wakes the body and pushes it; dt is not used.
    void Update( float dt ) override;
    bool HasBody( void* body ) const override { return body == myBody; }
    IPhysicsConstantForce* Clone() const override;

private:
    void* myBody;
    ceng::math::CVector2<float> myForce;
    float myTorque;
    ceng::math::CVector2<float> myPoint;
    bool myRelative;
    float mySpeedCap;
};

} // namespace quillo

#endif
