/*
 * Tests the level map's drawing tools. CMouseDrawer records a world-space path and paints between
 * a press and a release only while enabled, handing back the stroke as a sprite. CMouseEraser
 * tests a segment against sprite rectangles widened by a reach of about five units. Rubbing stamps
 * ink on the sprites it passes, and lifting the eraser over a drawing collection wipes the stamps
 * under its path. The fixture writes the eraser brush into a temporary bundle named by
 * QUILLO_BUNDLE, so the drawer picks up a known brush.
 */
#include "quillo_full/ui/levelmap/cmousedrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing_fixture.h"

namespace {

using ceng::CPoint;
using ceng::CSmartPtr;
using ceng::CSprite;
using quillo::CMouseDrawer;
using quillo::CMouseEraser;
using testsupport::CDrawingBed;
using testsupport::InkOf;
typedef ceng::math::CVector2<float> Vec;

// Ink graphics and a bundle whose eraser brush is the test brush.
class MapDrawing : public ::testing::Test
{
protected:
    MapDrawing()
    {
        // Zero scatter and zero angle jitter leave nothing random in where or how the eraser's
        // stamps land.
        bundle.Write( quillo::eraser_brush_file, "<Brush type=\"brush_eraser\">\n"
                                                 "<BrushImage image_file=\"data/ink_stamp.png\">\n</BrushImage>\n"
                                                 "<ScatterVector x=\"0\" y=\"0\">\n</ScatterVector>\n"
                                                 "<AngleJitter>\n0\n</AngleJitter>\n"
                                                 "<Repeat>\n2\n</Repeat>\n</Brush>\n" );
    }

    // A stroke sprite of w x h at (x, y) on an ink surface.
    CSmartPtr<CSprite> Stroke( int x, int y, int w, int h )
    {
        // The buffer comes from the bed's factory, which lets InkOf later list the stamps drawn on
        // it.
        CSprite* sprite = new CSprite( bed.factory.NewBuffer( w, h ) );
        sprite->MoveTo( x, y );
        // The smart pointer owns the sprite from here on.
        return CSmartPtr<CSprite>( sprite );
    }

