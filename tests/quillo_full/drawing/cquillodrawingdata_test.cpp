/*
 * Tests a level's drawing data: a single drawing holding its stroke points, stamps, colour, brush
 * file and centre, and a collection holding drawings under a shared offset. They cover XML writing
 * and reading across file versions, the conversion between pixels and file units, and the bounds
 * on point count, stroke length and stamp count. They also cover the warnings and load-budget
 * charges for stored data that is too large or not a number, and the helpers that move, resize,
 * erase, remove and jitter drawings. Fixture tests run on a CDrawingBed that supplies a brush file
 * and captures the log; the DrawingBounds tests need neither.
 */
#include "quillo_full/drawing/cquillodrawingdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/utils/pointtext.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"

namespace {

using ceng::CPoint;
using quillo::CQuilloDrawingData;
using quillo::CQuilloDrawingDataCollection;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

// One file unit in pixels, across and down.
constexpr float unit_x = 480.0f / 1024.0f;
// Tests use these as the tolerance after a round trip and to build expected pixel values; for
// example, 2 file units across read back as 2 * unit_x pixels.
constexpr float unit_y = 320.0f / 768.0f;

// Converts any drawing into an XML tree rooted at DrawData and writes it as text; the tree is
// freed on return.
template <class T>
std::string Written( T& drawing )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( drawing, "DrawData" ) );
    return ceng::XmlWriteText( tree.get() );
}

// Loads into an existing object: later tests show that a single drawing's points are replaced and
// a collection's old children are dropped.
template <class T>
void Read( T& drawing, const std::string& xml )
{
    ceng::XmlLoadFromMemory( drawing, xml, "DrawData" );
}

