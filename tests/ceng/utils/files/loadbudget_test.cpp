/*
 * Tests a CLoadBudget made current by a CLoadBudgetScope. It charges the bytes of each file once,
 * and charges strokes, drawings and surfaces against bounds of their own. It refuses whatever
 * would pass a bound and warns once per bound each load. Reset starts a new load and names the
 * subject that opens each warning. Outside any scope, inside a scope holding null, or for the
 * game's own data, everything is allowed and nothing is charged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ceng/utils/files/loadbudget.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"

using ceng::CLoadBudget;
using ceng::CLoadBudgetScope;
using ceng::LoadBudgetAllows;

namespace {

// Counts the captured lines that carry the file-refusal wording; the bool from the comparison adds
// 0 or 1, so each line counts at most once.
size_t Refusals( const testsupport::CLogCapture& log )
{
    size_t said = 0;
    for( const std::string& line : log.lines )
        said += line.find( "is not loaded: the files it names would hold" ) != std::string::npos;
    return said;
}

TEST( LoadBudget, ChargesEachFileOnceAndRefusesWhatPassesTheBoundWithOneWarning )
{
    // Files asked for in turn against a budget of 100 bytes: allowed or not, and the total.
    const struct
    {
        const char* file;
        size_t bytes;
        bool allowed;
        size_t charged;
    } asks[] = {
        { "a.png", 60, true, 60 },
        { "a.png", 60, true, 60 },   // named again: nothing more
        { "b.png", 41, false, 60 },  // one byte past: refused, warned
        { "c.png", 40, true, 100 },  // exactly to the bound
        { "d.png", 1, false, 100 },  // refused, silently
        { "b.png", 0, false, 100 },  // refused stays refused, whatever it asks
        { "a.png", 60, true, 100 },  // charged before the bound was met: still allowed
    };
    testsupport::CLogCapture log;
    // With one argument only the file bound is set, and drawings and surfaces stay unbounded, as
    // the test at the end of the surfaces case shows.
    CLoadBudget budget( 100 );
    // The label given to Reset opens every warning of this load, as the expected text below shows.
    budget.Reset( "Level \"x.xml\"" );
    // While this scope lives, LoadBudgetAllows charges this budget; nothing is charged once it
    // ends.
    const CLoadBudgetScope scope( &budget );
    for( const auto& ask : asks )
    {
        // Trace: a.png 60 gives 60; a.png again charges nothing; b.png 60+41=101 passes 100 and is
        // refused; c.png 60+40=100 fits exactly; d.png 101 is refused; b.png stays refused even at
        // 0; a.png was charged earlier and stays allowed.
        EXPECT_EQ( LoadBudgetAllows( ask.file, ask.bytes ), ask.allowed ) << ask.file;
        EXPECT_EQ( budget.GetChargedBytes(), ask.charged ) << ask.file;
    }
    EXPECT_TRUE( log.Contains( "[WARNING] Level \"x.xml\": the file \"b.png\" is not loaded: the files it names would "
                               "hold more than 100 bytes in all.\n" ) );
    // d.png and the second b.png are refused too, but only the first refusal of a load is warned.
    EXPECT_EQ( Refusals( log ), 1u ) << "once a load";

    // A new load starts over: nothing charged, nothing refused, its own warning.
    budget.Reset( "Level \"y.xml\"" );
    EXPECT_EQ( budget.GetChargedBytes(), 0u );
    // After Reset, b.png's earlier refusal is forgotten; e.png then makes 41+60=101 and is refused
    // with a new warning.
    EXPECT_TRUE( LoadBudgetAllows( "b.png", 41 ) );
    EXPECT_FALSE( LoadBudgetAllows( "e.png", 60 ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Level \"y.xml\": the file \"e.png\" is not loaded" ) );
    EXPECT_EQ( Refusals( log ), 2u );
}

TEST( LoadBudget, OnlyTheInnermostOpenScopeIsChargedAndNothingOutsideOne )
{
    CLoadBudget level( 10 );
    CLoadBudget other( 1000 );
    level.Reset( "Level" );
    other.Reset( "Other" );
    // With no scope open, even 1 GiB (1u << 30) is allowed and charged to no budget.
    EXPECT_TRUE( LoadBudgetAllows( "huge.png", 1u << 30 ) ) << "no scope: the title, map and menus";
    {
        const CLoadBudgetScope outer( &level );
        EXPECT_TRUE( LoadBudgetAllows( "a.png", 10 ) );
        {
            const CLoadBudgetScope inner( &other );
            // The inner scope hides the outer one: other takes 500 of its 1000, and level stays at
            // 10.
            EXPECT_TRUE( LoadBudgetAllows( "b.png", 500 ) );
        }
        {
            // A scope holding null opens a stretch where nothing is charged, even though level's
            // scope is still open.
            const CLoadBudgetScope uncharged( nullptr );
            EXPECT_TRUE( LoadBudgetAllows( "menu.png", 1u << 30 ) ) << "the game's own, inside a level's line";
        }
        testsupport::CLogCapture log;
        // level is back in charge and already holds 10 of 10, so even one byte is refused; this is
        // the only warning logged.
        EXPECT_FALSE( LoadBudgetAllows( "c.png", 1 ) ) << "the outer budget again, and it is full";
        // The game's data is the game's own, whoever names it, full and not.
        for( const std::string& game : { std::string( "data/gfx/movie_bar.png" ),
                                         platform::BundleFolder() + "/data/gfx/ball.png" } )
        {
            // Paths under data/ or under the bundle folder are allowed at any size, and report the
            // largest size_t as bytes left, although the budget is full.
            EXPECT_TRUE( LoadBudgetAllows( game, 1u << 30 ) ) << game;
            EXPECT_EQ( ceng::LoadBudgetBytesLeftFor( game ), std::numeric_limits<size_t>::max() ) << game;
        }
        // A path that climbs out of the bundle folder with ".." is not taken as the game's data,
        // so it is refused, and silently, as the second refusal.
        EXPECT_FALSE( LoadBudgetAllows( platform::BundleFolder() + "/../elsewhere.png", 1 ) );
        EXPECT_EQ( log.lines.size(), 1u ) << "the full budget's one warning";
    }
    EXPECT_EQ( level.GetChargedBytes(), 10u );
    EXPECT_EQ( other.GetChargedBytes(), 500u );
    // Totals survive the scopes' end; with every scope closed the byte is allowed and level still
    // holds 10.
    EXPECT_TRUE( LoadBudgetAllows( "c.png", 1 ) ) << "closed: nothing is charged";
    EXPECT_EQ( level.GetChargedBytes(), 10u );
}

TEST( LoadBudget, RefusesTheStrokeThatPassesTheBoundAndEveryLaterOneWithOneWarning )
{
    testsupport::CLogCapture log;
    // The second argument bounds the stroke length of a load at 50 pixels.
    CLoadBudget budget( 100, 50.0 );
    budget.Reset( "Level \"a\"" );
    const CLoadBudgetScope charged( &budget );
    EXPECT_TRUE( ceng::LoadBudgetAllowsStroke( 30.0 ) );
    EXPECT_FALSE( ceng::LoadBudgetAllowsStroke( 30.0 ) ) << "60 pixels would pass 50";
    // Once a stroke is refused, every later one is refused too, even though 30+1=31 would fit.
    EXPECT_FALSE( ceng::LoadBudgetAllowsStroke( 1.0 ) ) << "a shorter one after it goes too";
    EXPECT_EQ( ceng::LoadBudgetRefusedStrokes(), 2u );
    // Refused strokes are not charged; only the first 30 pixels count.
    EXPECT_EQ( budget.GetChargedStrokePx(), 30.0 );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"a\": its drawings would paint more than 50 pixels of stroke in all; "
                               "the drawing that passes it and every later one are left out.\n" );

    budget.Reset( "Level \"b\"" );
    EXPECT_TRUE( ceng::LoadBudgetAllowsStroke( 50.0 ) ) << "a new load starts over, and the bound itself fits";
    budget.Reset( "Level \"c\"" );
    // NaN is refused; Reset has cleared the refused count, so it reads 1 after this.
    EXPECT_FALSE( ceng::LoadBudgetAllowsStroke( std::nan( "" ) ) ) << "a length that is no number";
    EXPECT_EQ( ceng::LoadBudgetRefusedStrokes(), 1u );
}

TEST( LoadBudget, CountsDrawingsAndRefusesThosePastTheBoundWithOneWarning )
{
    testsupport::CLogCapture log;
    // The third argument bounds drawings at 2: the first two are allowed, and the third and fourth
    // are refused.
    CLoadBudget budget( 100, 1000.0, 2 );
    budget.Reset( "Level \"a\"" );
    const CLoadBudgetScope charged( &budget );
    const bool expected[] = { true, true, false, false };
    for( const bool allowed : expected )
        EXPECT_EQ( ceng::LoadBudgetAllowsDrawing(), allowed );
    // Refused drawings are still counted, so all four asks show.
    EXPECT_EQ( budget.GetDrawings(), 4u );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"a\": it holds more than 2 drawings; the later ones are left out.\n" );
    budget.Reset( "Level \"b\"" );
    EXPECT_TRUE( ceng::LoadBudgetAllowsDrawing() ) << "a new load counts anew";
}

// A surface is charged each time it is made, as no file holds it, against a bound of its own
// with its own one warning a load.
TEST( LoadBudget, ChargesEachSurfaceItsBytesAgainstTheSurfacesBound )
{
    testsupport::CLogCapture log;
    // Bounds: files 1 byte, strokes 1000 pixels, drawings 10, surfaces 100 bytes.
    CLoadBudget budget( 1, 1000.0, 10, 100 );
    budget.Reset( "Level \"a\"" );
    const CLoadBudgetScope charged( &budget );
    EXPECT_TRUE( ceng::LoadBudgetAllowsSurface( "a drawing of 3 x 5 pixels", 60 ) );
    EXPECT_FALSE( ceng::LoadBudgetAllowsSurface( "a drawing of 3 x 5 pixels", 60 ) ) << "the same again: 120 bytes";
    // The refused 60 was never charged, and unlike strokes a refusal does not stick, so 60+40=100
    // fits exactly; then 100+4=104 is refused.
    EXPECT_TRUE( ceng::LoadBudgetAllowsSurface( "a drawing of 2 x 5 pixels", 40 ) ) << "a smaller one still fits";
    EXPECT_FALSE( ceng::LoadBudgetAllowsSurface( "a drawing of 1 x 1 pixels", 4 ) ) << "silently";
    EXPECT_EQ( budget.GetSurfaceBytes(), 100u );
    // Surface bytes do not count against the 1-byte file bound, so one file byte still fits.
    EXPECT_TRUE( LoadBudgetAllows( "b.png", 1 ) ) << "files are charged apart";
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"a\": a drawing of 3 x 5 pixels is not made: its drawings' surfaces "
                               "would hold more than 100 bytes in all.\n" );
    CLoadBudget unbounded( 100 );
    unbounded.Reset( "Level \"b\"" );
    const CLoadBudgetScope other( &unbounded );
    EXPECT_TRUE( ceng::LoadBudgetAllowsDrawing() ) << "drawings are not counted by default";
    EXPECT_TRUE( ceng::LoadBudgetAllowsSurface( "a drawing", 1u << 30 ) ) << "nor surfaces";
}

TEST( LoadBudget, OutsideAScopeEveryStrokeIsAllowed )
{
    // With no scope open, every kind of ask is allowed, no refused strokes are counted, and any
    // file has the largest size_t left.
    EXPECT_TRUE( ceng::LoadBudgetAllowsStroke( 1.0e12 ) );
    EXPECT_TRUE( ceng::LoadBudgetAllowsSurface( "a drawing", 1u << 30 ) );
    EXPECT_TRUE( ceng::LoadBudgetAllowsDrawing() );
    EXPECT_EQ( ceng::LoadBudgetRefusedStrokes(), 0u );
    EXPECT_EQ( ceng::LoadBudgetBytesLeftFor( "any.png" ), std::numeric_limits<size_t>::max() );
}

} // namespace
