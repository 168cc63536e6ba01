// Fonts drawn by the Direct3D-style back end on the headless device, read back from the
// presented frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/d3d/surface_testbed.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/gfx.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "support/log_capture.h"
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

// Fonts of one tinted font file, as each text sprite in it makes its own: the game's font picture
// tinted by a file of the player's folder, and a picture of the player's of one colour.
class TintedFontFrame : public ::testing::Test
{
protected:
    static constexpr int font_count = 50;

    TintedFontFrame() { std::filesystem::create_directories( bed.Documents() / "fonts" ); }

    // Writes a tinted font file (red, green, blue eighths as tint gives them, 8, 4, 2 unless
    // told) naming picture, with one glyph "a" a cell of w x h; returns its name.
    std::string TintedFont( const std::string& name, const std::string& picture, int w, int h,
                            const std::string& tint = "842" )
    {
        const std::filesystem::path file = bed.Documents() / name;
        std::ofstream( file ) << "OGF;1;1;" << w << ";" << h << ";1;" << tint << ";a;64;" << picture << "\n";
        return file.string();
    }

    // font_count fonts loaded from file.
    static std::vector<std::unique_ptr<CFont> > Fonts( const std::string& file )
    {
        std::vector<std::unique_ptr<CFont> > fonts;
        for( int i = 0; i < font_count; ++i )
        {
            fonts.push_back( std::make_unique<CFont>() );
            ceng::COgfFontLoader( fonts.back().get(), file );
        }
        return fonts;
    }

    static const ceng::CD3DTexture* Record( const CFont& font )
    {
        const ceng::CPixelD3D* sheet = dynamic_cast<const ceng::CPixelD3D*>( font.GetPixelData() );
        return sheet != nullptr ? sheet->GetTextureRecord() : nullptr;
    }

    static size_t Records()
    {
        const std::list<ceng::CD3DTexture*>* records = ceng::CD3DTexture::myAutoListPointerList;
        return records != nullptr ? records->size() : 0;
    }

    CSurfaceTestBed bed;
};

TEST_F( TintedFontFrame, EveryFontOfATintedFileSharesOneTintedSheetAndTheGamesPictureIsUntouched )
{
    ceng::IPixel* gamePicture = ceng::Gfx::LoadImage( "data/fonts/quillo_sans.png", ceng::types::global_color_key );
    ASSERT_FALSE( gamePicture->IsEmpty() );
    const ceng::CArray2D<ceng::CColor<unsigned char> > before = gamePicture->GetPixelData();
    const size_t recordsBefore = Records();
    {
        const std::vector<std::unique_ptr<CFont> > fonts =
            Fonts( TintedFont( "fonts/tinted.ogf", "data/fonts/quillo_sans.png", 256, 120 ) );
        for( const std::unique_ptr<CFont>& font : fonts )
            ASSERT_EQ( Record( *font ), Record( *fonts[ 0 ] ) ) << "one tinted sheet";
        ASSERT_NE( Record( *fonts[ 0 ] ), nullptr );
        EXPECT_EQ( Records(), recordsBefore + 1 );

        const ceng::CArray2D<ceng::CColor<unsigned char> > after = gamePicture->GetPixelData();
        ASSERT_EQ( after.GetWidth(), before.GetWidth() );
        ASSERT_EQ( after.GetHeight(), before.GetHeight() );
        for( int y = 0; y < before.GetHeight(); ++y )
            for( int x = 0; x < before.GetWidth(); ++x )
                ASSERT_EQ( after.At( x, y ).Get32(), before.At( x, y ).Get32() ) << x << ", " << y;
    }
    EXPECT_EQ( Records(), recordsBefore ) << "the tinted sheet goes with its last font";
    ceng::Gfx::FreeImage( gamePicture );
}

TEST_F( TintedFontFrame, GlyphsKeepTheirTintedColoursHoweverManyFontsAreMade )
{
    bed.WritePng( "documents/sheet.png", 40, 20, []( int, int ) { return platform::CRgba{ 200, 120, 240, 255 }; } );
    const std::vector<std::unique_ptr<CFont> > fonts = Fonts( TintedFont( "tinted.ogf", "sheet.png", 40, 20 ) );
    fonts.front()->WriteTo( &bed.Screen(), "a", 100, 100 );
    fonts.back()->WriteTo( &bed.Screen(), "a", 200, 100 );
    const platform::CFrameImage frame = bed.Present();
    // Red, green and blue times 8, 4 and 2 eighths, every pixel of each glyph.
    for( const int left : { 100, 200 } )
        for( int y = 100; y < 120; ++y )
            for( int x = left; x < left + 40; ++x )
                ASSERT_TRUE( testsupport::Near( frame.GetPixel( x, y ), 200, 60, 60 ) ) << x << ", " << y;
}

