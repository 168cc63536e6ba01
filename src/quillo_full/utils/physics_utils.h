#ifndef QUILLO_UTILS_PHYSICS_UTILS_H
#define QUILLO_UTILS_PHYSICS_UTILS_H

class b2Body;

namespace ceng {
namespace physics {

/// True when the body was drawn by the player: it has a graphics bridge whose id contains
/// "removeable" and it is not static. False for null.
bool IsRemoveableBody( b2Body* body );

} // namespace physics
} // namespace ceng

#endif
