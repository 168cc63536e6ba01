/*
 * Tests HGRD_Triangulate, which takes a closed outline in an HGRD_VectorContainer and returns
 * triangles as index triples into its points. A closed outline ends with its first point repeated,
 * as Closed builds it. The local helpers compute signed and outline areas, an even-odd inside test
 * and a proper crossing test without using the triangulator's code. With them the main test checks
 * each triangle's orientation and placement, that the triangles sum to the outline's area, and
 * that every outline segment is a triangle side. Other tests cover inputs that must give a count
 * of zero, merging of duplicate points, independence between calls and a sweep of seeded random
 * stars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "hgrd/src/hgrd.h"
#include "support/hgrd_outlines.h"

using testsupport::Closed;
using testsupport::Outline;

namespace {

// Half the cross product of b - a and c - a, in double: positive when a, b, c turn
// counter-clockwise and zero when collinear. For example, (0,0), (2,0), (0,2) gives 2.
double SignedArea( const HGRD_Vector2& a, const HGRD_Vector2& b, const HGRD_Vector2& c )
{
    return 0.5 * ( ( double( b.x ) - a.x ) * ( double( c.y ) - a.y ) -
                   ( double( b.y ) - a.y ) * ( double( c.x ) - a.x ) );
}

// Shoelace sum, wrapping from the last point to the first; the absolute value makes it independent
// of winding, so the clockwise 2 x 2 square still gives 4.
double OutlineArea( const Outline& o )
{
    double twice = 0.0;
    for( size_t i = 0; i < o.size(); ++i )
    {
        const HGRD_Vector2& a = o[ i ];
        const HGRD_Vector2& b = o[ ( i + 1 ) % o.size() ];
        twice += double( a.x ) * b.y - double( b.x ) * a.y;
    }
    return std::fabs( twice ) / 2.0;
}

// Even-odd test, written independently of the triangulator's.
bool InsideOutline( const Outline& o, double x, double y )
{
    bool inside = false;
    for( size_t i = 0; i < o.size(); ++i )
    {
        const HGRD_Vector2& a = o[ i ];
        const HGRD_Vector2& b = o[ ( i + 1 ) % o.size() ];
        // Toggles for each edge whose ends straddle y (one strictly above, one not) and whose
        // crossing lies to the right of x; the division is safe because straddling ends have
        // different y.
        if( ( a.y > y ) != ( b.y > y ) && x < a.x + ( y - a.y ) * ( b.x - a.x ) / ( b.y - a.y ) )
            inside = !inside;
    }
    return inside;
}

// True when segments pq and rs cross at a point inside both (touching ends do not count).
bool ProperlyCross( const HGRD_Vector2& p, const HGRD_Vector2& q, const HGRD_Vector2& r,
                    const HGRD_Vector2& s )
{
    const double d1 = SignedArea( p, q, r ), d2 = SignedArea( p, q, s );
    const double d3 = SignedArea( r, s, p ), d4 = SignedArea( r, s, q );
    // Both pairs of ends must lie strictly on opposite sides; a shared endpoint or a collinear
    // touch makes a product zero and does not count.
    return d1 * d2 < 0.0 && d3 * d4 < 0.0;
}

// An outline given without its closing point, with the triangle count expected from it.
struct ClosableCase
{
    const char* name;
    Outline outline;
    int triangles; // n - 2 for a simple outline of n distinct points
};

std::vector<ClosableCase> ClosableCases()
{
    const Outline square = { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
    return {
        { "square counter-clockwise", square, 2 },
        { "square clockwise", { { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } }, 2 },
        { "single triangle", { { 0, 0 }, { 1, 0 }, { 0, 1 } }, 1 },
        { "20-tooth comb", testsupport::CombOutline( 20 ), 40 },
        { "thin L", { { 0, 0 }, { 10, 0 }, { 10, 0.2f }, { 0.2f, 0.2f }, { 0.2f, 10 }, { 0, 10 } }, 4 },
        { "U", { { 0, 0 }, { 3, 0 }, { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } }, 6 },
        // Two lobes sharing the vertex (1, 1): 4 + 3 corners, one triangle fewer than n - 2.
        { "figure eight touching at a vertex",
          { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 3, 1 }, { 2, 2 }, { 1, 1 }, { 0, 2 } }, 3 },
        { "63-gon in all 64 slots", testsupport::CircleOutline( 63, 5.0f ), 61 },
        { "spiral band", testsupport::SpiralOutline( 30 ), 58 },
        { "random star", testsupport::RandomStarOutline( 63, 7u ), 61 },
        // Collinear runs along the sides: the flat triangles they could form must not appear.
        { "square with side midpoints",
          { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 } }, 6 },
        { "staircase", [] {
              // 15 steps add 30 points, and two corners close the shape at 32 points, giving 30
              // triangles.
              Outline o;
              for( int i = 0; i < 15; ++i )
              {
                  o.push_back( { float( i ), float( i ) } );
                  o.push_back( { float( i + 1 ), float( i ) } );
              }
              o.push_back( { 15, 15 } );
              o.push_back( { 0, 15 } );
              return o;
          }(), 30 },
        { "tiny square (1e-5)", { { 0, 0 }, { 1e-5f, 0 }, { 1e-5f, 1e-5f }, { 0, 1e-5f } }, 2 },
    };
}

} // namespace

TEST( HgrdTriangulate, ClosableOutlinesGiveAFullCounterClockwiseTriangulation )
{
    for( const ClosableCase& c : ClosableCases() )
    {
        SCOPED_TRACE( c.name );
        // Closed appends the first point, so input.count is the outline size plus one.
        const HGRD_VectorContainer input = Closed( c.outline );
        const HGRD_TriangleData out = HGRD_Triangulate( input );
        ASSERT_EQ( out.count, c.triangles );
        ASSERT_LE( out.count, HGRD_TriangleData::max_triangles );

        std::set<std::pair<int, int>> edges;
        double area = 0.0;
        for( int t = 0; t < out.count; ++t )
        {
            const HGRD_TriangleHelper& tri = out.triangles[ t ];
            for( int k = 0; k < 3; ++k )
            {
                ASSERT_GE( tri[ k ], 0 );
                ASSERT_LT( tri[ k ], input.count - 1 ) << "the closing point's index is never used";
                // Directed sides are gathered so that the segment check below can look for each
                // segment in both directions.
                edges.insert( { tri[ k ], tri[ ( k + 1 ) % 3 ] } );
            }
            const HGRD_Vector2& a = input.points[ tri[ 0 ] ];
            const HGRD_Vector2& b = input.points[ tri[ 1 ] ];
            const HGRD_Vector2& d = input.points[ tri[ 2 ] ];
            const double ta = SignedArea( a, b, d );
            EXPECT_GT( ta, 0.0 ) << "triangle " << t << " is not counter-clockwise";
            area += ta;

            // The centroid of a non-flat triangle lies strictly inside it, so testing the centroid
            // against the outline tells whether the triangle lies inside.
            const double cx = ( double( a.x ) + b.x + d.x ) / 3.0;
            const double cy = ( double( a.y ) + b.y + d.y ) / 3.0;
            EXPECT_TRUE( InsideOutline( c.outline, cx, cy ) ) << "triangle " << t << " lies outside";
            const HGRD_Vector2* corners[ 3 ] = { &a, &b, &d };
            for( int k = 0; k < 3; ++k )
                for( size_t i = 0; i < c.outline.size(); ++i )
                    EXPECT_FALSE( ProperlyCross( *corners[ k ], *corners[ ( k + 1 ) % 3 ], c.outline[ i ],
                                                 c.outline[ ( i + 1 ) % c.outline.size() ] ) )
                        << "triangle " << t << " crosses outline segment " << i;
        }
        // The allowed difference is 1e-9 plus 1e-6 of the outline area; for the 2 x 2 square that
        // is about 4e-6.
        EXPECT_NEAR( area, OutlineArea( c.outline ), 1e-9 + 1e-6 * OutlineArea( c.outline ) );

        // Every outline segment is a side of some triangle (in one direction or the other;
        // the outline's own direction need not be counter-clockwise). Vertex indices follow the
        // first copy of a point, as a shared vertex is merged into its first appearance.
        auto firstIndex = [&]( size_t i ) {
            for( size_t j = 0; j < i; ++j )
                if( c.outline[ j ].x == c.outline[ i ].x && c.outline[ j ].y == c.outline[ i ].y )
                    return int( j );
            return int( i );
        };
        for( size_t i = 0; i < c.outline.size(); ++i )
        {
            // In the figure eight, point 5 repeats point 1, so the segment 4-5 is looked up as
            // 4-1.
            const int a = firstIndex( i ), b = firstIndex( ( i + 1 ) % c.outline.size() );
            EXPECT_TRUE( edges.count( { a, b } ) || edges.count( { b, a } ) )
                << "outline segment " << a << "-" << b << " is not a triangle side";
        }
    }
}

TEST( HgrdTriangulate, OutlinesThatCannotBeTriangulatedGiveNoTriangles )
{
    struct Case
    {
        const char* name;
        HGRD_VectorContainer input;
    };
    // Fills the points without adding a closing point and sets count directly, for inputs that
    // Closed would not produce.
    auto raw = []( std::initializer_list<HGRD_Vector2> pts, int count ) {
        HGRD_VectorContainer c;
        int i = 0;
        for( const HGRD_Vector2& p : pts )
            c.points[ i++ ] = p;
        c.count = count;
        return c;
    };
    HGRD_VectorContainer tooMany = Closed( testsupport::CircleOutline( 63, 5.0f ) );
    tooMany.count = 65; // one more than the slots hold
    HGRD_VectorContainer negative = Closed( { { 0, 0 }, { 1, 0 }, { 0, 1 } } );
    // A negative count must give zero triangles like every other count out of range.
    negative.count = -1;

    const Case cases[] = {
        { "unclosed square", raw( { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, 4 ) },
        { "last point 1e-6 off the first", raw( { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1e-6f } }, 4 ) },
        { "three collinear points", Closed( { { 0, 0 }, { 1, 0 }, { 2, 0 } } ) },
        { "collinear points out of order", Closed( { { 0, 0 }, { 0, 6 }, { 0, 1 } } ) },
        { "two distinct points", Closed( { { 3, 2 }, { 3, 3 } } ) },
        { "one point repeated", Closed( { { 1, 1 }, { 1, 1 }, { 1, 1 } } ) },
        { "count 3", raw( { { 0, 0 }, { 1, 0 }, { 0, 0 } }, 3 ) },
        { "count 1", raw( { { 0, 0 } }, 1 ) },
        { "count 0", HGRD_VectorContainer() },
        { "count above 64", tooMany },
        { "negative count", negative },
        // Crossing outlines have no triangulation; the caller falls back to something else.
        { "bow tie", Closed( { { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 } } ) },
        { "pentagram", Closed( { { 0, 2 }, { 1.2f, -1.6f }, { -1.9f, 0.6f }, { 1.9f, 0.6f }, { -1.2f, -1.6f } } ) },
        // A vertex on the middle of another side.
        { "vertex touching a side", Closed( { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 2, 0 }, { 0, 4 } } ) },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.name );
        HGRD_TriangleData out;
        // Each case must return normally with count 0; malformed input raises no exception.
        EXPECT_NO_THROW( out = HGRD_Triangulate( c.input ) );
        EXPECT_EQ( out.count, 0 );
    }
}

// The doubled outline lists each first copy at an even index, so every index used must be even.
TEST( HgrdTriangulate, DuplicatePointsMergeIntoTheFirstCopy )
{
    // Every corner given twice: still two triangles, over the first copies only.
    const Outline doubled = { { 0, 0 }, { 0, 0 }, { 1, 0 }, { 1, 0 }, { 1, 1 }, { 1, 1 }, { 0, 1 }, { 0, 1 } };
    const HGRD_TriangleData out = HGRD_Triangulate( Closed( doubled ) );
    ASSERT_EQ( out.count, 2 );
    for( int t = 0; t < out.count; ++t )
        for( int k = 0; k < 3; ++k )
            EXPECT_EQ( out.triangles[ t ][ k ] % 2, 0 ) << "index " << out.triangles[ t ][ k ];
}

// Alternating bad and good input checks that a failed run leaves no state that changes a later
// result.
TEST( HgrdTriangulate, AFailedRunDoesNotSpoilTheNext )
{
    const HGRD_VectorContainer bowTie = Closed( { { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 } } );
    const HGRD_VectorContainer square = Closed( { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } } );
    EXPECT_EQ( HGRD_Triangulate( bowTie ).count, 0 );
    EXPECT_EQ( HGRD_Triangulate( square ).count, 2 );
    EXPECT_EQ( HGRD_Triangulate( bowTie ).count, 0 );
}

TEST( HgrdTriangulate, SeededRandomStarsAlwaysTriangulate )
{
    // Star-shaped outlines are simple whatever the radii: each must give n - 2 triangles.
    for( unsigned seed = 1; seed <= 200; ++seed )
    {
        // n runs from 3 to 63 as seed % 61 goes from 0 to 60, so the largest outline plus its
        // closing point fills 64 slots.
        const int n = 3 + static_cast<int>( seed % 61 );
        const HGRD_TriangleData out = HGRD_Triangulate( Closed( testsupport::RandomStarOutline( n, seed ) ) );
        EXPECT_EQ( out.count, n - 2 ) << "seed " << seed;
    }
}
