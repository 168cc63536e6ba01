#ifndef QUILLO_ICOLLISIONLISTENER_H
#define QUILLO_ICOLLISIONLISTENER_H

#include <string>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// Told of every contact point of the body it belongs to, after each physics step. A body's
/// graphics bridge owns its listener. The listener kinds and their factory come with the
/// collision scripts.
class ICollisionListener
{
public:
    virtual ~ICollisionListener() = default;

    /// The listener's type name, as its XML writes it.
    virtual std::string GetType() const { return ""; }
    /// The body (a b2Body) the listener belongs to; null until set.
    virtual void SetBody( void* body ) { myBody = body; }
    /// One contact point p (metres) with the other body; impact is the length of the
    /// difference of the two bodies' velocities at p (m/s).
    virtual void OnCollision( void* other, float impact, const ceng::math::CVector2<float>& p ) = 0;
    /// The unique number a level gives to each body with a listener.
    virtual void SetUniqueId( int ) {}
    /// Reads or writes the listener.
    virtual void Serialize( ceng::CXmlFileSys* filesys ) = 0;

    void* GetBody() const { return myBody; }

protected:
    void* myBody = nullptr;
};

} // namespace quillo

#endif
