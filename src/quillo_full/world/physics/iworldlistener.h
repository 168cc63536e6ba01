#ifndef QUILLO_WORLD_PHYSICS_IWORLDLISTENER_H
#define QUILLO_WORLD_PHYSICS_IWORLDLISTENER_H

class b2Body;
class b2Joint;

namespace quillo {
namespace physics {

/// Told by a CPhysicsWorld of what happens to its bodies and joints. Never called while the
/// world is locked, so a listener may destroy bodies (they go to the pending list).
class IWorldListener
{
public:
    virtual ~IWorldListener() = default;

    /// A moving body has left the world's bounds box: no box around any of its fixtures
    /// (swept over the last step) touches it any more. Told once, after the step that found
    /// it out; told again only after the body has been back inside.
    virtual void NotifyBoundaryViolated( b2Body* body ) = 0;
    /// The joint is about to go because a body it joins is being destroyed: forget it.
    virtual void NotifyJointDestroyed( b2Joint* joint ) = 0;
};

} // namespace physics
} // namespace quillo

#endif
