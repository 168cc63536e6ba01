/*
 * Checks how CShape converts screen pixels to physics units around the origin at screen (240,
 * 243). The tests cover 15 pixels per metre across and 40 pixels per 3 metres down, the default
 * empty shape, the bounds each shape grows, and how corners and vertices are turned by an angle
 * and then moved to a given point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quillo_full/drawing/cshape.h"

using quillo::CShape;
typedef ceng::math::CVector2<float> Vec;

namespace {

// Compares both axes within 1e-5 and tags any failure with what, so a failing check names the
// value it was testing.
void ExpectNear( const Vec& expected, const Vec& actual, const char* what )
{
    EXPECT_NEAR( expected.x, actual.x, 1e-5f ) << what;
    EXPECT_NEAR( expected.y, actual.y, 1e-5f ) << what;
}

} // namespace

TEST( ShapeTest, DefaultIsTheEmptyResultWithInvertedBounds )
{
    const CShape shape;
    EXPECT_EQ( CShape::type_box, shape.GetType() );
    EXPECT_EQ( Vec( 0, 0 ), shape.GetPosition() );
    EXPECT_EQ( Vec( 0, 0 ), shape.GetSize() );
    EXPECT_EQ( 0.0f, shape.GetAngle() );
    EXPECT_EQ( 0.0f, shape.GetScore() );
    // The default weight is 0.91, while a box built from screen values gets 1.
    EXPECT_FLOAT_EQ( 0.91f, shape.GetWeight() );
    EXPECT_TRUE( shape.GetVertices( Vec(), 0 ).empty() );
    // Negative width and height: any added point replaces both corners.
    EXPECT_EQ( -10000.0f, shape.GetBounds().max_x );
    EXPECT_EQ( -10000.0f, shape.GetBounds().max_y );
    EXPECT_EQ( 10000.0f, shape.GetBounds().min_x );
    EXPECT_EQ( 10000.0f, shape.GetBounds().min_y );
}

TEST( ShapeTest, ScreenBoxIsTruncatedToWholePixelsBeforeConversion )
{
    // (255.9, 256.9) is taken as pixel (255, 256): one metre right and 0.975 down of the
    // physics origin at (240, 243); 7.9 x 40.5 pixels are taken as 7 x 40.
    const CShape box( 255.9f, 256.9f, 0.25f, 7.9f, 40.5f );
    EXPECT_EQ( CShape::type_box, box.GetType() );
    ExpectNear( Vec( 1.0f, 0.975f ), box.GetPosition(), "position" );
    // 7 pixels / 15 gives 7/15 m across; 40 pixels * 3 / 40 gives 3 m down. Half of each size is
    // the bounds' reach from the position.
    ExpectNear( Vec( 7.0f / 15.0f, 3.0f ), box.GetSize(), "size" );
    EXPECT_EQ( 0.25f, box.GetAngle() );
    EXPECT_EQ( 1.0f, box.GetWeight() );
    EXPECT_NEAR( 1.0f + 3.5f / 15.0f, box.GetBounds().max_x, 1e-5f );
    EXPECT_NEAR( 0.975f + 1.5f, box.GetBounds().max_y, 1e-5f );
    EXPECT_NEAR( 1.0f - 3.5f / 15.0f, box.GetBounds().min_x, 1e-5f );
    EXPECT_NEAR( 0.975f - 1.5f, box.GetBounds().min_y, 1e-5f );
}

TEST( ShapeTest, PositionAndVerticesConvertWithoutRounding )
{
    CShape shape;
    shape.SetPosition( Vec( 247.5f, 249.5f ) );
    // Unlike the box constructor, nothing is truncated: 7.5 / 15 = 0.5 and 6.5 * 3 / 40.
    ExpectNear( Vec( 0.5f, 6.5f * 3.0f / 40.0f ), shape.GetPosition(), "position" );

    // Vertices are offsets: scaled, never moved by the physics origin.
    shape.SetVertices( { Vec( -15, 0 ), Vec( 30, 40 ) } );
    // With at (0, 0) and angle 0, the result is the scaled offsets themselves: -15 / 15 = -1 and
    // 40 * 3 / 40 = 3. The bounds add the position, so 0.5 + 2 = 2.5 and 0.5 - 1 = -0.5.
    const std::vector<Vec> vertices = shape.GetVertices( Vec(), 0 );
    ASSERT_EQ( 2u, vertices.size() );
    ExpectNear( Vec( -1, 0 ), vertices[ 0 ], "first vertex" );
    ExpectNear( Vec( 2, 3 ), vertices[ 1 ], "second vertex" );
    EXPECT_NEAR( 2.5f, shape.GetBounds().max_x, 1e-5f );
    EXPECT_NEAR( -0.5f, shape.GetBounds().min_x, 1e-5f );

    // The bounds are not reset: a second, smaller outline only adds to them.
    shape.SetVertices( { Vec( 0, 0 ) } );
    EXPECT_EQ( 1u, shape.GetVertices( Vec(), 0 ).size() );
    EXPECT_NEAR( 2.5f, shape.GetBounds().max_x, 1e-5f );
    EXPECT_NEAR( -0.5f, shape.GetBounds().min_x, 1e-5f );
}

TEST( ShapeTest, CornersAndVerticesTurnThenMove )
{
    const Vec at( 10, 20 );
    const CShape empty;
    for( const Vec& corner : empty.GetPoints( at, 1.0f ) )
        EXPECT_EQ( at, corner ) << "a shape of size 0 has four copies of at";

    // Corners come as top left, top right, bottom right, bottom left, each at (10 ± 1, 20 ± 1.5).
    const CShape box( 240, 243, 0, 30, 40 ); // 2 x 3 metres
    const std::vector<Vec> flat = box.GetPoints( at, 0 );
    ASSERT_EQ( 4u, flat.size() );
    ExpectNear( Vec( 9, 18.5f ), flat[ 0 ], "top left" );
    ExpectNear( Vec( 11, 18.5f ), flat[ 1 ], "top right" );
    ExpectNear( Vec( 11, 21.5f ), flat[ 2 ], "bottom right" );
    ExpectNear( Vec( 9, 21.5f ), flat[ 3 ], "bottom left" );

    // A quarter turn takes (x, y) to (-y, x).
    const float quarter = 1.5707963f;
    const std::vector<Vec> turned = box.GetPoints( at, quarter );
    // The top-left offset (-1, -1.5) turns to (1.5, -1), and is then added to at.
    ExpectNear( Vec( 10 + 1.5f, 20 - 1 ), turned[ 0 ], "turned top left" );

    CShape line;
    line.SetPosition( Vec( 240, 243 ) );
    line.SetVertices( { Vec( 15, 0 ) } );
    // The vertex (15, 0) pixels is (1, 0) metres, turned to (0, 1), then moved by at to (10, 21).
    ExpectNear( Vec( 10, 21 ), line.GetVertices( at, quarter )[ 0 ], "turned vertex" );
}
