/*
 * Tests points and line segments against axis-aligned boxes given by their minimum and maximum
 * corners.
 */
#include "ceng/utils/math/geometry.h"

namespace ceng {
namespace math {

bool IsPointInsideRect( const CVector2<float>& point, const CVector2<float>& min, const CVector2<float>& max )
{
    // Half-open: a point on the min edge is inside, but one on the max edge is not.
    return min.x <= point.x && point.x < max.x && min.y <= point.y && point.y < max.y;
}

bool DoesLineAndBoxCollide( const CVector2<float>& a, const CVector2<float>& b, const CVector2<float>& min,
                            const CVector2<float>& max )
{
    // An endpoint inside covers a segment lying wholly within the box, which crosses no edge.
    if( IsPointInsideRect( a, min, max ) || IsPointInsideRect( b, min, max ) )
        return true;

    // The box's outline, corner to corner; an edge crossed anywhere is a hit.
    const CVector2<float> corners[] = {
        CVector2<float>( min.x, min.y ), CVector2<float>( min.x, max.y ),
        CVector2<float>( max.x, max.y ), CVector2<float>( max.x, min.y ),
    };
    CVector2<float> unused;
    for( int i = 0; i < 4; ++i )
    {
        if( LineIntersection( a, b, corners[ i ], corners[ ( i + 1 ) % 4 ], unused ) )
            return true;
    }
    return false;
}

} // namespace math
} // namespace ceng
