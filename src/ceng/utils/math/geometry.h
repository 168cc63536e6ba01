#ifndef CENG_UTILS_MATH_GEOMETRY_H
#define CENG_UTILS_MATH_GEOMETRY_H

#include "ceng/utils/math/vector2.h"

namespace ceng {
namespace math {

/// True when min.x <= point.x < max.x and min.y <= point.y < max.y: the lower edges are
/// inside, the upper edges outside.
bool IsPointInsideRect( const CVector2<float>& point, const CVector2<float>& min, const CVector2<float>& max );

/// True when the segment a1-a2 meets the segment b1-b2, touching ends included; out then
/// receives the meeting point and is left unchanged otherwise. Parallel and collinear
/// segments (and zero-length ones) never meet, even when they overlap.
template <class T>
bool LineIntersection( const CVector2<T>& a1, const CVector2<T>& a2, const CVector2<T>& b1,
                       const CVector2<T>& b2, CVector2<T>& out )
{
    const CVector2<T> d1 = a2 - a1;
    const CVector2<T> d2 = b2 - b1;
    const T denominator = d2.y * d1.x - d2.x * d1.y;
    if( denominator == 0 )
        return false;

    const T ua = ( d2.x * ( a1.y - b1.y ) - d2.y * ( a1.x - b1.x ) ) / denominator;
    if( ua < 0 || ua > 1 )
        return false;
    const T ub = ( d1.x * ( a1.y - b1.y ) - d1.y * ( a1.x - b1.x ) ) / denominator;
    if( ub < 0 || ub > 1 )
        return false;

    out = CVector2<T>( a1.x + d1.x * ua, a1.y + d1.y * ua );
    return true;
}

/// The point of the segment start-end nearest to point (start for a zero-length segment).
template <class T>
CVector2<T> ClosestPointOnLineSegment( const CVector2<T>& start, const CVector2<T>& end,
                                       const CVector2<T>& point )
{
    const CVector2<T> d = end - start;
    const T length = d.Length();
    const CVector2<T> direction = length == 0 ? d : CVector2<T>( d.x / length, d.y / length );
    const T t = ( point - start ).Dot( direction );
    if( t < 0 )
        return start;
    if( length < t )
        return end;
    return start + direction * t;
}

/// The squared distance from point to the segment start-end.
template <class T>
T DistanceFromLineSquared( const CVector2<T>& start, const CVector2<T>& end, const CVector2<T>& point )
{
    return ( point - ClosestPointOnLineSegment( start, end, point ) ).LengthSquared();
}

/// True when the segment a-b touches the box with corners min and max: an end inside (as
/// IsPointInsideRect counts it) or a crossing of any of the four edges.
bool DoesLineAndBoxCollide( const CVector2<float>& a, const CVector2<float>& b, const CVector2<float>& min,
                            const CVector2<float>& max );

} // namespace math
} // namespace ceng

#endif
