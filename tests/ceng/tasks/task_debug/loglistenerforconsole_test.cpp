/*
 * Tests how the console's log listener keeps lines, measures them with the default font, decides
 * whether DrawTo redraws, and places glyphs on the surface. The fixture loads the built-in font
 * through a fake graphics factory. It keeps the last surface that factory made as the glyph sheet,
 * so every glyph blit is recorded there. RowsDrawnOn reads the target rows of blits aimed at one
 * surface, then empties the record. Heights reads each kept line's measured height from the key
 * that GetLines pairs with it.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/tasks/task_debug/loglistenerforconsole.h"
#include "support/memory_surface.h"

namespace {

using ceng::CLogListenerForConsole;
using ceng::CRect;

// The built-in font (8 x 15 glyphs, spaces 8 wide) on a memory sheet that records its blits.
class LogListenerForConsole : public ::testing::Test
{
protected:
    LogListenerForConsole()
    {
        // The sheet is read only after loading, because it is taken as the factory's most recently
        // made surface; swapping these two lines would pick up the wrong surface or none.
        ceng::CSystemFontLoader( &font, "" );
        sheet = factory.myMade.back();
    }

    // The distinct rows at which glyphs were put onto surface since the last call.
    std::set<int> RowsDrawnOn( const ceng::IPixel* surface )
    {
        std::set<int> rows;
        // Only blits aimed at the given surface count, and the set merges the glyphs of one row:
        // drawing "one" at the top gives just {0}.
        for( const testsupport::CMemorySurface::CBlit& blit : sheet->myBlits )
            if( blit.destination == surface )
                rows.insert( blit.target.y );
        // Clearing makes each call report only what was drawn since the previous one, so tests can
        // call it once just to throw away earlier blits.
        sheet->myBlits.clear();
        return rows;
    }

    std::vector<int> Heights( const CLogListenerForConsole& log )
    {
        std::vector<int> heights;
        // The height of a line is kept in the key's weight field; a line of two rows with the
        // 15-pixel font gives 30.
        for( const auto& line : log.GetLines() )
            heights.push_back( line.first.weight );
        return heights;
    }

    testsupport::CFakeGfxFactory factory;
    ceng::CFont font;
    testsupport::CMemorySurface* sheet = nullptr;
};

// A surface that counts how often it was cleared.
class CCountingSurface : public testsupport::CMemorySurface
{
public:
    // The 200 x 40 size matches the views the tests draw into.
    CCountingSurface() : CMemorySurface( 200, 40 ) {}
    // Records the cleaned rectangle instead of clearing, so a test can tell whether DrawTo touched
    // the surface at all.
    void Clean( const Rect& rect ) override { cleaned.push_back( rect ); }
    std::vector<Rect> cleaned;
};

// A line of negative type is dropped. Each kept line counts as one pixel high without a default
// font, so two lines give a height of 2.
TEST_F( LogListenerForConsole, KeepsLinesOfTypeZeroOrMoreOnePixelHighWithoutAFont )
{
    CLogListenerForConsole log;
    log.WriteLine( "first\n", 1 );
    log.WriteLine( "hidden\n", -1 );
    log.WriteLine( "second\n", 0 );
    ASSERT_EQ( log.GetLines().size(), 2 );
    EXPECT_EQ( log.GetLines().begin()->second.myLine, "first\n" );
    EXPECT_EQ( log.GetLines().begin()->second.myType, 1 );
    EXPECT_EQ( Heights( log ), ( std::vector<int>{ 1, 1 } ) );
    EXPECT_EQ( log.GetHeight(), 2 );

    CCountingSurface surface;
    EXPECT_TRUE( log.DrawTo( &surface, CRect<int>( 0, 0, 200, 40 ), false ) );
    EXPECT_TRUE( RowsDrawnOn( &surface ).empty() ) << "lines without a font are not drawn";
}

TEST_F( LogListenerForConsole, KeepsTheLatestLinesOfALogThatNeverStops )
{
    CLogListenerForConsole log;
    log.SetDefaultFont( &font );
    CCountingSurface surface;
    for( int i = 1; i <= 10000; ++i )
        log.WriteLine( "line " + std::to_string( i ) + "\n", 0 );
    ASSERT_EQ( log.GetLines().size(), 10000 );
    log.DrawTo( &surface, CRect<int>( 0, 15 * 9000, 200, 30 ), false ); // lines 9001 and 9002

    log.WriteLine( "line 10001\n", 0 );
    ASSERT_EQ( log.GetLines().size(), 5000 ) << "the oldest are dropped down to 5,000";
    EXPECT_EQ( log.GetLines().begin()->second.myLine, "line 5002\n" );
    EXPECT_EQ( log.GetLines().begin()->first.position, 0 );
    EXPECT_EQ( log.GetHeight(), 15 * 5000 );
    // Throws away the blits of the earlier draw so that only the next DrawTo is checked.
    RowsDrawnOn( &surface );
    EXPECT_TRUE( log.DrawTo( &surface, CRect<int>( 0, 15 * 3999, 200, 30 ), false ) );
    EXPECT_EQ( RowsDrawnOn( &surface ), ( std::set<int>{ 0, 15 } ) ) << "lines 9001 and 9002 are where they moved";
}

TEST_F( LogListenerForConsole, MeasuresWithTheDefaultFontAndAgainForANewWidth )
{
    CLogListenerForConsole log;
    log.WriteLine( "aaaa bbbb cccc\n", 1 );
    log.WriteLine( "two\nrows\n", 1 );
    // A font registered for type 1 does not take part in measuring, so both lines still count one
    // pixel each.
    log.RegisterFont( &font, 1 );
    EXPECT_EQ( log.GetHeight(), 2 ) << "fonts per type are not used";

    log.SetDefaultFont( &font );
    // With the default font "two\nrows\n" takes two 15-pixel rows, so the heights are 15 and 30,
    // 45 in all.
    EXPECT_EQ( Heights( log ), ( std::vector<int>{ 15, 30 } ) );
    EXPECT_EQ( log.GetHeight(), 45 );

    // Wrapped lines grow with a narrower view.
    font.SetAlign( ceng::IFontAlign::align_left );
    // A null surface still makes DrawTo measure at the view's width; 400 pixels fit the first line
    // on one row.
    log.DrawTo( nullptr, CRect<int>( 0, 0, 400, 100 ), false );
    EXPECT_EQ( Heights( log ), ( std::vector<int>{ 15, 30 } ) );
    // 60 pixels hold 7 of the 8-wide glyphs, so no two words of "aaaa bbbb cccc" fit together and
    // the line takes three rows, 45.
    log.DrawTo( nullptr, CRect<int>( 0, 0, 60, 100 ), false );
    EXPECT_EQ( Heights( log ), ( std::vector<int>{ 45, 30 } ) );
    EXPECT_EQ( std::next( log.GetLines().begin() )->first.position, 45 );
    // Measured at width 60, "dd ee" is 40 pixels and fits one row: 45 + 30 + 15 = 90.
    log.WriteLine( "dd ee\n", 1 );
    EXPECT_EQ( log.GetHeight(), 90 ) << "new lines are measured at the view's width";
}

TEST_F( LogListenerForConsole, DrawsOnlyWhenSomethingChangedOrWhenForced )
{
    CLogListenerForConsole log;
    log.SetDefaultFont( &font );
    log.WriteLine( "one\n", 1 );
    CCountingSurface surface;
    const CRect<int> view( 4, 0, 200, 40 );

    EXPECT_TRUE( log.DrawTo( &surface, view, false ) );
    EXPECT_EQ( RowsDrawnOn( &surface ), std::set<int>{ 0 } );
    ASSERT_EQ( surface.cleaned.size(), 1u );
    // The whole surface rectangle is cleaned, starting at x 0, though the view starts at x 4.
    EXPECT_EQ( surface.cleaned[ 0 ], CRect<int>( 0, 0, 200, 40 ) );

    // Nothing changed since the last draw, so DrawTo returns false with no blit and no further
    // clean.
    EXPECT_FALSE( log.DrawTo( &surface, view, false ) );
    EXPECT_TRUE( RowsDrawnOn( &surface ).empty() );
    EXPECT_EQ( surface.cleaned.size(), 1u ) << "the surface is left untouched";

    EXPECT_TRUE( log.DrawTo( &surface, view, true ) );
    EXPECT_EQ( RowsDrawnOn( &surface ), std::set<int>{ 0 } );

    // "two" spans 15 to 30, inside the view's 0 to 40.
    log.WriteLine( "two\n", 1 ); // ends inside the view
    EXPECT_TRUE( log.DrawTo( &surface, view, false ) );
    EXPECT_EQ( RowsDrawnOn( &surface ), ( std::set<int>{ 0, 15 } ) );

    log.WriteLine( "three\n", 1 );
    // "three" spans 30 to 45 and starts inside the view, while "four" starts at 45, past the
    // view's bottom edge at 40.
    log.WriteLine( "four\n", 1 ); // starts at 45, below the view
    EXPECT_TRUE( log.DrawTo( &surface, view, false ) ) << "the third line started inside the view";
    EXPECT_EQ( RowsDrawnOn( &surface ), ( std::set<int>{ 0, 15, 30 } ) );
    // "five" starts at 60, so the lines within 0 to 40 are unchanged.
    log.WriteLine( "five\n", 1 );
    EXPECT_FALSE( log.DrawTo( &surface, view, false ) ) << "a line out of view changes nothing shown";

    // Moving the view down by one pixel counts as a change and redraws.
    EXPECT_TRUE( log.DrawTo( &surface, CRect<int>( 4, 1, 200, 40 ), false ) ) << "a scrolled view";
}

TEST_F( LogListenerForConsole, ScrollsPixelByPixelFromTheLineAtTheViewsTop )
{
    CLogListenerForConsole log;
    log.SetDefaultFont( &font );
    for( const char* line : { "a\n", "b\n", "c\n", "d\n" } )
        log.WriteLine( line, 1 );
    CCountingSurface surface;
    EXPECT_TRUE( log.DrawTo( &surface, CRect<int>( 0, 20, 200, 20 ), false ) );
    EXPECT_EQ( RowsDrawnOn( &surface ), ( std::set<int>{ -5, 10 } ) ) << "lines 2 and 3, the first cut at the top";
    // The four lines end at 60, so a view at 200 shows nothing.
    EXPECT_TRUE( log.DrawTo( &surface, CRect<int>( 0, 200, 200, 20 ), false ) );
    EXPECT_TRUE( RowsDrawnOn( &surface ).empty() ) << "below the text";
}

} // namespace
