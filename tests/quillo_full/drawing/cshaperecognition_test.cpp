#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ceng/utils/math/geometry.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cshaperecognition.h"
#include "quillo_full/drawing/cshaperecognitionimpl.h"
#include "support/drawn_path.h"
#include "support/fresh_options.h"

using quillo::CMousePath;
using testsupport::DrawnPath;
using quillo::CShape;
using quillo::CShapeRecognition;
typedef CShapeRecognition::CShapeRecognitionImpl Impl;
typedef ceng::math::CVector2<float> Vec;
typedef std::vector<Vec> Points;

namespace {

const float pi = 3.14159265f;

CMousePath LoadCorpusPath( const std::string& name )
{
    const std::filesystem::path file =
        std::filesystem::path( __FILE__ ).parent_path() / ".." / "data" / "mousepaths" / ( name + ".xml" );
    CMousePath path;
    ceng::XmlLoadFromFile( path, file.string(), "MousePath" );
    return path;
}

// An ellipse of count points about centre, clockwise on the screen, the last point a step
// short of the first.
Points Ellipse( const Vec& centre, float rx, float ry, int count )
{
    Points points;
    for( int k = 0; k < count; ++k )
    {
        const float a = 2 * pi * k / count;
        points.push_back( centre + Vec( rx * std::cos( a ), ry * std::sin( a ) ) );
    }
    return points;
}

// The four corners of a 100 x 100 square at (100, 100) and back up to just below the start.
Points Square()
{
    return { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 }, { 100, 105 } };
}

quillo::CCamera* Camera()
{
    return quillo::CCamera::GetSingletonPtr();
}

// A shape's size in whole screen pixels.
ceng::CPoint<int> SizeInPixels( const CShape& shape )
{
    return Camera()->ConvertPhysicsRadiusToPixels( shape.GetSize() );
}

} // namespace

// Every test draws with the default gameplay options in a throwaway player's folder.
class ShapeRecognitionTest : public ::testing::Test
{
private:
    testsupport::CFreshOptions myOptions;
};

TEST_F( ShapeRecognitionTest, OrientationAreaAndCentroid )
{
    Impl clockwise( DrawnPath( Square() ) );
    EXPECT_TRUE( clockwise.IsClockwise() ) << "right, down, left, up is clockwise on a y-down screen";
    EXPECT_FLOAT_EQ( 100 * 100, clockwise.ComputeArea() );
    const Vec centroid = clockwise.ComputeCentroid( clockwise.ComputeArea() );
    EXPECT_NEAR( 150, centroid.x, 0.01f );
    EXPECT_NEAR( 150, centroid.y, 0.01f );
    EXPECT_EQ( Vec(), clockwise.ComputeCentroid( 0 ) );

    Points reversed = Square();
    std::reverse( reversed.begin(), reversed.end() );
    Impl counterClockwise( DrawnPath( reversed ) );
    EXPECT_FALSE( counterClockwise.IsClockwise() );
    EXPECT_FLOAT_EQ( clockwise.ComputeArea(), counterClockwise.ComputeArea() );

    // Recognition turns a counter-clockwise stroke round before reading it.
    counterClockwise.Recognition();
    EXPECT_EQ( Square(), counterClockwise.myPathPoints );
}

TEST_F( ShapeRecognitionTest, CleanPathCutsTheStrokeAtTheLoopItCloses )
{
    struct Case
    {
        Points stroke;
        Points cleaned;
        const char* why;
    };
    const Case cases[] = {
        { Square(), Square(), "nothing crosses: unchanged" },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 5, 10 }, { 5, -5 } },
          { { 5, 0 }, { 10, 0 }, { 10, 10 }, { 5, 10 } },
          "the crossing, then every point of the loop up to the crossing segment's inner end" },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 5, 10 }, { 5, -5 }, { 20, -5 }, { 20, -8 } },
          { { 5, 0 }, { 10, 0 }, { 10, 10 }, { 5, 10 } },
          "a tail that crosses nothing is cut off with the loop's start" },
        { { { 0, 0 }, { 10, 0 }, { 10, 4 }, { 0, 4 }, { 0, 8 }, { 5, 10 }, { 5, -1 } },
          { { 5, 0 }, { 10, 0 }, { 10, 4 }, { 0, 4 }, { 0, 8 }, { 5, 10 } },
          "of two crossed segments the earliest wins" },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } },
          { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
          "a stroke ending on its start touches the first side there and keeps its last corner" },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 }, { 6, 0 } },
          { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
          "running back along the first side crosses nothing but the start" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        EXPECT_EQ( c.cleaned, Impl::CleanPath( c.stroke ) );
    }
}

