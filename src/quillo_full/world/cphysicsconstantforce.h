#ifndef QUILLO_WORLD_CPHYSICSCONSTANTFORCE_H
#define QUILLO_WORLD_CPHYSICSCONSTANTFORCE_H

#include <cstddef>

#include "ceng/utils/math/vector2.h"

namespace quillo {

/// Most constant forces one level holds (PhysicsAddConstantForce refuses more, with one
/// warning): the game's levels hold one at most, and a level's repeating scripts could
/// otherwise add one every step without end, each costing time at every step.
constexpr size_t max_level_constant_forces = 500;

/// A force that scripts attach to a body and that the physics task applies at every step.
/// The task owns its forces and deletes those of a body before the body goes.
class IPhysicsConstantForce
{
public:
    virtual ~IPhysicsConstantForce() = default;

    /// Pushes the body for one step of dt seconds.
    virtual void Update( float dt ) = 0;
    /// The body the force acts on (a b2Body); null for none. The task finds a body's forces
    /// by it.
    virtual void* GetBody() const = 0;
    /// A new copy, owned by the caller.
    virtual IPhysicsConstantForce* Clone() const = 0;
};

/// A steady push on one body: a force (newtons) at a point of the body and a torque (N·m)
/// added each step. The push stops while the body already moves along the force faster than
/// the force's own length (its speed cap, in m/s), so a script's thruster never accelerates
/// a body without end. Forces or torques that are not finite are never applied.
class CPhysicsRelativeForce : public IPhysicsConstantForce
{
public:
    /// Pushes body (a b2Body, not owned; may be null) with force at point (metres, in the
    /// body's frame); with relative, the force turns with the body, otherwise it keeps its
    /// world direction.
    CPhysicsRelativeForce( void* body, const ceng::math::CVector2<float>& force, float torque,
                           const ceng::math::CVector2<float>& point, bool relative );

    /// Wakes the body and pushes it once; dt is not used (the push is per step). Nothing
    /// without a body.
    void Update( float dt ) override;
    void* GetBody() const override { return myBody; }
    /// A force on the same body with the same force, torque, point and relative flag.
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
