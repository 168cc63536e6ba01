/*
 * Point searches, distance measures and explosions over the game's world, all resting on Query.
 * Query turns a centre and half side into a square box and asks the world for at most a given
 * number of fixtures touching it. The public functions filter those fixtures by body type or
 * removability, test the point against each shape, and measure with GetClosestDistance, which
 * works in the body's frame for polygons. Nothing is kept between calls.
 */
#include "quillo_full/world/physics_utils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/math/geometry.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/physics/cphysicsworld.h"

namespace ceng {
namespace physics {

namespace {

typedef math::CVector2<float> Vec;

// Matched anywhere inside a graphics bridge's id by IsRemoveableBody.
const char* const removeable_id = "removeable";

// How many shapes each search looks at.
const int point_query_shapes = 10;
const int closest_query_shapes = 20;
// Half the side of the box a point query asks for, metres.
const float point_query_half_side = 0.001f;

b2Vec2 ToB2( const Vec& v )
{
    return b2Vec2( v.x, v.y );
}

Vec ToVec( const b2Vec2& v )
{
    return Vec( v.x, v.y );
}

b2AABB BoxAround( const Vec& centre, float halfSide )
{
    b2AABB box;
    box.lowerBound.Set( centre.x - halfSide, centre.y - halfSide );
    box.upperBound.Set( centre.x + halfSide, centre.y + halfSide );
    return box;
}

// A null world gives an empty list without any query.
std::vector<b2Fixture*> Query( quillo::physics::CPhysicsWorld* world, const Vec& centre, float halfSide, int maxCount )
{
    std::vector<b2Fixture*> fixtures;
    if( world )
        world->QueryAABB( BoxAround( centre, halfSide ), maxCount, fixtures );
    return fixtures;
}

// The shape's centre in the world: a circle's centre, a polygon's centroid.
b2Vec2 WorldCentre( const b2Fixture* shape )
{
    const b2Body* body = shape->GetBody();
    if( shape->GetType() == b2Shape::e_circle )
        return body->GetWorldPoint( static_cast<const b2CircleShape*>( shape->GetShape() )->m_p );
    if( shape->GetType() == b2Shape::e_polygon )
        return body->GetWorldPoint( static_cast<const b2PolygonShape*>( shape->GetShape() )->m_centroid );
    // Any other shape type falls back to the body's origin.
    return body->GetPosition();
}

} // namespace

std::vector<b2Body*> QueryBodiesAtPoint( const Vec& point, quillo::physics::CPhysicsWorld* world, bool includeStatic )
{
    std::vector<b2Body*> bodies;
    for( b2Fixture* shape : Query( world, point, point_query_half_side, point_query_shapes ) )
    {
        b2Body* body = shape->GetBody();
        // The linear search over at most point_query_shapes bodies lists a body with two shapes
        // under the point only once.
        if( ( includeStatic || body->GetType() != b2_staticBody ) && shape->TestPoint( ToB2( point ) ) &&
            std::find( bodies.begin(), bodies.end(), body ) == bodies.end() )
            bodies.push_back( body );
    }
    return bodies;
}

std::vector<b2Body*> FindBodiesAtPoint( const Vec& point, quillo::physics::CPhysicsWorld* world, bool includeStatic )
{
    return QueryBodiesAtPoint( point, world, includeStatic );
}

CBodyDistance FindClosestBodyAtPosition( const Vec& point, quillo::physics::CPhysicsWorld* world, float radius,
                                         bool includeAll )
{
    CBodyDistance result;
    // Starting above radius lets any shape measured below radius + 1 win; with nothing found, the
    // field stays at radius + 1.
    result.distance = radius + 1.0f;
    for( b2Fixture* shape : Query( world, point, radius, closest_query_shapes ) )
    {
        b2Body* body = shape->GetBody();
        if( !includeAll && !IsRemoveableBody( body ) )
            continue;
        // Each containing shape overwrites body and shape, so the last one in query order is kept.
        // Only a negative distance could replace it afterwards.
        if( shape->TestPoint( ToB2( point ) ) )
        {
            result.body = body;
            result.shape = shape;
            result.distance = 0.0f;
            result.inside = true;
            result.bodiesInside.push_back( body );
            continue;
        }
        const float distance = GetClosestDistance( point, shape );
        if( distance < result.distance )
        {
            result.body = body;
            result.shape = shape;
            result.distance = distance;
            result.inside = false;
        }
    }
    return result;
}

float FindClosestDistanceForBody( const Vec& point, b2Body* body )
{
    float closest = FLT_MAX;
    if( !body )
        return closest;
    // The loop stops once a shape contains the point, since no distance beats 0.
    for( const b2Fixture* shape = body->GetFixtureList(); shape && closest > 0.0f; shape = shape->GetNext() )
        closest = shape->TestPoint( ToB2( point ) ) ? 0.0f : std::min( closest, GetClosestDistance( point, shape ) );
    return closest;
}

float GetClosestDistance( const Vec& point, const b2Fixture* shape )
{
    if( !shape )
        return FLT_MAX;
    if( shape->GetType() == b2Shape::e_circle )
    {
        const float radius = shape->GetShape()->m_radius;
        // Clamped at 0 inside the circle. With radius 1 centred at (0,0), the point (0.5,0) gives
        // 0 and the point (3,0) gives 2.
        return std::max( 0.0f, ( point - ToVec( WorldCentre( shape ) ) ).Length() - radius );
    }
    if( shape->GetType() != b2Shape::e_polygon )
        return FLT_MAX;
    // Polygon vertices are in the body's frame.
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( shape->GetShape() );
    // The point is moved into the body's frame once, instead of moving every vertex into the
    // world.
    const Vec local = ToVec( shape->GetBody()->GetLocalPoint( ToB2( point ) ) );
    float closest = FLT_MAX;
    for( int i = 0; i < polygon->m_count; ++i )
    {
        const Vec a = ToVec( polygon->m_vertices[ i ] );
        // The index wraps so the last edge joins the final vertex back to vertex 0: with 4
        // vertices, i = 3 pairs with 0.
        const Vec b = ToVec( polygon->m_vertices[ ( i + 1 ) % polygon->m_count ] );
        closest = std::min( closest, math::DistanceFromLineSquared( a, b, local ) );
    }
    // Returned as DistanceFromLineSquared gives it, with no square root taken.
    return closest;
}

bool IsRemoveableBody( const b2Body* body )
{
    const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body );
    // The bridge is tested first, so a body without one is not removable whatever its type.
    return bridge && body->GetType() != b2_staticBody && bridge->GetId().find( removeable_id ) != std::string::npos;
}

void SetBodyAsStatic( quillo::physics::CPhysicsWorld* world, b2Body* body )
{
    if( world && body )
        world->SetStatic( body );
}

int AddExplosion( quillo::physics::CPhysicsWorld* world, const Vec& centre, float radius, float force, bool includeAll )
{
    // Scripts and console lines give these numbers; Box2D must never see one that is not finite.
    if( !std::isfinite( centre.x ) || !std::isfinite( centre.y ) || !std::isfinite( radius ) || !std::isfinite( force ) )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] An explosion at (%f, %f) of radius %f and force %f is not made: "
                                        "every number must be finite\n",
                                        centre.x, centre.y, radius, force );
        return 0;
    }
    // Only these shapes are considered, and their count is returned whether or not they are
    // pushed.
    const std::vector<b2Fixture*> shapes = Query( world, centre, radius, explosion_query_shapes );
    for( b2Fixture* shape : shapes )
    {
        b2Body* body = shape->GetBody();
        if( !includeAll && !IsRemoveableBody( body ) )
            continue;
        // A circle's distance is plain and a polygon's is squared; both are compared with radius
        // as they are.
        if( !shape->TestPoint( ToB2( centre ) ) && !( GetClosestDistance( centre, shape ) < radius ) )
            continue;
        body->SetAwake( true );
        // Points from the blast to the shape's centre; the force has the same size for every shape
        // whatever its distance.
        const Vec direction = ( ToVec( WorldCentre( shape ) ) - centre ).Normalise();
        // Applied at the blast centre rather than the shape's centre, so an off-centre shape may
        // also turn.
        body->ApplyForce( ToB2( direction * force ), ToB2( centre ), true );
    }
    return static_cast<int>( shapes.size() );
}

} // namespace physics
} // namespace ceng