    CDrawingBed bed;
    testsupport::CTempFolder bundle;
    // Declared after bundle because it reads bundle.Path() when built; members initialise in
    // declaration order.
    testsupport::CScopedEnv bundleEnv{ "QUILLO_BUNDLE", bundle.Path().c_str() };
};

TEST_F( MapDrawing, AStrokeRunsFromPressToReleaseWhileEnabled )
{
    CMouseDrawer drawer;
    // Loads the bed's brush so the enabled stroke below has something to paint with.
    drawer.GetDrawingInterface().LoadBrushFromFile( bed.brushFile );

    // Disabled: nothing is drawn or recorded.
    drawer.OnMouseDown( CPoint<int>( 10, 10 ), Vec( 10.0f, 10.0f ) );
    drawer.OnMouseMove( CPoint<int>( 50, 10 ), Vec( 50.0f, 10.0f ) );
    EXPECT_FALSE( drawer.IsDrawing() );
    EXPECT_TRUE( drawer.GetPath().IsEmpty() );
    EXPECT_EQ( drawer.OnMouseUp().Get(), nullptr );

    drawer.SetEnabled( true );
    // Screen and world points differ on purpose: the path keeps the world points, while painting
    // follows the screen ones.
    drawer.OnMouseDown( CPoint<int>( 10, 10 ), Vec( 110.0f, 10.0f ) );
    drawer.OnMouseMove( CPoint<int>( 50, 10 ), Vec( 150.0f, 10.0f ) );
    drawer.OnMouseDown( CPoint<int>( 90, 90 ), Vec( 190.0f, 90.0f ) ); // under way: no restart
    drawer.OnMouseMove( CPoint<int>( 60, 30 ), Vec( 160.0f, 30.0f ) );
    EXPECT_TRUE( drawer.IsDrawing() );
    const std::vector<Vec> points = drawer.GetPath().GetPathPoints();
    ASSERT_FALSE( points.empty() );
    // The path begins at the world point of the first press, not at the ignored second press at
    // (190, 90).
    EXPECT_EQ( points.front(), Vec( 110.0f, 10.0f ) );
    EXPECT_EQ( points.back(), Vec( 160.0f, 30.0f ) );
    EXPECT_TRUE( drawer.GetDrawingInterface().GetDirtyRect().x < 20 ) << "painted from the first press";

    // Release closes the stroke, returns its sprite and empties the path, so a second release has
    // nothing to return.
    const CSmartPtr<CSprite> stroke = drawer.OnMouseUp();
    EXPECT_NE( stroke.Get(), nullptr );
    EXPECT_FALSE( drawer.IsDrawing() );
    EXPECT_TRUE( drawer.GetPath().IsEmpty() );
    EXPECT_EQ( drawer.OnMouseUp().Get(), nullptr ) << "nothing under way";
}

TEST_F( MapDrawing, TheEraserReachesSpritesWithinItsRadiusOfTheScaledRectangle )
{
    // plain covers x 100 to 120; scaled is resized to 40, so it reaches 140.
    CMouseEraser eraser;
    const CSmartPtr<CSprite> plain = Stroke( 100, 100, 20, 20 );
    const CSmartPtr<CSprite> scaled = Stroke( 100, 100, 20, 20 );
    scaled->Resize( 40, 40 );
    struct Case { float x; bool plain; bool scaled; const char* why; };
    const Case cases[] = {
        { 110.0f, true, true, "through the sprite" },
        { 124.0f, true, true, "4 units right of the edge: within the radius" },
        { 126.0f, false, true, "6 units right: out of reach" },
        { 144.0f, false, true, "within the radius of the scaled width" },
        { 146.0f, false, false, "beyond it" },
        { 94.0f, false, false, "6 units left" },
    };
    // A vertical segment at each x crosses both sprites' height. Hits at 4 units past an edge and
    // misses at 6 show a reach between the two, measured from the resized width for the scaled
    // sprite.
    for( const Case& c : cases )
    {
        const Vec from( c.x, 0.0f );
        const Vec to( c.x, 300.0f );
        EXPECT_EQ( eraser.CheckCollision( from, to, plain ), c.plain ) << c.why;
        EXPECT_EQ( eraser.CheckCollision( from, to, scaled ), c.scaled ) << c.why;
    }
    // An empty smart pointer counts as no hit, even for a segment across the whole area.
    EXPECT_FALSE( eraser.CheckCollision( Vec( 0.0f, 0.0f ), Vec( 500.0f, 500.0f ), CSmartPtr<CSprite>() ) );
}

TEST_F( MapDrawing, RubbingDrawsOnTheSpritesPassedAndSkipsTinySteps )
{
    CMouseDrawer drawer;
    drawer.SetEnabled( true );
    const CSmartPtr<CSprite> near = Stroke( 100, 100, 20, 20 );
    const CSmartPtr<CSprite> far = Stroke( 300, 300, 20, 20 );
    // near spans x 100 to 120 and is crossed by the rub along y 110; far at 300 lies off the path.
    drawer.GetEraser().SetSprites( { near, far } );

    // The press point always goes in; a later move is dropped when it lies within 2 units of the
    // last kept point.
    drawer.EraserDown( Vec( 90.0f, 110.0f ) );
    drawer.EraserMove( Vec( 91.0f, 111.0f ) ); // within 2 units of the last point
    drawer.EraserMove( Vec( 130.0f, 110.0f ) );
    drawer.EraserMove( Vec( 131.5f, 110.0f ) ); // within 2 units again: measured from the last point
    EXPECT_EQ( drawer.GetEraser().GetPoints(), std::vector<Vec>( { Vec( 90.0f, 110.0f ), Vec( 130.0f, 110.0f ) } ) );
    ASSERT_NE( InkOf( near.Get() ), nullptr );
    EXPECT_FALSE( InkOf( near.Get() )->Stamps().empty() ) << "the rubbing shows at once";
    EXPECT_TRUE( InkOf( far.Get() )->Stamps().empty() );

    // Without a drawing, lifting keeps the points until the next press clears them.
    drawer.EraserUp();
    EXPECT_FALSE( drawer.IsErasing() );
    EXPECT_EQ( drawer.GetEraser().GetPoints().size(), 2u );
    // A new press throws the old points away and starts over from this one.
    drawer.EraserDown( Vec( 400.0f, 400.0f ) );
    EXPECT_EQ( drawer.GetEraser().GetPoints(), std::vector<Vec>( { Vec( 400.0f, 400.0f ) } ) );
    drawer.EraserDown( Vec( 10.0f, 10.0f ) ); // under way: no restart
    EXPECT_EQ( drawer.GetEraser().GetPoints().size(), 1u );

    // Once disabled, moves neither record nor paint.
    drawer.SetEnabled( false );
    drawer.EraserMove( Vec( 450.0f, 400.0f ) );
    EXPECT_EQ( drawer.GetEraser().GetPoints().size(), 1u ) << "disabled: nothing";
}

TEST_F( MapDrawing, LiftingTheEraserRemovesTheDrawingUnderThePathAndForgetsIt )
{
    // One black line from (0, 0) to (40, 0), the only drawing in the collection.
    CSmartPtr<quillo::CQuilloDrawingDataCollection> doodles( new quillo::CQuilloDrawingDataCollection );
    quillo::CQuilloDrawingData* line = new quillo::CQuilloDrawingData(
        { Vec( 0.0f, 0.0f ), Vec( 40.0f, 0.0f ) }, ceng::CColor<unsigned char>( 0, 0, 0, 255 ), CPoint<int>( 0, 0 ) );
    line->myBrushFile = bed.brushFile;
    doodles->AddDrawing( line );

    CMouseDrawer drawer;
    drawer.SetEnabled( true );
    drawer.GetEraser().SetCollection( doodles );
    // The erase path from -5 to 45 along y 0 runs over the whole line with 5 units to spare at
    // each end.
    drawer.EraserDown( Vec( -5.0f, 0.0f ) );
    drawer.EraserMove( Vec( 45.0f, 0.0f ) );
    drawer.EraserUp();
    EXPECT_TRUE( doodles->myDrawings[ 0 ]->IsEmpty() ) << "every stamp lay within 5 units of the path";
    // Lifting over a collection also clears the recorded points.
    EXPECT_TRUE( drawer.GetEraser().GetPoints().empty() );

    // The drawing is forgotten: a second erase leaves a new one alone.
    doodles->myDrawings[ 0 ]->myPoints = { Vec( 0.0f, 0.0f ), Vec( 40.0f, 0.0f ) };
    doodles->myDrawings[ 0 ]->myUncompressedPoints.clear();
    // This pass covers the refilled line exactly as the first did, so the line staying whole shows
    // the eraser no longer holds the collection.
    drawer.EraserDown( Vec( -5.0f, 0.0f ) );
    drawer.EraserMove( Vec( 45.0f, 0.0f ) );
    drawer.EraserUp();
    EXPECT_FALSE( doodles->myDrawings[ 0 ]->IsEmpty() );
}

} // namespace