namespace {

// CleanPath as the plain search: every end segment against every earlier one, each pair
// through LineIntersection.
Points PlainCleanPath( const Points& points )
{
    const int n = static_cast<int>( points.size() );
    for( int m = n; m >= 2; --m )
    {
        for( int k = 1; k <= m - 4; ++k )
        {
            Vec crossing;
            if( !ceng::math::LineIntersection( points[ m - 1 ], points[ m - 2 ], points[ k - 1 ], points[ k ], crossing ) )
                continue;
            Points loop( 1, crossing );
            loop.insert( loop.end(), points.begin() + k, points.begin() + ( m - 1 ) );
            return loop;
        }
    }
    return points;
}

// Every bit of every coordinate, so a crossing rounded differently shows.
bool SameBits( const Points& a, const Points& b )
{
    return a.size() == b.size() && ( a.empty() || std::memcmp( a.data(), b.data(), a.size() * sizeof( Vec ) ) == 0 );
}

} // namespace

TEST_F( ShapeRecognitionTest, CleanPathFindsTheSameLoopAsThePlainSearch )
{
    struct Case
    {
        Points stroke;
        std::string why;
    };
    std::vector<Case> cases;
    for( const char* name : { "circle", "diamond", "ellipse", "line", "loop_with_tail", "open_c", "scribble", "square", "triangle" } )
        cases.push_back( { LoadCorpusPath( name ).GetPathPoints(), std::string( "recorded stroke " ) + name } );

    // Generated strokes, a fixed seed each: jumbles, wobbly loops that close over their start,
    // whole-pixel strokes with straight runs, and segments lying almost on one line, where
    // only the rounding decides whether they touch.
    std::mt19937 random( 51 );
    std::uniform_real_distribution<float> unit( -1.0f, 1.0f );
    for( int i = 0; i < 400; ++i )
    {
        Points stroke;
        const int n = 5 + static_cast<int>( random() % 120 );
        for( int k = 0; k < n; ++k )
        {
            switch( i % 4 )
            {
            case 0:
                stroke.push_back( Vec( 200 * unit( random ), 200 * unit( random ) ) );
                break;
            case 1:
            {
                const float a = 2 * pi * 1.15f * k / n;
                stroke.push_back( Vec( 240 + 100 * std::cos( a ) + unit( random ), 160 + 100 * std::sin( a ) + unit( random ) ) );
                break;
            }
            case 2:
                stroke.push_back( k % 3 != 0 && !stroke.empty() ? Vec( std::round( 300 * unit( random ) ), stroke.back().y )
                                                                : Vec( std::round( 300 * unit( random ) ), std::round( 300 * unit( random ) ) ) );
                break;
            default:
            {
                const float t = static_cast<float>( k < n / 2 ? k : n - k ) * 0.1f;
                stroke.push_back( Vec( t, 3 * t + ( k % 2 ? 1e-6f : -1e-6f ) * k ) );
                break;
            }
            }
        }
        cases.push_back( { stroke, "generated stroke " + std::to_string( i ) } );
    }

    int cut = 0;
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        const Points expected = PlainCleanPath( c.stroke );
        EXPECT_TRUE( SameBits( expected, Impl::CleanPath( c.stroke ) ) );
        cut += expected.size() != c.stroke.size() ? 1 : 0;
    }
    EXPECT_GT( cut, 100 ) << "most generated strokes close a loop, so the crossing itself is compared";
}

