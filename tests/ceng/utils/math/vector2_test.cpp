/*
 * Tests CVector2 through a shared scenario, and Mat22 directly. A matrix built from an angle must
 * turn (1,0) into (cos, sin) and match CVector2::Rotate. Each matrix times its Invert, in either
 * order, must give back the vector within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ceng/tester/scenarios/math_scenarios.h"
#include "ceng/utils/math/mat22.h"
#include "ceng/utils/math/vector2.h"

using ceng::math::CVector2;
using ceng::math::Mat22;
using Vec = CVector2<float>;

namespace {

const float pi = 3.14159265358979f;

void ExpectNear( const Vec& actual, const Vec& expected, float tolerance = 1e-5f )
{
    EXPECT_NEAR( actual.x, expected.x, tolerance );
    EXPECT_NEAR( actual.y, expected.y, tolerance );
}

} // namespace

TEST( Vector2, NormaliseRotateAnglesAndArithmetic )
{
    EXPECT_EQ( ceng::test::Vector2Scenario(), "" );
}

TEST( Mat22, RotationMatrixTurnsTheUnitVector )
{
    for( float angle : { 0.0f, 0.3f, pi / 2, 2.5f, -1.2f } )
    {
        const Mat22<float> m( angle );
        ExpectNear( m * Vec( 1, 0 ), Vec( std::cos( angle ), std::sin( angle ) ) );
        // Agrees with turning the vector itself.
        ExpectNear( m * Vec( 2, -3 ), Vec( 2, -3 ).Rotate( angle ) );
    }
}

TEST( Mat22, MatrixTimesItsInverseIsTheIdentity )
{
    // All three are invertible: the rotation, and the two built from vectors, whose determinants
    // are 11 and 4.
    const Mat22<float> matrices[] = {
        Mat22<float>( 0.7f ),
        Mat22<float>( Vec( 2, 1 ), Vec( -3, 4 ) ),
        Mat22<float>( Vec( 0.5f, 0 ), Vec( 0, 8 ) ),
    };
    for( const Mat22<float>& m : matrices )
    {
        const Mat22<float> inverse = m.Invert();
        for( const Vec& v : { Vec( 1, 0 ), Vec( 0, 1 ), Vec( -2.5f, 7 ) } )
        {
            // The looser 1e-4 leaves room for rounding through two products.
            ExpectNear( inverse * ( m * v ), v, 1e-4f );
            ExpectNear( m * ( inverse * v ), v, 1e-4f );
        }
    }
}
