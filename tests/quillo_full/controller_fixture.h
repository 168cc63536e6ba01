#ifndef QUILLO_TESTS_QUILLO_FULL_CONTROLLER_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_CONTROLLER_FIXTURE_H

// Pointer strokes as the mouse device hands them on (screen pixels), and a listener that
// records what a mouse controller tells it.

#include <cmath>
#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/imousecontrollerlistener.h"

namespace testsupport {

typedef std::vector<ceng::math::CVector2<float> > CStroke;

/// A stroke along the corners (screen pixels) as a hand draws it: a point every 3 pixels,
/// wobbling up to 2 pixels off each side. (Perfectly straight sides collapse to their corners
/// in the mouse path, and so little is no longer the shape.)
inline CStroke HandStroke( const std::vector<ceng::math::CVector2<float> >& corners )
{
    typedef ceng::math::CVector2<float> Vec;
    CStroke stroke;
    int k = 0;
    for( size_t edge = 0; edge + 1 < corners.size(); ++edge )
    {
        const Vec from = corners[ edge ];
        const Vec d = corners[ edge + 1 ] - from;
        const Vec normal( -d.y / d.Length(), d.x / d.Length() );
        const int steps = static_cast<int>( d.Length() / 3.0f );
        for( int i = 0; i < steps; ++i, ++k )
        {
            const float wobble = i == 0 ? 0.0f : 2.0f * std::sin( static_cast<float>( k ) * 1.7f );
            stroke.push_back( from + d * ( static_cast<float>( i ) / static_cast<float>( steps ) ) + normal * wobble );
        }
    }
    stroke.push_back( corners.back() );
    return stroke;
}

/// An upright square from its top-left corner (screen pixels), drawn by hand clockwise on the
/// screen and ending 4 pixels below the start.
inline CStroke SquareStroke( float left, float top, float side )
{
    return HandStroke( { { left, top }, { left + side, top }, { left + side, top + side }, { left, top + side },
                         { left, top + 4.0f } } );
}

/// A straight stroke from a to b, a point every stepPx pixels, both ends included.
inline CStroke LineStroke( const ceng::math::CVector2<float>& a, const ceng::math::CVector2<float>& b,
                           float stepPx = 3.0f )
{
    const int steps = static_cast<int>( ( b - a ).Length() / stepPx );
    CStroke stroke;
    for( int i = 0; i <= steps; ++i )
        stroke.push_back( a + ( b - a ) * ( static_cast<float>( i ) / static_cast<float>( steps ) ) );
    return stroke;
}

/// Writes down what a mouse controller tells its listener, in order ("drawing n" with the
/// stroke's full-detail point count, "left x,y", "right x,y").
class CControllerLog : public quillo::IMouseControllerListener
{
public:
    void OnMouseDrawing( quillo::CMousePath* path ) override
    {
        events.push_back( "drawing " + std::to_string( path->GetPathPoints().size() ) );
    }
    void OnMouseRightClick( const ceng::CPoint<int>& p ) override
    {
        events.push_back( "right " + std::to_string( p.x ) + "," + std::to_string( p.y ) );
    }
    void OnMouseLeftClick( const ceng::CPoint<int>& p ) override
    {
        events.push_back( "left " + std::to_string( p.x ) + "," + std::to_string( p.y ) );
    }

    std::vector<std::string> events;
};

} // namespace testsupport

#endif
