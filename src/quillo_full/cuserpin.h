#ifndef QUILLO_CUSERPIN_H
#define QUILLO_CUSERPIN_H

#include "ceng/utils/math/vector2.h"

class b2Body;
class b2Joint;

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

namespace physics {
class CPhysicsWorld;
}

/// A pin the player set, joining the bodies under it. The pins themselves come with the user
/// pins; until then none is ever made.
class CUserPin
{
public:
    /// Where the pin holds its bodies (metres).
    ceng::math::CVector2<float> GetAnchorPosition() const { return myAnchor; }

private:
    ceng::math::CVector2<float> myAnchor;
};

/// The user pins and game pins of a level, kept by the physics task next to its world. The
/// pins themselves come with the user pins; until then the manager holds none and the calls
/// below change nothing.
class CUserPinsManager
{
public:
    /// An empty manager whose pins join bodies of the world (not owned).
    explicit CUserPinsManager( physics::CPhysicsWorld* world );

    /// Joins a body the player just drew to the pins it covers.
    void CheckUserPinsForNewBody( b2Body* body );
    /// Takes down or moves the pins and joints on a body that is released or reset.
    void CheckUserPinsForBodyRemove( b2Body* body );
    /// Removes the first removable pin at the point (metres); false when there is none.
    bool RemoveUserPinAtPosition( const ceng::math::CVector2<float>& position );
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* joint );
    /// Moves each pin after its bodies, in list order; once per physics step.
    void Update();
    /// After a level is read: joins each pin to the bodies under it.
    void InitializeUserPins();
    /// Reads or writes the level's "UserPins" element (the cursor's current element).
    void Serialize( ceng::CXmlFileSys* fs );

private:
    physics::CPhysicsWorld* myWorld;
};

} // namespace quillo

#endif
