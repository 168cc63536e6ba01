#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quillo_full/drawing/rasterfill.h"

using quillo::raster::CMask;
using quillo::raster::CountFilledCircle;
using quillo::raster::fillPixelSurface;
using quillo::raster::horizontalLine;
using quillo::raster::ToMaskCoordinate;

namespace {

CMask Filled( int w, int h )
{
    CMask mask( w, h );
    for( int y = 0; y < h; ++y )
        for( int x = 0; x < w; ++x )
            mask.Set( x, y, 1 );
    return mask;
}

// One text row per mask row, '#' for a set pixel.
std::vector<std::string> Rows( const CMask& mask )
{
    std::vector<std::string> rows;
    for( int y = 0; y < mask.GetHeight(); ++y )
    {
        std::string row;
        for( int x = 0; x < mask.GetWidth(); ++x )
            row += mask.At( x, y ) ? '#' : '.';
        rows.push_back( row );
    }
    return rows;
}

int SetPixels( const CMask& mask )
{
    int count = 0;
    for( int y = 0; y < mask.GetHeight(); ++y )
        for( int x = 0; x < mask.GetWidth(); ++x )
            count += mask.At( x, y ) ? 1 : 0;
    return count;
}

} // namespace

TEST( RasterFillTest, HorizontalLineSpansAreHalfOpenAndClamped )
{
    struct Case
    {
        int x1, x2, y;
        std::string row; // the row y of a 6 x 2 mask after set mode
        int setResult;
        const char* why;
    };
    const Case cases[] = {
        { 1, 4, 0, ".###..", 3, "the last pixel x2 is not written" },
        { 4, 1, 0, ".###..", 3, "the ends are ordered first" },
        { -5, 2, 0, "##....", 2, "a column left of the mask clamps to 0" },
        { 3, 99, 0, "...##.", 2, "a column right of the mask clamps to the last column, left out" },
        { 1, 3, 7, "", 2, "a row below the mask clamps to the last row" },
        { 3, 3, 0, "......", 0, "a one-pixel span writes nothing" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        CMask mask( 6, 2 );
        EXPECT_EQ( c.setResult, horizontalLine( mask, c.x1, c.x2, c.y, true ) );
        if( !c.row.empty() )
            EXPECT_EQ( c.row, Rows( mask )[ 0 ] );
        else
            EXPECT_EQ( ".##...", Rows( mask )[ 1 ] );
        // Counting the same span finds what set mode wrote.
        EXPECT_EQ( c.setResult, horizontalLine( mask, c.x1, c.x2, c.y, false ) );
    }
}

TEST( RasterFillTest, OnePixelSpanCountsThatPixel )
{
    CMask mask( 6, 6 );
    EXPECT_EQ( 0, horizontalLine( mask, 3, 3, 2, false ) );
    mask.Set( 3, 2, 1 );
    EXPECT_EQ( 1, horizontalLine( mask, 3, 3, 2, false ) );
    EXPECT_EQ( 0, horizontalLine( mask, 2, 3, 2, false ) ) << "pixel 3 is outside the span 2 ... 2";
}

TEST( RasterFillTest, EmptyMaskIsNeverTouched )
{
    CMask empty;
    const short xs[] = { 0, 10, 10, 0 };
    const short ys[] = { 0, 0, 10, 10 };
    EXPECT_EQ( 0, horizontalLine( empty, 0, 5, 0, true ) );
    EXPECT_EQ( 0, horizontalLine( empty, 0, 0, 0, false ) );
    EXPECT_EQ( 0, fillPixelSurface( empty, xs, ys, 4, true ) );
    EXPECT_EQ( 0, CountFilledCircle( empty, 0, 0, 3 ) );
    EXPECT_EQ( 0, CountFilledCircle( empty, 0, 0, 0 ) );
}

TEST( RasterFillTest, FewerThanThreeVerticesFillNothing )
{
    CMask mask = Filled( 4, 4 );
    const short xs[] = { 0, 3 };
    const short ys[] = { 0, 3 };
    EXPECT_EQ( -1, fillPixelSurface( mask, xs, ys, 2, false ) );
    CMask blank( 4, 4 );
    EXPECT_EQ( -1, fillPixelSurface( blank, xs, ys, 2, true ) );
    EXPECT_EQ( 0, SetPixels( blank ) );
}

TEST( RasterFillTest, SquareFillsRoundedInteriorAndCountsItBack )
{
    // Crossings at x = 1 and x = 5 give spans 1 ... 4 (rounded inwards, then half-open); the
    // bottom row 5 is the last row and is filled too.
    CMask mask( 8, 7 );
    const short xs[] = { 1, 5, 5, 1 };
    const short ys[] = { 1, 1, 5, 5 };
    EXPECT_EQ( 5 * 4, fillPixelSurface( mask, xs, ys, 4, true ) );
    const std::vector<std::string> expected = {
        "........", ".####...", ".####...", ".####...", ".####...", ".####...", "........",
    };
    EXPECT_EQ( expected, Rows( mask ) );
    EXPECT_EQ( 5 * 4, fillPixelSurface( mask, xs, ys, 4, false ) );

    // The same square counted over a mask set only in its left half.
    CMask half( 8, 7 );
    for( int y = 0; y < 7; ++y )
        for( int x = 0; x < 3; ++x )
            half.Set( x, y, 1 );
    EXPECT_EQ( 5 * 2, fillPixelSurface( half, xs, ys, 4, false ) );
}

TEST( RasterFillTest, TriangleFollowsItsSlopedEdge )
{
    CMask mask( 8, 8 );
    const short xs[] = { 0, 6, 0 };
    const short ys[] = { 0, 6, 6 };
    fillPixelSurface( mask, xs, ys, 3, true );
    // Row y ends at x = y on the sloped edge (rounded inwards, half-open); row 0 is empty.
    const std::vector<std::string> expected = {
        "........", "#.......", "##......", "###.....", "####....", "#####...", "######..", "........",
    };
    EXPECT_EQ( expected, Rows( mask ) );
}

TEST( RasterFillTest, HugeCoordinatesDoNotWrapTheFixedPointCrossings )
{
    // The sloped edge runs from x = -30000 to 30000 over 10 rows: at row 9 its 16.16 crossing
    // is far beyond 32 bits. Rows 6 to 9 reach past the mask (clamped to columns 0 ... 8);
    // the last row 10 clamps onto row 9.
    CMask mask( 10, 10 );
    const short xs[] = { -30000, 30000, -30000 };
    const short ys[] = { 0, 10, 10 };
    EXPECT_EQ( 5 * 9, fillPixelSurface( mask, xs, ys, 3, true ) );
    for( int y = 0; y < 10; ++y )
        EXPECT_EQ( y >= 6 ? "#########." : "..........", Rows( mask )[ y ] ) << "row " << y;
}

TEST( RasterFillTest, MaskCoordinatesTruncateAndSaturate )
{
    EXPECT_EQ( 7, ToMaskCoordinate( 7.9f ) );
    EXPECT_EQ( -7, ToMaskCoordinate( -7.9f ) );
    EXPECT_EQ( 32767, ToMaskCoordinate( 1e9f ) );
    EXPECT_EQ( -32768, ToMaskCoordinate( -1e9f ) );
    EXPECT_EQ( 0, ToMaskCoordinate( std::numeric_limits<float>::quiet_NaN() ) );
}

TEST( RasterFillTest, FilledCircleCountsMidpointRows )
{
    CMask full = Filled( 20, 20 );
    // Radius 1: rows 9 and 11 as one-pixel spans, row 10 over columns 9 ... 10.
    EXPECT_EQ( 4, CountFilledCircle( full, 10, 10, 1 ) );
    // Radius 2: rows 8 and 12 (one pixel each), row 10 (4), rows 9 and 11 (4 each).
    EXPECT_EQ( 14, CountFilledCircle( full, 10, 10, 2 ) );
    EXPECT_EQ( 0, CountFilledCircle( full, 10, 10, -1 ) );

    CMask blank( 20, 20 );
    EXPECT_EQ( 0, CountFilledCircle( blank, 10, 10, 5 ) );
    EXPECT_EQ( 0, CountFilledCircle( blank, 10, 10, 0 ) );
    blank.Set( 10, 10, 1 );
    EXPECT_EQ( 1, CountFilledCircle( blank, 10, 10, 0 ) ) << "radius 0 counts its centre pixel";
    EXPECT_EQ( 1, CountFilledCircle( blank, 10, 10, 2 ) );
}
