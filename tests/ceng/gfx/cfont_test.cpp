/*
 * Tests how CFont draws, measures, lays out, scales, wobbles, clones and hands back its glyph
 * sheet, against a memory surface that records each blit, scale and rotation instead of drawing.
 * The fixture gives the font a fixed glyph table, and `Targets` reads back where each blit landed,
 * so each test checks positions rather than pixels. `LayOut` is checked against `WriteTo` case by
 * case, so measuring and drawing share one placement rule. Sheet ownership is observed through a
 * fake graphics factory that records what the font makes and frees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

using ceng::CFont;
using ceng::CPoint;
using ceng::CRect;
using ceng::IFontAlign;
using testsupport::CMemorySurface;

namespace {

typedef CRect<int> Rect;

// A font over a recording sheet: line height 15, space 4; 'a' is 6 x 10, 'b' 5 x 15,
// 'c' 7 x 15, 'd' 6 x 15 and byte 200 8 x 15.
class FontTest : public ::testing::Test
{
protected:
    FontTest() : sheet( 64, 16 )
    {
        font.SetPixelData( &sheet );
        font.myLineHeight = 15;
        font.mySpaceWidth = 4;
        font.myCharRects.Set( 'a', Rect( 0, 0, 6, 10 ) );
        font.myCharRects.Set( 'b', Rect( 6, 0, 5, 15 ) );
        font.myCharRects.Set( 'c', Rect( 11, 0, 7, 15 ) );
        font.myCharRects.Set( 'd', Rect( 18, 0, 6, 15 ) );
        font.myCharRects.Set( 200, Rect( 24, 0, 8, 15 ) );
    }
    // The font gives its sheet back through Gfx::FreeImage: the fake factory records that
    // instead of deleting the test's own surface.

    std::vector<Rect> Targets() const
    {
        std::vector<Rect> targets;
        for( const CMemorySurface::CBlit& blit : sheet.myBlits )
            targets.push_back( blit.target );
        return targets;
    }

    // Members are destroyed in reverse order, so the font goes first while `sheet` and the factory
    // still exist to record its sheet being given back.
    testsupport::CFakeGfxFactory factory;
    CMemorySurface sheet;
    CMemorySurface screen{ 480, 320 };
    CFont font;
};

TEST_F( FontTest, DrawsARunFromAPointAndBreaksAtNewlines )
{
    // 'a' is 6 wide, so 'b' starts at 16; after the newline, 'c' (7) and 'd' (6) end the pen at 10
    // + 13 = 23, one line height (15) below the start.
    const CPoint<int> end = font.WriteTo( &screen, "ab\ncd", 10, 20 );
    EXPECT_EQ( end, CPoint<int>( 10 + 7 + 6, 35 ) );
    const std::vector<Rect> expected = {
        Rect( 10, 25, 6, 10 ), // a: bottom-aligned to the 15-pixel line
        Rect( 16, 20, 5, 15 ),
        Rect( 10, 35, 7, 15 ), // c starts the next line
        Rect( 17, 35, 6, 15 ),
    };
    EXPECT_EQ( Targets(), expected );
    ASSERT_EQ( sheet.myBlits.size(), 4u );
    EXPECT_EQ( sheet.myBlits[ 0 ].destination, &screen );
    EXPECT_EQ( sheet.myBlits[ 0 ].source, Rect( 0, 0, 6, 10 ) );
}

TEST_F( FontTest, AdvancesOverSpacesTabsAndBytesWithoutGlyphs )
{
    struct Case { std::string text; int endX; const char* why; };
    const Case cases[] = {
        { "a a", 6 + 4 + 6, "a space advances the space width" },
        { "a\ta", 6 + 16 + 6, "a tab advances four spaces" },
        { "axa", 6 + 0 + 6, "a byte without a glyph advances nothing" },
        { std::string( "a" ) + char( 200 ), 6 + 8, "bytes above 127 have glyphs" },
        { "", 0, "an empty text returns (0, 0)" },
    };
    // Only the end x is compared; a tab is 4 × 4 = 16, and a byte with no rectangle adds 0.
    for( const Case& c : cases )
        EXPECT_EQ( font.WriteTo( &screen, c.text, 0, 0 ).x, c.endX ) << c.why;
    // An empty text returns the origin, not its start point, even when started at (30, 40).
    EXPECT_EQ( font.WriteTo( &screen, "", 30, 40 ), CPoint<int>( 0, 0 ) );
}

TEST_F( FontTest, FixedWidthCentresEveryGlyphOnTheSameCell )
{
    font.myFixedWidth = true;
    // cell = space 4 + spacing 0 + 2 = 6; each glyph at x + cell + 1 + pen - width / 2.
    const CPoint<int> end = font.WriteTo( &screen, "ac", 0, 0 );
    EXPECT_EQ( end.x, 12 );
    const std::vector<Rect> targets = Targets();
    ASSERT_EQ( targets.size(), 2u );
    EXPECT_EQ( targets[ 0 ].x, 0 + 6 + 1 + 0 - 3 );
    EXPECT_EQ( targets[ 1 ].x, 0 + 6 + 1 + 6 - 3 );
    // Measuring a fixed-width text gives 2 × 4 = 8 even though drawing it advanced 12.
    EXPECT_EQ( font.GetWidth( "ac" ), 8 ) << "measured as space widths";
}

TEST_F( FontTest, ScalesGlyphsAndMetrics )
{
    font.SetScale( 2.0f );
    font.myLetterSpacing = 1;
    const CPoint<int> end = font.WriteTo( &screen, "a a", 0, 0 );
    // At scale 2, 'a' becomes 12 × 20 and sits on a 30-pixel line, so y = 30 − 20 = 10.
    EXPECT_EQ( Targets()[ 0 ], Rect( 0, 10, 12, 20 ) );
    // Letter spacing doubles to 2 and the space to 8; each scaled 'a' advances 12 + 2.
    EXPECT_EQ( end.x, ( 12 + 2 ) + 8 + ( 12 + 2 ) );
    ASSERT_FALSE( sheet.myScales.empty() );
    EXPECT_EQ( sheet.myScales.back(), ceng::CPoint<float>( 1.0f, 1.0f ) ) << "the sheet is told half the scale";
}

TEST_F( FontTest, MeasuresTextAsDrawingAdvances )
{
    font.myLetterSpacing = 1;
    // Letter spacing 1 is added after each glyph ('a' 6 + 1, 'b' 5 + 1) but not after a space.
    EXPECT_EQ( font.GetWidth( "ab" ), 7 + 6 );
    EXPECT_EQ( font.GetWidth( "a b" ), 7 + 4 + 6 );
    EXPECT_EQ( font.GetWidth( "a\nb" ), 7 + 0 + 6 ) << "a newline is a byte without a glyph";
    EXPECT_EQ( font.GetWidth( 'a' ), 7 );
    // The missing 'x' measures as space 4 plus spacing 1.
    EXPECT_EQ( font.GetWidth( 'x' ), 5 ) << "a byte without a glyph measures as a space";
    EXPECT_EQ( font.GetWidth( char( 200 ) ), 9 );
}

// Laying a text out reports each glyph where drawing it puts it, in the same order, and draws
// nothing: whatever measures a text measures what is drawn.
TEST_F( FontTest, LaysOutEachGlyphWhereDrawingPutsIt )
{
    struct Case { const char* why; int alignment; bool fixed; float scale; std::string text; Rect rect; };
    // −1 is no known alignment, so SetAlign leaves none and the rectangle serves only as a start
    // corner.
    const int none = -1;
    const Case cases[] = {
        { "a run from the start, broken at a newline", none, false, 1.0f, "ab\ncd\ta", Rect( 3, 4, 0, 0 ) },
        { "fixed-width cells", none, true, 1.0f, "acdb", Rect( 3, 4, 0, 0 ) },
        { "scaled", none, false, 2.0f, "a b\nc", Rect( 3, 4, 0, 0 ) },
        { "wrapped left, cut at the rectangle's height", IFontAlign::align_left, false, 1.0f, "ab cd ab cd ab", Rect( 3, 4, 16, 30 ) },
        { "centred", IFontAlign::align_center, false, 1.0f, "ab cd ab", Rect( 3, 4, 30, 45 ) },
        { "right", IFontAlign::align_right, false, 1.0f, "ab cd\nab", Rect( 3, 4, 30, 45 ) },
        { "justified", IFontAlign::align_justify, false, 1.0f, "ab cd ab cd a", Rect( 3, 4, 40, 45 ) },
    };
    // Every case sets alignment, fixed width and scale itself, because the font keeps them from
    // the previous case.
    for( const Case& c : cases )
    {
        font.SetAlign( static_cast<IFontAlign::font_alignment>( c.alignment ) );
        font.myFixedWidth = c.fixed;
        font.SetScale( c.scale );
        // Clearing before each call keeps the drawn and laid-out lists separate, and the final
        // check proves LayOut blitted nothing.
        sheet.myBlits.clear();
        font.WriteTo( &screen, c.text, c.rect, CPoint<int>( c.rect.x + 2, c.rect.y + 1 ) );
        const std::vector<Rect> drawn = Targets();
        sheet.myBlits.clear();
        std::vector<Rect> laidOut;
        font.LayOut( c.text, c.rect, CPoint<int>( c.rect.x + 2, c.rect.y + 1 ),
                     [&laidOut]( const Rect& glyph ) { laidOut.push_back( glyph ); } );
        EXPECT_FALSE( drawn.empty() ) << c.why;
        EXPECT_EQ( laidOut, drawn ) << c.why;
        EXPECT_TRUE( sheet.myBlits.empty() ) << c.why << ": nothing drawn";
    }
    sheet.myBlits.clear();
    // Confirms that LayOut left no state that stops later drawing.
    font.WriteTo( &screen, "ab" );
    EXPECT_EQ( sheet.myBlits.size(), 2u ) << "drawing draws again after a layout";
}

TEST_F( FontTest, DrawsNothingWithoutAGlyphOrAnEmptySheet )
{
    // A space and byte 255 have no glyph rectangle here, so both return a width of 0 and blit
    // nothing.
    EXPECT_EQ( font.DrawChar( &screen, ' ', 0, 0 ), 0 );
    EXPECT_EQ( font.DrawChar( &screen, 255, 0, 0 ), 0 );
    EXPECT_TRUE( sheet.myBlits.empty() );

    sheet.myEmpty = true;
    // With an empty sheet or no target, the glyph's width is still returned but nothing is
    // blitted.
    EXPECT_EQ( font.DrawChar( &screen, 'a', 0, 0 ), 6 ) << "an empty sheet still advances";
    EXPECT_EQ( font.DrawChar( nullptr, 'a', 0, 0 ), 6 );
    EXPECT_TRUE( sheet.myBlits.empty() );
}

TEST_F( FontTest, WobbleJittersEachByteTheSameWayUntilTheSeedMoves )
{
    // Fixing the clock fixes the wobble seed, so two draws of the same byte get identical jitter.
    testsupport::CFakeClock clock( 1000 );
    font.SetWobble( true );
    font.DrawChar( &screen, 'a', 100, 100 );
    font.DrawChar( &screen, 'a', 100, 100 );
    ASSERT_EQ( sheet.myBlits.size(), 2u );
    const CMemorySurface::CBlit& first = sheet.myBlits[ 0 ];
    EXPECT_EQ( first.target, sheet.myBlits[ 1 ].target );
    EXPECT_EQ( first.rotation, sheet.myBlits[ 1 ].rotation );
    EXPECT_GE( first.target.x, 98 );
    EXPECT_LE( first.target.x, 102 );
    // An unjittered 'a' would sit at y = 100 + 15 − 10 = 105; the jitter is checked to stay within
    // 2 pixels of that and of x = 100.
    EXPECT_GE( first.target.y, 105 - 2 );
    EXPECT_LE( first.target.y, 105 + 2 );
    EXPECT_GE( first.rotation, -170.0f );
    EXPECT_LE( first.rotation, 170.0f );
    // The surface's last rotation must undo the glyph's tilt, so later blits are not left rotated.
    EXPECT_EQ( sheet.myRotations.back(), -sheet.myBlits[ 1 ].rotation ) << "the tilt is taken back after the blit";
}

TEST_F( FontTest, ClonesAProportionalFontWithTheSameMetrics )
{
    font.myFixedWidth = true;
    font.myLetterSpacing = 2;
    font.myFilename = "data/fonts/x.ogf";
    font.SetAlign( ceng::IFontAlign::align_right );
    font.SetContentsScale( 2.0f );

    // This local factory is the one whose records the checks below read.
    testsupport::CFakeGfxFactory factory;
    CFont* copy = font.Clone();
    // Fixed width is not carried into the clone, while the metrics, file name, contents scale and
    // alignment are.
    EXPECT_FALSE( copy->myFixedWidth );
    EXPECT_EQ( copy->myCharRects, font.myCharRects );
    EXPECT_EQ( copy->myLineHeight, 15 );
    EXPECT_EQ( copy->myLetterSpacing, 2 );
    EXPECT_EQ( copy->mySpaceWidth, 4 );
    EXPECT_EQ( copy->myFilename, "data/fonts/x.ogf" );
    EXPECT_EQ( copy->GetContentsScale(), 2.0f );
    ASSERT_NE( copy->GetAlign(), nullptr );
    EXPECT_EQ( copy->GetAlign()->GetAlignmentType(), ceng::IFontAlign::align_right );
    ASSERT_EQ( factory.myMade.size(), 1u );
    EXPECT_EQ( copy->GetPixelData(), factory.myMade[ 0 ] ) << "the sheet is copied";
    delete copy;
    // Deleting the clone frees exactly the one sheet made for it.
    EXPECT_EQ( factory.myFreed, std::vector<const ceng::IPixel*>{ factory.myMade[ 0 ] } );
    font.SetPixelData( nullptr ); // the fixture's sheet is not the factory's
}

TEST_F( FontTest, GivesEachReplacedSheetBack )
{
    testsupport::CFakeGfxFactory factory;
    CMemorySurface other( 4, 4 );
    font.SetPixelData( &other );
    font.SetPixelData( &other );
    // Replacing the sheet frees the old one once; setting the same sheet again frees nothing.
    EXPECT_EQ( factory.myFreed, std::vector<const ceng::IPixel*>{ &sheet } ) << "taking the same sheet again frees nothing";
    // Letting go of `other` before it leaves scope stops the font from freeing a destroyed surface
    // at teardown.
    font.SetPixelData( nullptr );
}

TEST_F( FontTest, AnUnknownAlignmentLeavesNone )
{
    font.SetAlign( ceng::IFontAlign::align_center );
    ASSERT_NE( font.GetAlign(), nullptr );
    font.SetAlign( static_cast<ceng::IFontAlign::font_alignment>( 7 ) );
    EXPECT_EQ( font.GetAlign(), nullptr );
    // Without an alignment a rectangle only gives the start point: no wrapping.
    const CPoint<int> end = font.WriteTo( &screen, "aa aa", Rect( 5, 6, 1, 1 ), CPoint<int>( 50, 60 ) );
    // With no alignment, even a 1 × 1 rectangle does not wrap: 6 + 6 + 4 + 6 + 6 from x = 50.
    EXPECT_EQ( end, CPoint<int>( 50 + 6 + 6 + 4 + 6 + 6, 60 ) );
    // Without a start point the pen starts at the corner (5, 6), so one 'a' ends at 11.
    EXPECT_EQ( font.WriteTo( &screen, "a", Rect( 5, 6, 1, 1 ) ), CPoint<int>( 11, 6 ) ) << "start defaults to the corner";
}

} // namespace