TEST_F( TintedFontFrame, ALevelIsChargedTheTintedSheetOnceAndRefusedItPastItsBudget )
{
    bed.WritePng( "documents/sheet.png", 40, 20, []( int, int ) { return platform::CRgba{ 255, 255, 255, 255 }; } );
    const std::string file = TintedFont( "tinted.ogf", "sheet.png", 40, 20 );
    // The picture of the player's folder, 40 x 20 decoded and a 64 x 32 texture, 4 bytes a
    // pixel; its tinted copy the texture and the record beside it.
    const size_t picture_bytes = ( 40 * 20 + 64 * 32 ) * 4;
    const size_t tinted_bytes = 64 * 32 * 4 + ceng::d3d_derived_picture_record_bytes;
    struct Case { size_t budget; size_t charged; bool loaded; const char* why; };
    const Case cases[] = {
        { picture_bytes + tinted_bytes, picture_bytes + tinted_bytes, true, "the picture and its tinted copy, once" },
        { picture_bytes + tinted_bytes - 1, picture_bytes, false, "no room for the tinted copy" },
    };
    for( const Case& c : cases )
    {
        for( const bool made : { false, true } )
        {
            // Made anew, or shared with a font that lives on: a load is charged alike.
            std::unique_ptr<CFont> earlier;
            if( made )
            {
                earlier = std::make_unique<CFont>();
                ceng::COgfFontLoader( earlier.get(), file );
            }
            ceng::CLoadBudget budget( c.budget );
            budget.Reset( "Level \"tinted.xml\"" );
            testsupport::CLogCapture log;
            std::vector<std::unique_ptr<CFont> > fonts;
            {
                const ceng::CLoadBudgetScope scope( &budget );
                fonts = Fonts( file );
            }
            EXPECT_EQ( budget.GetChargedBytes(), c.charged ) << c.why << ( made ? ", shared" : "" );
            EXPECT_EQ( fonts.back()->GetPixelData() != nullptr, c.loaded ) << c.why;
            EXPECT_EQ( log.Contains( "is not loaded: the files it names would hold more than" ), !c.loaded ) << c.why;
        }
    }
}

// A level's text sprites each load their font: in one load the fonts of a file share its
// sheet and glyph table, while a second tint of the same picture is a sheet of its own; the
// sheets go once the last font and the load have.
TEST_F( TintedFontFrame, FontsOfOneFileInALoadShareItsSheetAndTwoTintsStayApart )
{
    bed.WritePng( "documents/sheet.png", 40, 20, []( int, int ) { return platform::CRgba{ 255, 255, 255, 255 }; } );
    const std::string warm = TintedFont( "warm.ogf", "sheet.png", 40, 20, "842" );
    const std::string cool = TintedFont( "cool.ogf", "sheet.png", 40, 20, "248" );
    const size_t recordsBefore = Records();
    {
        const ceng::CXmlLoadScope load( "Level \"tinted.xml\"" );
        const std::vector<std::unique_ptr<CFont> > warmFonts = Fonts( warm );
        const std::vector<std::unique_ptr<CFont> > coolFonts = Fonts( cool );
        for( const auto* fonts : { &warmFonts, &coolFonts } )
            for( const std::unique_ptr<CFont>& font : *fonts )
            {
                ASSERT_NE( font->GetPixelData(), nullptr );
                if( font != fonts->front() )
                {
                    EXPECT_NE( font->GetPixelData(), fonts->front()->GetPixelData() ) << "a surface of each font's own";
                }
                EXPECT_EQ( Record( *font ), Record( *fonts->front() ) ) << "one sheet a file";
                EXPECT_TRUE( font->myCharRects.SharesTableWith( fonts->front()->myCharRects ) ) << "one glyph table a file";
            }
        ASSERT_NE( Record( *warmFonts.front() ), nullptr );
        EXPECT_NE( Record( *warmFonts.front() ), Record( *coolFonts.front() ) ) << "two tints, two sheets";
        EXPECT_EQ( Records(), recordsBefore + 2 ) << "the picture read for each tint and let go of";

        // A copy of a font (a text sprite copied) takes a surface of its own on the same sheet.
        const std::unique_ptr<CFont> copy( warmFonts.front()->Clone() );
        EXPECT_EQ( Record( *copy ), Record( *warmFonts.front() ) );
        EXPECT_NE( copy->GetPixelData(), warmFonts.front()->GetPixelData() );

        warmFonts.back()->WriteTo( &bed.Screen(), "a", 100, 100 );
        coolFonts.back()->WriteTo( &bed.Screen(), "a", 200, 100 );
        copy->WriteTo( &bed.Screen(), "a", 300, 100 );
        const platform::CFrameImage frame = bed.Present();
        for( int y = 100; y < 120; ++y )
            for( int x = 0; x < 40; ++x )
            {
                ASSERT_TRUE( testsupport::Near( frame.GetPixel( 100 + x, y ), 255, 127, 63 ) ) << x << ", " << y;
                ASSERT_TRUE( testsupport::Near( frame.GetPixel( 200 + x, y ), 63, 127, 255 ) ) << x << ", " << y;
                ASSERT_TRUE( testsupport::Near( frame.GetPixel( 300 + x, y ), 255, 127, 63 ) ) << x << ", " << y;
            }
    }
    EXPECT_EQ( Records(), recordsBefore ) << "the sheets go with their last fonts and their load";
}

} // namespace
