#ifndef QUILLO_WORLD_PHYSICS_GATE_H
#define QUILLO_WORLD_PHYSICS_GATE_H

#include <string>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "quillo_full/world/physics/shapedef.h"

namespace quillo {
namespace physics {

// The one gate between the game's definitions and Box2D. Debian's Box2D keeps its asserts:
// a polygon without area, fewer than 3 distinct points, a number that is not finite or a
// negative damping would abort the game. Everything that reaches Box2D passes here first.

/// Box2D treats points nearer than this (metres) as one.
const float min_vertex_distance = 0.5f * b2_linearSlop;
/// The least area (m²) of a box or polygon: far above Box2D's own limit, so that rounding
/// in its mass computation never gets near it.
const float min_shape_area = 1.0e-5f;
/// The farthest any point of a shape may lie from its body's origin, and the largest radius
/// or half size (metres): far beyond any level, and far below where Box2D's area and mass
/// computations overflow a float (and then abort on their own checks).
const float max_shape_extent = 1000.0f;

/// The Box2D shape of one definition: a circle or a polygon (boxes are polygons).
struct CBuiltShape
{
    b2CircleShape circle;
    b2PolygonShape polygon;
    /// The shape built; null before BuildShape succeeds.
    b2Shape* shape = nullptr;
};

/// Builds def's Box2D shape in the body definition's frame (local position and angle
/// applied). False when Box2D cannot take it, with *fault saying why ("a polygon of zero
/// area"): a number that is not finite, a negative density or friction, a circle whose
/// radius is below min_vertex_distance, a box with a side shorter than min_vertex_distance, a
/// box or polygon of less than min_shape_area, a polygon of fewer than 3 or more than 8 points,
/// a point or size beyond max_shape_extent, a mass that is not a finite number.
bool BuildShape( const CShapeDef& def, CBuiltShape* built, std::string* fault );

/// True when the body definition's own numbers (position, angle, velocities, dampings; not
/// its shapes) are all finite; otherwise *fault names the first that is not.
bool CheckBodyDef( const CBodyDef& def, std::string* fault );

/// True when both components are finite.
bool IsFinite( const b2Vec2& v );

} // namespace physics
} // namespace quillo

#endif
