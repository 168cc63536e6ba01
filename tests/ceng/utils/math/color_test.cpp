#include <gtest/gtest.h>

#include "ceng/utils/math/color.h"

using Color = ceng::CColor<unsigned char>;

namespace {

void ExpectChannels( const Color& c, int r, int g, int b, int a )
{
    EXPECT_EQ( c.r, r );
    EXPECT_EQ( c.g, g );
    EXPECT_EQ( c.b, b );
    EXPECT_EQ( c.a, a );
}

} // namespace

TEST( Color, PacksAsAlphaRedGreenBlue )
{
    EXPECT_EQ( Color( 255, 0, 3, 128 ).Get32(), 0x80FF0003u );
    ExpectChannels( Color( 0xFFAA9911u ), 170, 153, 17, 255 );
    ExpectChannels( Color(), 0, 0, 0, 255 );
}

TEST( Color, PackingRoundTrips )
{
    for( unsigned int word : { 0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF0003u, 0x7F00FF01u } )
        EXPECT_EQ( Color( word ).Get32(), word );

    Color c( 1, 2, 3, 4 );
    c.Set32( 0xDEADBEEFu );
    ExpectChannels( c, 0xAD, 0xBE, 0xEF, 0xDE );
}

TEST( Color, CustomPackingAndFarShifts )
{
    Color c( 0x11, 0x22, 0x33, 0x44 );
    // 0xAABBGGRR, as some pixel formats store it.
    c.SetMasks( 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
    c.SetShifts( 0, 8, 16, 24 );
    EXPECT_EQ( c.Get32(), 0x44332211u );
    c.Set32( 0x01020304u );
    ExpectChannels( c, 4, 3, 2, 1 );

    // A shift of 32 or more leaves the channel out instead of shifting.
    c.SetShifts( 0, 8, 16, 32 );
    EXPECT_EQ( c.Get32(), 0x00020304u );
    c.Set32( 0xFFFFFFFFu );
    EXPECT_EQ( c.a, 0 );
}

TEST( Color, CopyTakesTheChannelsOnly )
{
    Color custom( 10, 20, 30, 40 );
    custom.SetMasks( 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
    custom.SetShifts( 0, 8, 16, 24 );

    const Color copy( custom );
    ExpectChannels( copy, 10, 20, 30, 40 );
    EXPECT_EQ( copy.Get32(), 0x280A141Eu );

    Color assigned;
    assigned = custom;
    EXPECT_EQ( assigned.Get32(), 0x280A141Eu );
}

TEST( Color, FloatChannels )
{
    const Color c( 255, 0, 51, 7 );
    EXPECT_FLOAT_EQ( c.GetRf(), 1.0f );
    EXPECT_FLOAT_EQ( c.GetGf(), 0.0f );
    EXPECT_FLOAT_EQ( c.GetBf(), 0.2f );
}

TEST( Color, ColourKeyIsOpaqueMagenta )
{
    ExpectChannels( ceng::types::global_color_key, 255, 0, 255, 255 );
    EXPECT_EQ( ceng::types::global_color_key.Get32(), 0xFFFF00FFu );
}
