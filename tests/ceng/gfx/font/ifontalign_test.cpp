/*
 * Tests how text is broken into lines and placed inside a rectangle under each alignment. CRunFont
 * gives fixed glyph widths, so every line width can be worked out by hand. Its WriteTo override
 * logs each run's text and pen position before passing the call on to CFont with the same null
 * surface, so the tests compare the logged runs and the returned pen. FindLineBreak is checked on
 * its own, and the other tests go through the rectangle WriteTo and the alignment chosen with
 * SetAlign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/ifontalign.h"

using ceng::CPoint;
using ceng::CRect;
using ceng::IFontAlign;

namespace {

typedef CRect<int> Rect;

// A font without a sheet that records every run the alignments hand it. Every printable
// byte is 6 pixels wide except 'i' (5); a space is 4, a line 10.
class CRunFont : public ceng::CFont
{
public:
    // One logged WriteTo call; operator== lets gtest compare whole vectors of runs.
    struct CRun
    {
        std::string text;
        int x;
        int y;
        bool operator==( const CRun& other ) const { return text == other.text && x == other.x && y == other.y; }
    };

    CRunFont()
    {
        myLineHeight = 10;
        mySpaceWidth = 4;
        // Byte 32 is left out here; the cases below count a space as mySpaceWidth, 4.
        for( int c = 33; c < 127; ++c )
            myCharRects.Set( c, Rect( 0, 0, 6, 10 ) );
        // Set after the loop, so its 5 replaces the 6; "aaaaaai" below is therefore 41 wide, an
        // odd width that makes the centring round.
        myCharRects.Set( 'i', Rect( 0, 0, 5, 10 ) );
    }

    // Records first, then forwards, so the drawing and the returned pen stay those of CFont.
    CPoint<int> WriteTo( ceng::IPixel* dst, const std::string& text, int x, int y ) override
    {
        runs.push_back( CRun{ text, x, y } );
        return ceng::CFont::WriteTo( dst, text, x, y );
    }
    using ceng::CFont::WriteTo;

    std::vector<CRun> runs;
};

// Lets gtest print a run as "text" at (x, y) when a comparison of runs fails.
std::ostream& operator<<( std::ostream& out, const CRunFont::CRun& run )
{
    return out << '"' << run.text << "\" at (" << run.x << ", " << run.y << ')';
}

typedef std::vector<CRunFont::CRun> Runs;

TEST( FontLineBreak, TakesWholeWordsWithTheirSpacesUpToTheNewline )
{
    // count is the number of bytes taken from start, lineWidth their pixels, end whether the line
    // stopped at a newline or at the text's end rather than by wrapping.
    struct Case { std::string text; int width; int start; int count; int lineWidth; bool end; const char* why; };
    // "aa bb cc" at width 30: "aa bb" is 12 + 4 + 12 = 28 and fits, and " cc" would take it to 44,
    // so the line stops after the space: count 6, width 32 with that space. At width 28 the same
    // 28 fits exactly.
    const Case cases[] = {
        { "abc def\nxyz", 100, 0, 8, 18 + 4 + 18, true, "up to and including the newline" },
        { "abc def\nxyz", 100, 8, 3, 18, true, "the last line" },
        { "abc \ndef", 100, 0, 4, 22, true, "a space before the newline stops before it" },
        { "abc \ndef", 100, 4, 1, 0, true, "then the newline alone: an empty line" },
        { "aa bb cc", 30, 0, 6, 32, false, "a word that does not fit starts the next line" },
        { "aa bb cc", 28, 0, 6, 32, false, "a word that just fits stays; its space may stick out" },
        { "abc", 10, 0, 0, 0, false, "a first word wider than the rectangle" },
        { "abc", 100, 3, 0, 0, true, "at the end of the text" },
    };
    for( const Case& c : cases )
    {
        CRunFont font;
        const IFontAlign::CLine line = IFontAlign::FindLineBreak( &font, c.text, Rect( 0, 0, c.width, 50 ), c.start );
        EXPECT_EQ( line.count, c.count ) << c.why;
        EXPECT_EQ( line.width, c.lineWidth ) << c.why;
        EXPECT_EQ( line.reachedEnd, c.end ) << c.why;
    }
}

TEST( FontAlign, PlacesEachLineLeftCentredOrRight )
{
    // "aaaaaai" is 6 * 6 + 5 = 41 pixels wide.
    struct Case { IFontAlign::font_alignment type; int x; const char* why; };
    const Case cases[] = {
        { IFontAlign::align_left, 5, "at the left edge" },
        { IFontAlign::align_center, 5 + 29, "(100 - 41 - 1) / 2" },
        { IFontAlign::align_right, 5 + 100 - 41, "ends at the right edge" },
    };
    for( const Case& c : cases )
    {
        CRunFont font;
        font.SetAlign( c.type );
        const CPoint<int> end = font.WriteTo( nullptr, "aaaaaai", Rect( 5, 7, 100, 40 ) );
        EXPECT_EQ( font.runs, ( Runs{ { "aaaaaai", c.x, 7 } } ) ) << c.why;
        // Whatever the alignment, the pen comes back to the left edge, 5, one line height below
        // the top: 7 + 10.
        EXPECT_EQ( end, CPoint<int>( 5, 17 ) ) << c.why;
        EXPECT_EQ( font.GetAlign()->GetAlignmentType(), c.type );
    }
}

TEST( FontAlign, WrapsIntoTheRectangleUntilItsHeightIsUsed )
{
    CRunFont font;
    font.SetAlign( IFontAlign::align_left );
    // "aa bb " and "cc" with four spaces each take 28 of the 30 pixels, and "dd" would make 40, so
    // it wraps. A third line would start at 27, the rectangle's bottom (7 + 20), so it is not
    // drawn and the pen stops there.
    EXPECT_EQ( font.WriteTo( nullptr, "aa bb cc\tdd", Rect( 5, 7, 30, 20 ) ), CPoint<int>( 5, 27 ) );
    EXPECT_EQ( font.runs, ( Runs{ { "aa bb ", 5, 7 }, { "cc    ", 5, 17 } } ) )
        << "a tab becomes four spaces; the third line does not fit the height";
}

TEST( FontAlign, DrawsNothingWhereNothingFits )
{
    CRunFont font;
    font.SetAlign( IFontAlign::align_center );
    // The bottom is 7 + 25 = 32; the pen steps 17, 27, 37, and 27 is still above the bottom, so it
    // ends at 37.
    EXPECT_EQ( font.WriteTo( nullptr, "abc", Rect( 5, 7, 10, 25 ) ), CPoint<int>( 5, 37 ) )
        << "a word too wide: the pen still moves down until the height is used";
    EXPECT_EQ( font.WriteTo( nullptr, "abc", Rect( 5, 7, 100, 0 ) ), CPoint<int>( 5, 7 ) ) << "no height";
    EXPECT_TRUE( font.runs.empty() );
}

// A word too wide stays too wide: the lines left are empty, and the pen goes down by them at
// once, as far as a line at a time would take it.
TEST( FontAlign, AWordTooWideTakesThePenToTheRectanglesBottom )
{
    struct Case { const char* why; std::string text; Rect rect; int y; };
    // Third case: 1 << 24 is 16777216, which rounds up to 1677722 whole lines of 10, that is
    // 16777220 pixels, or 7 + 2^24 + 4. Each case runs under all four alignment values, 0 to 3.
    const Case cases[] = {
        { "after a line, 25 pixels left: three empty lines", "aa bbbbbbb", Rect( 5, 7, 20, 35 ), 7 + 10 + 30 },
        { "after a line, 20 pixels left: two", "aa bbbbbbb", Rect( 5, 7, 20, 30 ), 7 + 10 + 20 },
        { "a rectangle as tall as a position may be", "bbbbbbb", Rect( 5, 7, 20, 1 << 24 ), 7 + ( 1 << 24 ) + 4 },
    };
    for( const Case& c : cases )
        for( int type = 0; type < 4; ++type )
        {
            CRunFont font;
            font.SetAlign( static_cast<IFontAlign::font_alignment>( type ) );
            EXPECT_EQ( font.WriteTo( nullptr, c.text, c.rect ).y, c.y ) << c.why << ", alignment " << type;
            EXPECT_LE( font.runs.size(), 1u ) << c.why << ", alignment " << type << ": the one line that fits";
        }
}

TEST( FontAlign, EndsWithALineHeightOfZero )
{
    for( int type = 0; type < 4; ++type )
    {
        CRunFont font;
        font.myLineHeight = 0;
        font.SetAlign( static_cast<IFontAlign::font_alignment>( type ) );
        EXPECT_EQ( font.WriteTo( nullptr, "abc", Rect( 5, 7, 10, 25 ) ).y, 7 ) << "alignment " << type;
        EXPECT_TRUE( font.runs.empty() );
    }
}

TEST( FontAlign, JustifiesEveryLineButTheLastOfAParagraph )
{
    CRunFont font;
    font.SetAlign( IFontAlign::align_justify );
    // Line one is "aa bb" (28 wide without its trailing space): the 12 pixels left over go
    // into its one gap, so "bb" ends at the right edge, 5 + 40.
    const CPoint<int> end = font.WriteTo( nullptr, "aa bb cc dd", Rect( 5, 7, 40, 30 ) );
    // The paragraph's last line, "cc dd", is not stretched: it starts at the left edge on the next
    // line, 17.
    EXPECT_EQ( font.runs, ( Runs{ { "aa", 5, 7 }, { "bb", 5 + 12 + 4 + 12, 7 }, { "cc dd", 5, 17 } } ) );
    EXPECT_EQ( end, CPoint<int>( 33 + 12 + 4 + 12, 27 ) ) << "x after the last justified line";
}

TEST( FontAlign, JustifiedTextWithoutWrapReturnsTheLeftEdge )
{
    CRunFont font;
    font.SetAlign( IFontAlign::align_justify );
    // "aa\tbb" fits on one line, which is also the paragraph's last, so it is drawn as one
    // unjustified run with the tab as four spaces.
    EXPECT_EQ( font.WriteTo( nullptr, "aa\tbb", Rect( 5, 7, 100, 30 ) ), CPoint<int>( 5, 17 ) );
    EXPECT_EQ( font.runs, ( Runs{ { "aa    bb", 5, 7 } } ) );
}

TEST( FontAlign, GivesOneSharedAlignmentOfEachType )
{
    for( int type = 0; type < 4; ++type )
    {
        // Asked twice, GetAlign hands back the same object for types 0 to 3, and null for 4 and
        // -1.
        const IFontAlign* align = IFontAlign::GetAlign( static_cast<IFontAlign::font_alignment>( type ) );
        ASSERT_NE( align, nullptr );
        EXPECT_EQ( align->GetAlignmentType(), type );
        EXPECT_EQ( IFontAlign::GetAlign( static_cast<IFontAlign::font_alignment>( type ) ), align );
    }
    EXPECT_EQ( IFontAlign::GetAlign( static_cast<IFontAlign::font_alignment>( 4 ) ), nullptr );
    EXPECT_EQ( IFontAlign::GetAlign( static_cast<IFontAlign::font_alignment>( -1 ) ), nullptr );
}

} // namespace