// The first child of node called name, or null.
ceng::CXmlNode* Child( ceng::CXmlNode* node, const std::string& name )
{
    // The null check on node lets calls be chained, as in Child(Child(tree, "Points"),
    // "DrawData").
    for( int i = 0; node != nullptr && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            return node->GetChild( i );
    return nullptr;
}

// A single drawing of version 1.3.1 whose "Points" hold one "DrawData" text.
std::string DrawingWithPointText( const std::string& text )
{
    return "<DrawData version=\"1.3.1\"><Points><DrawData>" + text + "</DrawData></Points></DrawData>";
}

// A single drawing along y = 0 from x = 0 to x = length, in the test brush.
std::unique_ptr<CQuilloDrawingData> Line( const testsupport::CDrawingBed& bed, float length )
{
    // Centre (0, 0), opaque black; the brush file is set after construction, so stamps come from
    // the test brush.
    std::unique_ptr<CQuilloDrawingData> line(
        new CQuilloDrawingData( { Vec( 0.0f, 0.0f ), Vec( length, 0.0f ) }, Color( 0, 0, 0, 255 ), CPoint<int>( 0, 0 ) ) );
    line->myBrushFile = bed.brushFile;
    return line;
}

class DrawingDataTest : public ::testing::Test
{
protected:
    testsupport::CDrawingBed bed;
};

// Points pass through file units, so each comes back within one unit of where it was; stamps come
// back exactly, and the rectangle is found again after reading.
TEST_F( DrawingDataTest, RoundTripKeepsEverythingAndThePointsWithinOneFileUnit )
{
    CQuilloDrawingData drawing( { Vec( 10.3f, 20.7f ), Vec( 100.2f, 50.9f ), Vec( 300.55f, 310.1f ), Vec( 479.9f, 0.4f ) },
                                Color( 12, 34, 56, 200 ), CPoint<int>( 150, 160 ) );
    drawing.myIsErasable = false;
    drawing.myBrushFile = bed.brushFile;
    drawing.myUncompressedPoints = { Vec( 1.5f, 2.25f ), Vec( 3.125f, -4.75f ), Vec( 123.457f, 0.015625f ) };

    const std::string xml = Written( drawing );
    EXPECT_NE( xml.find( "version=\"1.3.1\"" ), std::string::npos ) << xml;
    CQuilloDrawingData back;
    Read( back, xml );

    EXPECT_EQ( back.myColor, Color( 12, 34, 56, 200 ) );
    EXPECT_FALSE( back.myIsErasable );
    EXPECT_EQ( back.myBrushFile, bed.brushFile );
    EXPECT_FALSE( back.myBrush.IsEmpty() ) << "the brush is loaded from the file it names";
    EXPECT_EQ( back.myCenterPoint, CPoint<int>( 150, 160 ) );
    ASSERT_EQ( back.myPoints.size(), drawing.myPoints.size() );
    for( size_t i = 0; i < drawing.myPoints.size(); ++i )
    {
        EXPECT_NEAR( back.myPoints[ i ].x, drawing.myPoints[ i ].x, unit_x ) << "point " << i;
        EXPECT_NEAR( back.myPoints[ i ].y, drawing.myPoints[ i ].y, unit_y ) << "point " << i;
    }
    EXPECT_EQ( back.myUncompressedPoints, drawing.myUncompressedPoints ) << "stamps keep their pixels";
    // (479.9, 0.4) has the largest x and the smallest y of the four points, so it sets both of
    // these bounds.
    EXPECT_FLOAT_EQ( back.myRectMaxX, back.myPoints[ 3 ].x ) << "the rectangle is recomputed after reading";
    EXPECT_FLOAT_EQ( back.myRectMinY, back.myPoints[ 3 ].y );
    EXPECT_TRUE( bed.log.lines.empty() );
}

// A stroke kept as stored holds the points a save and a load give it: it is written to the
// same text as before, and read back it has the same points and rectangle.
TEST_F( DrawingDataTest, PointsKeptAsStoredAreThoseALoadGivesAndAreWrittenTheSame )
{
    // (10.6, 20.9) lies less than a pixel from (10.3, 20.7), so keeping the points as stored drops
    // it, and five points become four.
    CQuilloDrawingData drawing( { Vec( 10.3f, 20.7f ), Vec( 10.6f, 20.9f ), Vec( 100.2f, 50.9f ), Vec( 300.55f, 310.1f ),
                                  Vec( 479.9f, 0.4f ) },
                                Color( 12, 34, 56, 200 ), CPoint<int>( 150, 160 ) );
    drawing.myBrushFile = bed.brushFile;
    const std::string before = Written( drawing );

    drawing.KeepPointsAsStored();
    // KeepPointsAsStored changes what is held but not what is written: the text matches the one
    // written before the call.
    EXPECT_EQ( Written( drawing ), before );
    CQuilloDrawingData back;
    Read( back, before );
    EXPECT_EQ( drawing.myPoints, back.myPoints ) << "a point less than a pixel from the last is left out, the rest made whole";
    EXPECT_EQ( drawing.myPoints.size(), 4u );
    EXPECT_FLOAT_EQ( drawing.myRectMinX, back.myRectMinX );
    EXPECT_FLOAT_EQ( drawing.myRectMaxY, back.myRectMaxY );
    EXPECT_EQ( drawing.myCenterPoint, CPoint<int>( 150, 160 ) );
}

// Trace of the oldest forms: the centre moves by (112, 84) pixels, so (10, 20) becomes (122, 104),
// while points move by (112, 84) file units, so 0 becomes 112 * 480 / 1024 = 52.5 across and 84 *
// 320 / 768 = 35 down. Versions compare as text, so 1.10.0 falls below 1.2.0. Stamps are read from
// 1.1.0 on, and the brush file from 1.2.0 on.
TEST_F( DrawingDataTest, OlderVersionsMoveTheCentreAndPointsAndSkipNewerChildren )
{
    struct Case
    {
        const char* versionAttribute;
        CPoint<int> centre;
        Vec first, last;
        bool readsBrushFile;
        size_t stamps;
        const char* why;
    };
    const Case cases[] = {
        { "", { 122, 104 }, { 52.5f, 35.0f }, { 532.5f, 355.0f }, false, 0, "no version: the oldest form, 112, 84 off" },
        { " version=\"1.0.9\"", { 122, 104 }, { 52.5f, 35.0f }, { 532.5f, 355.0f }, false, 0, "below 1.1.0" },
        { " version=\"1.1.0\"", { 10, 20 }, { 0.0f, 0.0f }, { 480.0f, 320.0f }, false, 1, "no offset, no brush file" },
        { " version=\"1.10.0\"", { 10, 20 }, { 0.0f, 0.0f }, { 480.0f, 320.0f }, false, 1, "text order: below 1.2.0" },
        { " version=\"1.2.0\"", { 10, 20 }, { 0.0f, 0.0f }, { 480.0f, 320.0f }, true, 1, "reads the brush file" },
        { " version=\"1.3.1\"", { 10, 20 }, { 0.0f, 0.0f }, { 480.0f, 320.0f }, true, 1, "the current version" },
    };
    for( const Case& c : cases )
    {
        CQuilloDrawingData drawing;
        Read( drawing, std::string( "<DrawData" ) + c.versionAttribute + " is_erasable=\"0\">"
                           "<Color r=\"1\" g=\"2\" b=\"3\" a=\"4\"/>"
                           "<BrushFile>" + bed.brushFile + "</BrushFile>"
                           "<CenterPoint x=\"10\" y=\"20\"/>"
                           "<Points><DrawData>0,0;1024,768;</DrawData></Points>"
                           "<UncompressedPoints><Vertices>5,6;</Vertices></UncompressedPoints></DrawData>" );
        EXPECT_EQ( drawing.myCenterPoint, c.centre ) << c.why;
        ASSERT_EQ( drawing.myPoints.size(), 2u ) << c.why;
        EXPECT_FLOAT_EQ( drawing.myPoints[ 0 ].x, c.first.x ) << c.why;
        EXPECT_FLOAT_EQ( drawing.myPoints[ 0 ].y, c.first.y ) << c.why;
        EXPECT_FLOAT_EQ( drawing.myPoints[ 1 ].x, c.last.x ) << c.why;
        EXPECT_FLOAT_EQ( drawing.myPoints[ 1 ].y, c.last.y ) << c.why;
        // Where the brush file is not read, the drawing keeps default_brush_file.
        EXPECT_EQ( drawing.myBrushFile, c.readsBrushFile ? bed.brushFile : std::string( quillo::default_brush_file ) ) << c.why;
        EXPECT_EQ( drawing.myUncompressedPoints.size(), c.stamps ) << c.why;
        EXPECT_EQ( drawing.myColor, Color( 1, 2, 3, 4 ) ) << c.why;
        EXPECT_FALSE( drawing.myIsErasable ) << c.why;
    }
}

// Trace: P (10, 20) is moved in pixels to (122, 104); the text 1024,768 is converted from file
// units and then moved, giving (532.5, 355); the last P has no x and becomes (0 + 112, 5 + 84).
TEST_F( DrawingDataTest, TheOldestPointElementsAreMovedInPixels )
{
    CQuilloDrawingData drawing;
    Read( drawing, "<DrawData><Points><P x=\"10\" y=\"20\"/><Q x=\"1\" y=\"1\"/><DrawData>1024,768;</DrawData>"
                   "<P y=\"5\"/></Points></DrawData>" );
    const std::vector<Vec> expected = { Vec( 122.0f, 104.0f ), Vec( 532.5f, 355.0f ), Vec( 112.0f, 89.0f ) };
    EXPECT_EQ( drawing.myPoints, expected ) << "in document order; other children ignored; a missing x is 0";
}

TEST_F( DrawingDataTest, PointsCloserThanAPixelToTheLastWrittenOneAreLeftOut )
{
    // Trace: 10 pixels is 21.3 file units across and 24 down, written 21,24; 20 pixels is 42.7
    // across and 48 down, written 42,48.
    CQuilloDrawingData drawing( { Vec( 0.5f, 0.5f ), Vec( 10.0f, 10.0f ), Vec( 10.5f, 10.2f ), Vec( 20.0f, 20.0f ) },
                                Color(), CPoint<int>() );
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( drawing, "DrawData" ) );
    ceng::CXmlNode* text = Child( Child( tree.get(), "Points" ), "DrawData" );
    ASSERT_NE( text, nullptr );
    EXPECT_EQ( text->GetContent(), "21,24;42,48;" )
        << "whole file units, as they read back; the first point lies within a pixel of the origin, the "
           "third within a pixel of the second";
}

