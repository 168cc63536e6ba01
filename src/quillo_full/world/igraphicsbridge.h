#ifndef QUILLO_WORLD_IGRAPHICSBRIDGE_H
#define QUILLO_WORLD_IGRAPHICSBRIDGE_H

#include "ceng/utils/math/vector2.h"

namespace ceng {

class CXmlFileSys;

namespace physics {

/// What a body of the physics world carries beside its physics: the game's side of it (its
/// picture, identity and scripts). The body's user data is its bridge.
class IGraphicsBridge
{
public:
    virtual ~IGraphicsBridge() = default;

    /// The body's pose after a step: position (metres), angle (radians) and a vector the
    /// physics task always passes as (0, 0).
    virtual void UpdatePosition( const math::CVector2<float>& position, float angle,
                                 const math::CVector2<float>& extra ) = 0;
    /// True: the body hears of its collisions.
    virtual bool InterestedInCollisions() const { return true; }
    virtual void SetPhysicsHandle( int handle ) { myPhysicsHandle = handle; }
    virtual int GetPhysicsHandle() const { return myPhysicsHandle; }
    /// Reads or writes the body's graphics element.
    virtual void Serialize( CXmlFileSys* filesys ) = 0;
    /// False keeps the body out of the level file (rope pieces are saved apart).
    virtual bool GetSerializeMe() const { return mySerializeMe; }
    virtual void SetSerializeMe( bool serialize ) { mySerializeMe = serialize; }

private:
    bool mySerializeMe = true;
    int myPhysicsHandle = 0;
};

/// Makes the bridges of bodies read from a level file.
class IGraphicsBridgeFactory
{
public:
    virtual ~IGraphicsBridgeFactory() = default;

    /// A new bridge for the body (a b2Body, may be null), owned by the caller.
    virtual IGraphicsBridge* CreateNew( void* body ) = 0;
};

} // namespace physics
} // namespace ceng

#endif
