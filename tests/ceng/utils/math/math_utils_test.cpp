/*
 * Checks Clamp on ints and floats, and Absolute on negative, positive and zero values.
 */
#include <gtest/gtest.h>

#include "ceng/utils/math/math_utils.h"

using ceng::math::Absolute;
using ceng::math::Clamp;

TEST( MathUtils, ClampLimitsToTheRangeAndPrefersLow )
{
    // When low is above high, the result is low: 2 with low 4 and high 3 gives 4.
    struct Case { int value, low, high, expected; const char* why; };
    const Case cases[] = {
        { 5, 0, 3, 3, "above" },
        { -1, 0, 3, 0, "below" },
        { 2, 0, 3, 2, "inside" },
        { 3, 0, 3, 3, "on the upper edge" },
        { 2, 4, 3, 4, "low above high gives low" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( Clamp( c.value, c.low, c.high ), c.expected ) << c.why;

    EXPECT_FLOAT_EQ( Clamp( 1.5f, 0.0f, 1.0f ), 1.0f );
    EXPECT_FLOAT_EQ( Clamp( 0.25f, 0.0f, 1.0f ), 0.25f );
}

TEST( MathUtils, Absolute )
{
    EXPECT_EQ( Absolute( -7 ), 7 );
    EXPECT_EQ( Absolute( 7 ), 7 );
    EXPECT_FLOAT_EQ( Absolute( -0.5f ), 0.5f );
    EXPECT_FLOAT_EQ( Absolute( 0.0f ), 0.0f );
}
