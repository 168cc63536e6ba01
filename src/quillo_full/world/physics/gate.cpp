/*
 * Checks shape and body definitions for everything Box2D would assert on, and builds each shape
 * only when it passes. BuildShape first checks the fields every type shares. It then hands the
 * definition to the builder for its type, which checks that type's own numbers and fills the
 * circle or polygon inside the caller's CBuiltShape. Finally it computes the mass as a last check.
 * Every refusal goes through Refuse, which writes the reason into *fault and returns false, so a
 * check can end by returning it. Polygons are welded and measured here as Box2D welds them, so one
 * it would collapse is refused first.
 */
#include "quillo_full/world/physics/gate.h"

#include <utility>
#include <cmath>

namespace quillo {
namespace physics {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn, 0 when the
// three points are collinear.
float Cross( const b2Vec2& o, const b2Vec2& a, const b2Vec2& b )
{
    return ( a.x - o.x ) * ( b.y - o.y ) - ( a.y - o.y ) * ( b.x - o.x );
}

// The area of the convex hull of the points (monotone chain); the points are reordered.
float HullArea( b2Vec2* points, int count )
{
    // At most 8 points: an insertion sort by x, then y.
    for( int i = 1; i < count; ++i )
        for( int j = i; j > 0 && ( points[ j ].x < points[ j - 1 ].x ||
                                   ( points[ j ].x == points[ j - 1 ].x && points[ j ].y < points[ j - 1 ].y ) ); --j )
            std::swap( points[ j ], points[ j - 1 ] );
    // The chain holds at most count + 1 points, because the first point comes back at the end, so
    // 16 slots always suffice.
    b2Vec2 hull[ 2 * b2_maxPolygonVertices ];
    int size = 0;
    for( int i = 0; i < count; ++i )
    {
        // Pops while the last turn is clockwise or straight, so collinear points are dropped and
        // the lower hull turns counter-clockwise.
        while( size >= 2 && Cross( hull[ size - 2 ], hull[ size - 1 ], points[ i ] ) <= 0.0f )
            --size;
        hull[ size++ ] = points[ i ];
    }
    // lower = size + 1 keeps the pops out of the lower hull, and the walk back ends by adding
    // point 0 again, closing the chain.
    for( int i = count - 2, lower = size + 1; i >= 0; --i )
    {
        while( size >= lower && Cross( hull[ size - 2 ], hull[ size - 1 ], points[ i ] ) <= 0.0f )
            --size;
        hull[ size++ ] = points[ i ];
    }
    // The chain ends where it started; twice the area is the sum of the edges' cross products.
    float twiceArea = 0.0f;
    // Unit square (0,0),(1,0),(1,1),(0,1): the chain's cross products are 0, 1, 1 and 0, which sum
    // to 2, so the area is 1.
    for( int i = 0; i + 1 < size; ++i )
        twiceArea += b2Cross( hull[ i ], hull[ i + 1 ] );
    return 0.5f * twiceArea;
}

// Drops every point nearer than min_vertex_distance to an earlier one, as Box2D does.
int Weld( const b2Vec2* points, int count, b2Vec2* welded )
{
    // Squared distances are compared, so no square root is taken.
    const float limit = min_vertex_distance * min_vertex_distance;
    int kept = 0;
    for( int i = 0; i < count; ++i )
    {
        bool unique = true;
        // The first point of a cluster is kept and later ones near it are dropped; with at most 8
        // points the nested loop stays small.
        for( int j = 0; j < kept && unique; ++j )
            unique = b2DistanceSquared( points[ i ], welded[ j ] ) >= limit;
        if( unique )
            welded[ kept++ ] = points[ i ];
    }
    return kept;
}

bool Refuse( std::string* fault, const char* why )
{
    *fault = why;
    return false;
}

bool WithinExtent( const b2Vec2& v )
{
    return std::fabs( v.x ) <= max_shape_extent && std::fabs( v.y ) <= max_shape_extent;
}

bool BuildPolygon( const CShapeDef& def, CBuiltShape* built, std::string* fault )
{
    // Checked before anything is copied into points, which holds only b2_maxPolygonVertices
    // entries.
    if( def.vertexCount < 3 || def.vertexCount > b2_maxPolygonVertices )
        return Refuse( fault, "a polygon needs 3 to 8 points" );
    const b2Rot rotation( def.localAngle );
    b2Vec2 points[ b2_maxPolygonVertices ];
    for( int i = 0; i < def.vertexCount; ++i )
    {
        if( !IsFinite( def.vertices[ i ] ) )
            return Refuse( fault, "a polygon point is not a finite number" );
        // Moved into the body's frame first, so extent and area are judged where Box2D will hold
        // the points.
        points[ i ] = def.localPosition + b2Mul( rotation, def.vertices[ i ] );
        if( !WithinExtent( points[ i ] ) )
            return Refuse( fault, "a polygon point is out of range" );
    }
    b2Vec2 welded[ b2_maxPolygonVertices ];
    const int distinct = Weld( points, def.vertexCount, welded );
    if( distinct < 3 )
        return Refuse( fault, "a polygon has fewer than 3 distinct points" );
    // Written as !(>=) so that a NaN area is refused as well.
    if( !( HullArea( welded, distinct ) >= min_shape_area ) )
        return Refuse( fault, "a polygon of zero area" );
    // Set gets the points as given, not the welded copy; the weld and hull checks above follow
    // what Box2D does with them inside Set.
    built->polygon.Set( points, def.vertexCount );
    built->shape = &built->polygon;
    return true;
}

bool BuildBox( const CShapeDef& def, CBuiltShape* built, std::string* fault )
{
    const b2Vec2& h = def.halfExtents;
    if( !IsFinite( h ) )
        return Refuse( fault, "a box size is not a finite number" );
    if( !WithinExtent( h ) )
        return Refuse( fault, "a box size is out of range" );
    // Both the sides and the area must pass. Half sizes (0.002, 0.001) give an area of 4 × 0.002 ×
    // 0.001 = 8e-6, which is below min_shape_area, so that box is refused.
    if( !( 2.0f * h.x >= min_vertex_distance && 2.0f * h.y >= min_vertex_distance ) ||
        !( 4.0f * h.x * h.y >= min_shape_area ) )
        return Refuse( fault, "a box of zero size" );
    built->polygon.SetAsBox( h.x, h.y, def.localPosition, def.localAngle );
    built->shape = &built->polygon;
    return true;
}

bool BuildCircle( const CShapeDef& def, CBuiltShape* built, std::string* fault )
{
    if( !std::isfinite( def.radius ) )
        return Refuse( fault, "a circle radius is not a finite number" );
    // !(>=) also refuses NaN. A radius from 0 up to just below min_vertex_distance is reported as
    // zero; only a radius below 0 is reported as negative.
    if( !( def.radius >= min_vertex_distance ) )
        return Refuse( fault, def.radius < 0.0f ? "a circle of negative radius" : "a circle of zero radius" );
    if( def.radius > max_shape_extent )
        return Refuse( fault, "a circle radius is out of range" );
    built->circle.m_radius = def.radius;
    built->circle.m_p = def.localPosition;
    built->shape = &built->circle;
    return true;
}

} // namespace

bool IsFinite( const b2Vec2& v )
{
    return std::isfinite( v.x ) && std::isfinite( v.y );
}

bool BuildShape( const CShapeDef& def, CBuiltShape* built, std::string* fault )
{
    // Cleared first, so a refused definition leaves no shape for the caller to use.
    built->shape = nullptr;
    if( !IsFinite( def.localPosition ) || !std::isfinite( def.localAngle ) )
        return Refuse( fault, "a shape position or angle is not a finite number" );
    if( !std::isfinite( def.friction ) || !std::isfinite( def.restitution ) || !std::isfinite( def.density ) )
        return Refuse( fault, "a shape friction, restitution or density is not a finite number" );
    if( def.density < 0.0f )
        return Refuse( fault, "a shape density is negative" );
    // Box2D mixes frictions by a square root: one negative friction makes every contact NaN.
    if( def.friction < 0.0f )
        return Refuse( fault, "a shape friction is negative" );
    // Only the shared position is checked here; each builder checks its own points or sizes.
    if( !WithinExtent( def.localPosition ) )
        return Refuse( fault, "a shape position is out of range" );
    bool made = false;
    switch( def.type )
    {
    case CShapeDef::type_circle:
        made = BuildCircle( def, built, fault );
        break;
    case CShapeDef::type_box:
        made = BuildBox( def, built, fault );
        break;
    case CShapeDef::type_polygon:
        made = BuildPolygon( def, built, fault );
        break;
    default:
        // Any type value outside the three enumerators is refused here, before any builder runs.
        return Refuse( fault, "an unknown shape type" );
    }
    if( !made )
        return false;
    // A huge density over a large shape overflows the mass, which Box2D cannot take.
    b2MassData mass;
    // The mass comes from the shape just built with the definition's density, so the check sees
    // that fixture's real numbers.
    built->shape->ComputeMass( &mass, def.density );
    if( !std::isfinite( mass.mass ) || !std::isfinite( mass.I ) || !IsFinite( mass.center ) )
    {
        // Cleared again because the shape was already built, and a refused definition must leave
        // shape null.
        built->shape = nullptr;
        return Refuse( fault, "a shape mass is out of range" );
    }
    return true;
}

bool CheckBodyDef( const CBodyDef& def, std::string* fault )
{
    if( !IsFinite( def.position ) || !std::isfinite( def.angle ) )
        return Refuse( fault, "a body position or angle is not a finite number" );
    if( !IsFinite( def.linearVelocity ) || !std::isfinite( def.angularVelocity ) )
        return Refuse( fault, "a body velocity is not a finite number" );
    if( !std::isfinite( def.linearDamping ) || !std::isfinite( def.angularDamping ) )
        return Refuse( fault, "a body damping is not a finite number" );
    return true;
}

} // namespace physics
} // namespace quillo