TEST_F( DrawingDataTest, AStrokeReadBackIsWrittenAgainToTheSameText )
{
    // Pointer positions at fractions of a pixel; read back, a stroke's points are whole file
    // units, so they are written so from the first save on.
    const std::vector<Vec> stroke = { Vec( 10.3f, 20.7f ), Vec( 11.1f, 21.2f ), Vec( 11.6f, 21.9f ), Vec( 30.05f, 7.77f ),
                                      Vec( -12.4f, 3.3f ), Vec( 200.9f, 150.1f ) };
    CQuilloDrawingData drawn( stroke, Color(), CPoint<int>( 15, 20 ) );
    const std::string text = Written( drawn );
    // Both rounds give back the first text, so after one save the written text no longer changes.
    for( int round = 0; round < 2; ++round )
    {
        CQuilloDrawingData read;
        Read( read, text );
        EXPECT_EQ( Written( read ), text ) << "round " << round;
    }
}

TEST_F( DrawingDataTest, PointTextIsScannedAsTheFileWroteIt )
{
    struct Case
    {
        const char* text;
        std::vector<Vec> points;
        const char* why;
    };
    // Each drawing starts with one point that no expected list holds, so reading replaces the
    // points rather than appending. The zero-padded 512 reads as 5 units because only its first 20
    // characters are kept.
    const Case cases[] = {
        { "1024,768;512,384;", { { 480.0f, 320.0f }, { 240.0f, 160.0f } }, "pairs in file units" },
        { "1024.9,768.9;", { { 480.0f, 320.0f } }, "numbers are made whole first" },
        { "-1024,-768;", { { -480.0f, -320.0f } }, "negative numbers" },
        { "abc,768;", { { 0.0f, 320.0f } }, "no digits read as 0" },
        { "768;1024,768;", { { 480.0f, 320.0f } }, "a y without an x makes no point" },
        { "0000000000000000000512,0;", { { 5.0f * unit_x, 0.0f } }, "a number keeps only its first 20 characters" },
        { "1024,768;99", { { 480.0f, 320.0f } }, "text after the last semicolon is ignored" },
        { "nan,768;", { { 0.0f, 320.0f } }, "a number that is not finite reads as 0" },
        { "", {}, "no text, no points" },
    };
    for( const Case& c : cases )
    {
        CQuilloDrawingData drawing( { Vec( 1.0f, 1.0f ) }, Color(), CPoint<int>() );
        Read( drawing, DrawingWithPointText( c.text ) );
        EXPECT_EQ( drawing.myPoints, c.points ) << c.why;
    }
}

// n points in a zigzag whose segments are step pixels long.
std::vector<Vec> Zigzag( size_t n, float step )
{
    std::vector<Vec> points;
    // The points alternate x = 0 and x = step on y = 0, so n points make n - 1 segments and a
    // length of (n - 1) * step.
    for( size_t i = 0; i < n; ++i )
        points.emplace_back( i % 2 == 0 ? 0.0f : step, 0.0f );
    return points;
}

