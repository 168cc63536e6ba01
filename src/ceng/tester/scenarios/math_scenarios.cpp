/*
 * Checks the running-average and min/max statistics helpers for float and int samples, and the 2-D
 * float vector's normalising, rotating, angles and arithmetic. Each scenario compares return
 * values with hand-worked numbers, covering empty inputs, Reset, negative samples and the zero
 * vector. The int functions each turn one scenario into a verdict.
 */
#include "ceng/tester/scenarios/math_scenarios.h"

#include <limits>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/math/averager.h"
#include "ceng/utils/math/vector2.h"

namespace ceng {
namespace test {

namespace {

typedef math::CVector2<float> Vec;
// A float holds pi only approximately, which is why angles are compared with a tolerance.
const float pi = 3.14159265358979f;

// Compares each component within 1e-5, looser than the 1e-6 used for single numbers, which leaves
// room for rounding in rotations and square roots.
void ExpectNear( CScenarioCheck& check, const Vec& actual, const Vec& expected, const std::string& what )
{
    check.ExpectNear( actual.x, expected.x, 1e-5, what + " (x)" );
    check.ExpectNear( actual.y, expected.y, 1e-5, what + " (y)" );
}

} // namespace

std::string AveragerScenario()
{
    CScenarioCheck check;
    math::CAverager<float> floats;
    check.ExpectNear( floats.GetAverage(), 0, 1e-6, "mean of nothing" );
    // Add returns the mean including the new sample: 1, then (1 + 2) / 2 = 1.5, then (1 + 2 + 6) /
    // 3 = 3.
    check.ExpectNear( floats.Add( 1 ), 1, 1e-6, "mean of 1" );
    check.ExpectNear( floats.Add( 2 ), 1.5, 1e-6, "mean of 1, 2" );
    check.ExpectNear( floats.Add( 6 ), 3, 1e-6, "mean of 1, 2, 6" );
    floats.Reset();
    check.ExpectNear( floats.GetAverage(), 0, 1e-6, "mean after Reset" );
    // After Reset the earlier samples no longer count, so the mean of -4 alone is -4.
    check.ExpectNear( floats.Add( -4 ), -4, 1e-6, "mean of -4 after Reset" );

    math::CAverager<int> positive;
    positive.Add( 1 );
    // The int mean of 1 and 2 is 1, and of -1 and -2 it is -1: in both cases the half is dropped
    // toward zero, not rounded down.
    check.ExpectEqual( positive.Add( 2 ), 1, "int mean of 1, 2" );
    math::CAverager<int> negative;
    negative.Add( -1 );
    check.ExpectEqual( negative.Add( -2 ), -1, "int mean of -1, -2" );
    return check.Result();
}

std::string StatisticsScenario()
{
    CScenarioCheck check;
    math::CStatisticsHelper<float> stats;
    // With no samples, the minimum starts at the largest float and the maximum at its negation, so
    // the first sample replaces both.
    check.Expect( stats.GetMin() == std::numeric_limits<float>::max(), "minimum of nothing is not the largest float" );
    check.Expect( stats.GetMax() == -std::numeric_limits<float>::max(), "maximum of nothing is not the lowest float" );
    check.ExpectNear( stats.GetAverage(), 0, 1e-6, "mean of nothing" );

    // Only negative samples: the maximum is the largest of them, not 0.
    stats.Add( -5 );
    stats.Add( -1 );
    // The mean is (-5 - 1 - 3) / 3 = -3.
    check.ExpectNear( stats.Add( -3 ), -3, 1e-6, "mean of -5, -1, -3" );
    check.ExpectNear( stats.GetMin(), -5, 1e-6, "minimum of -5, -1, -3" );
    check.ExpectNear( stats.GetMax(), -1, 1e-6, "maximum of -5, -1, -3" );

    stats.Reset();
    check.Expect( stats.GetMin() == std::numeric_limits<float>::max(), "minimum after Reset" );
    check.Expect( stats.GetMax() == -std::numeric_limits<float>::max(), "maximum after Reset" );
    // A single sample after Reset is both the minimum and the maximum, which needs Reset to
    // restore the start values.
    stats.Add( 7 );
    check.ExpectNear( stats.GetMin(), 7, 1e-6, "minimum of 7" );
    check.ExpectNear( stats.GetMax(), 7, 1e-6, "maximum of 7" );

    math::CStatisticsHelper<int> ints;
    // Samples go in through a CAverager<int> reference. The checks below show that the statistics
    // helper still tracks min and max for them, and that Reset through the base restores the int
    // start values.
    math::CAverager<int>& base = ints;
    base.Add( 3 );
    base.Add( 9 );
    check.ExpectEqual( ints.GetMin(), 3, "minimum fed through the base" );
    check.ExpectEqual( ints.GetMax(), 9, "maximum fed through the base" );
    check.ExpectEqual( ints.GetAverage(), 6, "mean fed through the base" );
    base.Reset();
    check.ExpectEqual( ints.GetMin(), std::numeric_limits<int>::max(), "int minimum after Reset through the base" );
    check.ExpectEqual( ints.GetMax(), std::numeric_limits<int>::min(), "int maximum after Reset through the base" );
    return check.Result();
}

std::string Vector2Scenario()
{
    CScenarioCheck check;
    ExpectNear( check, Vec( 3, 4 ).Normalise(), Vec( 0.6f, 0.8f ), "(3, 4) normalised" );
    // The zero vector normalises to itself, while a very short vector still normalises to unit
    // length.
    check.Expect( Vec( 0, 0 ).Normalise() == Vec( 0, 0 ), "(0, 0) normalised is not (0, 0)" );
    ExpectNear( check, Vec( 0, -0.001f ).Normalise(), Vec( 0, -1 ), "a short vector normalised" );

    Vec v( 1, 0 );
    // Rotate changes the vector in place and returns it, so calls can be chained.
    check.Expect( &v.Rotate( pi / 2 ) == &v, "Rotate does not return the vector itself" );
    ExpectNear( check, v, Vec( 0, 1 ), "(1, 0) turned by pi/2" );
    // A turn by pi/2 is counter-clockwise: (2, 1) becomes (2 cos - 1 sin, 2 sin + 1 cos) = (-1,
    // 2).
    ExpectNear( check, Vec( 2, 1 ).Rotate( pi / 2 ), Vec( -1, 2 ), "(2, 1) turned by pi/2" );
    // About (1, 1): (2, 1) sits at (1, 0) from the centre, turns by pi to (-1, 0), and moves back
    // to (0, 1).
    ExpectNear( check, Vec( 2, 1 ).Rotate( Vec( 1, 1 ), pi ), Vec( 0, 1 ), "(2, 1) turned by pi about (1, 1)" );

    struct AngleCase { Vec v; float angle; const char* what; };
    // Angles are in radians from the positive x axis and signed: (-2, 0) gives pi, (0, -1) gives
    // -pi/2 rather than 3pi/2, and the zero vector gives 0.
    const AngleCase angles[] = {
        { Vec( 1, 0 ), 0, "angle of (1, 0)" },
        { Vec( 0, 5 ), pi / 2, "angle of (0, 5)" },
        { Vec( -2, 0 ), pi, "angle of (-2, 0)" },
        { Vec( 0, -1 ), -pi / 2, "angle of (0, -1)" },
        { Vec( 0, 0 ), 0, "angle of (0, 0)" },
    };
    for( const AngleCase& c : angles )
        check.ExpectNear( c.v.Angle(), c.angle, 1e-6, c.what );
    // The angle between two vectors is signed: from (1, 0) to (0, 1) it is +pi/2 and the reverse
    // is -pi/2. From (2, 0) to (-1, 1) it is 3pi/4, so lengths do not matter.
    check.ExpectNear( Vec( 1, 0 ).Angle( Vec( 0, 1 ) ), pi / 2, 1e-6, "angle from (1, 0) to (0, 1)" );
    check.ExpectNear( Vec( 0, 1 ).Angle( Vec( 1, 0 ) ), -pi / 2, 1e-6, "angle from (0, 1) to (1, 0)" );
    check.ExpectNear( Vec( 1, 1 ).Angle( Vec( 3, 3 ) ), 0, 1e-6, "angle between parallel vectors" );
    check.ExpectNear( Vec( 2, 0 ).Angle( Vec( -1, 1 ) ), 3 * pi / 4, 1e-6, "angle from (2, 0) to (-1, 1)" );

    // These use exact ==, since halves and small integers are held exactly in float.
    check.Expect( Vec( 1, 2 ) + Vec( 3, 5 ) == Vec( 4, 7 ), "(1, 2) + (3, 5)" );
    check.Expect( Vec( 1, 2 ) - Vec( 3, 5 ) == Vec( -2, -3 ), "(1, 2) - (3, 5)" );
    check.Expect( 2.0f * Vec( 1.5f, -2 ) == Vec( 3, -4 ), "2 * (1.5, -2)" );
    check.Expect( Vec( 1.5f, -2 ) * 2.0f == Vec( 3, -4 ), "(1.5, -2) * 2" );
    check.ExpectNear( Vec( 3, 4 ).Length(), 5, 1e-6, "length of (3, 4)" );
    // 1·3 + 2·(-1) = 1.
    check.ExpectNear( Vec( 1, 2 ).Dot( Vec( 3, -1 ) ), 1, 1e-6, "(1, 2) . (3, -1)" );
    return check.Result();
}

int CAveragerTest()
{
    return ScenarioVerdict( { AveragerScenario() } );
}

int CStatisticsHelperTest()
{
    return ScenarioVerdict( { StatisticsScenario() } );
}

int CVector2Test()
{
    return ScenarioVerdict( { Vector2Scenario() } );
}

} // namespace test
} // namespace ceng
