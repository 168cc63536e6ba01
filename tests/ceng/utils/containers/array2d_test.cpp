#include <gtest/gtest.h>

#include <algorithm>

#include "ceng/utils/containers/array2d.h"
#include "ceng/utils/math/color.h"

using ceng::CArray2D;

namespace {

// An array whose every element tells where it is: 100 * y + x.
CArray2D<int> Numbered( int width, int height )
{
    CArray2D<int> array( width, height );
    for( int y = 0; y < height; ++y )
    {
        for( int x = 0; x < width; ++x )
            array.Set( x, y, 100 * y + x );
    }
    return array;
}

} // namespace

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

TEST( Array2D, ReadsClampIntoTheArray )
{
    const CArray2D<int> array = Numbered( 10, 11 );
    struct Case { int x, y, expected; const char* why; };
    const Case cases[] = {
        { 4, 7, 704, "inside" },
        { -3, 100, 1000, "left of and below the array" },
        { 10, 0, 9, "one past the right edge" },
        { 55, -2, 9, "far right, above" },
        { 9, 11, 1009, "one past the bottom" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( array.At( c.x, c.y ), c.expected ) << c.why;
}

TEST( Array2D, WritesOutsideClampAsReadsDo )
{
    CArray2D<int> array( 3, 3 );
    array.Set( 3, 0, 1 );   // one past the right edge must not reach the next row
    array.Set( 1, 3, 2 );   // one past the bottom must not reach the spare element
    array.Set( -5, -5, 3 );
    EXPECT_EQ( array.At( 2, 0 ), 1 );
    EXPECT_EQ( array.At( 0, 1 ), 0 );
    EXPECT_EQ( array.At( 1, 2 ), 2 );
    EXPECT_EQ( array.At( 0, 0 ), 3 );
}

TEST( Array2D, EmptyArrayAnswersWithoutLeavingItsStorage )
{
    CArray2D<int> empty;
    EXPECT_EQ( empty.GetWidth(), 0 );
    EXPECT_EQ( empty.GetHeight(), 0 );
    empty.Set( 3, 4, 9 );
    EXPECT_EQ( empty.At( -1, 7 ), 9 );

    CArray2D<int> negative( -2, 5 );
    EXPECT_EQ( negative.GetWidth(), 0 );
    negative.Set( 0, 0, 1 );
    EXPECT_EQ( negative.At( 0, 0 ), 1 );
}

TEST( Array2D, ResizeKeepsTheCommonArea )
{
    CArray2D<int> array( 10, 10 );
    for( int i = 0; i < 10; ++i )
        array.Set( i, i, 7 );

    const int sizes[][ 2 ] = { { 20, 10 }, { 20, 20 }, { 5, 5 } };
    for( const auto& size : sizes )
    {
        array.Resize( size[ 0 ], size[ 1 ] );
        ASSERT_EQ( array.GetWidth(), size[ 0 ] );
        ASSERT_EQ( array.GetHeight(), size[ 1 ] );
        const int smaller = std::min( size[ 0 ], size[ 1 ] );
        for( int i = 0; i < std::min( smaller, 10 ); ++i )
            EXPECT_EQ( array.At( i, i ), 7 ) << size[ 0 ] << "x" << size[ 1 ] << " at " << i;
    }
}

TEST( Array2D, ResizeClearsTheCellsItAdds )
{
    CArray2D<int> array = Numbered( 3, 2 );
    array.Resize( 4, 3 );
    for( int y = 0; y < 3; ++y )
    {
        for( int x = 0; x < 4; ++x )
        {
            const int expected = ( x < 3 && y < 2 ) ? 100 * y + x : 0;
            EXPECT_EQ( array.At( x, y ), expected ) << x << "," << y;
        }
    }
}

TEST( Array2D, SetWidthAndHeightKeepsLinearPlaces )
{
    CArray2D<int> array = Numbered( 3, 2 ); // 0 1 2 / 100 101 102
    array.SetWidthAndHeight( 2, 4 );
    EXPECT_EQ( array.At( 0, 0 ), 0 );
    EXPECT_EQ( array.At( 1, 0 ), 1 );
    EXPECT_EQ( array.At( 0, 1 ), 2 );
    EXPECT_EQ( array.At( 1, 1 ), 100 );
    EXPECT_EQ( array.At( 1, 2 ), 102 );
    EXPECT_EQ( array.At( 0, 3 ), 0 );
    EXPECT_EQ( array.At( 1, 3 ), 0 );
}

TEST( Array2D, BlockCopyIsClippedToTheTarget )
{
    const CArray2D<int> source = Numbered( 3, 2 );
    struct Case { int x0, y0; };
    const Case cases[] = { { 0, 0 }, { 2, 3 }, { -1, -1 }, { 3, 1 }, { 4, 4 }, { -3, 0 } };
    for( const Case& c : cases )
    {
        CArray2D<int> target( 4, 4 );
        for( int y = 0; y < 4; ++y )
            for( int x = 0; x < 4; ++x )
                target.Set( x, y, -1 );
        target.Set( c.x0, c.y0, source );
        for( int y = 0; y < 4; ++y )
        {
            for( int x = 0; x < 4; ++x )
            {
                const bool covered = x >= c.x0 && x < c.x0 + 3 && y >= c.y0 && y < c.y0 + 2;
                const int expected = covered ? 100 * ( y - c.y0 ) + ( x - c.x0 ) : -1;
                EXPECT_EQ( target.At( x, y ), expected ) << "at " << c.x0 << "," << c.y0;
            }
        }
    }
}

TEST( Array2D, CopiesAreIndependent )
{
    CArray2D<int> original = Numbered( 2, 2 );
    const CArray2D<int> copy( original );
    original.Set( 1, 1, -9 );
    EXPECT_EQ( copy.GetWidth(), 2 );
    EXPECT_EQ( copy.At( 1, 1 ), 101 );
    EXPECT_EQ( copy.At( 1, 0 ), 1 );
}
