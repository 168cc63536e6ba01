/*
 * Tests for CArray2D, a width-by-height grid. New int cells are 0 and new colour cells are opaque
 * black. A 0-by-0 or negatively sized grid still takes writes and reads at any coordinates.
 * Clamping, resizing, reshaping, block copies and copies are checked by shared scenarios that
 * return "" when all holds.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/containers_scenarios.h"
#include "ceng/utils/containers/array2d.h"
#include "ceng/utils/math/color.h"

using ceng::CArray2D;

TEST( Array2D, NewElementsAreZeroOrOpaqueBlack )
{
    const CArray2D<int> numbers( 3, 2 );
    EXPECT_EQ( numbers.GetWidth(), 3 );
    EXPECT_EQ( numbers.GetHeight(), 2 );
    for( int y = 0; y < 2; ++y )
        for( int x = 0; x < 3; ++x )
            EXPECT_EQ( numbers.At( x, y ), 0 );

    CArray2D<ceng::CColor<unsigned char> > colours( 4, 2 );
    for( int y = 0; y < 2; ++y )
        for( int x = 0; x < 4; ++x )
            EXPECT_EQ( colours.At( x, y ), ceng::CColor<unsigned char>( 0, 0, 0, 255 ) );
}

TEST( Array2D, ReadsAndWritesClampIntoTheArray )
{
    EXPECT_EQ( ceng::test::Array2DClampScenario(), "" );
}

TEST( Array2D, EmptyArrayAnswersWithoutLeavingItsStorage )
{
    CArray2D<int> empty;
    EXPECT_EQ( empty.GetWidth(), 0 );
    EXPECT_EQ( empty.GetHeight(), 0 );
    // On a 0-by-0 array a write at (3,4) reads back at (-1,7), so every coordinate lands in the
    // same storage instead of outside it.
    empty.Set( 3, 4, 9 );
    EXPECT_EQ( empty.At( -1, 7 ), 9 );

    // A width of -2 is taken as 0, and the grid then behaves like the empty one above.
    CArray2D<int> negative( -2, 5 );
    EXPECT_EQ( negative.GetWidth(), 0 );
    negative.Set( 0, 0, 1 );
    EXPECT_EQ( negative.At( 0, 0 ), 1 );
}

TEST( Array2D, ResizeKeepsTheCommonAreaAndClearsTheCellsItAdds )
{
    EXPECT_EQ( ceng::test::Array2DResizeScenario(), "" );
}

TEST( Array2D, SetWidthAndHeightKeepsLinearPlaces )
{
    EXPECT_EQ( ceng::test::Array2DSetWidthAndHeightScenario(), "" );
}

TEST( Array2D, BlockCopyIsClippedToTheTarget )
{
    EXPECT_EQ( ceng::test::Array2DBlockCopyScenario(), "" );
}

TEST( Array2D, CopiesAreIndependent )
{
    EXPECT_EQ( ceng::test::Array2DCopyScenario(), "" );
}
