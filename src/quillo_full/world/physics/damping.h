#ifndef QUILLO_WORLD_PHYSICS_DAMPING_H
#define QUILLO_WORLD_PHYSICS_DAMPING_H

namespace quillo {
namespace physics {

// Level files and console commands give a body's damping d as the fraction of its velocity
// lost per step: each step multiplies the velocity by the factor 1 - d. Box2D instead takes
// a damping c per second and multiplies by 1 / (1 + h c) for a step of h seconds. These
// convert between the two for a fixed step.

/// The smallest velocity factor per step that Box2D is given: a damping of 1 or more (a body
/// that stops, or reverses, every step) becomes "almost stops every step".
const float min_velocity_factor = 1.0e-4f;

/// Box2D's damping (per second) that loses the fraction damping of the velocity in each
/// step of stepSeconds (> 0). False, and *box2dDamping untouched, when damping is negative
/// (a body that speeds up, which Box2D cannot do) or not a finite number.
bool ToBox2DDamping( float damping, float stepSeconds, float* box2dDamping );

} // namespace physics
} // namespace quillo

#endif