TEST_F( ShapeRecognitionTest, TurningAnglesGiveTheVerdict )
{
    struct Case
    {
        CMousePath path;
        Impl::Verdict verdict;
        const char* why;
    };
    Impl longStroke( DrawnPath( Ellipse( Vec( 240, 160 ), 100, 100, 64 ) ) );
    longStroke.myRectMax = longStroke.myRectMin + Vec( 480, 360 );
    const Case cases[] = {
        { DrawnPath( Square() ), Impl::Verdict( 0, 0.75f ), "four right-angle corners: a box, 0.75 x its score" },
        { DrawnPath( Ellipse( Vec( 240, 160 ), 100, 100, 64 ) ), Impl::Verdict( 1, 1.0f ), "a smooth round stroke" },
        { DrawnPath( Ellipse( Vec( 240, 160 ), 110, 50, 80 ) ), Impl::Verdict( 1, 0.0f ), "too wide for a circle, no corners: all scores 0" },
        { LoadCorpusPath( "open_c" ), Impl::Verdict( 52, 2.1f ), "ends far apart: open" },
        { LoadCorpusPath( "scribble" ), Impl::Verdict( 50, 2.1f ), "sharp turns and many crossings" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        Impl impl( c.path );
        impl.Recognition();
        EXPECT_EQ( c.verdict.first, impl.AnalyzePath().first );
        EXPECT_FLOAT_EQ( c.verdict.second, impl.AnalyzePath().second );
    }

    // About as long as its rectangle is wide: straight (the rectangle of a recorded path is
    // taken as stored, not recomputed).
    longStroke.Recognition();
    EXPECT_EQ( Impl::Verdict( 51, 2.0f ), longStroke.AnalyzePath() );
}

TEST_F( ShapeRecognitionTest, PriorRaisesTheGuessedKind )
{
    struct Case
    {
        Impl::Verdict verdict;
        float box, polygon, circle;
        const char* why;
    };
    const Case cases[] = {
        { Impl::Verdict( 0, 0.75f ), 1.25f, 0.91f, 1.0f, "box guess: boxes x (1 + 0.75 / 3)" },
        { Impl::Verdict( 1, 1.0f ), 0.9f, 0.91f, 4.0f / 3.0f, "circle guess: circle x 4/3, every box x 0.9" },
        { Impl::Verdict( 0, 0.375f ), 1.0f, 0.91f, 1.0f, "a weak box guess (not above 0.45) changes nothing" },
        { Impl::Verdict( 1, 0.0f ), 0.9f, 0.91f, 1.0f, "boxes lose 0.9 under any circle guess" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        CShape polygon; // the polygon candidate keeps the default weight 0.91
        polygon.SetType( CShape::type_polygon );
        CShape circle( 240, 160, 0, 30, 30 );
        circle.SetType( CShape::type_circle );
        std::vector<CShape> candidates = { CShape( 240, 160, 0, 30, 30 ), polygon, circle };
        Impl::WeightCandidates( candidates, c.verdict );
        EXPECT_FLOAT_EQ( c.box, candidates[ 0 ].GetWeight() );
        EXPECT_FLOAT_EQ( c.polygon, candidates[ 1 ].GetWeight() );
        EXPECT_FLOAT_EQ( c.circle, candidates[ 2 ].GetWeight() );
    }
}

TEST_F( ShapeRecognitionTest, MaskLongerSideIs200Pixels )
{
    struct Case
    {
        Points stroke;
        float scale;
        int width, height;
    };
    const Case cases[] = {
        { Square(), 2.0f, 201, 201 },
        { { { 100, 0 }, { 150, 0 }, { 150, 400 }, { 100, 400 } }, 0.5f, 26, 201 },
    };
    for( const Case& c : cases )
    {
        Impl impl( DrawnPath( c.stroke ) );
        Impl::CStrokeMask stroke;
        ASSERT_TRUE( impl.BuildMask( stroke ) );
        EXPECT_EQ( c.scale, stroke.scale );
        EXPECT_EQ( c.width, stroke.mask.GetWidth() );
        EXPECT_EQ( c.height, stroke.mask.GetHeight() );
        int set = 0;
        for( int y = 0; y < stroke.mask.GetHeight(); ++y )
            for( int x = 0; x < stroke.mask.GetWidth(); ++x )
                set += stroke.mask.At( x, y );
        EXPECT_GT( set, 0 );
        EXPECT_EQ( static_cast<int>( set / c.scale ), stroke.pathPixels ) << "divided by the scale once";
    }

    // Less than a pixel across: no mask, no candidate, the empty result.
    Impl tiny( DrawnPath( { { 10, 10 }, { 10.5f, 10 }, { 10.5f, 10.5f } } ) );
    Impl::CStrokeMask stroke;
    EXPECT_FALSE( tiny.BuildMask( stroke ) );
    EXPECT_EQ( 0.91f, tiny.RasterRecognition( Impl::Verdict( 0, 0.75f ) ).GetWeight() );
}

TEST_F( ShapeRecognitionTest, StrokeThatFillsNoPixelScoresNothing )
{
    // A sliver one thousandth of a pixel high: every edge lies in mask row 0, nothing fills.
    Impl impl( DrawnPath( Square() ) );
    impl.myPathPoints = { { 100, 100 }, { 200, 100 }, { 150, 100.001f } };
    impl.myRectMin = Vec( 100, 100 );
    impl.myRectMax = Vec( 200, 100.001f );
    const CShape result = impl.RasterRecognition( Impl::Verdict( 0, 0.75f ) );
    EXPECT_EQ( CShape::type_box, result.GetType() );
    EXPECT_EQ( Vec(), result.GetSize() );
    EXPECT_EQ( 0.91f, result.GetWeight() ) << "the empty result";
}

TEST_F( ShapeRecognitionTest, CandidatesScoreByOverlap )
{
    Impl impl( DrawnPath( Square() ) );
    impl.Recognition();
    Impl::CStrokeMask stroke;
    ASSERT_TRUE( impl.BuildMask( stroke ) );

    const CShape fitting( 150, 150, 0, 100, 100 );
    const float fits = impl.ScoreCandidate( fitting, stroke );
    EXPECT_GT( fits, 0.9f );
    EXPECT_LT( impl.ScoreCandidate( CShape( 150, 150, 0, 100, 200 ), stroke ), fits ) << "twice as tall covers no more";
    EXPECT_EQ( 0.0f, impl.ScoreCandidate( CShape( 400, 300, 0, 40, 40 ), stroke ) ) << "no overlap";

    CShape far;
    far.SetType( CShape::type_circle );
    EXPECT_EQ( 0.0f, impl.ScoreCandidate( far, stroke ) ) << "a circle of size 0 off the stroke";

    // A polygon of 100 vertices is not scored, one of 99 is.
    Points outline;
    for( int i = 0; i < 100; ++i )
        outline.push_back( Vec( -50 + i, i % 2 ? -50.0f : 50.0f ) );
    CShape polygon;
    polygon.SetType( CShape::type_polygon );
    polygon.SetPosition( Vec( 150, 150 ) );
    polygon.SetVertices( outline );
    EXPECT_EQ( 0.0f, impl.ScoreCandidate( polygon, stroke ) );
    outline.pop_back();
    polygon.SetVertices( outline );
    EXPECT_NE( 0.0f, impl.ScoreCandidate( polygon, stroke ) );
}

TEST_F( ShapeRecognitionTest, BoxCandidates )
{
    // An axis-aligned square: 7 bounding boxes, each side shrunk by 0.95 in turn (truncated to
    // whole pixels), then 4 boxes on the quadrilateral of its extremes.
    Impl square( DrawnPath( Square() ) );
    const std::vector<CShape> boxes = square.SquareRecognition();
    ASSERT_EQ( 11u, boxes.size() );
    const int bounding[ 7 ][ 2 ] = { { 100, 100 }, { 95, 100 }, { 95, 95 }, { 90, 95 }, { 90, 90 }, { 85, 90 }, { 85, 85 } };
    for( int i = 0; i < 7; ++i )
    {
        EXPECT_EQ( bounding[ i ][ 0 ], SizeInPixels( boxes[ i ] ).x ) << i;
        EXPECT_EQ( bounding[ i ][ 1 ], SizeInPixels( boxes[ i ] ).y ) << i;
        EXPECT_EQ( Camera()->ConvertScreenToPhysics( ceng::CPoint<int>( 150, 150 ) ), boxes[ i ].GetPosition() );
        EXPECT_EQ( 0.0f, boxes[ i ].GetAngle() );
    }

    // A thin stroke along a diagonal: its top is its right end and its bottom its left end.
    // First come 11 boxes along the diagonal, thin to thick, then 7 bounding and 4 more.
    Impl diagonal( DrawnPath( { { 100, 200 }, { 200, 100 }, { 202, 103 }, { 103, 202 } } ) );
    const std::vector<CShape> turned = diagonal.SquareRecognition();
    ASSERT_EQ( 22u, turned.size() );
    const Vec topToBottom = Vec( 200, 100 ) - Vec( 103, 202 );
    const int thickness[ 11 ] = { 2, 3, 4, 6, 10, 15, 22, 34, 51, 76, 115 };
    for( int i = 0; i < 11; ++i )
    {
        EXPECT_FLOAT_EQ( topToBottom.Angle(), turned[ i ].GetAngle() ) << "the angle of top - bottom";
        EXPECT_EQ( static_cast<int>( topToBottom.Length() + 5 ), static_cast<int>( turned[ i ].GetSize().x * 15.0f + 0.5f ) );
        EXPECT_EQ( thickness[ i ], static_cast<int>( turned[ i ].GetSize().y * 40.0f / 3.0f + 0.5f ) ) << i;
    }
}

TEST_F( ShapeRecognitionTest, CircleCandidateFitsARoundStroke )
{
    Impl impl( DrawnPath( Ellipse( Vec( 240, 160 ), 50, 50, 48 ) ) );
    impl.Recognition();
    Impl::CStrokeMask stroke;
    ASSERT_TRUE( impl.BuildMask( stroke ) );
    const CShape circle = impl.CircleRecognition( stroke.mask, stroke.scale );
    EXPECT_EQ( CShape::type_circle, circle.GetType() );
    EXPECT_EQ( 1.0f, circle.GetWeight() );
    EXPECT_NEAR( 100, SizeInPixels( circle ).x, 3 );
    const Vec centre = Camera()->ConvertScreenToPhysics( ceng::CPoint<int>( 240, 160 ) );
    EXPECT_NEAR( centre.x, circle.GetPosition().x, 0.1f ) << "the centroid, truncated to a whole pixel";
    EXPECT_NEAR( centre.y, circle.GetPosition().y, 0.1f );
}

TEST_F( ShapeRecognitionTest, AxisAlignedBoxMustBeFollowedByTheStroke )
{
    const CShape box( 150, 150, 0, 100, 100 );
    struct Case
    {
        Points stroke;
        bool follows;
        const char* why;
    };
    const Case cases[] = {
        { Square(), true, "every corner visited, nothing far from the outline" },
        { { { 108, 108 }, { 194, 108 }, { 194, 194 }, { 108, 194 } }, true, "each corner has a point within 10 pixels" },
        { { { 100, 100 }, { 200, 100 }, { 200, 170 }, { 170, 200 }, { 100, 200 } }, false,
          "a corner cut off: no point within 10 pixels of it" },
        { { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 }, { 150, 150 } }, false, "a point 50 pixels inside the outline" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        EXPECT_EQ( c.follows, Impl::StrokeFollowsBox( box, c.stroke ) );
    }
}

TEST_F( ShapeRecognitionTest, FacadeDemotesAnUnvisitedBoxToAPolygon )
{
    // A square with a notch in one corner still rasters best as its bounding box, but its
    // stroke never comes near that corner of the box.
    const CMousePath cut = DrawnPath( { { 100, 100 }, { 200, 100 }, { 200, 185 }, { 185, 185 }, { 185, 200 }, { 100, 200 }, { 100, 105 } } );
    Impl impl( cut );
    EXPECT_EQ( CShape::type_box, impl.Recognition().GetType() );
    EXPECT_EQ( CShape::type_polygon, CShapeRecognition().Recognition( cut ).GetType() );
}

TEST_F( ShapeRecognitionTest, DegenerateStrokes )
{
    // One or two points: a line through the simplified points, placed at screen (0, 0).
    const CShape dot = CShapeRecognition().Recognition( DrawnPath( { { 30, 40 }, { 60, 40 } } ) );
    EXPECT_EQ( CShape::type_line, dot.GetType() );
    EXPECT_NEAR( -16.0f, dot.GetPosition().x, 1e-5f );
    EXPECT_NEAR( -243.0f * 3.0f / 40.0f, dot.GetPosition().y, 1e-4f );
    const Points vertices = dot.GetVertices( dot.GetPosition(), 0 );
    ASSERT_EQ( 2u, vertices.size() );
    EXPECT_EQ( Camera()->ConvertScreenToPhysics( ceng::CPoint<int>( 30, 40 ) ), vertices[ 0 ] );
    EXPECT_EQ( Camera()->ConvertScreenToPhysics( ceng::CPoint<int>( 60, 40 ) ), vertices[ 1 ] );

    // A stroke back and forth along one straight line has no area. The empty result is a box
    // of size 0 at the physics origin (240, 243): it stands only for a stroke right there.
    const CShape farLine = CShapeRecognition().Recognition( DrawnPath( { { 100, 100 }, { 300, 100 }, { 150, 100 } } ) );
    EXPECT_EQ( CShape::type_polygon, farLine.GetType() );
    const CShape atOrigin = CShapeRecognition().Recognition( DrawnPath( { { 230, 243 }, { 250, 243 }, { 240, 243 } } ) );
    EXPECT_EQ( CShape::type_box, atOrigin.GetType() );
    EXPECT_EQ( Vec(), atOrigin.GetSize() );
}

// An N whose halves enclose areas of opposite turn, all but equal: the 100 square pixels left
// over would put the outline's centroid some 10000 pixels away, and a line made about it out
// of the world. The stroke's own rectangle holds its reference point.
TEST_F( ShapeRecognitionTest, AStrokeWhoseLobesCancelIsPlacedOnItsRectangle )
{
    const Points n = { { 125, 75 }, { 225, 150 }, { 325, 75 }, { 425, 151 } };
    Impl impl( DrawnPath( n ) );
    ASSERT_FLOAT_EQ( 100, impl.ComputeArea() );
    EXPECT_EQ( Vec( 275, 113 ), impl.ComputeCentroid( impl.ComputeArea() ) );

    const CShape line = CShapeRecognition().Recognition( DrawnPath( n ) );
    EXPECT_EQ( CShape::type_line, line.GetType() ) << "an open stroke";
    const ceng::CPoint<int> at = Camera()->ConvertPhysicsToScreen( line.GetPosition() );
    EXPECT_NEAR( 275, at.x, 1 );
    EXPECT_NEAR( 113, at.y, 1 );
    const Points vertices = line.GetVertices( line.GetPosition(), 0 );
    ASSERT_EQ( n.size(), vertices.size() );
    for( size_t i = 0; i < n.size(); ++i )
    {
        const ceng::CPoint<int> p = Camera()->ConvertPhysicsToScreen( vertices[ i ] );
        EXPECT_NEAR( n[ i ].x, p.x, 1 ) << "vertex " << i;
        EXPECT_NEAR( n[ i ].y, p.y, 1 ) << "vertex " << i;
    }
}

// The recorded corpus: every stroke, drawn both ways round, is what it looks like.
TEST_F( ShapeRecognitionTest, RecordedCorpus )
{
    struct Row
    {
        const char* name;
        int type;
        Vec centrePx;  // box and circle: expected centre, screen pixels
        Vec sizePx;    // box: side lengths; circle: diameter, screen pixels
    };
    const Row rows[] = {
        { "square", CShape::type_box, { 240, 160 }, { 120, 120 } },
        { "diamond", CShape::type_box, { 240, 160 }, { 127, 127 } },
        { "circle", CShape::type_circle, { 240, 160 }, { 140, 140 } },
        { "ellipse", CShape::type_polygon, {}, {} },
        { "triangle", CShape::type_polygon, {}, {} },
        { "open_c", CShape::type_line, {}, {} },
        { "line", CShape::type_line, {}, {} },
        { "scribble", CShape::type_line, {}, {} },
        { "loop_with_tail", CShape::type_circle, { 240, 160 }, { 120, 120 } },
    };
    for( const Row& row : rows )
    {
        for( const std::string suffix : { "", "_reversed" } )
        {
            const std::string name = row.name + suffix;
            SCOPED_TRACE( name );
            const CMousePath path = LoadCorpusPath( name );
            ASSERT_FALSE( path.IsEmpty() );
            const CShape shape = CShapeRecognition().Recognition( path );
            EXPECT_EQ( row.type, shape.GetType() );

            if( row.type == CShape::type_box || row.type == CShape::type_circle )
            {
                const Vec centre = Impl::PhysicsToScreen( shape.GetPosition() );
                EXPECT_NEAR( row.centrePx.x, centre.x, 3 );
                EXPECT_NEAR( row.centrePx.y, centre.y, 3 );
                EXPECT_NEAR( row.sizePx.x, SizeInPixels( shape ).x, 6 );
                EXPECT_NEAR( row.sizePx.y, SizeInPixels( shape ).y, 6 );
                if( row.type == CShape::type_box )
                {
                    // Upright or standing on a corner, whichever side the box is measured from.
                    const float quarter = pi / 2;
                    const float expected = row.name == std::string( "diamond" ) ? pi / 4 : 0;
                    const float off = std::fmod( std::fabs( shape.GetAngle() - expected ), quarter );
                    EXPECT_LT( std::min( off, quarter - off ), 0.05f ) << shape.GetAngle();
                }
                continue;
            }

            // Polygons and lines carry the simplified stroke, turned round when it was drawn
            // counter-clockwise.
            const Points absolute = shape.GetVertices( shape.GetPosition(), 0 );
            Points simplified = path.GetSimplifiedPathPoints();
            ASSERT_EQ( simplified.size(), absolute.size() );
            if( !Impl( path ).IsClockwise() )
                std::reverse( simplified.begin(), simplified.end() );
            for( size_t i = 0; i < absolute.size(); ++i )
            {
                const Vec expected = Camera()->ConvertScreenToPhysics( ceng::CPoint<int>( simplified[ i ].x, simplified[ i ].y ) );
                EXPECT_NEAR( expected.x, absolute[ i ].x, 1e-3f ) << "vertex " << i;
                EXPECT_NEAR( expected.y, absolute[ i ].y, 1e-3f ) << "vertex " << i;
            }
        }
    }
}

namespace {

enum class StrokeEnd
{
    on_start,     // the last point lies on the first
    overshoot,    // runs on past the start along the first side
    short_of_it,  // stops before reaching the start
};

// A rectangle drawn as one stroke of mouse motions every step pixels: from corner start
// (0 top left, then clockwise on the screen) round the four sides, either way, ending as
// asked; 15 pixels of overshoot or shortfall.
CMousePath DrawnRectangle( const Vec& topLeft, const Vec& size, int start, bool clockwise, StrokeEnd end, float step )
{
    const Vec corners[ 4 ] = { topLeft, topLeft + Vec( size.x, 0 ), topLeft + size, topLeft + Vec( 0, size.y ) };
    const int turn = clockwise ? 1 : 3;
    Points route;
    for( int i = 0; i <= 4; ++i )
        route.push_back( corners[ ( start + turn * i ) % 4 ] );
    const Vec first = route[ 1 ] - route[ 0 ];
    const Vec last = route[ 4 ] - route[ 3 ];
    if( end == StrokeEnd::overshoot )
        route.push_back( route[ 0 ] + first * ( 15 / first.Length() ) );
    if( end == StrokeEnd::short_of_it )
        route[ 4 ] = route[ 4 ] - last * ( 15 / last.Length() );

    Points motions( 1, route[ 0 ] );
    for( size_t i = 1; i < route.size(); ++i )
    {
        const Vec side = route[ i ] - route[ i - 1 ];
        const int steps = std::max( 1, static_cast<int>( std::ceil( side.Length() / step ) ) );
        for( int k = 1; k <= steps; ++k )
            motions.push_back( route[ i - 1 ] + side * ( static_cast<float>( k ) / steps ) );
    }
    return DrawnPath( motions );
}

// The corners of a closed outline: turns of more than 0.5 radians, edges under 4 pixels
// (screen) left out.
int Corners( const Points& outline )
{
    Points kept;
    for( const Vec& p : outline )
        if( kept.empty() || ( p - kept.back() ).Length() * 40 / 3 >= 4 )
            kept.push_back( p );
    while( kept.size() > 1 && ( kept.back() - kept.front() ).Length() * 40 / 3 < 4 )
        kept.pop_back();
    int corners = 0;
    const size_t n = kept.size();
    for( size_t i = 0; i < n; ++i )
    {
        const Vec in = kept[ ( i + 1 ) % n ] - kept[ i ];
        const Vec out = kept[ ( i + 2 ) % n ] - kept[ ( i + 1 ) % n ];
        corners += std::fabs( in.Angle( out ) ) > 0.5f ? 1 : 0;
    }
    return corners;
}

} // namespace

// A closed rectangle's full-detail list is little more than its corners, since the mouse path
// merges straight runs. However it ends, on its start, past it or short of it, it is a box
// (of its size) or a four-sided polygon, never a circle, and the same shape each way.
TEST_F( ShapeRecognitionTest, ClosedRectanglesAreBoxesHoweverTheyEnd )
{
    const Vec sizes[] = { { 60, 60 }, { 100, 100 }, { 150, 150 }, { 200, 200 }, { 120, 60 }, { 60, 120 }, { 200, 90 }, { 80, 200 } };
    const StrokeEnd ends[] = { StrokeEnd::short_of_it, StrokeEnd::on_start, StrokeEnd::overshoot };
    const char* const endNames[] = { "short of its start", "on its start", "past its start" };
    for( const Vec& size : sizes )
    {
        const Vec topLeft = Vec( 240, 160 ) - size * 0.5f;
        for( int start = 0; start < 4; ++start )
        {
            for( const bool clockwise : { true, false } )
            {
                for( const float step : { 3.0f, 7.0f } )
                {
                    int shortType = -1;
                    for( int e = 0; e < 3; ++e )
                    {
                        SCOPED_TRACE( std::to_string( static_cast<int>( size.x ) ) + " x " + std::to_string( static_cast<int>( size.y ) ) +
                                      " from corner " + std::to_string( start ) + ( clockwise ? " clockwise" : " counter-clockwise" ) +
                                      ", steps of " + std::to_string( static_cast<int>( step ) ) + ", ending " + endNames[ e ] );
                        const CShape shape = CShapeRecognition().Recognition( DrawnRectangle( topLeft, size, start, clockwise, ends[ e ], step ) );
                        if( shape.GetType() == CShape::type_box )
                        {
                            // Upright or turned a quarter, the sides are the rectangle's.
                            const ceng::CPoint<int> sides = SizeInPixels( shape );
                            const bool upright = std::fabs( std::sin( shape.GetAngle() ) ) < 0.5f;
                            EXPECT_NEAR( upright ? size.x : size.y, sides.x, 8 );
                            EXPECT_NEAR( upright ? size.y : size.x, sides.y, 8 );
                        }
                        else
                        {
                            ASSERT_EQ( CShape::type_polygon, shape.GetType() );
                            EXPECT_EQ( 4, Corners( shape.GetVertices( shape.GetPosition(), 0 ) ) );
                        }
                        if( e == 0 )
                            shortType = shape.GetType();
                        EXPECT_EQ( shortType, shape.GetType() ) << "the same shape as stopping short";
                    }
                }
            }
        }
    }
}
