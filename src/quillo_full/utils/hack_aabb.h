#ifndef QUILLO_FULL_HACK_AABB_H
#define QUILLO_FULL_HACK_AABB_H

#include "ceng/utils/math/vector2.h"

namespace quillo {
namespace types {

/// An axis-aligned box in physics metres. The members are stored maximum first (max x, max y,
/// min x, min y). A box whose maximum lies below its minimum is "inverted": the first added
/// point replaces both corners.
struct hack_AABB
{
    /// All four members 0.
    hack_AABB() : max_x( 0 ), max_y( 0 ), min_x( 0 ), min_y( 0 ) {}
    hack_AABB( float maxX, float maxY, float minX, float minY )
        : max_x( maxX ), max_y( maxY ), min_x( minX ), min_y( minY ) {}

    /// Grows the box to hold p, each coordinate on its own: a minimum is lowered only when p is
    /// strictly smaller, a maximum raised only when p is strictly larger.
    void AddPoint( const ceng::math::CVector2<float>& p )
    {
        if( p.x < min_x )
            min_x = p.x;
        if( p.y < min_y )
            min_y = p.y;
        if( p.x > max_x )
            max_x = p.x;
        if( p.y > max_y )
            max_y = p.y;
    }

    float max_x;
    float max_y;
    float min_x;
    float min_y;
};

} // namespace types
} // namespace quillo

#endif
