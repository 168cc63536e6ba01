/*
 * Converts a per-step damping fraction from level files into Box2D's per-second damping, flooring
 * the velocity factor so the result stays finite.
 */
#include "quillo_full/world/physics/damping.h"

#include <cmath>

namespace quillo {
namespace physics {

bool ToBox2DDamping( float damping, float stepSeconds, float* box2dDamping )
{
    if( !std::isfinite( damping ) || damping < 0.0f || !( stepSeconds > 0.0f ) )
        return false;
    // Example: damping 0.5 with a 0.02 s step gives factor 0.5, so the result is (2 - 1) / 0.02 =
    // 50.
    float factor = 1.0f - damping;
    // Without this floor, a damping of 1 or more gives a factor of 0 or less, and the division
    // below would divide by zero or go negative.
    if( factor < min_velocity_factor )
        factor = min_velocity_factor;
    // 1 / (1 + h c) = factor  =>  c = (1 / factor - 1) / h
    *box2dDamping = ( 1.0f / factor - 1.0f ) / stepSeconds;
    return true;
}

} // namespace physics
} // namespace quillo
