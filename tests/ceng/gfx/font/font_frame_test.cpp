// Fonts drawn by the Direct3D-style back end on the headless device, read back from the
// presented frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/d3d/surface_testbed.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "support/memory_surface.h"

using ceng::CFont;
using ceng::CRect;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::CSurfaceTestBed;

namespace {

// The built-in sheet as the loader draws it, one flag a pixel (true = white).
std::vector<bool> BuiltInSheet()
{
    testsupport::CFakeGfxFactory factory;
    CFont font;
    ceng::CSystemFontLoader( &font, "nothing" );
    std::vector<bool> white;
    for( const ceng::CColor<unsigned char>& pixel : factory.myMade.at( 0 )->myPixels )
        white.push_back( pixel.a == 255 );
    font.SetPixelData( nullptr );
    return white;
}

bool IsBlack( const CRgba& pixel )
{
    return pixel.r < 8 && pixel.g < 8 && pixel.b < 8;
}

bool IsWhite( const CRgba& pixel )
{
    return pixel.r > 247 && pixel.g > 247 && pixel.b > 247;
}

// Checks that the frame shows the glyph of each byte of text in its 8 x 15 cell, from (x, y).
void ExpectBuiltInText( const CFrameImage& frame, const std::vector<bool>& sheet, const std::string& text, int x, int y )
{
    for( size_t i = 0; i < text.size(); ++i )
    {
        const int byte = static_cast<unsigned char>( text[ i ] );
        for( int gy = 0; gy < 15; ++gy )
        {
            for( int gx = 0; gx < 8; ++gx )
            {
                const bool ink = byte > 32 && sheet[ static_cast<size_t>( gy * 1789 + 6 + 8 * ( byte - 33 ) + gx ) ];
                const CRgba pixel = frame.GetPixel( x + 8 * static_cast<int>( i ) + gx, y + gy );
                if( ink )
                    ASSERT_TRUE( IsWhite( pixel ) ) << "'" << text[ i ] << "' at " << gx << ", " << gy;
                else
                    ASSERT_TRUE( IsBlack( pixel ) ) << "'" << text[ i ] << "' at " << gx << ", " << gy;
            }
        }
    }
}

TEST( FontFrame, BuiltInFontDrawsFpsText )
{
    const std::vector<bool> sheet = BuiltInSheet();
    CSurfaceTestBed bed;
    CFont font;
    // The 1789-pixel sheet lives in a texture of at most 1024: the loader's writes beyond it
    // must be dropped (AddressSanitizer watches), and every glyph up to '~' stays whole.
    ceng::CSystemFontLoader( &font, "nothing" );
    EXPECT_EQ( font.WriteTo( &bed.Screen(), "Fps: 60", 20, 30 ), ceng::CPoint<int>( 20 + 56, 30 ) );
    const CFrameImage frame = bed.Present();
    ExpectBuiltInText( frame, sheet, "Fps: 60", 20, 30 );
    EXPECT_TRUE( IsBlack( frame.GetPixel( 19 + 56 + 8, 35 ) ) ) << "nothing after the text";
}

TEST( FontFrame, BuiltInFontHasEveryPrintableGlyph )
{
    const std::vector<bool> sheet = BuiltInSheet();
    CSurfaceTestBed bed;
    CFont font;
    ceng::CSystemFontLoader( &font, "nothing" );
    std::string all;
    for( int c = 33; c <= 126; ++c )
        all += static_cast<char>( c );
    // 94 glyphs in three lines of up to 40.
    for( size_t line = 0; line * 40 < all.size(); ++line )
        font.WriteTo( &bed.Screen(), all.substr( line * 40, 40 ), 10, 10 + 20 * static_cast<int>( line ) );
    const CFrameImage frame = bed.Present();
    for( size_t line = 0; line * 40 < all.size(); ++line )
        ExpectBuiltInText( frame, sheet, all.substr( line * 40, 40 ), 10, 10 + 20 * static_cast<int>( line ) );
}

// The columns and rows of the frame inside rect that hold any ink.
struct CInk
{
    int left = 1 << 20;
    int right = -1;
    int top = 1 << 20;
    int bottom = -1;
};

CInk InkIn( const CFrameImage& frame, const CRect<int>& rect )
{
    CInk ink;
    for( int y = rect.y; y < rect.y + rect.h; ++y )
    {
        for( int x = rect.x; x < rect.x + rect.w; ++x )
        {
            if( IsBlack( frame.GetPixel( x, y ) ) )
                continue;
            ink.left = std::min( ink.left, x );
            ink.right = std::max( ink.right, x );
            ink.top = std::min( ink.top, y );
            ink.bottom = std::max( ink.bottom, y );
        }
    }
    return ink;
}

TEST( FontFrame, TextFontCentresAndWrapsInARectangle )
{
    CSurfaceTestBed bed;
    CFont font;
    ceng::COgfFontLoader( &font, "data/fonts/quillo_sans.ogf" );
    ASSERT_NE( font.GetPixelData(), nullptr );
    ASSERT_EQ( font.myLineHeight, 20 );
    font.SetAlign( ceng::IFontAlign::align_center );
    const CRect<int> box( 40, 60, 200, 60 );
    const ceng::CPoint<int> end = font.WriteTo( &bed.Screen(), "Draw a line to the star", box );
    EXPECT_EQ( end.y, 60 + 2 * 20 ) << "two lines";
    const CFrameImage frame = bed.Present();

    const CInk first = InkIn( frame, CRect<int>( 0, 60, 480, 20 ) );
    const CInk second = InkIn( frame, CRect<int>( 0, 80, 480, 20 ) );
    const CInk third = InkIn( frame, CRect<int>( 0, 100, 480, 20 ) );
    ASSERT_GE( first.right, 0 ) << "a first line";
    ASSERT_GE( second.right, 0 ) << "a second line";
    EXPECT_LT( third.right, 0 ) << "no third line";
    // A wrapped line keeps its trailing space, which counts in its width: its ink sits up
    // to half a space (3 pixels) left of the centre, plus the glyphs' side bearings.
    const int centre = box.x + box.w / 2;
    for( const CInk& line : { first, second } )
    {
        EXPECT_GE( line.left, box.x );
        EXPECT_LE( line.right, box.x + box.w );
        EXPECT_NEAR( ( line.left + line.right ) / 2.0, centre, 6.0 ) << "centred";
    }
    EXPECT_GT( second.right - second.left, 20 );
}

} // namespace
