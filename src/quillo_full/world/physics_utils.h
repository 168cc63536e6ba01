#ifndef QUILLO_WORLD_PHYSICS_UTILS_H
#define QUILLO_WORLD_PHYSICS_UTILS_H

#include <vector>

#include "ceng/utils/math/vector2.h"

class b2Body;
class b2Fixture;

namespace quillo {
namespace physics {
class CPhysicsWorld;
}
} // namespace quillo

namespace ceng {
namespace physics {

// Finding bodies under a point and pushing them. Every search goes through the game's world
// (quillo::physics::CPhysicsWorld), so bodies waiting to be destroyed are never found. Points
// and lengths in metres; a "shape" is a Box2D fixture. Engine thread only.

/// The most shapes one explosion looks at (AddExplosion).
constexpr int explosion_query_shapes = 50;

/// The result of FindClosestBodyAtPosition.
struct CBodyDistance
{
    /// The closest body and its closest shape; null when nothing was in range.
    b2Body* body = nullptr;
    b2Fixture* shape = nullptr;
    /// GetClosestDistance of that shape from the point (0 when inside); the search radius
    /// + 1.0 when nothing was found.
    float distance = 0.0f;
    /// The point lies inside that shape.
    bool inside = false;
    /// Every body with a shape containing the point, in query order (a body once per shape).
    std::vector<b2Body*> bodiesInside;
};

/// The bodies with a shape containing the point, each once, among the first 10 shapes whose
/// boxes touch it; static bodies only with includeStatic.
std::vector<b2Body*> QueryBodiesAtPoint( const math::CVector2<float>& point, quillo::physics::CPhysicsWorld* world,
                                         bool includeStatic );
/// The same as QueryBodiesAtPoint.
std::vector<b2Body*> FindBodiesAtPoint( const math::CVector2<float>& point, quillo::physics::CPhysicsWorld* world,
                                        bool includeStatic );

/// The body nearest the point among the first 20 shapes whose boxes touch the square of
/// half-side radius around it: a shape containing the point wins (distance 0), otherwise
/// the smallest GetClosestDistance below radius + 1.0. Only removable bodies count unless
/// includeAll.
CBodyDistance FindClosestBodyAtPosition( const math::CVector2<float>& point, quillo::physics::CPhysicsWorld* world,
                                         float radius, bool includeAll );
/// 0 when a shape of the body contains the point, otherwise the smallest GetClosestDistance
/// of its shapes; the largest finite float for a body without shapes.
float FindClosestDistanceForBody( const math::CVector2<float>& point, b2Body* body );
/// How far the point lies from the shape's outline: for a circle the distance from its rim
/// (0 inside), for a polygon (boxes are polygons) the SQUARED distance from its nearest edge
/// (also outside 0 when inside), for anything else the largest finite float. Removal and
/// explosions compare it as it is, so a polygon reaches further than a circle.
float GetClosestDistance( const math::CVector2<float>& point, const b2Fixture* shape );

/// True when the body is one the player drew and may remove: it has a graphics bridge whose
/// id holds "removeable" and it is not static. False for null.
bool IsRemoveableBody( const b2Body* body );
/// Makes the body static (no mass, no velocity, no force) through the world's checks; null
/// is ignored, and so is a call during a step (with a warning).
void SetBodyAsStatic( quillo::physics::CPhysicsWorld* world, b2Body* body );

/// Pushes every body with a shape among the first explosion_query_shapes whose boxes touch the square of
/// half-side radius around centre, when the shape contains the centre or its
/// GetClosestDistance is below radius: it is woken and gets force (newtons) along the line
/// from the centre to the shape's centre, applied at the centre, once per such shape. The
/// push does not fall off with distance. Only removable bodies unless includeAll. Returns
/// how many shapes it looked at (0 for numbers that are not finite).
int AddExplosion( quillo::physics::CPhysicsWorld* world, const math::CVector2<float>& centre, float radius,
                   float force, bool includeAll );

} // namespace physics
} // namespace ceng

#endif
