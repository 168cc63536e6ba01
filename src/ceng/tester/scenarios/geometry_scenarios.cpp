/*
 * Checks the segment geometry on a concave L-shaped polygon and the rectangle tests on a box from
 * (-2, -1) to (2, 1). Inside or outside is decided by counting how often one ray crosses each
 * edge, so the polygon checks also test LineIntersection. The nearest-point and squared-distance
 * calls use edges of the same shape. Each int function turns one scenario into a verdict.
 */
#include "ceng/tester/scenarios/geometry_scenarios.h"

#include <vector>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/math/geometry.h"

namespace ceng {
namespace test {

namespace {

typedef math::CVector2<float> Vec;

// An odd number of edge crossings on the way from the point to far outside means inside.
// The ray leans slightly so that it passes no corner of the sample polygon exactly.
bool InsideByCrossings( const std::vector<Vec>& polygon, const Vec& point )
{
    // For (1, 1) the ray ends at (1001, 2) and crosses only the edge from (4, 0) to (4, 2), near y
    // = 1.003: one crossing, so inside. For (-1, 1) it crosses both x = 0 and x = 4: two
    // crossings, so outside. For (3, 3) it meets no edge.
    const Vec far( point.x + 1000.f, point.y + 1.f );
    int crossings = 0;
    for( size_t i = 0; i < polygon.size(); ++i )
    {
        Vec meeting;
        // The modulo joins the last vertex back to the first, which closes the polygon.
        if( math::LineIntersection( point, far, polygon[ i ], polygon[ ( i + 1 ) % polygon.size() ], meeting ) )
            ++crossings;
    }
    return crossings % 2 == 1;
}

} // namespace

std::string PolygonScenario()
{
    CScenarioCheck check;
    // An L: a 4 x 4 square with its upper-right 2 x 2 quarter cut away.
    const std::vector<Vec> shape = { Vec( 0, 0 ), Vec( 4, 0 ), Vec( 4, 2 ), Vec( 2, 2 ), Vec( 2, 4 ), Vec( 0, 4 ) };
    struct Case { Vec point; bool inside; const char* what; };
    const Case cases[] = {
        { Vec( 1, 1 ), true, "the corner square of the L" },
        { Vec( 3, 1 ), true, "the foot of the L" },
        { Vec( 1, 3 ), true, "the stem of the L" },
        { Vec( 3, 3 ), false, "the cut-away quarter" },
        { Vec( -1, 1 ), false, "left of the L" },
        { Vec( 5, 1 ), false, "right of the L" },
    };
    for( const Case& c : cases )
        check.ExpectEqual( InsideByCrossings( shape, c.point ), c.inside, c.what );

    // The edge from (4, 2) to (2, 2) lies below (3, 3), so its nearest point is straight down at
    // (3, 2).
    const Vec nearest = math::ClosestPointOnLineSegment( shape[ 2 ], shape[ 3 ], Vec( 3, 3 ) );
    check.ExpectNear( nearest.x, 3, 1e-6, "nearest point of the cut's lower edge (x)" );
    check.ExpectNear( nearest.y, 2, 1e-6, "nearest point of the cut's lower edge (y)" );
    // (3, 5) lies past the end (2, 4) of the edge from (2, 2). The expected 2 is 1² + 1², the
    // distance to that end; the unbounded line would give 1.
    check.ExpectNear( math::DistanceFromLineSquared( shape[ 3 ], shape[ 4 ], Vec( 3, 5 ) ), 2, 1e-6,
                      "squared distance beyond the cut's left edge's end" );
    return check.Result();
}

std::string RectFunctionsScenario()
{
    CScenarioCheck check;
    const Vec min( -2, -1 ), max( 2, 1 );
    // The two corner checks show that the rectangle is half-open: the lower corner counts as
    // inside and the upper one does not.
    check.Expect( math::IsPointInsideRect( min, min, max ), "the lower corner is outside" );
    check.Expect( !math::IsPointInsideRect( max, min, max ), "the upper corner is inside" );
    check.Expect( math::IsPointInsideRect( Vec( 0, 0 ), min, max ), "the centre is outside" );

    struct Case { Vec a, b; bool hits; const char* what; };
    // The first case has only one end inside the box and still counts as a hit; the last two run
    // parallel to an edge, just outside the box.
    const Case cases[] = {
        { Vec( 0, 0 ), Vec( 9, 9 ), true, "a segment from inside" },
        { Vec( -5, 0 ), Vec( 5, 0 ), true, "a segment through the box" },
        { Vec( 0, -5 ), Vec( 0, 5 ), true, "a segment across the box the other way" },
        { Vec( -5, 3 ), Vec( 5, 3 ), false, "a segment above the box" },
        { Vec( 3, -5 ), Vec( 3, 5 ), false, "a segment right of the box" },
    };
    for( const Case& c : cases )
        check.ExpectEqual( math::DoesLineAndBoxCollide( c.a, c.b, min, max ), c.hits, c.what );
    return check.Result();
}

int IsPointInsidePolygonTest()
{
    return ScenarioVerdict( { PolygonScenario() } );
}

int CRectFunctionsTest()
{
    return ScenarioVerdict( { RectFunctionsScenario() } );
}

} // namespace test
} // namespace ceng
