#ifndef QUILLO_WORLD_CCANNONCOLLISION_H
#define QUILLO_WORLD_CCANNONCOLLISION_H

#include "quillo_full/world/icollisionlistener.h"

namespace quillo {

/// A collision listener (type "cannon") that, when its body is touched, fires an explosion at
/// a point of the body explosionTimeMs later, and then rests for explosionTimeMs + 1000 ms of
/// application time. Its XML children: "RelativePosition" ("x", "y"), "ExplosionRadius",
/// "ExplosionForce", "ExplosionTime" (ms). Engine thread only.
class CCannonCollision : public ICollisionListener
{
public:
    std::string GetType() const override { return "cannon"; }
    /// Nothing without a body or while resting. Otherwise queues on the application console
    /// "SetTimeOut( \"Game::PhysicsAddExplosion(x, y, radius, force)\", time);" with (x, y)
    /// the body's position plus the relative position turned by the body's angle. The other
    /// body, the impact and the point play no part.
    void OnCollision( void* other, float impact, const ceng::math::CVector2<float>& point ) override;
    /// Writes the type and the four children; reading takes each child that is present.
    void Serialize( ceng::CXmlFileSys* fs ) override;

    /// Application time (ms) of the last shot.
    unsigned int lastFiredMs = 0;
    /// The explosion point in the body's frame (metres).
    ceng::math::CVector2<float> relativePosition;
    /// Metres.
    float explosionRadius = 0.0f;
    /// Newtons.
    float explosionForce = 0.0f;
    /// Delay of the explosion after the contact (ms).
    unsigned int explosionTimeMs = 0;
};

} // namespace quillo

#endif
