/*
 * Checks that loading an OGF font file fills a CFont from the file's first line and from the glyph
 * sheet that line names. The font files go in a temporary folder, a fake graphics factory records
 * each image it makes, resizes and loads, and a log capture collects the warnings. Each fixture
 * test writes its own numbered font file, so no load ever rereads a file from an earlier one. The
 * tests cover cell layout, resizing and tinting of the sheet, a font without a space, bad files
 * that leave the font as it was, repeated warnings folded by sheet, double-resolution sheets and
 * the game's own font.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/utils/logger/logger.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/own_process.h"
#include "support/temp_folder.h"

using ceng::CFont;
using ceng::COgfFontLoader;
using testsupport::CMemorySurface;

namespace {

typedef ceng::CRect<int> Rect;
typedef ceng::CColor<unsigned char> Color;

class OgfFontLoaderTest : public ::testing::Test
{
protected:
    // Writes a font file with that first line and returns its full path.
    std::string FontFile( const std::string& line )
    {
        // The counter gives each call a fresh file name, so a case never reads a file written for
        // an earlier case. The appended second line lets the tests show that only the first line
        // counts.
        return folder.Write( "font" + std::to_string( ++files ) + ".ogf", line + "\nsecond line is ignored\n" ).string();
    }

    testsupport::CTempFolder folder;
    // Font files are read from the player's folder (or the game's data) only.
    testsupport::CScopedEnv documents{ "QUILLO_DOCUMENTS", folder.Path().c_str() };
    // Tests read myMade to reach the surfaces the loader had made, with their pixels and resizes,
    // and myLoads to see which picture names were asked for.
    testsupport::CFakeGfxFactory factory;
    testsupport::CLogCapture log;
    int files = 0;
};

TEST_F( OgfFontLoaderTest, FillsTheFontFromTheFileAndItsSheet )
{
    factory.AddImage( "data/sheet.png", 32, 40, Color( 255, 255, 255, 255 ) );
    const std::string file = FontFile( "OGF;4;2;8;20;6;888; a;bcd;406432160048;data/sheet.png" );
    CFont font;
    font.SetScale( 1.0f );
    COgfFontLoader loader( &font, file );

    EXPECT_EQ( loader.GetExtension(), "ogf" );
    EXPECT_EQ( font.myFilename, file );
    // With four cells of 8 x 20 a row, the characters space, 'a', ';', 'b', 'c' and 'd' take cells
    // 0 to 5. Each rect keeps its cell's origin but has its glyph's own width, so 'c', the fifth,
    // wraps to x 0, y 20.
    EXPECT_EQ( font.myCharRects[ ' ' ], Rect( 0, 0, 5, 20 ) );
    EXPECT_EQ( font.myCharRects[ 'a' ], Rect( 8, 0, 8, 20 ) );
    EXPECT_EQ( font.myCharRects[ ';' ], Rect( 16, 0, 4, 20 ) ) << "\";\" among the characters";
    EXPECT_EQ( font.myCharRects[ 'b' ], Rect( 24, 0, 2, 20 ) );
    EXPECT_EQ( font.myCharRects[ 'c' ], Rect( 0, 20, 0, 20 ) ) << "the fifth cell starts row two";
    EXPECT_EQ( font.myCharRects[ 'd' ], Rect( 8, 20, 6, 20 ) );
    EXPECT_EQ( font.myLineHeight, 20 );
    EXPECT_EQ( font.mySpaceWidth, 5 ) << "the space's glyph width";
    EXPECT_EQ( font.myLetterSpacing, 0 );
    EXPECT_EQ( font.GetContentsScale(), 1.0f );
    ASSERT_EQ( factory.myMade.size(), 1u );
    EXPECT_EQ( font.GetPixelData(), factory.myMade[ 0 ] );
    EXPECT_TRUE( factory.myMade[ 0 ]->myResizes.empty() ) << "the sheet already has the stated size";
    EXPECT_TRUE( log.lines.empty() );
}

TEST_F( OgfFontLoaderTest, ResizesASheetOfTheWrongSizeBeforeLayingOutCells )
{
    factory.AddImage( "data/big.png", 64, 40, Color( 255, 255, 255, 255 ) );
    CFont font;
    COgfFontLoader( &font, FontFile( "OGF;4;1;8;20;2;888;ab;6464;data/big.png" ) );
    ASSERT_EQ( factory.myMade.size(), 1u );
    // Four cells of 8 in one row of 20 state a 32 x 20 sheet. The 64 x 40 picture is therefore
    // expected to be resized once, to exactly that size.
    EXPECT_EQ( factory.myMade[ 0 ]->myResizes, std::vector<Rect>{ Rect( 0, 0, 32, 20 ) } );
    // The memory surface keeps its pixel size, so cells are 64 / 4 apart.
    EXPECT_EQ( font.myCharRects[ 'b' ], Rect( 16, 0, 8, 20 ) );
}

TEST_F( OgfFontLoaderTest, TintsEveryPixelAndKeepsAlpha )
{
    factory.AddImage( "data/sheet.png", 8, 20, Color( 200, 100, 50, 77 ) );
    CFont font;
    COgfFontLoader( &font, FontFile( "OGF;1;1;8;20;1;808;a;64;data/sheet.png" ) );
    const CMemorySurface* sheet = dynamic_cast<const CMemorySurface*>( font.GetPixelData() );
    ASSERT_NE( sheet, nullptr );
    // The tint gives red, green and blue eighths of 8, 0 and 8, so green 100 becomes 0 while red
    // 200, blue 50 and alpha 77 stay.
    for( const Color& pixel : sheet->myPixels )
        ASSERT_EQ( pixel, Color( 200, 0, 50, 77 ) );
    ASSERT_NE( factory.myMade[ 0 ], sheet ) << "a copy is tinted";
    for( const Color& pixel : factory.myMade[ 0 ]->myPixels )
        ASSERT_EQ( pixel, Color( 200, 100, 50, 77 ) ) << "the picture itself is untouched";
}

TEST_F( OgfFontLoaderTest, AFontWithoutASpaceHasNoSpaceWidth )
{
    factory.AddImage( "data/sheet.png", 8, 20, Color( 255, 255, 255, 255 ) );
    CFont font;
    font.mySpaceWidth = 9;
    // Both a space width and a space glyph are set beforehand, so the expectation shows the load
    // sets the width to 0 rather than keeping the earlier value.
    font.myCharRects.Set( ' ', Rect( 1, 1, 7, 7 ) );
    COgfFontLoader( &font, FontFile( "OGF;1;1;8;20;1;888;a;64;data/sheet.png" ) );
    EXPECT_EQ( font.mySpaceWidth, 0 );
}

TEST_F( OgfFontLoaderTest, LeavesTheFontAsItWasWhenTheFileIsBad )
{
    factory.AddImage( "data/sheet.png", 8, 20, Color( 255, 255, 255, 255 ) );
    // told: what the warning says, where it is not the font file's name.
    struct Case { std::string line; const char* why; const char* told; };
    const Case cases[] = {
        { "ogf;1;1;8;20;1;888;a;64;data/sheet.png", "lower-case magic", nullptr },
        { "OGF;1;1;8;20;1;888;a;6;data/sheet.png", "2N - 1 width digits", nullptr },
        { "OGF;1;1;8;20;1;888;a;64;data/sheet.png\r", "a carriage return ends up in the image name",
          "[WARNING] Fonts not loaded: their glyph sheet \"data/sheet.png" },
        { "", "an empty first line", nullptr },
    };
    for( const Case& c : cases )
    {
        CFont font;
        // A height and a glyph put in before the load let each case check that a failed load keeps
        // them unchanged.
        font.myLineHeight = 3;
        font.myCharRects.Set( 'a', Rect( 1, 2, 3, 4 ) );
        const std::string file = FontFile( c.line );
        log.lines.clear();
        COgfFontLoader( &font, file );
        EXPECT_EQ( font.myFilename, file ) << c.why << ": the name is set even so";
        EXPECT_EQ( font.myLineHeight, 3 ) << c.why;
        EXPECT_EQ( font.myCharRects[ 'a' ], Rect( 1, 2, 3, 4 ) ) << c.why;
        EXPECT_EQ( font.GetPixelData(), nullptr ) << c.why;
        // Where told is null, the expected warning names the font file. The carriage-return case
        // is told by the sheet that could not be loaded instead.
        EXPECT_TRUE( log.Contains( c.told ? c.told : "[WARNING] Font file \"" + file + "\" not loaded" ) ) << c.why;
    }
    CFont font;
    // A file that does not exist is still warned of by its name.
    COgfFontLoader( &font, folder.Path().string() + "/no_such.ogf" );
    EXPECT_TRUE( log.Contains( "no_such.ogf\" not loaded" ) );
    // A null font with a good file must return without anything to fill.
    COgfFontLoader( nullptr, FontFile( "OGF;1;1;8;20;1;888;a;64;data/sheet.png" ) );
}

// A load may name many font files on one sheet that cannot be loaded (past its budget, say):
// the sheet is told by its own name, so its lines fold into one and its count.
TEST_F( OgfFontLoaderTest, FontsOnASheetThatCannotBeLoadedAreToldOnceByTheSheet )
{
    const std::string line = "OGF;1;1;8;20;1;888;a;64;data/missing.png";
    {
        // The log is checked only after the fold has gone out of scope. By then, the three
        // identical sheet warnings are expected as a single line plus a second line that carries
        // their count.
        const ceng::CLogRepeatFold repeats;
        for( int i = 0; i < 3; ++i )
        {
            CFont font;
            COgfFontLoader( &font, FontFile( line ) );
            EXPECT_EQ( font.GetPixelData(), nullptr );
        }
    }
    const std::string told = "[WARNING] Fonts not loaded: their glyph sheet \"data/missing.png\" cannot be loaded.\n";
    ASSERT_EQ( log.lines.size(), 2u );
    EXPECT_EQ( log.lines[ 0 ], told );
    EXPECT_NE( log.lines[ 1 ].find( "(3 times)" ), std::string::npos ) << log.lines[ 1 ];
}

TEST_F( OgfFontLoaderTest, TakesTheDoubleResolutionSheetOnADoubleResolutionScreen )
{
    if( testsupport::RanInOwnProcess() )
        return;   // the screen scale is fixed at its first reading
    testsupport::CScopedEnv scale( "QUILLO_SCREEN_SCALE", "2" );
    testsupport::CScopedEnv bundle( "QUILLO_BUNDLE", folder.Path().c_str() );
    // The _retina picture is written in the bundle folder and given to the factory. The loader is
    // expected to ask for it in place of the s.png that the font file names.
    folder.Write( "data/fonts/s_retina.png", "stands in for an image" );
    factory.AddImage( "data/fonts/s_retina.png", 64, 40, Color( 255, 255, 255, 255 ) );
    CFont font;
    COgfFontLoader( &font, FontFile( "OGF;4;1;8;20;2;888;ab;6464;data/fonts/s.png" ) );
    EXPECT_EQ( factory.myLoads, std::vector<std::string>{ "data/fonts/s_retina.png" } );
    EXPECT_EQ( font.GetContentsScale(), 2.0f );
    ASSERT_EQ( factory.myMade.size(), 1u );
    EXPECT_TRUE( factory.myMade[ 0 ]->myResizes.empty() ) << "64 x 40 at scale 2 is the stated 32 x 20";
    EXPECT_EQ( font.myCharRects[ 'b' ], Rect( 8, 0, 8, 20 ) ) << "cells in logical pixels";
}

TEST_F( OgfFontLoaderTest, LoadsTheGamesOwnFont )
{
    // The image path in the file is a bundle name; the fake factory answers it.
    factory.AddImage( "data/fonts/quillo_sans.png", 256, 120, Color( 255, 255, 255, 255 ) );
    CFont font;
    COgfFontLoader( &font, "data/fonts/quillo_sans.ogf" );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
    EXPECT_EQ( font.myLineHeight, 20 );
    EXPECT_EQ( font.mySpaceWidth, 6 );
    // The 256-wide picture puts cells 16 pixels apart, so '~' is expected in column 14 and in row
    // 5, counting from 0, of the 20-pixel rows.
    EXPECT_EQ( font.myCharRects[ '~' ].x, 14 * 16 );
    EXPECT_EQ( font.myCharRects[ '~' ].y, 5 * 20 );
    // Every printable character after the space must have a glyph of some width.
    for( int c = 33; c < 127; ++c )
        EXPECT_GT( font.myCharRects[ c ].w, 0 ) << char( c );
}

} // namespace
