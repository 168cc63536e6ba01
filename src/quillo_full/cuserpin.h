#ifndef QUILLO_CUSERPIN_H
#define QUILLO_CUSERPIN_H

class b2Body;
class b2Joint;

namespace quillo {

namespace physics {
class CPhysicsWorld;
}

/// The user pins and game pins of a level, kept by the physics task next to its world. The
/// pins themselves come with the user pins; until then the manager holds none and the calls
/// below change nothing.
class CUserPinsManager
{
public:
    /// An empty manager whose pins join bodies of the world (not owned).
    explicit CUserPinsManager( physics::CPhysicsWorld* world );

    /// Takes down or moves the pins and joints on a body that is released or reset.
    void CheckUserPinsForBodyRemove( b2Body* body );
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* joint );
    /// Moves each pin after its bodies, in list order; once per physics step.
    void Update();

private:
    physics::CPhysicsWorld* myWorld;
};

} // namespace quillo

#endif
