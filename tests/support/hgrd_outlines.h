#ifndef QUILLO_TESTS_SUPPORT_HGRD_OUTLINES_H
#define QUILLO_TESTS_SUPPORT_HGRD_OUTLINES_H

#include <cmath>
#include <random>
#include <vector>

#include "hgrd/src/hgrd.h"

// Outlines for the triangulator's tests and benchmarks. Each is an open list of distinct
// points (no closing point), counter-clockwise unless its name says otherwise.
namespace testsupport {

using Outline = std::vector<HGRD_Vector2>;

/// The outline with its closing point, ready for HGRD_Triangulate (at most 64 slots).
inline HGRD_VectorContainer Closed( const Outline& outline )
{
    HGRD_VectorContainer c;
    for( const HGRD_Vector2& p : outline )
        if( c.count < HGRD_VectorContainer::max_points )
            c.points[ c.count++ ] = p;
    if( !outline.empty() && c.count < HGRD_VectorContainer::max_points )
        c.points[ c.count++ ] = outline.front();
    return c;
}

/// A regular n-gon of the given radius around the origin.
inline Outline CircleOutline( int n, float radius )
{
    Outline out;
    for( int i = 0; i < n; ++i )
    {
        const double a = 2.0 * M_PI * i / n;
        out.push_back( { static_cast<float>( radius * std::cos( a ) ),
                         static_cast<float>( radius * std::sin( a ) ) } );
    }
    return out;
}

/// A bar 1 unit high with `teeth` needles 5 units long on top, one per unit of width.
inline Outline CombOutline( int teeth )
{
    Outline out = { { 0.0f, 0.0f }, { static_cast<float>( teeth ), 0.0f } };
    for( int t = teeth - 1; t >= 0; --t )
    {
        out.push_back( { static_cast<float>( t + 1 ), 1.0f } );
        out.push_back( { static_cast<float>( t ) + 0.5f, 6.0f } );
    }
    return out;
}

/// A band 0.25 wide winding outwards around the origin, `steps` points along each side.
inline Outline SpiralOutline( int steps )
{
    Outline out;
    for( int i = 0; i < steps; ++i )
    {
        const double a = i * 0.35, r = 1.0 + 0.3 * a;
        out.push_back( { static_cast<float>( r * std::cos( a ) ),
                         static_cast<float>( r * std::sin( a ) ) } );
    }
    for( int i = steps - 1; i >= 0; --i )
    {
        const double a = i * 0.35, r = 0.75 + 0.3 * a;
        out.push_back( { static_cast<float>( r * std::cos( a ) ),
                         static_cast<float>( r * std::sin( a ) ) } );
    }
    return out;
}

/// n points at even angles and random radii in [1, 4) drawn from the seed.
inline Outline RandomStarOutline( int n, unsigned seed )
{
    std::mt19937 rng( seed );
    std::uniform_real_distribution<double> radius( 1.0, 4.0 );
    Outline out;
    for( int i = 0; i < n; ++i )
    {
        const double a = 2.0 * M_PI * i / n, r = radius( rng );
        out.push_back( { static_cast<float>( r * std::cos( a ) ),
                         static_cast<float>( r * std::sin( a ) ) } );
    }
    return out;
}

} // namespace testsupport

#endif
