/*
 * Tests ceng::StepAlongSegment, which places brush stamps along a line segment at a fixed spacing
 * and calls a callback with each centre and its index within the segment. The carried distance is
 * passed by reference and kept between calls, so the segments of one stroke stay evenly spaced
 * across their joins. Scatter adds random offsets drawn from the repeatable generator, two draws
 * per stamp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ceng/gfx/brush/brushstepping.h"
#include "ceng/utils/random/random.h"

using ceng::CPoint;
typedef ceng::math::CVector2<float> Vec;

namespace {

// Callback that records each stamp's centre and index in call order; Step passes it through
// std::ref so the records land in the caller's object rather than in a copy.
struct CStamps
{
    std::vector<Vec> centres;
    std::vector<int> indices;

    void operator()( const Vec& centre, int index )
    {
        centres.push_back( centre );
        indices.push_back( index );
    }
};

// Gives the same scatter to both axes and returns StepAlongSegment's count of stamps.
int Step( const CPoint<int>& p0, const CPoint<int>& p1, float spacing, float& carried, CStamps& stamps,
          float scatter = 0.0f )
{
    return ceng::StepAlongSegment( p0, p1, spacing, carried, scatter, scatter, std::ref( stamps ) );
}

// Spacing 10, with carried starting at 0. The 25 px segment stamps at 10 and 20 and carries 5, the
// distance since the last stamp. 3 px more makes 8, still under 10, so no stamp. 2 px more reaches
// 10 exactly at x 30, so a stamp falls on the segment's end and carried returns to 0. The 50 px
// slant from (30,0) to (0,40) stamps every fifth of the way, 6 left and 8 down each time. Indices
// restart at 0 in each segment.
TEST( BrushStepping, KeepsStampsEvenlySpacedAcrossSegments )
{
    struct Case { CPoint<int> from; CPoint<int> to; std::vector<Vec> centres; float carried; const char* why; };
    const Case cases[] = {
        { CPoint<int>( 0, 0 ), CPoint<int>( 25, 0 ), { Vec( 10, 0 ), Vec( 20, 0 ) }, 5.0f, "25 px: two stamps, 5 left" },
        { CPoint<int>( 25, 0 ), CPoint<int>( 28, 0 ), {}, 8.0f, "3 px more: no stamp, 8 carried" },
        { CPoint<int>( 28, 0 ), CPoint<int>( 30, 0 ), { Vec( 30, 0 ) }, 0.0f, "2 px more: a stamp at the very end" },
        { CPoint<int>( 30, 0 ), CPoint<int>( 30, 0 ), {}, 0.0f, "a segment of length 0" },
        { CPoint<int>( 30, 0 ), CPoint<int>( 0, 40 ), { Vec( 24, 8 ), Vec( 18, 16 ), Vec( 12, 24 ), Vec( 6, 32 ), Vec( 0, 40 ) },
          0.0f, "50 px on a slant, backwards in x" },
    };
    // One brush, one stroke: the carried distance runs through every case.
    float carried = 0.0f;
    for( const Case& c : cases )
    {
        CStamps stamps;
        EXPECT_EQ( Step( c.from, c.to, 10.0f, carried, stamps ), static_cast<int>( c.centres.size() ) ) << c.why;
        ASSERT_EQ( stamps.centres.size(), c.centres.size() ) << c.why;
        for( size_t i = 0; i < c.centres.size(); ++i )
        {
            EXPECT_NEAR( stamps.centres[ i ].x, c.centres[ i ].x, 1e-4 ) << c.why << ", stamp " << i;
            EXPECT_NEAR( stamps.centres[ i ].y, c.centres[ i ].y, 1e-4 ) << c.why << ", stamp " << i;
            EXPECT_EQ( stamps.indices[ i ], static_cast<int>( i ) );
        }
        EXPECT_NEAR( carried, c.carried, 1e-4 ) << c.why;
    }
}

// Draws six numbers after seeding to learn the sequence, then reseeds so the stepper sees the same
// one. Stamp i gets x offset draws[2i] and y offset draws[2i+1], so each stamp takes two draws, x
// first.
TEST( BrushStepping, ScattersXThenYFromTheRepeatableGenerator )
{
    ceng::LGMRandom::SetSeed( 1234 );
    std::vector<float> draws;
    for( int i = 0; i < 6; ++i )
        draws.push_back( ceng::Randomf( -2.0f, 2.0f ) );

    ceng::LGMRandom::SetSeed( 1234 );
    float carried = 0.0f;
    CStamps stamps;
    ASSERT_EQ( Step( CPoint<int>( 0, 0 ), CPoint<int>( 30, 0 ), 10.0f, carried, stamps, 2.0f ), 3 );
    for( size_t i = 0; i < 3; ++i )
    {
        EXPECT_FLOAT_EQ( stamps.centres[ i ].x, 10.0f * ( i + 1 ) + draws[ 2 * i ] );
        EXPECT_FLOAT_EQ( stamps.centres[ i ].y, draws[ 2 * i + 1 ] );
    }
}

// Spacing 0, a negative spacing and 0.25, which is under one pixel, all step one pixel. So a 3 px
// segment gives 3 stamps and carries nothing over.
TEST( BrushStepping, ASpacingOfZeroOrLessStepsOnePixel )
{
    for( float spacing : { 0.0f, -3.0f, 0.25f } )
    {
        float carried = 0.0f;
        CStamps stamps;
        EXPECT_EQ( Step( CPoint<int>( 0, 0 ), CPoint<int>( 0, 3 ), spacing, carried, stamps ), 3 ) << spacing;
        EXPECT_FLOAT_EQ( carried, 0.0f );
    }
}

} // namespace
