#ifndef QUILLO_CPHYSICSCONSTANTFORCE_H
#define QUILLO_CPHYSICSCONSTANTFORCE_H

namespace quillo {

/// A force that scripts attach to a body and that the physics task applies at every step.
/// The task owns its forces; the kinds of force come with the explosions and forces.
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

} // namespace quillo

#endif
