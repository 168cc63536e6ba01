/*
 * Checks the built-in font loader, which reads no file. It draws a fixed glyph sheet into a single
 * surface made by the fake factory and gives each byte a fixed cell. The tests read that surface
 * pixel by pixel, measure and draw text with the font, and pass a null font.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "support/memory_surface.h"

using ceng::CFont;
using ceng::CSystemFontLoader;
using testsupport::CMemorySurface;

namespace {

typedef ceng::CRect<int> Rect;
typedef ceng::CColor<unsigned char> Color;

const Color white( 255, 255, 255, 255 );
const Color clear( 0, 0, 0, 0 );

// Number of drawn pixels of the sheet inside the rectangle.
int Drawn( const CMemorySurface& sheet, const Rect& rect )
{
    int count = 0;
    for( int y = rect.y; y < rect.y + rect.h; ++y )
        for( int x = rect.x; x < rect.x + rect.w; ++x )
            count += sheet.GetPixel( x, y ) == white ? 1 : 0;
    return count;
}

TEST( SystemFontLoader, UnpacksTheSheetAndSetsFixedCells )
{
    testsupport::CFakeGfxFactory factory;
    CFont font;
    font.SetScale( 1.0f );
    font.myFilename = "kept";
    CSystemFontLoader loader( &font, "nothing" );
    EXPECT_EQ( loader.GetExtension(), "system" );

    ASSERT_EQ( factory.myMade.size(), 1u );
    const CMemorySurface& sheet = *factory.myMade[ 0 ];
    EXPECT_EQ( font.GetPixelData(), &sheet );
    EXPECT_EQ( sheet.myWidth, 1789 );
    EXPECT_EQ( sheet.myHeight, 15 );
    for( const Color& pixel : sheet.myPixels )
        ASSERT_TRUE( pixel == white || pixel == clear );

    // Byte 33 starts after a 6-pixel margin and each next byte takes the next 8-pixel cell. So
    // byte 254 sits at 6 + 8 * 221 = 1774 and ends at 1782, leaving 7 spare columns of the 1789.
    EXPECT_EQ( font.myCharRects[ 33 ], Rect( 6, 0, 8, 15 ) );
    EXPECT_EQ( font.myCharRects[ 'A' ], Rect( 6 + 8 * ( 'A' - 33 ), 0, 8, 15 ) );
    EXPECT_EQ( font.myCharRects[ 254 ], Rect( 1774, 0, 8, 15 ) );
    // The space and byte 255 get empty rects, and the space's width comes from mySpaceWidth
    // instead.
    EXPECT_EQ( font.myCharRects[ 32 ], Rect( 0, 0, 0, 0 ) );
    EXPECT_EQ( font.myCharRects[ 255 ], Rect( 0, 0, 0, 0 ) );
    EXPECT_EQ( font.myLineHeight, 15 );
    EXPECT_EQ( font.mySpaceWidth, 8 );
    EXPECT_EQ( font.myLetterSpacing, 0 );
    EXPECT_EQ( font.myFilename, "kept" );
    EXPECT_EQ( font.GetAlign(), nullptr );

    // Our glyphs: every byte from 33 to 126 has ink, inside its cell and above the last row;
    // the margin, the cells above 126 and the spare columns stay empty.
    for( int c = 33; c <= 126; ++c )
    {
        const Rect& cell = font.myCharRects[ c ];
        EXPECT_GT( Drawn( sheet, cell ), 0 ) << char( c );
        EXPECT_EQ( Drawn( sheet, Rect( cell.x, 14, 8, 1 ) ), 0 ) << char( c ) << ": the last row is never written";
    }
    EXPECT_EQ( Drawn( sheet, Rect( 0, 0, 6, 15 ) ), 0 );
    // Cells from byte 127 onward start at 6 + 8 * 94 = 758, and nothing may be drawn from there to
    // the right edge.
    EXPECT_EQ( Drawn( sheet, Rect( 6 + 8 * ( 127 - 33 ), 0, 1789 - ( 6 + 8 * ( 127 - 33 ) ), 15 ) ), 0 );
}

TEST( SystemFontLoader, MeasuresEightPixelsPerByte )
{
    testsupport::CFakeGfxFactory factory;
    CFont font;
    CSystemFontLoader( &font, "" );
    // Seven bytes at 8 pixels each give 56, and WriteTo returns the point just after the text on
    // the same line.
    EXPECT_EQ( font.GetWidth( "Fps: 60" ), 8 * 7 );
    EXPECT_EQ( font.GetWidth( std::string( 1, char( 200 ) ) ), 8 ) << "cells up to 254 measure 8";
    CMemorySurface screen( 480, 320 );
    EXPECT_EQ( font.WriteTo( &screen, "Fps: 60", 10, 20 ), ceng::CPoint<int>( 10 + 56, 20 ) );
    // Bytes without a cell draw nothing and report a width of 0.
    EXPECT_EQ( font.DrawChar( &screen, 255, 0, 0 ), 0 );
    EXPECT_EQ( font.DrawChar( &screen, 31, 0, 0 ), 0 );
}

TEST( SystemFontLoader, IgnoresANullFont )
{
    testsupport::CFakeGfxFactory factory;
    CSystemFontLoader( nullptr, "nothing" );
    // With no font to give a sheet to, no surface is made at all.
    EXPECT_TRUE( factory.myMade.empty() );
}

} // namespace
