/*
 * Checks that AddPoint on hack_AABB updates each bound on its own: from the box built with ±10000
 * corners, the first point becomes all four bounds.
 */
#include <gtest/gtest.h>

#include "quillo_full/utils/hack_aabb.h"

using quillo::types::hack_AABB;
typedef ceng::math::CVector2<float> Vec;

TEST( HackAabbTest, AddPointMovesEachCoordinateOnItsOwn )
{
    hack_AABB box( -10000, -10000, 10000, 10000 );
    box.AddPoint( Vec( 1, 2 ) );
    EXPECT_EQ( 1, box.max_x );
    EXPECT_EQ( 2, box.max_y );
    EXPECT_EQ( 1, box.min_x );
    EXPECT_EQ( 2, box.min_y );

    // (-3, 5) lowers min_x to -3 and raises max_y to 5, while max_x and min_y keep 1 and 2.
    box.AddPoint( Vec( -3, 5 ) );
    EXPECT_EQ( 1, box.max_x );
    EXPECT_EQ( 5, box.max_y );
    EXPECT_EQ( -3, box.min_x );
    EXPECT_EQ( 2, box.min_y );

    // A point inside changes nothing.
    box.AddPoint( Vec( 0, 3 ) );
    EXPECT_EQ( 1, box.max_x );
    EXPECT_EQ( 5, box.max_y );
    EXPECT_EQ( -3, box.min_x );
    EXPECT_EQ( 2, box.min_y );
}
