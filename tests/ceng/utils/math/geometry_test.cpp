/*
 * Table tests for the float 2D geometry helpers: point in rectangle, segment crossing, closest
 * point and squared distance to a segment, and segment against box. Each case carries a reason
 * string that is streamed into the failure message. The polygon and rectangle checks come from
 * shared scenarios.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/geometry_scenarios.h"
#include "ceng/utils/math/geometry.h"

using namespace ceng::math;
using Vec = CVector2<float>;

TEST( Geometry, PointInsideRectCountsOnlyTheLowerEdges )
{
    // The rectangle is half-open: x in [0, 10) and y in [0, 5). So the lower and left edges are
    // inside, while the right and upper edges are not.
    const Vec min( 0, 0 ), max( 10, 5 );
    struct Case { Vec point; bool inside; const char* why; };
    const Case cases[] = {
        { Vec( 0, 0 ), true, "lower-left corner" },
        { Vec( 5, 2 ), true, "middle" },
        { Vec( 0, 4.9f ), true, "left edge" },
        { Vec( 10, 2 ), false, "right edge" },
        { Vec( 5, 5 ), false, "upper edge" },
        { Vec( -0.1f, 2 ), false, "left of the box" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( IsPointInsideRect( c.point, min, max ), c.inside ) << c.why;
}

TEST( Geometry, CrossingSegmentsMeetAtTheirCrossing )
{
    Vec out( -1, -1 );
    // The diagonals of the square from (0,0) to (4,4) cross at its centre (2,2).
    ASSERT_TRUE( LineIntersection( Vec( 0, 0 ), Vec( 4, 4 ), Vec( 0, 4 ), Vec( 4, 0 ), out ) );
    EXPECT_FLOAT_EQ( out.x, 2 );
    EXPECT_FLOAT_EQ( out.y, 2 );
}

TEST( Geometry, TouchingEndsMeetButParallelOverlapsDoNot )
{
    struct Case { Vec a1, a2, b1, b2; bool meet; const char* why; };
    // Touching at an end counts as meeting. Collinear overlaps, parallel segments and a
    // zero-length segment do not, nor do lines that cross outside either segment: for example,
    // (0,0)-(1,1) meets the line x=3 only at (3,3).
    const Case cases[] = {
        { Vec( 0, 0 ), Vec( 2, 0 ), Vec( 2, 0 ), Vec( 2, 3 ), true, "end on end" },
        { Vec( 0, 0 ), Vec( 2, 0 ), Vec( 1, 0 ), Vec( 1, 3 ), true, "end on the other's middle" },
        { Vec( 0, 0 ), Vec( 4, 0 ), Vec( 1, 0 ), Vec( 3, 0 ), false, "collinear overlap" },
        { Vec( 0, 0 ), Vec( 4, 0 ), Vec( 0, 1 ), Vec( 4, 1 ), false, "parallel" },
        { Vec( 0, 0 ), Vec( 1, 1 ), Vec( 3, 0 ), Vec( 3, 5 ), false, "lines cross beyond a's end" },
        { Vec( 0, 0 ), Vec( 4, 4 ), Vec( 0, 4 ), Vec( 1, 3 ), false, "lines cross beyond b's end" },
        { Vec( 1, 1 ), Vec( 1, 1 ), Vec( 0, 0 ), Vec( 2, 2 ), false, "zero-length segment" },
    };
    for( const Case& c : cases )
    {
        Vec out( 99, 99 );
        EXPECT_EQ( LineIntersection( c.a1, c.a2, c.b1, c.b2, out ), c.meet ) << c.why;
        // On a miss, out must keep its earlier (99,99), so a caller may read it only after a true
        // result.
        if( !c.meet )
        {
            EXPECT_EQ( out, Vec( 99, 99 ) ) << c.why << ": out must stay unchanged";
        }
    }
}

TEST( Geometry, ClosestPointOnSegment )
{
    const Vec start( 0, 0 ), end( 10, 0 );
    struct Case { Vec point, expected; const char* why; };
    // Each point projects onto y = 0, and the projection is held to the segment. (4,3) lands at
    // (4,0), while (-2,1) and (12,-1) fall outside and snap to the nearer end.
    const Case cases[] = {
        { Vec( 4, 3 ), Vec( 4, 0 ), "above the middle" },
        { Vec( -2, 1 ), start, "before the start" },
        { Vec( 12, -1 ), end, "past the end" },
        { Vec( 10, 5 ), end, "above the end" },
    };
    for( const Case& c : cases )
    {
        const Vec closest = ClosestPointOnLineSegment( start, end, c.point );
        EXPECT_NEAR( closest.x, c.expected.x, 1e-5 ) << c.why;
        EXPECT_NEAR( closest.y, c.expected.y, 1e-5 ) << c.why;
    }

    // A zero-length segment is its one point.
    EXPECT_EQ( ClosestPointOnLineSegment( Vec( 2, 2 ), Vec( 2, 2 ), Vec( 5, 6 ) ), Vec( 2, 2 ) );
}

TEST( Geometry, DistanceFromSegmentIsSquared )
{
    // (4,3) is 3 above the segment, giving 9. (13,4) is nearest the end (10,0) at offset (3,4),
    // giving 25. A point on the segment gives 0.
    EXPECT_FLOAT_EQ( DistanceFromLineSquared( Vec( 0, 0 ), Vec( 10, 0 ), Vec( 4, 3 ) ), 9 );
    EXPECT_FLOAT_EQ( DistanceFromLineSquared( Vec( 0, 0 ), Vec( 10, 0 ), Vec( 13, 4 ) ), 25 );
    EXPECT_FLOAT_EQ( DistanceFromLineSquared( Vec( 0, 0 ), Vec( 0, 10 ), Vec( 0, 5 ) ), 0 );
}

TEST( Geometry, SegmentAgainstBox )
{
    const Vec min( 0, 0 ), max( 10, 10 );
    struct Case { Vec a, b; bool hits; const char* why; };
    // Unlike IsPointInsideRect, an end on the right edge at x = 10 counts as a hit. In the corner
    // cases both ends are outside: for example, (5,12)-(12,5) passes through (7,10) and (10,7).
    const Case cases[] = {
        { Vec( 5, 5 ), Vec( 50, 50 ), true, "first end inside" },
        { Vec( 50, 50 ), Vec( 5, 5 ), true, "second end inside" },
        { Vec( -5, 5 ), Vec( 15, 5 ), true, "through left and right edges" },
        { Vec( 5, -5 ), Vec( 5, 15 ), true, "through bottom and top edges" },
        { Vec( 5, 12 ), Vec( 12, 5 ), true, "cuts the top-right corner" },
        { Vec( 8, -1 ), Vec( 11, 2 ), true, "cuts the bottom-right corner" },
        { Vec( -1, 8 ), Vec( 2, 11 ), true, "cuts the top-left corner" },
        { Vec( 12, 5 ), Vec( 10, 5 ), true, "ends on the right edge" },
        { Vec( 5, -3 ), Vec( 5, 0 ), true, "ends on the bottom edge (inside)" },
        { Vec( 11, -1 ), Vec( 20, 5 ), false, "beside the box" },
        { Vec( -5, 20 ), Vec( 20, 20 ), false, "above the box" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( DoesLineAndBoxCollide( c.a, c.b, min, max ), c.hits ) << c.why;
}

TEST( Geometry, TheSelfTestScenariosOfPolygonsAndRectanglesHold )
{
    EXPECT_EQ( ceng::test::PolygonScenario(), "" );
    EXPECT_EQ( ceng::test::RectFunctionsScenario(), "" );
}
