#include <gtest/gtest.h>

#include <cmath>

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

TEST( Vector2, NormaliseGivesUnitLengthAndKeepsZero )
{
    ExpectNear( Vec( 3, 4 ).Normalise(), Vec( 0.6f, 0.8f ) );
    EXPECT_EQ( Vec( 0, 0 ).Normalise(), Vec( 0, 0 ) );
    ExpectNear( Vec( 0, -0.001f ).Normalise(), Vec( 0, -1 ) );
}

TEST( Vector2, RotateTurnsCounterClockwiseInPlace )
{
    Vec v( 1, 0 );
    Vec& result = v.Rotate( pi / 2 );
    EXPECT_EQ( &result, &v );
    ExpectNear( v, Vec( 0, 1 ) );

    // Both new components come from the old ones.
    ExpectNear( Vec( 2, 1 ).Rotate( pi / 2 ), Vec( -1, 2 ) );
}

TEST( Vector2, RotateAboutACentre )
{
    Vec v( 2, 1 );
    Vec& result = v.Rotate( Vec( 1, 1 ), pi );
    EXPECT_EQ( &result, &v );
    ExpectNear( v, Vec( 0, 1 ) );
}

TEST( Vector2, AngleOfADirection )
{
    EXPECT_NEAR( Vec( 1, 0 ).Angle(), 0, 1e-6 );
    EXPECT_NEAR( Vec( 0, 5 ).Angle(), pi / 2, 1e-6 );
    EXPECT_NEAR( Vec( -2, 0 ).Angle(), pi, 1e-6 );
    EXPECT_NEAR( Vec( 0, -1 ).Angle(), -pi / 2, 1e-6 );
    EXPECT_EQ( Vec( 0, 0 ).Angle(), 0 );
}

TEST( Vector2, AngleBetweenTwoVectorsIsSigned )
{
    EXPECT_NEAR( Vec( 1, 0 ).Angle( Vec( 0, 1 ) ), pi / 2, 1e-6 );
    EXPECT_NEAR( Vec( 0, 1 ).Angle( Vec( 1, 0 ) ), -pi / 2, 1e-6 );
    EXPECT_NEAR( Vec( 1, 1 ).Angle( Vec( 3, 3 ) ), 0, 1e-6 );
    EXPECT_NEAR( Vec( 2, 0 ).Angle( Vec( -1, 1 ) ), 3 * pi / 4, 1e-6 );
}

TEST( Vector2, ArithmeticAndScalarProduct )
{
    EXPECT_EQ( Vec( 1, 2 ) + Vec( 3, 5 ), Vec( 4, 7 ) );
    EXPECT_EQ( Vec( 1, 2 ) - Vec( 3, 5 ), Vec( -2, -3 ) );
    EXPECT_EQ( 2.0f * Vec( 1.5f, -2 ), Vec( 3, -4 ) );
    EXPECT_EQ( Vec( 1.5f, -2 ) * 2.0f, Vec( 3, -4 ) );
    EXPECT_FLOAT_EQ( Vec( 3, 4 ).Length(), 5 );
    EXPECT_FLOAT_EQ( Vec( 1, 2 ).Dot( Vec( 3, -1 ) ), 1 );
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
            ExpectNear( inverse * ( m * v ), v, 1e-4f );
            ExpectNear( m * ( inverse * v ), v, 1e-4f );
        }
    }
}
