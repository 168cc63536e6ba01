/*
 * Tests the raster helpers that fill and count pixels of a byte mask inside polygons.
 * horizontalLine writes or counts a half-open, clamped span. fillPixelSurface scan-converts an
 * outline using 16.16 fixed-point edge crossings. CountFilledCircle counts the set pixels in a
 * circle row by row. ToMaskCoordinate turns floats into saturated shorts. Small hand-checked cases
 * fix the rounding and clamping rules. The last test compares fillPixelSurface in both set and
 * count mode against ReferenceFill, a slow scanline written here, on fixed, blob and random
 * outlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "quillo_full/drawing/rasterfill.h"

using quillo::raster::CMask;
using quillo::raster::CountFilledCircle;
using quillo::raster::fillPixelSurface;
using quillo::raster::horizontalLine;
using quillo::raster::ToMaskCoordinate;

namespace {

// A w by h mask with every pixel set to 1.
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

// Every element's value, row by row.
std::vector<int> Values( const CMask& mask )
{
    std::vector<int> values;
    for( int y = 0; y < mask.GetHeight(); ++y )
        for( int x = 0; x < mask.GetWidth(); ++x )
            values.push_back( mask.At( x, y ) );
    return values;
}

// Counts pixels holding any value other than 0, not only 1.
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
    // An empty row means the span lands on row 1 instead: y = 7 clamps to the last row of the
    // 2-row mask.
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
    // In count mode, equal ends count their single pixel, whereas set mode writes nothing for
    // them.
    EXPECT_EQ( 0, horizontalLine( mask, 3, 3, 2, false ) );
    mask.Set( 3, 2, 1 );
    EXPECT_EQ( 1, horizontalLine( mask, 3, 3, 2, false ) );
    EXPECT_EQ( 0, horizontalLine( mask, 2, 3, 2, false ) ) << "pixel 3 is outside the span 2 ... 2";
}

TEST( RasterFillTest, LongSpansCountEveryPixel )
{
    // Spans longer than 255 pixels, every value that is not 0 counted once.
    CMask mask( 1200, 2 );
    for( int x = 0; x < 1200; ++x )
        mask.Set( x, 1, static_cast<unsigned char>( x % 4 == 0 ? 0 : x % 256 == 1 ? 255 : 1 ) );
    EXPECT_EQ( 0, horizontalLine( mask, 0, 1199, 0, false ) );
    // The span 0 to 1199 is half-open, so 1199 pixels, of which the 300 multiples of 4 (0 to 1196)
    // are zero.
    EXPECT_EQ( 1199 - 300, horizontalLine( mask, 0, 1199, 1, false ) );
    // The span 1 to 768 covers 767 pixels, minus the 191 zeros at 4, 8, ... 764.
    EXPECT_EQ( 767 - 191, horizontalLine( mask, 1, 768, 1, false ) ) << "zeros at 4, 8, ... 764";
    // Reversed ends are ordered first, so the whole row 0 is set except the excluded last column.
    EXPECT_EQ( 1199, horizontalLine( mask, 1199, 0, 0, true ) );
    EXPECT_EQ( 1199, horizontalLine( mask, 0, 1199, 0, false ) );
}

TEST( RasterFillTest, EmptyMaskIsNeverTouched )
{
    // A default mask has no pixels, so every call returns 0, including radius 0 and one-pixel
    // spans.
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
    // -1 marks too few vertices, in either mode, and the mask is left as it was.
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
    // 5 rows (1 to 5) times 4 columns (1 to 4).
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
    // Only columns 1 and 2 of the square's 1 to 4 are set, so 5 rows of 2.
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
    // Rows 6 to 9 give 4 spans of 9 pixels. Row 10 clamps onto row 9 and counts its 9 again, for
    // 45.
    EXPECT_EQ( 5 * 9, fillPixelSurface( mask, xs, ys, 3, true ) );
    for( int y = 0; y < 10; ++y )
        EXPECT_EQ( y >= 6 ? "#########." : "..........", Rows( mask )[ y ] ) << "row " << y;
}

TEST( RasterFillTest, MaskCoordinatesTruncateAndSaturate )
{
    // Values truncate toward zero, saturate to the short range, and NaN becomes 0.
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
    // A negative radius counts nothing.
    EXPECT_EQ( 0, CountFilledCircle( full, 10, 10, -1 ) );

    CMask blank( 20, 20 );
    EXPECT_EQ( 0, CountFilledCircle( blank, 10, 10, 5 ) );
    EXPECT_EQ( 0, CountFilledCircle( blank, 10, 10, 0 ) );
    blank.Set( 10, 10, 1 );
    EXPECT_EQ( 1, CountFilledCircle( blank, 10, 10, 0 ) ) << "radius 0 counts its centre pixel";
    // Only the centre is set, so a larger circle still counts 1.
    EXPECT_EQ( 1, CountFilledCircle( blank, 10, 10, 2 ) );
}

namespace {

// The fill as a plain scanline: every row visits every edge and every span pixel goes
// through the clamped accessors. The fill proper must agree with it pixel for pixel.
int ReferenceSpan( CMask& mask, int x1, int x2, int y, bool set )
{
    // Each end is clamped on its own before the two are ordered, matching the clamping cases
    // above.
    x1 = std::clamp( x1, 0, mask.GetWidth() - 1 );
    x2 = std::clamp( x2, 0, mask.GetWidth() - 1 );
    y = std::clamp( y, 0, mask.GetHeight() - 1 );
    if( x2 < x1 )
        std::swap( x1, x2 );
    if( set )
    {
        for( int x = x1; x < x2; ++x )
            mask.Set( x, y, 1 );
        return x2 - x1;
    }
    // A one-pixel span counts its pixel, as in OnePixelSpanCountsThatPixel.
    if( x1 == x2 )
        return mask.At( x1, y ) != 0 ? 1 : 0;
    int count = 0;
    for( int x = x1; x < x2; ++x )
        count += mask.At( x, y ) != 0 ? 1 : 0;
    return count;
}

int ReferenceFill( CMask& mask, const std::vector<short>& xs, const std::vector<short>& ys, bool set )
{
    const int n = static_cast<int>( xs.size() );
    const int minY = *std::min_element( ys.begin(), ys.end() );
    const int maxY = *std::max_element( ys.begin(), ys.end() );
    int result = 0;
    // Every row from the top vertex to the bottom one, inclusive.
    for( int y = minY; y <= maxY; ++y )
    {
        std::vector<int64_t> crossings;
        for( int i = 0; i < n; ++i )
        {
            // Each edge runs from the previous vertex to this one. Index 0 wraps to the last
            // vertex, so the closing edge is included.
            int x1 = xs[ ( i + n - 1 ) % n ], y1 = ys[ ( i + n - 1 ) % n ];
            int x2 = xs[ i ], y2 = ys[ i ];
            // Horizontal edges never cross a row.
            if( y1 == y2 )
                continue;
            if( y1 > y2 )
            {
                std::swap( x1, x2 );
                std::swap( y1, y2 );
            }
            // An edge counts on rows y1 <= y < y2. On the bottom row it counts when y1 < y <= y2,
            // so the last row gets filled. The crossing is kept in 64-bit 16.16: with x running
            // from -30000 to 30000 over 10 rows, row 9 gives 58982 * 60000, far beyond 32 bits.
            if( ( y >= y1 && y < y2 ) || ( y == maxY && y > y1 && y <= y2 ) )
                crossings.push_back( ( int64_t( y - y1 ) * 65536 / ( y2 - y1 ) ) * ( x2 - x1 ) + int64_t( x1 ) * 65536 );
        }
        // Sorted crossings pair up as the edges where a span is entered and left.
        std::sort( crossings.begin(), crossings.end() );
        for( size_t i = 0; i + 1 < crossings.size(); i += 2 )
        {
            // Each crossing moves 1/65536 inwards and then rounds to the nearest pixel. For the
            // square, 1.0 becomes 65537 and so 1, while 5.0 becomes 0x4FFFF, which has the half
            // bit and so rounds to 5. The half-open span 1 to 5 then fills columns 1 to 4.
            const int64_t a = crossings[ i ] + 1;
            const int64_t b = crossings[ i + 1 ] - 1;
            result += ReferenceSpan( mask, static_cast<int>( ( a >> 16 ) + ( ( a & 0x8000 ) >> 15 ) ),
                                     static_cast<int>( ( b >> 16 ) + ( ( b & 0x8000 ) >> 15 ) ), y, set );
        }
    }
    return result;
}

struct Outline
{
    std::vector<short> xs;
    std::vector<short> ys;
    std::string why;
};

// Wobbly closed strokes about a centre, as recognition fills them.
Outline Blob( int points, float radius, float wobble, int bulges, float cx, float cy )
{
    Outline o;
    for( int k = 0; k < points; ++k )
    {
        const float a = 6.2831853f * static_cast<float>( k ) / static_cast<float>( points );
        // The radius swings by wobble, bulges times around the loop.
        const float r = radius + wobble * std::sin( static_cast<float>( bulges ) * a );
        o.xs.push_back( ToMaskCoordinate( cx + r * std::cos( a ) ) );
        o.ys.push_back( ToMaskCoordinate( cy + r * std::sin( a ) ) );
    }
    o.why = "blob of " + std::to_string( points ) + " points";
    return o;
}

std::vector<Outline> Outlines()
{
    std::vector<Outline> outlines = {
        { { 1, 5, 5, 1 }, { 1, 1, 5, 5 }, "axis-aligned square" },
        { { 0, 6, 0 }, { 0, 6, 6 }, "right triangle" },
        { { 3, 3, 3 }, { 2, 2, 2 }, "every vertex on one pixel" },
        { { 0, 9, 20 }, { 4, 4, 4 }, "every vertex on one row" },
        { { 5, 5, 5, 5 }, { 0, 9, 3, 12 }, "every vertex on one column" },
        { { 0, 20, 0, 20 }, { 0, 20, 20, 0 }, "bow tie crossing itself" },
        { { 2, 8, 8, 12, 12, 18, 18, 2 }, { 2, 2, 8, 8, 2, 2, 18, 18 }, "notch with horizontal runs" },
        { { -40, 60, 60, -40 }, { -15, -15, 70, 70 }, "box larger than the mask on every side" },
        { { -30000, 30000, -30000 }, { 0, 10, 10 }, "huge coordinates" },
        { { 10, 30, 10, 30, 10 }, { 0, 5, 10, 15, 20 }, "zigzag with a long closing edge" },
    };
    outlines.push_back( Blob( 300, 80, 20, 7, 100, 100 ) );
    outlines.push_back( Blob( 40, 120, 0, 0, 100, 90 ) );
    // This blob is centred on the mask's corner (0, 0), so most of it lies outside.
    outlines.push_back( Blob( 99, 30, 10, 3, 0, 0 ) );
    outlines.back().why += " centred on a corner";

    // Random outlines, vertices reaching past the mask, many crossing themselves.
    std::mt19937 random( 51 );
    // The fixed seed 51 makes the same 40 outlines every run.
    for( int i = 0; i < 40; ++i )
    {
        Outline o;
        // Between 3 and 62 vertices.
        const int n = 3 + static_cast<int>( random() % 60 );
        // Coordinates from -25 to 125 reach past the 101 x 87 mask on every side.
        std::uniform_int_distribution<int> coordinate( -25, 125 );
        for( int k = 0; k < n; ++k )
        {
            o.xs.push_back( static_cast<short>( coordinate( random ) ) );
            o.ys.push_back( static_cast<short>( coordinate( random ) ) );
        }
        o.why = "random outline " + std::to_string( i );
        outlines.push_back( o );
    }
    return outlines;
}

} // namespace

TEST( RasterFillTest, FillMatchesThePlainScanlineOnEveryOutline )
{
    // A mask holding 0, 1 and other values in a fixed pattern for counting.
    CMask pattern( 101, 87 );
    // The fixed seed 7 makes the same pattern every run.
    std::mt19937 random( 7 );
    for( int y = 0; y < pattern.GetHeight(); ++y )
        for( int x = 0; x < pattern.GetWidth(); ++x )
            pattern.Set( x, y, static_cast<unsigned char>( random() % 3 == 0 ? 0 : random() % 3 ) );

    for( const Outline& o : Outlines() )
    {
        SCOPED_TRACE( o.why );
        const int n = static_cast<int>( o.xs.size() );
        CMask filled( 101, 87 );
        CMask expected( 101, 87 );
        // The fill must agree with the reference in its returned total and in every pixel it
        // writes.
        EXPECT_EQ( ReferenceFill( expected, o.xs, o.ys, true ), fillPixelSurface( filled, o.xs.data(), o.ys.data(), n, true ) );
        EXPECT_EQ( Values( expected ), Values( filled ) );

        // The fill counts on a copy and the reference counts on the pattern itself. Comparing the
        // two afterwards shows that count mode wrote nothing.
        CMask counted = pattern;
        EXPECT_EQ( ReferenceFill( pattern, o.xs, o.ys, false ), fillPixelSurface( counted, o.xs.data(), o.ys.data(), n, false ) );
        EXPECT_EQ( Values( pattern ), Values( counted ) ) << "count mode leaves the mask alone";
    }
}