TEST( DrawingBounds, ADrawingKeepsItsFirstPointsUpToTheCountAndLengthBounds )
{
    const size_t most = quillo::max_drawing_points;
    const float longest = quillo::max_drawing_length_px;
    struct Case
    {
        std::vector<Vec> points;
        size_t kept;
        const char* why;
    };
    // Trace: Zigzag(3, longest / 2) is exactly longest long and is kept whole; Zigzag(4, longest /
    // 2) reaches 1.5 * longest on its third segment, so that segment's end goes and 3 points
    // remain; a first segment of 4 * longest leaves only the first point.
    const Case cases[] = {
        { {}, 0, "nothing to bound" },
        { Zigzag( most, 1.0f ), most, "exactly the most points" },
        { Zigzag( most + 1, 1.0f ), most, "one point too many" },
        { Zigzag( 3, longest / 2.0f ), 3, "exactly the longest stroke" },
        { Zigzag( 4, longest / 2.0f ), 3, "the segment that passes the length is left out" },
        { Zigzag( 10, longest * 4.0f ), 1, "one segment too long keeps the first point" },
        { { Vec( 0.0f, 0.0f ), Vec( NAN, 0.0f ) }, 1, "a length that is not a number passes no bound" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( quillo::DrawingPointsWithinBounds( c.points ), c.kept ) << c.why;
}

// A point that is not a number ends a stroke there, and the warning says so rather than
// blaming the bounds.
TEST( DrawingBounds, APointThatIsNoNumberEndsTheStrokeAndIsNamed )
{
    const float nan = std::nanf( "" );
    struct Case
    {
        std::vector<Vec> points;
        size_t kept;
        std::string warning;
    };
    // Warnings count points from 1: a NaN at index 0 is point 1 of 3 and keeps none, and one at
    // index 2 is point 3 of 4 and keeps two. An infinite value also counts as not finite.
    // BoundDrawingPoints returns true in each of these cases, and exactly one line is logged, so
    // no bound warning follows.
    const std::vector<Case> cases = {
        { { Vec( nan, nan ), Vec( 1, 1 ), Vec( 2, 2 ) }, 0, "[WARNING] Stroke: point 1 of 3 is not a finite number; it and the points "
                                                          "after it are left out." },
        { { Vec( 0, 0 ), Vec( 1, 1 ), Vec( 2, nan ), Vec( 3, 3 ) }, 2, "[WARNING] Stroke: point 3 of 4 is not a finite number" },
        { { Vec( 0, 0 ), Vec( INFINITY, 0 ) }, 1, "[WARNING] Stroke: point 2 of 2 is not a finite number" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        std::vector<Vec> points = c.points;
        EXPECT_TRUE( quillo::BoundDrawingPoints( points, "Stroke" ) );
        EXPECT_EQ( points.size(), c.kept );
        EXPECT_TRUE( log.Contains( c.warning ) ) << c.warning;
        EXPECT_EQ( log.lines.size(), 1u );
    }
}

TEST_F( DrawingDataTest, AStoredDrawingBeyondTheBoundsLoadsItsFirstPartWithAWarning )
{
    std::string text;
    // Pieces alternate (0, 0) and (2, 0) file units, seven past the point bound; the stamps run
    // three past theirs.
    for( size_t i = 0; i < quillo::max_drawing_points + 7; ++i )
        text += i % 2 == 0 ? "0,0;" : "2,0;";
    std::string stamps;
    for( size_t i = 0; i < quillo::max_drawing_stamps + 3; ++i )
        stamps += "1,1;";
    CQuilloDrawingData drawing;
    testsupport::CLogCapture log;
    Read( drawing, "<DrawData version=\"1.3.1\"><Points><DrawData>" + text +
                       "</DrawData></Points><UncompressedPoints><Vertices>" + stamps +
                       "</Vertices></UncompressedPoints></DrawData>" );
    EXPECT_EQ( drawing.myPoints.size(), quillo::max_drawing_points );
    EXPECT_EQ( drawing.myPoints[ 1 ], Vec( 2.0f * unit_x, 0.0f ) ) << "the first points are kept as stored";
    EXPECT_EQ( drawing.myUncompressedPoints.size(), quillo::max_drawing_stamps );
    // Each list is read up to its first point past the bound: the warnings count what was read.
    EXPECT_TRUE( log.Contains( "[WARNING] Drawing \"Points\": 1 of 5001 points left out; a drawing keeps at most 5000" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Drawing \"UncompressedPoints\": the stamps beyond the first 20000 were left out." ) );

    // Zigzag(3, longest) is 2 * longest long, so building a drawing from it cuts the third point
    // and logs a warning.
    CQuilloDrawingData stroke( Zigzag( 3, quillo::max_drawing_length_px ), Color(), CPoint<int>() );
    EXPECT_EQ( stroke.myPoints.size(), 2u ) << "a stroke is bounded as it becomes a drawing";
    EXPECT_TRUE( log.Contains( "[WARNING] A drawn stroke: 1 of 3 points left out" ) );
}

// A long list is read up to its first point past what a drawing keeps, and charged only so
// far: a piece that is no point after it is never looked at, so it draws no warning.
TEST_F( DrawingDataTest, ListsPastTheirBoundsStopThereAndAreChargedOnlySoFar )
{
    const auto repeated = []( const std::string& piece, size_t count ) {
        std::string text;
        for( size_t i = 0; i < count; ++i )
            text += piece;
        return text;
    };
    struct Case
    {
        const char* list;
        std::string kept;   // the text read up to the first point past the bound
        std::string beyond; // what follows, never read
        size_t points;
        size_t stamps;
    };
    // The text past the bound starts with x,y;, which would log a not-two-numbers warning if it
    // were read, and runs to about 800000 bytes, so a charge for all of it would fail the upper
    // check.
    const std::string beyond = "x,y;" + repeated( "3,3;", 200000 );
    const Case cases[] = {
        { "stamps", repeated( "1,1;", quillo::max_drawing_stamps + 1 ), beyond, 0, quillo::max_drawing_stamps },
        { "points", repeated( "2,0;", quillo::max_drawing_points + 1 ), beyond, quillo::max_drawing_points, 0 },
    };
    // The brush's file is kept once read (a drawing's read charges it only the first time): read
    // it before anything is counted, so that what is charged is the list's alone whatever ran first.
    std::string problem;
    const std::unique_ptr<ceng::CXmlNode> empty = ceng::XmlParseText( "<DrawData version=\"1.3.1\"/>", problem );
    ASSERT_NE( empty, nullptr ) << problem;
    CQuilloDrawingData unmetered;
    ceng::XmlConvertTo( empty.get(), unmetered );
    for( const Case& c : cases )
    {
        const bool stamps = c.stamps > 0;
        const std::string xml = "<DrawData version=\"1.3.1\"><Points><DrawData>" + ( stamps ? "" : c.kept + c.beyond ) +
                                "</DrawData></Points><UncompressedPoints><Vertices>" + ( stamps ? c.kept + c.beyond : "" ) +
                                "</Vertices></UncompressedPoints></DrawData>";
        const std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlParseText( xml, problem );
        ASSERT_NE( tree, nullptr ) << problem;
        bed.log.lines.clear();
        CQuilloDrawingData drawing;
        // Created after the text is parsed; the charge it records must lie between the kept text's
        // size and that size plus point_text_charge_bytes.
        testsupport::CFakeWorkMeter meter;
        ceng::XmlConvertTo( tree.get(), drawing );
        EXPECT_EQ( drawing.myPoints.size(), c.points ) << c.list;
        EXPECT_EQ( drawing.myUncompressedPoints.size(), c.stamps ) << c.list;
        EXPECT_FALSE( bed.log.Contains( "not two numbers" ) ) << c.list << ": nothing past the bound is read";
        const size_t charged = meter.charged[ ceng::EWork::parse_bytes ];
        EXPECT_GE( charged, c.kept.size() ) << c.list;
        EXPECT_LE( charged, c.kept.size() + quillo::point_text_charge_bytes ) << c.list << ": " << c.beyond.size()
                                                                              << " bytes past the bound";
    }
}

// Numbers no drawing can use: each is named in a warning and the rest of the drawing paints.
// Each drawing read costs its brush and its painting, however short its stroke: past the open
// budget's count a drawing is read as empty, its brush unread, with one warning.
TEST_F( DrawingDataTest, DrawingsPastTheBudgetsCountAreReadAsEmptyWithOneWarning )
{
    // Five drawings of two points each under one collection, each naming the test brush.
    std::string xml = "<DrawData>";
    for( int i = 0; i < 5; ++i )
        xml += "<DrawData version=\"1.3.1\"><BrushFile>" + bed.brushFile +
               "</BrushFile><Points><DrawData>10,10;30,30;</DrawData></Points></DrawData>";
    xml += "</DrawData>";
    // The budget's count is 3 drawings; the label given to Reset opens the warning.
    ceng::CLoadBudget budget( size_t( 1 ) << 20, 1000.0, 3 );
    budget.Reset( "Level \"a\"" );
    CQuilloDrawingDataCollection collection;
    {
        const ceng::CLoadBudgetScope charged( &budget );
        Read( collection, xml );
    }
    ASSERT_EQ( collection.myDrawings.size(), 5u );
    for( size_t i = 0; i < collection.myDrawings.size(); ++i )
    {
        // Drawings 0 to 2 load with their points and brush; 3 and 4 are empty with no brush
        // loaded, and both share a single warning line.
        EXPECT_EQ( collection.myDrawings[ i ]->IsEmpty(), i >= 3 ) << i;
        EXPECT_EQ( collection.myDrawings[ i ]->myBrush.IsEmpty(), i >= 3 ) << i;
    }
    EXPECT_EQ( bed.log.lines, std::vector<std::string>{ "[WARNING] Level \"a\": it holds more than 3 drawings; the "
                                                        "later ones are left out.\n" } );
}

TEST_F( DrawingDataTest, CentresPointsAndStampsOutOfRangeAreLeftOutWithAWarning )
{
    struct Case
    {
        std::string xml;
        std::string warning;
        CPoint<int> centre;
        size_t points;
        size_t stamps;
    };
    const std::string line = "<Points><DrawData>0,0;100,0;</DrawData></Points>";
    // Trace: a centre at the int minimum lies beyond 1e6 pixels and becomes (0, 0). In version
    // 1.0.0 the refused centre becomes (0, 0) and then gets the old offset, (112, 84). A point at
    // 2000000000 file units and stamps at 1e30 and -5e9 are dropped, leaving two points and two
    // stamps.
    const std::vector<Case> cases = {
        { "<DrawData version=\"1.3.1\"><CenterPoint x=\"-2147483648\" y=\"5\"/>" + line + "</DrawData>",
          "[WARNING] Drawing \"CenterPoint\" (-2147483648, 5) lies beyond 1e+06 pixels; (0, 0) is used.", CPoint<int>( 0, 0 ), 2,
          0 },
        { "<DrawData version=\"1.0.0\"><CenterPoint x=\"2147483647\" y=\"5\"/>" + line + "</DrawData>",
          "[WARNING] Drawing \"CenterPoint\" (2147483647, 5) lies beyond", CPoint<int>( 112, 84 ), 2, 0 },
        { "<DrawData version=\"1.3.1\"><Points><DrawData>0,0;100,0;2000000000,0;</DrawData></Points></DrawData>",
          "[WARNING] Drawing \"Points\": 1 points that are not numbers or lie beyond 1e+06 pixels were left out.",
          CPoint<int>( 0, 0 ), 2, 0 },
        { "<DrawData version=\"1.3.1\">" + line +
              "<UncompressedPoints><Vertices>1,1;1e30,3;-5e9,2;4,4;</Vertices></UncompressedPoints></DrawData>",
          "[WARNING] Drawing \"UncompressedPoints\": 2 points that are not numbers", CPoint<int>( 0, 0 ), 2, 2 },
    };
    for( const Case& c : cases )
    {
        bed.log.lines.clear();
        CQuilloDrawingData drawing;
        Read( drawing, c.xml );
        EXPECT_TRUE( bed.log.Contains( c.warning ) ) << c.xml;
        EXPECT_EQ( drawing.myCenterPoint, c.centre ) << c.xml;
        EXPECT_EQ( drawing.myPoints.size(), c.points ) << c.xml;
        EXPECT_EQ( drawing.myUncompressedPoints.size(), c.stamps ) << c.xml;
        drawing.myBrushFile = bed.brushFile;
        // Whatever was dropped, the rest still makes a drawing once the brush file is set.
        EXPECT_NE( quillo::CreateDrawing( &drawing, false, 1.0f ).Get(), nullptr ) << c.xml;
    }
}

TEST_F( DrawingDataTest, ACollectionKeepsItsOffsetThroughEverySaveAndLoad )
{
    // Written truncated to file units; read back rounded, so an offset never shrinks.
    const CPoint<int> offsets[] = { { 2, 2 }, { -2, -3 }, { 1, 1 }, { 7, -5 }, { 240, 160 }, { 0, 0 } };
    for( const CPoint<int>& offset : offsets )
    {
        CQuilloDrawingDataCollection collection;
        collection.AddDrawing( new CQuilloDrawingData( { Vec( 10.0f, 10.0f ), Vec( 50.0f, 40.0f ) }, Color(), CPoint<int>() ) );
        collection.myMoveBy = offset;
        const std::string first = Written( collection );
        EXPECT_EQ( Written( collection ), first ) << "saving twice writes the same " << offset;
        for( int generation = 0; generation < 3; ++generation )
        {
            CQuilloDrawingDataCollection back;
            Read( back, Written( collection ) );
            EXPECT_EQ( back.myMoveBy, offset ) << "generation " << generation;
            // Each generation writes what the last one read, so three saves in a row must keep the
            // offset.
            collection.myMoveBy = back.myMoveBy;
        }
    }
}

TEST_F( DrawingDataTest, ACollectionWritesItsNonEmptyChildrenAndReadsThemInOrder )
{
    CQuilloDrawingDataCollection collection;
    collection.AddDrawing( new CQuilloDrawingData( { Vec( 10.0f, 10.0f ) }, Color( 1, 0, 0, 255 ), CPoint<int>() ) );
    collection.AddDrawing( new CQuilloDrawingData );
    collection.AddDrawing( new CQuilloDrawingData( { Vec( 20.0f, 20.0f ) }, Color( 2, 0, 0, 255 ), CPoint<int>() ) );
    collection.myMoveBy = CPoint<int>( 15, 30 );
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( collection, "DrawingData" ) );
    ceng::CXmlNode* moveBy = Child( tree.get(), "MoveBy" );
    ASSERT_NE( moveBy, nullptr );
    // 15 / (480 / 1024) = 32 and 30 / (320 / 768) = 72 file units.
    EXPECT_EQ( ceng::CAnyContainerCast<int>( moveBy->GetAttributeValue( "x" ) ), 32 ) << "15 px in file units";
    EXPECT_EQ( ceng::CAnyContainerCast<int>( moveBy->GetAttributeValue( "y" ) ), 72 );

    CQuilloDrawingDataCollection back;
    back.AddDrawing( new CQuilloDrawingData( { Vec( 1.0f, 1.0f ) }, Color(), CPoint<int>() ) );
    Read( back, ceng::XmlWriteText( tree.get() ) );
    ASSERT_EQ( back.myDrawings.size(), 2u ) << "the empty child is not written; the old children are gone";
    EXPECT_EQ( back.myDrawings[ 0 ]->myColor.r, 1 );
    EXPECT_EQ( back.myDrawings[ 1 ]->myColor.r, 2 );
    EXPECT_FALSE( collection.myDrawings[ 0 ]->IsEmpty() );

    CQuilloDrawingDataCollection plain;
    plain.myMoveBy = CPoint<int>( 3, 3 );
    Read( plain, "<DrawingData><Other/><DrawData version=\"1.3.1\"/></DrawingData>" );
    EXPECT_EQ( plain.myMoveBy, CPoint<int>( 0, 0 ) ) << "no MoveBy: no offset";
    EXPECT_EQ( plain.myDrawings.size(), 1u ) << "only DrawData children become drawings";
}

TEST_F( DrawingDataTest, MovingShiftsPointsStampsAndRectangleAndTruncatesTheCentre )
{
    // MoveBy shifts points, stamps and the rectangle by the exact offset, but the centre gets the
    // offset cut toward zero: (1.5, -2.5) becomes (1, -2), so (5, 5) becomes (6, 3).
    CQuilloDrawingData drawing( { Vec( 10.0f, 20.0f ), Vec( 30.0f, 40.0f ) }, Color(), CPoint<int>( 5, 5 ) );
    drawing.myUncompressedPoints = { Vec( 12.0f, 22.0f ) };
    drawing.MoveBy( Vec( 1.5f, -2.5f ) );
    EXPECT_EQ( drawing.myPoints, ( std::vector<Vec>{ Vec( 11.5f, 17.5f ), Vec( 31.5f, 37.5f ) } ) );
    EXPECT_EQ( drawing.myUncompressedPoints, ( std::vector<Vec>{ Vec( 13.5f, 19.5f ) } ) );
    EXPECT_EQ( drawing.myCenterPoint, CPoint<int>( 6, 3 ) );
    EXPECT_FLOAT_EQ( drawing.myRectMinX, 11.5f );
    EXPECT_FLOAT_EQ( drawing.myRectMaxY, 37.5f );
}

TEST_F( DrawingDataTest, ResizeScalesAboutThePivotAndRoundsTheCentre )
{
    // Trace: about the pivot (10.7, 20.2), x = 10.7 + (20 - 10.7) * 2 = 29.3 and y = 20.2 + (30 -
    // 20.2) * 0.5 = 25.1. The centre scales about (10, 20): 10 + 5 * 2 = 20 and 20 + 5 * 0.5 =
    // 22.5, which rounds to 23.
    CQuilloDrawingData drawing( { Vec( 20.0f, 30.0f ) }, Color(), CPoint<int>( 15, 25 ) );
    drawing.myUncompressedPoints = { Vec( 10.7f, 20.2f ) };
    drawing.Resize( Vec( 2.0f, 0.5f ), Vec( 10.7f, 20.2f ) );
    EXPECT_NEAR( drawing.myPoints[ 0 ].x, 29.3f, 1e-4f );
    EXPECT_NEAR( drawing.myPoints[ 0 ].y, 25.1f, 1e-4f );
    EXPECT_EQ( drawing.myUncompressedPoints[ 0 ], Vec( 10.7f, 20.2f ) ) << "the pivot stays";
    EXPECT_EQ( drawing.myCenterPoint, CPoint<int>( 20, 23 ) ) << "about the whole pivot (10, 20)";
    EXPECT_FLOAT_EQ( drawing.myRectMinX, 20.0f ) << "the rectangle waits for FindRect";
}

TEST_F( DrawingDataTest, EmptyDrawingsKeepTheirStartingBounds )
{
    // With nothing drawn, FindRect and FindLowestCorner give fixed starting values, and a single
    // drawing and a collection start from different ones.
    CQuilloDrawingData drawing;
    drawing.FindRect();
    EXPECT_FLOAT_EQ( drawing.myRectMinX, 1000000.0f );
    EXPECT_FLOAT_EQ( drawing.myRectMaxY, -1000000.0f );
    EXPECT_EQ( drawing.FindLowestCorner(), Vec( 100000000.0f, 10000000.0f ) );
    CQuilloDrawingDataCollection collection;
    EXPECT_EQ( collection.FindLowestCorner(), Vec( 1000000.0f, 100000.0f ) );
    EXPECT_TRUE( collection.IsEmpty() );

    // The collection's lowest corner takes the least x and the least y across its drawings, here
    // from two different drawings.
    collection.AddDrawing( new CQuilloDrawingData( { Vec( 50.0f, 7.0f ) }, Color(), CPoint<int>() ) );
    collection.AddDrawing( new CQuilloDrawingData( { Vec( 8.0f, 70.0f ) }, Color(), CPoint<int>() ) );
    EXPECT_EQ( collection.FindLowestCorner(), Vec( 8.0f, 7.0f ) );
}

TEST_F( DrawingDataTest, PlaceholdersAreInvisibleButWidenACollection )
{
    // A placeholder is a transparent single point at the given position; placeholders at (0, 0)
    // and (1024, 768) stretch the level's rectangle to that span around the drawing inside it.
    std::unique_ptr<CQuilloDrawingData> placeholder( CQuilloDrawingData::CreateEmptyPlaceHolder( CPoint<int>( 1024, 768 ) ) );
    EXPECT_EQ( placeholder->myColor, Color( 0, 0, 0, 0 ) );
    EXPECT_EQ( placeholder->myPoints, ( std::vector<Vec>{ Vec( 1024.0f, 768.0f ) } ) );

    CQuilloDrawingDataCollection level;
    level.AddDrawing( new CQuilloDrawingData( { Vec( 100.0f, 100.0f ), Vec( 200.0f, 150.0f ) }, Color(), CPoint<int>() ) );
    level.AddDrawing( CQuilloDrawingData::CreateEmptyPlaceHolder( CPoint<int>( 0, 0 ) ) );
    level.AddDrawing( placeholder.release() );
    level.FindRect();
    EXPECT_FLOAT_EQ( level.myRectMinX, 0.0f );
    EXPECT_FLOAT_EQ( level.myRectMinY, 0.0f );
    EXPECT_FLOAT_EQ( level.myRectMaxX, 1024.0f );
    EXPECT_FLOAT_EQ( level.myRectMaxY, 768.0f );
}

TEST_F( DrawingDataTest, AddingACollectionAddsItsInnermostDrawings )
{
    // Nested by hand: AddDrawing itself never nests.
    std::unique_ptr<CQuilloDrawingDataCollection> inner( new CQuilloDrawingDataCollection );
    inner->myDrawings.emplace_back( new CQuilloDrawingData( { Vec( 3.0f, 3.0f ) }, Color( 3, 0, 0, 255 ), CPoint<int>() ) );
    std::unique_ptr<CQuilloDrawingDataCollection> middle( new CQuilloDrawingDataCollection );
    middle->myDrawings.emplace_back( new CQuilloDrawingData( { Vec( 2.0f, 2.0f ) }, Color( 2, 0, 0, 255 ), CPoint<int>() ) );
    middle->myDrawings.push_back( std::move( inner ) );

    CQuilloDrawingDataCollection outer;
    // AddDrawing takes a collection's innermost single drawings in order and ignores null, so
    // outer ends with the colours 1, 2 and 3.
    outer.AddDrawing( new CQuilloDrawingData( { Vec( 1.0f, 1.0f ) }, Color( 1, 0, 0, 255 ), CPoint<int>() ) );
    outer.AddDrawing( middle.release() );
    outer.AddDrawing( nullptr );
    ASSERT_EQ( outer.myDrawings.size(), 3u );
    for( int i = 0; i < 3; ++i )
    {
        EXPECT_EQ( outer.myDrawings[ static_cast<size_t>( i ) ]->GetType(), CQuilloDrawingData::type_single );
        EXPECT_EQ( outer.myDrawings[ static_cast<size_t>( i ) ]->myColor.r, i + 1 ) << "in order";
    }
}

TEST_F( DrawingDataTest, ClonesAreDeepCopiesOfTheTwoKnownTypes )
{
    class CStrangeDrawing : public CQuilloDrawingData
    {
    public:
        int GetType() const override { return 3; }
    };
    // CreateClone returns null for null and for a type it does not know; otherwise it makes a deep
    // copy, whose child is a different object with equal points and colour, under the same offset.
    EXPECT_EQ( CQuilloDrawingData::CreateClone( nullptr ), nullptr );
    CStrangeDrawing strange;
    EXPECT_EQ( CQuilloDrawingData::CreateClone( &strange ), nullptr );

    CQuilloDrawingDataCollection collection;
    collection.myMoveBy = CPoint<int>( 4, 5 );
    collection.AddDrawing( new CQuilloDrawingData( { Vec( 1.0f, 2.0f ) }, Color( 9, 8, 7, 6 ), CPoint<int>( 1, 1 ) ) );
    std::unique_ptr<CQuilloDrawingData> copy( CQuilloDrawingData::CreateClone( &collection ) );
    ASSERT_EQ( copy->GetType(), CQuilloDrawingData::type_collection );
    const CQuilloDrawingDataCollection& cloned = static_cast<const CQuilloDrawingDataCollection&>( *copy );
    EXPECT_EQ( cloned.myMoveBy, CPoint<int>( 4, 5 ) );
    ASSERT_EQ( cloned.myDrawings.size(), 1u );
    EXPECT_NE( cloned.myDrawings[ 0 ].get(), collection.myDrawings[ 0 ].get() );
    EXPECT_EQ( cloned.myDrawings[ 0 ]->myPoints, collection.myDrawings[ 0 ]->myPoints );
    EXPECT_EQ( cloned.myDrawings[ 0 ]->myColor, Color( 9, 8, 7, 6 ) );
}

TEST_F( DrawingDataTest, RemoveAllDeletesOnlyErasableDrawings )
{
    CQuilloDrawingDataCollection collection;
    // Drawings with odd red values are erasable. RemoveAll deletes them and keeps the others in
    // order, a second call finds nothing to delete, and a null collection is accepted.
    for( int i = 0; i < 4; ++i )
    {
        CQuilloDrawingData* drawing = new CQuilloDrawingData( { Vec( 1.0f, 1.0f ) }, Color( i, 0, 0, 255 ), CPoint<int>() );
        drawing->myIsErasable = i % 2 == 1;
        collection.AddDrawing( drawing );
    }
    quillo::DrawingDataRemoveAll( &collection );
    ASSERT_EQ( collection.myDrawings.size(), 2u );
    EXPECT_EQ( collection.myDrawings[ 0 ]->myColor.r, 0 );
    EXPECT_EQ( collection.myDrawings[ 1 ]->myColor.r, 2 );
    quillo::DrawingDataRemoveAll( &collection );
    EXPECT_EQ( collection.myDrawings.size(), 2u ) << "only keepers left";
    quillo::DrawingDataRemoveAll( nullptr );
}

TEST_F( DrawingDataTest, TheEraserRubsOutStampsNearItAndEmptiesADrawingWithNothingLeft )
{
    // The test brush stamps every 2 pixels: a 20-pixel line has stamps at x = 2, 4, ..., 20.
    std::unique_ptr<CQuilloDrawingData> line = Line( bed, 20.0f );
    line->EraseMe( Vec( 30.0f, 0.0f ), 3.0f );
    EXPECT_TRUE( line->myUncompressedPoints.empty() ) << "outside the rectangle grown by the radius: untouched";

    // Trace: the stamps appear on the first erase that reaches the drawing. Within 3 of x = 11 lie
    // 10 and 12, which take the value of the kept stamp before them, 8, while 8 and 14, exactly 3
    // away, stay. The list keeps its length.
    line->EraseMe( Vec( 11.0f, 0.0f ), 3.0f );
    std::vector<float> xs;
    for( const Vec& stamp : line->myUncompressedPoints )
        xs.push_back( stamp.x );
    EXPECT_EQ( xs, ( std::vector<float>{ 2, 4, 6, 8, 8, 8, 14, 16, 18, 20 } ) )
        << "the stamps at 10 and 12 collapse onto the one before them";
    EXPECT_FALSE( line->IsEmpty() );

    line->EraseMe( Vec( 10.0f, 0.0f ), 100.0f );
    EXPECT_TRUE( line->IsEmpty() ) << "nothing survived";
    EXPECT_TRUE( line->myUncompressedPoints.empty() );

    std::unique_ptr<CQuilloDrawingData> dot = Line( bed, 2.0f );
    // A 2-pixel line has a single stamp, at x = 2.
    dot->EraseMe( Vec( 2.0f, 0.0f ), 1.0f );
    EXPECT_TRUE( dot->IsEmpty() ) << "a single stamp rubbed out empties both lists";

    std::unique_ptr<CQuilloDrawingData> kept = Line( bed, 20.0f );
    // A drawing that is not erasable is left as it was, and no stamps are made for it.
    kept->myIsErasable = false;
    kept->EraseMe( Vec( 10.0f, 0.0f ), 100.0f );
    EXPECT_EQ( kept->myPoints.size(), 2u );
    EXPECT_TRUE( kept->myUncompressedPoints.empty() ) << "a drawing that is not erasable never changes";
}

TEST_F( DrawingDataTest, ErasingAlongAPathStopsEveryStepAndRefusesASteplessPath )
{
    CQuilloDrawingDataCollection collection;
    collection.AddDrawing( Line( bed, 100.0f ).release() );
    const std::vector<Vec> path = { Vec( 0.0f, 0.0f ), Vec( 100.0f, 0.0f ) };

    quillo::EraseMousePath( &collection, path, 1.5f, 0.0f );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] Erasing along a path with a step of 0" ) );
    EXPECT_TRUE( collection.myDrawings[ 0 ]->myUncompressedPoints.empty() ) << "nothing erased";

    // Trace: with a step of 10 the eraser stops at x = 0, 10, ..., 100, and a radius of 1.5
    // reaches only a stamp on a stop, so the stamps at 10, 20, ..., 100 take their neighbour's
    // value 2 pixels before, and all 50 stay in the list.
    quillo::EraseMousePath( &collection, path, 1.5f, 10.0f );
    const std::vector<Vec>& stamps = collection.myDrawings[ 0 ]->myUncompressedPoints;
    ASSERT_EQ( stamps.size(), 50u );
    for( size_t i = 0; i < stamps.size(); ++i )
    {
        const int x = static_cast<int>( stamps[ i ].x );
        EXPECT_NE( x % 10, 0 ) << "stamp " << i << " lies on a stop and should have been rubbed out";
        if( ( i + 1 ) % 5 == 0 )
        {
            EXPECT_EQ( x, static_cast<int>( 2 * ( i + 1 ) ) - 2 ) << "the stamp at a stop takes its neighbour's place";
        }
    }

    CQuilloDrawingDataCollection other;
    other.AddDrawing( Line( bed, 100.0f ).release() );
    // A 1-pixel segment stops only at 50, so the stamp at 50 becomes a second 48.
    quillo::EraseMousePath( &other, { Vec( 50.0f, 0.0f ), Vec( 51.0f, 0.0f ) }, 1.5f, 10.0f );
    const std::vector<Vec>& rubbed = other.myDrawings[ 0 ]->myUncompressedPoints;
    EXPECT_EQ( std::count( rubbed.begin(), rubbed.end(), Vec( 48.0f, 0.0f ) ), 2 )
        << "a segment shorter than the step erases at its start only";
}

TEST_F( DrawingDataTest, JitterMovesPointsFreelyAndStampsTogether )
{
    CQuilloDrawingDataCollection collection;
    std::unique_ptr<CQuilloDrawingData> line = Line( bed, 200.0f );
    for( int i = 0; i < 100; ++i )
        line->myUncompressedPoints.emplace_back( static_cast<float>( 2 * i ), 0.0f );
    const std::vector<Vec> points = line->myPoints;
    const std::vector<Vec> stamps = line->myUncompressedPoints;
    collection.AddDrawing( line.release() );

    // Each point may move up to amount on each axis by itself. Each stamp's offset stays within
    // amount and differs from the previous stamp's offset, starting from zero, by at most a tenth
    // of amount, so stamps drift together.
    const float amount = 4.0f;
    quillo::DrawingDataAddRandomness( &collection, amount );
    const CQuilloDrawingData& jittered = *collection.myDrawings[ 0 ];
    for( size_t i = 0; i < points.size(); ++i )
    {
        EXPECT_LE( std::fabs( jittered.myPoints[ i ].x - points[ i ].x ), amount );
        EXPECT_LE( std::fabs( jittered.myPoints[ i ].y - points[ i ].y ), amount );
    }
    Vec previous( 0.0f, 0.0f );
    bool moved = false;
    for( size_t i = 0; i < stamps.size(); ++i )
    {
        const Vec offset = jittered.myUncompressedPoints[ i ] - stamps[ i ];
        EXPECT_LE( std::fabs( offset.x ), amount );
        EXPECT_LE( std::fabs( offset.y ), amount );
        EXPECT_LE( std::fabs( offset.x - previous.x ), 0.1f * amount + 1e-4f ) << "stamp " << i;
        EXPECT_LE( std::fabs( offset.y - previous.y ), 0.1f * amount + 1e-4f ) << "stamp " << i;
        moved = moved || offset != Vec( 0.0f, 0.0f );
        previous = offset;
    }
    // The jitter is random, so the test checks only the bounds and that at least one stamp moved.
    EXPECT_TRUE( moved );
}

} // namespace
