#ifndef QUILLO_WORLD_ICOLLISIONLISTENER_H
#define QUILLO_WORLD_ICOLLISIONLISTENER_H

#include <string>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// Told of every contact point of the body it belongs to, after each physics step. A body's
/// graphics bridge owns its listener. Kinds: "scripted" (CScriptedCollisions) and "cannon"
/// (CCannonCollision).
class ICollisionListener
{
public:
    virtual ~ICollisionListener() = default;

    /// A new listener of the type a level file names ("scripted", "cannon"), owned by the
    /// caller; null for any other type.
    static ICollisionListener* CreateNew( const std::string& type );

    /// The listener's type name, as its XML writes it.
    virtual std::string GetType() const { return ""; }
    /// The body (a b2Body) the listener belongs to; null until set.
    virtual void SetBody( void* body ) { myBody = body; }
    /// One contact point p (metres) with the other body; impact is the length of the
    /// difference of the two bodies' velocities at p (m/s).
    virtual void OnCollision( void* other, float impact, const ceng::math::CVector2<float>& p ) = 0;
    /// The unique number a level gives to each body with a listener.
    virtual void SetUniqueId( int ) {}
    /// Reads or writes the listener on the cursor's element (a body's "CollisionListener"),
    /// writing its type first as the attribute "type".
    virtual void Serialize( ceng::CXmlFileSys* filesys ) = 0;

    void* GetBody() const { return myBody; }

protected:
    /// Writing: adds GetType() as the attribute "type" of the cursor's element; reading:
    /// nothing (the type chose the listener already).
    void SerializeType( ceng::CXmlFileSys* filesys ) const;

    void* myBody = nullptr;
};

} // namespace quillo

#endif
