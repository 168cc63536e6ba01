/*
 * Tests the mouse path that records a drawn stroke: which points its full and simplified lists
 * keep, how its extreme points and bounding rectangle follow every added point, how Clear resets
 * it, and how it is written to and read from XML. Paths are built through DrawnPath, and each test
 * holds a CFreshOptions so plot distances come from default gameplay options. Reading is checked
 * for appending to what is there, for the stroke point bound, and for strokes whose extremes or
 * points no drawing could give, which leave the path empty with a warning.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/drawn_path.h"
#include "support/fresh_options.h"
#include "support/log_capture.h"

using quillo::CMousePath;
using testsupport::DrawnPath;
typedef ceng::math::CVector2<float> Vec;
typedef std::vector<Vec> Points;

namespace {

// Writes the path under a MousePath root to a string; tests compare these strings to check every
// field at once.
std::string Written( CMousePath& path )
{
    std::string text;
    ceng::XmlSaveToMemory( path, text, "MousePath" );
    return text;
}

} // namespace

// Every test draws with the default gameplay options in a throwaway player's folder.
class MousePathTest : public ::testing::Test
{
private:
    testsupport::CFreshOptions myOptions;
};

// Minima start at FLT_MAX and maxima at FLT_MIN, which is the smallest positive float rather than
// the most negative one.
TEST_F( MousePathTest, StartsEmptyWithExtremesThatDrawingReplaces )
{
    CMousePath path;
    EXPECT_TRUE( path.IsEmpty() );
    EXPECT_EQ( Vec( FLT_MAX, 0 ), path.GetPLeft() );
    EXPECT_EQ( Vec( FLT_MIN, 0 ), path.GetPRight() );
    EXPECT_EQ( Vec( 0, FLT_MAX ), path.GetPTop() );
    EXPECT_EQ( Vec( 0, FLT_MIN ), path.GetPBottom() );
    EXPECT_EQ( Vec( FLT_MAX, FLT_MAX ), path.GetRectMin() );
    EXPECT_EQ( Vec( FLT_MIN, FLT_MIN ), path.GetRectMax() );
    EXPECT_EQ( nullptr, path.GetStartPin() );
}

TEST_F( MousePathTest, PointListsKeepCornersAndMergeStraightRuns )
{
    struct Case
    {
        Points drawn;
        Points full;
        Points simplified;
        const char* why;
    };
    // Trace of the fifth case: (22, 10) is 2 pixels on from (20, 10), 4 squared, which is above
    // 3.0, so the full list takes it in place of (20, 10) on the straight run, while the
    // simplified list, at 4 <= 9.0, keeps (20, 10).
    const Case cases[] = {
        { { { 10, 10 }, { 10, 10 } }, { { 10, 10 }, { 10, 10 } }, { { 10, 10 }, { 10, 10 } },
          "the first two points are always kept, however close" },
        { { { 10, 10 }, { 20, 10 }, { 21, 10 } }, { { 10, 10 }, { 20, 10 } }, { { 10, 10 }, { 20, 10 } },
          "a point 1 pixel from the last (1 <= 3.0) is dropped from both lists" },
        { { { 10, 10 }, { 15, 10 }, { 20, 10 }, { 25, 10 }, { 30, 10 } }, { { 10, 10 }, { 30, 10 } }, { { 10, 10 }, { 30, 10 } },
          "a straight run keeps its first point and replaces the last one" },
        { { { 10, 10 }, { 30, 10 }, { 30, 30 } }, { { 10, 10 }, { 30, 10 }, { 30, 30 } }, { { 10, 10 }, { 30, 10 }, { 30, 30 } },
          "a corner is appended" },
        { { { 10, 10 }, { 20, 10 }, { 22, 10 } }, { { 10, 10 }, { 22, 10 } }, { { 10, 10 }, { 20, 10 } },
          "2 pixels on (4 > 3.0 but <= 9.0): only the full list takes it" },
        { { { 0, 0 }, { 50, 2.1f }, { 100, 0 } }, { { 0, 0 }, { 50, 2.1f }, { 100, 0 } }, { { 0, 0 }, { 50, 2.1f }, { 100, 0 } },
          "2.1 pixels off a far jump (4.41 against 4.5 eased to about 4.2): the simplified list keeps the bend" },
        { { { 0, 0 }, { 10, 2.1f }, { 20, 0 } }, { { 0, 0 }, { 10, 2.1f }, { 20, 0 } }, { { 0, 0 }, { 20, 0 } },
          "the same bend over a short jump is within 4.5 and merges" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        const CMousePath path = DrawnPath( c.drawn );
        EXPECT_EQ( c.full, path.GetPathPoints() );
        EXPECT_EQ( c.simplified, path.GetSimplifiedPathPoints() );
    }
}

TEST_F( MousePathTest, ExtremesAndRectangleFollowEveryPoint )
{
    // The third point is dropped from both lists but still moves the extremes.
    const CMousePath path = DrawnPath( { { 10, 10 }, { 20, 10 }, { 20, 11 }, { 5, 11 }, { 5, 3 } } );
    // Trace of the ties: x = 5 comes at (5, 11) and then (5, 3), and the left extreme keeps the
    // earlier one; x = 20 comes at (20, 10) and (20, 11), and y = 11 at (20, 11) and (5, 11), and
    // the right and bottom extremes take the later ones.
    EXPECT_EQ( Vec( 5, 11 ), path.GetPLeft() ) << "earliest on a tie";
    EXPECT_EQ( Vec( 20, 11 ), path.GetPRight() ) << "latest on a tie";
    EXPECT_EQ( Vec( 5, 3 ), path.GetPTop() );
    EXPECT_EQ( Vec( 5, 11 ), path.GetPBottom() ) << "latest on a tie";
    EXPECT_EQ( Vec( 5, 3 ), path.GetRectMin() );
    EXPECT_EQ( Vec( 20, 11 ), path.GetRectMax() );

    // Maxima start at the smallest positive float: 0 never replaces them.
    const CMousePath onTheEdge = DrawnPath( { { 0, 5 }, { 0, 25 } } );
    // x = 0 is not above FLT_MIN, so the right extreme and the rectangle's largest x never move,
    // while 0 is below FLT_MAX and becomes the left extreme.
    EXPECT_EQ( Vec( FLT_MIN, 0 ), onTheEdge.GetPRight() );
    EXPECT_EQ( Vec( 0, 5 ), onTheEdge.GetPLeft() );
    EXPECT_EQ( FLT_MIN, onTheEdge.GetRectMax().x );
}

TEST_F( MousePathTest, ClearRestoresEverything )
{
    CMousePath path = DrawnPath( { { 1, 2 }, { 30, 40 } } );
    // The pin is only an address here; the test checks only that Clear sets it back to null.
    int pin = 0;
    path.SetStartPin( reinterpret_cast<quillo::CUserPin*>( &pin ) );
    path.Clear();
    EXPECT_TRUE( path.IsEmpty() );
    EXPECT_EQ( nullptr, path.GetStartPin() );
    // A new path writes the same text as the cleared one, so every extreme, the rectangle and both
    // lists are back at their starting values.
    EXPECT_EQ( Written( *std::make_unique<CMousePath>() ), Written( path ) );
}

TEST_F( MousePathTest, PlotDistancesComeFromTheGameplayOptions )
{
    // Trace: (50, 9) is 9 pixels from (50, 0), and 81 <= 100, so it is dropped; (50, 30) is 30
    // away and is kept.
    ceng::CSingleton<quillo::CGlobalOptions>::GetSingletonPtr()->gameplay->highDetailPixelPlot = 100; // within 10 pixels
    const CMousePath path = DrawnPath( { { 0, 0 }, { 50, 0 }, { 50, 9 }, { 50, 30 } } );
    EXPECT_EQ( Points( { { 0, 0 }, { 50, 0 }, { 50, 30 } } ), path.GetPathPoints() );
}

TEST_F( MousePathTest, WritesPointListsAsPData )
{
    CMousePath path = DrawnPath( { { 10, 20 }, { 11.5f, 20 } } );
    // Each extreme is an element with x and y attributes, and each list is one PData text of x,y
    // pairs, each ended by a semicolon; fractions such as 11.5 are written as they are.
    const std::string expected = "<MousePath>\n"
                                 "<RectMin x=\"10\" y=\"20\" >\n</RectMin>\n"
                                 "<RectMax x=\"11.5\" y=\"20\" >\n</RectMax>\n"
                                 "<PLeft x=\"10\" y=\"20\" >\n</PLeft>\n"
                                 "<PRight x=\"11.5\" y=\"20\" >\n</PRight>\n"
                                 "<PTop x=\"10\" y=\"20\" >\n</PTop>\n"
                                 "<PBottom x=\"11.5\" y=\"20\" >\n</PBottom>\n"
                                 "<PathPoints>\n<PData>\n10,20;11.5,20;\n</PData>\n</PathPoints>\n"
                                 "<SimplifiedPathPoints>\n<PData>\n10,20;11.5,20;\n</PData>\n</SimplifiedPathPoints>\n"
                                 "</MousePath>\n";
    EXPECT_EQ( expected, Written( path ) );

    CMousePath readBack;
    // Read back and written again, the path gives the same text, so nothing is lost in a round
    // trip.
    ceng::XmlLoadFromMemory( readBack, Written( path ), "MousePath" );
    EXPECT_EQ( expected, Written( readBack ) );
}

TEST_F( MousePathTest, ReadingAppendsWhatIsThereAndLeavesTheRest )
{
    CMousePath path = DrawnPath( { { 7, 8 } } );
    // Only RectMin and PathPoints are given: the pieces 1,2 and 4,5 are appended after the drawn
    // (7, 8), the piece 3 has no comma and is skipped, RectMin is overwritten, and the other
    // fields keep their drawn values.
    ceng::XmlLoadFromMemory( path,
                             "<MousePath>\n<RectMin x=\"-1\" y=\"-2\" >\n</RectMin>\n"
                             "<PathPoints>\n<PData>\n1,2;3;4,5;\n</PData>\n</PathPoints>\n</MousePath>\n",
                             "MousePath" );
    EXPECT_EQ( Points( { { 7, 8 }, { 1, 2 }, { 4, 5 } } ), path.GetPathPoints() ) << "appended; the piece 3 is skipped";
    EXPECT_EQ( Points( { { 7, 8 } } ), path.GetSimplifiedPathPoints() );
    EXPECT_EQ( Vec( -1, -2 ), path.GetRectMin() );
    EXPECT_EQ( Vec( 7, 8 ), path.GetRectMax() ) << "nothing is recomputed";

    CMousePath onlyFull;
    ceng::XmlLoadFromMemory( onlyFull, "<MousePath>\n<PathPoints>\n<PData>\n1,2;\n</PData>\n</PathPoints>\n</MousePath>\n",
                             "MousePath" );
    // A read that gives only full points leaves the path empty.
    EXPECT_TRUE( onlyFull.IsEmpty() ) << "no simplified points";
}

TEST_F( MousePathTest, AStrokeStopsGrowingAtTheDrawingBoundAndSaysSoOnce )
{
    testsupport::CLogCapture log;
    CMousePath path;
    // Every point a new corner, 10 pixels from the last: each one is kept.
    const size_t most = quillo::max_drawing_points;
    for( size_t i = 0; i < most + 50; ++i )
        path.AddPoint( Vec( static_cast<float>( i % 2 == 0 ? 0 : 10 ), static_cast<float>( 10 * ( i / 2 ) ) ) );
    EXPECT_EQ( path.GetPathPoints().size(), most );
    // The last refused point would have had y = 10 * ((most + 49) / 2); RectMax.y stays below
    // that, so refused points move no extreme.
    EXPECT_LT( path.GetRectMax().y, static_cast<float>( 10 * ( ( most + 49 ) / 2 ) ) ) << "ignored points count nowhere";
    int warnings = 0;
    for( const std::string& line : log.lines )
        warnings += line.find( "[WARNING] A stroke reached" ) != std::string::npos ? 1 : 0;
    // One warning for the whole stroke, however many points it refuses.
    EXPECT_EQ( warnings, 1 );

    path.Clear();
    path.AddPoint( Vec( 1, 1 ) );
    EXPECT_EQ( path.GetPathPoints().size(), 1u ) << "a new stroke starts below the bound again";
}

TEST_F( MousePathTest, AReadStrokeBeyondTheBoundKeepsItsFirstPoints )
{
    // Two more pieces than a drawing keeps, alternating (0, 0) and (1, 0), so that every piece is
    // a point.
    std::string text;
    for( size_t i = 0; i < quillo::max_drawing_points + 2; ++i )
        text += i % 2 == 0 ? "0,0;" : "1,0;";
    testsupport::CLogCapture log;
    CMousePath path;
    // The extremes a drawn stroke of these points has: a stroke without them is refused.
    const std::string extremes = "<RectMin x=\"0\" y=\"0\"/><RectMax x=\"1\" y=\"0\"/><PLeft x=\"0\" y=\"0\"/>"
                                 "<PRight x=\"1\" y=\"0\"/><PTop x=\"0\" y=\"0\"/><PBottom x=\"1\" y=\"0\"/>";
    ceng::XmlLoadFromMemory( path,
                             "<MousePath>\n" + extremes + "<PathPoints>\n<PData>\n" + text +
                                 "\n</PData>\n</PathPoints>\n</MousePath>\n",
                             "MousePath" );
    EXPECT_EQ( path.GetPathPoints().size(), quillo::max_drawing_points );
    // Read up to its first point past the bound: the warning counts what was read.
    EXPECT_TRUE( log.Contains( "[WARNING] A stroke's \"PathPoints\": 1 of 5001 points left out" ) );
}

// A stored stroke no finger could draw: the warning names the element and the path is cleared,
// so recognition never sizes anything from it.
TEST_F( MousePathTest, AReadStrokeNoDrawingCouldMakeIsNamedAndCleared )
{
    // Each case lacks or spoils one value. With no extremes, RectMin stays at FLT_MAX. A PTop at
    // 100000 lies outside the 20000-pixel box. 1e30 and -3e38 lie beyond 1e6 pixels. A PLeft at
    // -30000 lies outside the box. A point at 1e9 in PathPoints fails the number check.
    struct Case
    {
        std::string extremes;
        std::string points;
        std::string warning;
    };
    // Five of the six extremes, inside 40 by 30 pixels; most cases add PTop, so each case spoils
    // just the value it names.
    const std::string box = "<RectMin x=\"0\" y=\"0\"/><RectMax x=\"40\" y=\"30\"/><PLeft x=\"0\" y=\"0\"/>"
                            "<PRight x=\"40\" y=\"30\"/><PBottom x=\"40\" y=\"30\"/>";
    const std::string line = "0,0;40,30;";
    const std::vector<Case> cases = {
        { "", line, "\"RectMin\" (3.40282e+38, 3.40282e+38) is not a number within 1e+06 pixels" },
        { box + "<PTop x=\"100000\" y=\"0\"/>", line,
          "[WARNING] A stroke read from a file: \"PTop\" (100000, 0) lies outside the box of 20000 pixels a drawn stroke "
          "stays in; the stroke is left out." },
        { box + "<PTop x=\"1e30\" y=\"0\"/>", line, "\"PTop\" (1e+30, 0) is not a number within 1e+06 pixels" },
        { box + "<PTop x=\"0\" y=\"-3e+38\"/>", line, "\"PTop\" (0, -3e+38) is not a number within" },
        { "<RectMin x=\"0\" y=\"0\"/><RectMax x=\"40\" y=\"30\"/><PLeft x=\"-30000\" y=\"0\"/><PRight x=\"40\" "
          "y=\"30\"/><PBottom x=\"40\" y=\"30\"/><PTop x=\"0\" y=\"0\"/>",
          line, "\"PLeft\" (-30000, 0) lies outside the box" },
        { box + "<PTop x=\"0\" y=\"0\"/>", "0,0;1e9,30;", "\"PathPoints\" (1e+09, 30) is not a number within" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        CMousePath path;
        ceng::XmlLoadFromMemory( path,
                                 "<MousePath>" + c.extremes + "<PathPoints><PData>" + c.points +
                                     "</PData></PathPoints><SimplifiedPathPoints><PData>" + c.points +
                                     "</PData></SimplifiedPathPoints></MousePath>",
                                 "MousePath" );
        EXPECT_TRUE( path.IsEmpty() ) << c.extremes << c.points;
        EXPECT_TRUE( log.Contains( c.warning ) ) << c.extremes << c.points;
    }

    // With all six extremes inside the box and reasonable points, the stroke loads and nothing is
    // logged.
    CMousePath good;
    testsupport::CLogCapture log;
    ceng::XmlLoadFromMemory( good, "<MousePath>" + box + "<PTop x=\"0\" y=\"0\"/><PathPoints><PData>" + line +
                                       "</PData></PathPoints><SimplifiedPathPoints><PData>" + line +
                                       "</PData></SimplifiedPathPoints></MousePath>",
                             "MousePath" );
    EXPECT_FALSE( good.IsEmpty() );
    EXPECT_TRUE( log.lines.empty() );
}
