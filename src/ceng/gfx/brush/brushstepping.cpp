/*
 * Spaces brush stamps evenly along a stroke made of segments, carrying the leftover distance from
 * one segment into the next and moving each stamp centre by a random scatter.
 */
#include "ceng/gfx/brush/brushstepping.h"

#include <algorithm>

#include "ceng/utils/random/random.h"

namespace ceng {

namespace {

math::CVector2<float> Scattered( const math::CVector2<float>& position, float scatterX, float scatterY )
{
    // Two statements: x must be drawn before y.
    const float dx = Randomf( -scatterX, scatterX );
    const float dy = Randomf( -scatterY, scatterY );
    return math::CVector2<float>( position.x + dx, position.y + dy );
}

} // namespace

int StepAlongSegment( const CPoint<int>& p0, const CPoint<int>& p1, float spacing, float& carried, float scatterX,
                      float scatterY, const std::function<void( const math::CVector2<float>& centre, int index )>& stamp )
{
    spacing = std::max( spacing, min_brush_spacing );
    const math::CVector2<float> start( static_cast<float>( p0.x ), static_cast<float>( p0.y ) );
    const math::CVector2<float> delta( static_cast<float>( p1.x - p0.x ), static_cast<float>( p1.y - p0.y ) );
    const float length = delta.Length();
    // The first stamp lies spacing - carried into this segment: spacing 10 with carried 4 puts it
    // 6 px from p0. A segment shorter than that only adds its length to carried.
    const float first = spacing - carried;
    if( length < first )
    {
        carried += length;
        return 0;
    }

    const math::CVector2<float> direction = delta.Normalise();
    math::CVector2<float> position = start + direction * first;
    int count = 0;
    stamp( Scattered( position, scatterX, scatterY ), count++ );
    // Reset here because the loop adds only the leftover past the last stamp: length 25 with first
    // 6 places stamps at 6 and 16, then carries 9.
    carried = 0.0f;

    float remaining = length - first;
    while( remaining > 0.0f )
    {
        if( remaining < spacing )
        {
            carried += remaining;
            break;
        }
        position += direction * spacing;
        stamp( Scattered( position, scatterX, scatterY ), count++ );
        remaining -= spacing;
    }
    return count;
}

} // namespace ceng
