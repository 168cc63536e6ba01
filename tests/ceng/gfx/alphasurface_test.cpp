/*
 * Checks CAlphaSurface, a one-channel mask of unsigned values with a width, height, pitch, scale
 * and filename, together with the functions that turn and load it. RotateAlphaSurface returns a
 * new square mask large enough to hold the turned source, and RotateAlphaSurfaceInto writes the
 * same result into a mask being reused. ExpectBilinearTurn recomputes every turned pixel as a
 * bilinear sample to pin the exact values. The loading tests write PNGs through CSurfaceTestBed,
 * then check the alpha channel, the choice of the _retina file at screen scale 2, and that the
 * image is not left in the texture cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/gfx.h"
#include "ceng/utils/math/mat22.h"
#include "d3d/surface_testbed.h"
#include "support/own_process.h"

using ceng::CAlphaSurface;
using platform::CRgba;
using testsupport::CScopedEnv;
using testsupport::CSurfaceTestBed;

namespace {

// A quarter turn in radians.
const double half_pi = 1.5707963267948966;

// A 10 x 10 mask with a different value at every pixel: 10 y + x + 1.
CAlphaSurface Numbered()
{
    // Pitch equals width here, so the index is y * 10 + x; at (3, 1) the value is 10 * 1 + 3 + 1 =
    // 14.
    CAlphaSurface mask( 10, 10 );
    for( int y = 0; y < 10; ++y )
        for( int x = 0; x < 10; ++x )
            mask.myData[ y * 10 + x ] = static_cast<unsigned>( 10 * y + x + 1 );
    return mask;
}

TEST( AlphaSurface, StartsEmptyAndReadsZeroOutside )
{
    const CAlphaSurface empty( 4, 3 );
    EXPECT_EQ( empty.myPitch, 4 );
    EXPECT_EQ( empty.myScale, 1.0f );
    EXPECT_EQ( empty.myFilename, "" );
    // A new mask is filled with zeros.
    EXPECT_EQ( empty.at( 3, 2 ), 0u );

    const CAlphaSurface mask = Numbered();
    EXPECT_EQ( mask.at( 0, 0 ), 1u );
    EXPECT_EQ( mask.at( 9, 9 ), 100u );
    EXPECT_EQ( mask.at( 3, 1 ), 14u );
    // at() gives 0 for any coordinate outside the mask instead of reading past its data, and the
    // bilinear check below depends on this at the edges.
    const int outside[][ 2 ] = { { -1, 0 }, { 0, -1 }, { 10, 0 }, { 0, 10 }, { 10, 10 } };
    for( const auto& p : outside )
        EXPECT_EQ( mask.at( p[ 0 ], p[ 1 ] ), 0u ) << p[ 0 ] << ", " << p[ 1 ];
}

TEST( AlphaSurface, NoTurnCopiesTheMask )
{
    CAlphaSurface mask = Numbered();
    mask.myScale = 2.0f;
    // An angle of 0 keeps the size and the data, but the scale is reset.
    const std::unique_ptr<CAlphaSurface> turned( ceng::RotateAlphaSurface( &mask, 0.0 ) );
    ASSERT_EQ( turned->myWidth, 10 );
    ASSERT_EQ( turned->myHeight, 10 );
    EXPECT_EQ( turned->myData, mask.myData );
    EXPECT_EQ( turned->myScale, 1.0f ) << "a turned mask has scale 1";
}

TEST( AlphaSurface, AQuarterTurnMovesColumnsToRows )
{
    CAlphaSurface mask = Numbered();
    const std::unique_ptr<CAlphaSurface> turned( ceng::RotateAlphaSurface( &mask, half_pi ) );
    ASSERT_EQ( turned->myWidth, 10 );
    ASSERT_EQ( turned->myHeight, 10 );
    // The turned (i, j) samples the source at (j, 10 - i): column 0 falls just outside it.
    for( int j = 0; j < 10; ++j )
    {
        // When i is 0 the sample falls on source row 10, one past the last row. In another case, i
        // = 3 and j = 2 expect mask.at(2, 7) = 70 + 2 + 1 = 73.
        EXPECT_EQ( turned->at( 0, j ), 0u ) << j;
        for( int i = 1; i < 10; ++i )
            EXPECT_EQ( turned->at( i, j ), mask.at( j, 10 - i ) ) << i << ", " << j;
    }
    EXPECT_EQ( mask.at( 0, 0 ), 1u ) << "the source is unchanged";
}

TEST( AlphaSurface, AnEighthTurnGrowsTheSquare )
{
    CAlphaSurface mask( 10, 10 );
    for( unsigned& value : mask.myData )
        value = 200;
    const std::unique_ptr<CAlphaSurface> turned( ceng::RotateAlphaSurface( &mask, half_pi / 2 ) );
    // At 45 degrees the turned corner (-5, -5) reaches about 7.07 on one axis, so the side is
    // (int)(2 * 7.07 + 0.5) = 14.
    ASSERT_EQ( turned->myWidth, 14 );
    ASSERT_EQ( turned->myHeight, 14 );
    EXPECT_EQ( turned->at( 7, 7 ), 200u ) << "the centre is covered";
    EXPECT_EQ( turned->at( 0, 0 ), 0u ) << "the corners of the larger square are not";
    EXPECT_EQ( turned->at( 13, 13 ), 0u );
    // A null source gives null rather than a mask.
    EXPECT_EQ( ceng::RotateAlphaSurface( nullptr, 1.0 ), nullptr );
}

TEST( AlphaSurface, TurningIntoAReusedMaskGivesWhatAFreshTurnGives )
{
    CAlphaSurface mask = Numbered();
    // The reused mask starts larger than any result, with a non-default scale and filename, so any
    // stale size, data, scale or name would show.
    CAlphaSurface reused( 30, 30 );
    reused.myScale = 2.0f;
    reused.myFilename = "old.png";
    // Larger, then smaller, then larger again: nothing of an earlier turn may show through.
    for( double angle : { half_pi / 2, 0.0, 0.3, half_pi / 2 } )
    {
        const std::unique_ptr<CAlphaSurface> fresh( ceng::RotateAlphaSurface( &mask, angle ) );
        ceng::RotateAlphaSurfaceInto( mask, angle, reused );
        EXPECT_EQ( reused.myWidth, fresh->myWidth ) << angle;
        EXPECT_EQ( reused.myPitch, fresh->myPitch ) << angle;
        EXPECT_EQ( reused.myData, fresh->myData ) << angle;
        EXPECT_EQ( reused.myScale, 1.0f );
        EXPECT_EQ( reused.myFilename, "" );
    }
}

// Every pixel of mask turned by angle is the bilinear sample, in double-precision offsets, of
// the source at the point the inverse turn maps it to.
void ExpectBilinearTurn( const CAlphaSurface& mask, float angle, CAlphaSurface& turned )
{
    ceng::RotateAlphaSurfaceInto( mask, angle, turned );
    // The test builds the turn matrix and its inverse; back maps each output pixel to a point in
    // the source.
    const ceng::math::Mat22<float> turning( angle );
    const ceng::math::Mat22<float> back = turning.Invert();
    // Half the turned mask's side: the largest extent of the turned corner.
    const ceng::math::CVector2<float> corner =
        turning * ceng::math::CVector2<float>( -static_cast<float>( mask.myWidth * 0.5 ), -static_cast<float>( mask.myHeight * 0.5 ) );
    // r is the largest absolute coordinate of the turned top-left corner, and the output is a
    // square whose side is 2r rounded to the nearest integer.
    const float r = std::max( { corner.x, -corner.x, corner.y, -corner.y } );
    ASSERT_EQ( turned.myWidth, static_cast<int>( 2.0 * r + 0.5 ) );
    ASSERT_EQ( turned.myHeight, turned.myWidth );
    for( int j = 0; j < turned.myHeight; ++j )
    {
        // Row j starts at the inverse image of (-r, -r + j), and each step in i adds back * (1,
        // 0), so the sample point walks along one turned row.
        ceng::math::CVector2<float> p = back * ceng::math::CVector2<float>( -r, -r + static_cast<float>( j ) );
        for( int i = 0; i < turned.myWidth; ++i, p += back * ceng::math::CVector2<float>( 1.0f, 0.0f ) )
        {
            // Adding half the source size moves from centre-based coordinates to pixel
            // coordinates; the sum is done in double and then narrowed to float.
            const float ix = static_cast<float>( p.x + mask.myWidth * 0.5 );
            const float iy = static_cast<float>( p.y + mask.myHeight * 0.5 );
            unsigned int expected = 0;
            // Points left of or above the source give 0 outright, because the int cast truncates
            // toward zero and would otherwise put -0.5 on pixel 0.
            if( ix >= 0 && iy >= 0 )
            {
                const int x = static_cast<int>( ix );
                const int y = static_cast<int>( iy );
                const float fx = ix - static_cast<float>( x );
                const float fy = iy - static_cast<float>( y );
                const float top = mask.at( x, y ) * ( 1 - fx ) + mask.at( x + 1, y ) * fx;
                const float bottom = mask.at( x, y + 1 ) * ( 1 - fx ) + mask.at( x + 1, y + 1 ) * fx;
                // fx weights column x + 1 against column x, and fy weights row y + 1 against row
                // y; for example, ix = 2.25 takes 75% of column 2 and 25% of column 3. Adding 0.5
                // before truncating rounds to the nearest level.
                expected = static_cast<unsigned int>( static_cast<int>( top * ( 1 - fy ) + bottom * fy + 0.5f ) );
            }
            ASSERT_EQ( turned.myData[ j * turned.myPitch + i ], expected )
                << mask.myWidth << " x " << mask.myHeight << " mask, angle " << angle << " at " << i << ", " << j;
        }
    }
}

// The brush turns its stamps by any angle, and a stroke's picture must not change by a single
// level however the sampling is sped up: every turned pixel is checked against the plain
// sample. Masks: the pencil's size, one taller than wide, one of a single pixel.
TEST( AlphaSurface, EveryAngleIsSampledBilinearly )
{
    struct CMaskSize
    {
        int w, h;
    };
    for( const CMaskSize size : { CMaskSize{ 11, 11 }, CMaskSize{ 9, 13 }, CMaskSize{ 1, 1 } } )
    {
        CAlphaSurface mask( size.w, size.h );
        for( int y = 0; y < size.h; ++y )
            for( int x = 0; x < size.w; ++x )
                mask.myData[ y * size.w + x ] =
                    static_cast<unsigned>( std::max( 0, 255 - 23 * ( std::abs( x - 5 ) + std::abs( y - 4 ) ) ) );
        // A fixed seed gives the same 300 angles on every run.
        std::mt19937 random( 5 );
        std::uniform_real_distribution<float> turn( 0.0f, 360.0f );
        // One output mask is reused for every angle, so each call to RotateAlphaSurfaceInto also
        // has to resize it from the previous result.
        CAlphaSurface turned( 0, 0 );
        for( int k = 0; k < 300; ++k )
        {
            ExpectBilinearTurn( mask, turn( random ), turned );
            // ExpectBilinearTurn stops at its first wrong pixel, and this stops the whole test
            // instead of reporting a failure for every later angle.
            if( HasFatalFailure() )
                return;
        }
    }
}

// An 8 x 6 picture whose alpha is 10 x + y (colour white).
CRgba Graded( int x, int y )
{
    // At (7, 5) the alpha is 75 and at (3, 2) it is 32; in the 16 x 12 retina file, (15, 11) gives
    // 10 * 15 + 11 = 161.
    return CRgba{ 255, 255, 255, static_cast<uint8_t>( 10 * x + y ) };
}

TEST( AlphaSurface, LoadsTheAlphaChannelOfAnImage )
{
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "mask.png", 8, 6, Graded );
    // A retina file sits beside the plain one, but at scale 1 it is not read.
    bed.WritePng( "mask_retina.png", 16, 12, Graded );
    const std::unique_ptr<CAlphaSurface> mask( ceng::LoadAlphaSurfaceFromFile( file ) );
    ASSERT_NE( mask, nullptr );
    EXPECT_EQ( mask->myWidth, 8 );
    EXPECT_EQ( mask->myHeight, 6 );
    EXPECT_EQ( mask->myScale, 1.0f ) << "the double-resolution file is only for double-resolution screens";
    EXPECT_EQ( mask->myFilename, file );
    EXPECT_EQ( mask->at( 0, 0 ), 0u );
    EXPECT_EQ( mask->at( 7, 5 ), 75u );
    EXPECT_EQ( mask->at( 3, 2 ), 32u );
    EXPECT_FALSE( ceng::CD3DTextureCache::GetSingletonPtr()->HasFile( file ) ) << "the image is given back";
}

TEST( AlphaSurface, MissingFilesAndMissingFactoryGiveNull )
{
    EXPECT_EQ( ceng::LoadAlphaSurfaceFromFile( "/nowhere/mask.png" ), nullptr ) << "no factory";
    CSurfaceTestBed bed;
    // With the test bed in place, a file that does not exist still gives null.
    EXPECT_EQ( ceng::LoadAlphaSurfaceFromFile( ( bed.Folder().Path() / "missing.png" ).string() ), nullptr );
    EXPECT_EQ( ceng::LoadAlphaSurfaceFromFile( "" ), nullptr );
}

TEST( AlphaSurface, ADoubleResolutionScreenTakesTheRetinaVariant )
{
    if( testsupport::RanInOwnProcess() )
        return;   // the screen scale is fixed at its first reading
    // This sets the screen scale that the loader reads to 2.
    CScopedEnv scale( "QUILLO_SCREEN_SCALE", "2" );
    CSurfaceTestBed bed;
    const std::string withVariant = bed.WritePng( "mask.png", 8, 6, Graded );
    const std::string variant = bed.WritePng( "mask_retina.png", 16, 12, Graded );
    const std::string plainOnly = bed.WritePng( "plain.png", 8, 6, Graded );

    const std::unique_ptr<CAlphaSurface> retina( ceng::LoadAlphaSurfaceFromFile( withVariant ) );
    ASSERT_NE( retina, nullptr );
    EXPECT_EQ( retina->myWidth, 16 );
    EXPECT_EQ( retina->myScale, 2.0f );
    // The result names the retina file it actually read, and its scale is 2.
    EXPECT_EQ( retina->myFilename, variant );
    EXPECT_EQ( retina->at( 15, 11 ), 161u );

    // Without a _retina file beside it, the plain image loads at scale 1 even on a
    // double-resolution screen.
    const std::unique_ptr<CAlphaSurface> plain( ceng::LoadAlphaSurfaceFromFile( plainOnly ) );
    ASSERT_NE( plain, nullptr );
    EXPECT_EQ( plain->myWidth, 8 );
    EXPECT_EQ( plain->myScale, 1.0f );
    EXPECT_EQ( plain->myFilename, plainOnly );
}

} // namespace
