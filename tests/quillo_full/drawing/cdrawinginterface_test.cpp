/*
 * Tests the live stroke and the sprites of stored drawings on CDrawingBed's ink surfaces, which
 * record stamps, blits and cleans rather than pixels. DrawingInterfaceTest covers several things.
 * It checks that StartDrawing makes the stroke buffer on first use and that DrawTo grows the dirty
 * rectangle and the view. It checks that EndDrawing copies the dirty part of the buffer into a new
 * sprite and cleans it, and that CancelDrawing and light drawing clean without making a sprite.
 * The other tests check that brush files are read only from permitted places, and that
 * CreateDrawing handles placement, margins, size limits, the load budget, collections and eraser
 * points.
 */
#include "quillo_full/drawing/cdrawinginterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing_fixture.h"

namespace {

using ceng::CPoint;
using ceng::CRect;
using ceng::CSmartPtr;
using ceng::CSprite;
using quillo::CQuilloDrawingData;
using quillo::CQuilloDrawingDataCollection;
using testsupport::CDrawingBed;
using testsupport::CInkSurface;
using testsupport::InkOf;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;
typedef std::vector<CPoint<int> > Points;

// reach is the fixture brush's largest stamp, and a tap's sprite spans 2 * half on each side; a
// tap at (100, 100) gives the dirty rectangle (94, 94, 12, 12).
constexpr int reach = CDrawingBed::max_size;
constexpr int half = CDrawingBed::buffer_size;
// The scroll rectangle the live stroke sprite is given whenever no stroke is showing.
const CRect<int> hidden( 0, 0, 1, 1 );

// Stamp centres along y from x0 to x1 every 2 pixels.
Points Row( int x0, int x1, int y )
{
    Points row;
    for( int x = x0; x <= x1; x += CDrawingBed::spacing )
        row.emplace_back( x, y );
    return row;
}

// The live stroke of an interface using the test brush, on ink surfaces.
class DrawingInterfaceTest : public ::testing::Test
{
protected:
    // The test brush is loaded first, and the log is cleared afterwards so that each test sees
    // only the messages it causes itself.
    DrawingInterfaceTest()
    {
        canvas.LoadBrushFromFile( bed.brushFile );
        bed.log.lines.clear();
    }
    // Some tests switch on the global light-draw option; turning it off here keeps it from
    // reaching later tests.
    ~DrawingInterfaceTest() override { bOptionsGamePlayLightDraw = false; }

    // The live stroke's ink surface, which stays null until the first StartDrawing makes it.
    CInkSurface* Buffer() const { return InkOf( canvas.GetStrokeSprite() ); }

    CDrawingBed bed;
    quillo::CDrawingInterface canvas{ true };
};

TEST_F( DrawingInterfaceTest, TheStrokeBufferIsMadeAtTheFirstStrokeCoveringTheScreenAndItsMargin )
{
    // An interface made with false reports the default brush file and a colour whose alpha is
    // zero.
    quillo::CDrawingInterface fresh( false );
    EXPECT_EQ( fresh.GetBrushFile(), quillo::default_brush_file );
    EXPECT_EQ( fresh.GetDrawingColor(), Color( 55, 68, 223, 0 ) );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetZ(), 100 );

    // Before any stroke, ending, cancelling and moving do nothing to the buffer, while SetDrawingZ
    // still applies to the live sprite.
    EXPECT_EQ( canvas.EndDrawing().Get(), nullptr ) << "no stroke in progress";
    canvas.CancelDrawing();
    canvas.DrawTo( CPoint<int>( 50, 50 ) );
    canvas.SetDrawingZ( 57 );
    EXPECT_EQ( Buffer(), nullptr ) << "no buffer before the first stroke, whatever else was asked";
    EXPECT_EQ( canvas.GetStrokeSprite()->GetZ(), 57 );

    // The globals are zeroed so the checks below prove that StartDrawing writes them: 512 x 352 is
    // a 480 x 320 area plus a 16-pixel margin on each side, which is why the sprite starts at
    // (-16, -16).
    quillo::pixel_buffer_size_x = 0;
    quillo::pixel_buffer_size_y = 0;
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    ASSERT_NE( Buffer(), nullptr );
    EXPECT_EQ( quillo::pixel_buffer_size_x, 512 );
    EXPECT_EQ( quillo::pixel_buffer_size_y, 352 );
    EXPECT_EQ( Buffer()->myWidth, 512 );
    EXPECT_EQ( Buffer()->myHeight, 352 );
    EXPECT_EQ( Buffer()->myCleans, ( std::vector<CRect<int> >{ CRect<int>( 0, 0, 512, 352 ) } ) );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetRect(), CRect<int>( -16, -16, 512, 352 ) );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetZ(), 57 );

    // A second stroke reuses the same buffer, and the only whole-buffer clean is the one made at
    // creation; later strokes clean just the parts they dirtied.
    const CInkSurface* first = Buffer();
    canvas.CancelDrawing();
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    canvas.EndDrawing();
    EXPECT_EQ( Buffer(), first ) << "one buffer for every stroke";
    EXPECT_EQ( std::count( Buffer()->myCleans.begin(), Buffer()->myCleans.end(), CRect<int>( 0, 0, 512, 352 ) ), 1 )
        << "cleaned whole only when made";
}

TEST_F( DrawingInterfaceTest, ATapGivesASpriteOfTwiceTheBrushsBufferSize )
{
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    EXPECT_TRUE( canvas.IsDrawing() );
    // The view starts as an 80 x 80 rectangle centred on the pen, and the live sprite scrolls to
    // it.
    EXPECT_EQ( canvas.GetViewRect(), CRect<int>( 60, 60, 80, 80 ) );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetScrollRect(), CRect<int>( 60, 60, 80, 80 ) );

    CSmartPtr<CSprite> stroke = canvas.EndDrawing();
    ASSERT_NE( stroke.Get(), nullptr );
    const CRect<int> area( 100 - half, 100 - half, 2 * half, 2 * half );
    EXPECT_EQ( stroke->GetRect(), area );
    EXPECT_EQ( stroke->GetZ(), 110 );
    CInkSurface* copy = InkOf( stroke.Get() );
    ASSERT_NE( copy, nullptr );
    EXPECT_EQ( copy->myWidth, 2 * half );

    // The buffer holds the screen point (x, y) at (x + 16, y + 16).
    const CRect<int> inBuffer( area.x + 16, area.y + 16, area.w, area.h );
    // EndDrawing makes exactly one blit, from the dirty area shifted 16 pixels into the buffer
    // onto the new sprite's surface at its origin, and then cleans that same buffer area.
    ASSERT_EQ( Buffer()->myBlits.size(), 1u );
    EXPECT_EQ( Buffer()->myBlits[ 0 ].destination, copy );
    EXPECT_EQ( Buffer()->myBlits[ 0 ].source, inBuffer );
    EXPECT_EQ( Buffer()->myBlits[ 0 ].target, CRect<int>( 0, 0, area.w, area.h ) );
    EXPECT_EQ( Buffer()->myCleans.back(), inBuffer ) << "the buffer is clean for the next stroke";
    EXPECT_EQ( canvas.GetStrokeSprite()->GetScrollRect(), hidden );
    EXPECT_FALSE( canvas.IsDrawing() );
}

TEST_F( DrawingInterfaceTest, TheDirtyRectangleFollowsTheStrokeAndTheViewGrowsSixteenPixelsAtATime )
{
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    struct Step
    {
        CPoint<int> to;
        CRect<int> dirty, view;
        const char* why;
    };
    // Worked through: the tap's (94, 94, 12, 12) moving right to 130 covers x 94..141 and y
    // 89..111. The view widens from 80 to 96, and on every later step it grows by only 16. So
    // after the jump to 0 the view spans x 28..156, and the pen lies outside it.
    const Step steps[] = {
        { { 130, 100 }, { 94, 89, 47, 22 }, { 60, 60, 96, 80 }, "right: to the stamp's reach; up by a full stamp" },
        { { 130, 140 }, { 94, 89, 47, 62 }, { 60, 60, 96, 96 }, "down" },
        { { 50, 140 }, { 39, 89, 102, 62 }, { 44, 60, 112, 96 }, "left: the right edge stays" },
        { { 0, 140 }, { -11, 89, 152, 62 }, { 28, 60, 128, 96 }, "a long jump: the view still grows by 16" },
    };
    for( const Step& step : steps )
    {
        canvas.DrawTo( step.to );
        EXPECT_EQ( canvas.GetDirtyRect(), step.dirty ) << step.why;
        EXPECT_EQ( canvas.GetViewRect(), step.view ) << step.why;
        EXPECT_EQ( canvas.GetStrokeSprite()->GetScrollRect(), step.view ) << step.why;
    }
    // A segment's stamps start one spacing past its start point, so 100..130 gives centres
    // 102..130, which sit at 118..146 and y 116 in the buffer.
    const Points firstSegment = Row( 102 + 16, 130 + 16, 116 );
    const Points stamps = Buffer()->Stamps();
    ASSERT_GE( stamps.size(), firstSegment.size() );
    EXPECT_EQ( Points( stamps.begin(), stamps.begin() + static_cast<long>( firstSegment.size() ) ), firstSegment )
        << "each move paints its segment into the buffer, 16 pixels in";

    CSmartPtr<CSprite> stroke = canvas.EndDrawing();
    // The sprite takes the final dirty rectangle (-11, 89, 152, 62), and both the blit source and
    // the clean are that rectangle moved by 16, giving (5, 105).
    EXPECT_EQ( stroke->GetRect(), CRect<int>( -11, 89, 152, 62 ) ) << "the sprite covers exactly what was painted";
    EXPECT_EQ( Buffer()->myBlits.back().source, CRect<int>( 5, 105, 152, 62 ) );
    EXPECT_EQ( Buffer()->myCleans.back(), CRect<int>( 5, 105, 152, 62 ) );
}

TEST_F( DrawingInterfaceTest, StartingAgainDuringAStrokeOnlyMovesThePen )
{
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    canvas.StartDrawing( CPoint<int>( 200, 100 ) );
    EXPECT_EQ( canvas.GetDirtyRect(), CRect<int>( 94, 94, 12, 12 ) ) << "the first rectangle stays";
    canvas.DrawTo( CPoint<int>( 210, 100 ) );
    EXPECT_EQ( Buffer()->Stamps(), Row( 202 + 16, 210 + 16, 116 ) ) << "painting continues from the second point";
    // The dirty rectangle is the union of the first tap's rectangle and the new segment, spanning
    // x 94..221.
    EXPECT_EQ( canvas.GetDirtyRect(), CRect<int>( 94, 89, 127, 22 ) );

    canvas.CancelDrawing();
    EXPECT_FALSE( canvas.IsDrawing() );
    canvas.DrawTo( CPoint<int>( 300, 300 ) );
    // The five stamps are 202, 204, 206, 208 and 210 from before the cancel; the move after it
    // adds none.
    EXPECT_EQ( Buffer()->Stamps().size(), 5u ) << "idle: a move only records the point";
}

TEST_F( DrawingInterfaceTest, CancellingHidesAndCleansWithoutASprite )
{
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    canvas.DrawTo( CPoint<int>( 120, 100 ) );
    canvas.CancelDrawing();
    // The factory holds only the live buffer, so no sprite surface was made.
    EXPECT_EQ( bed.factory.myBuffers.size(), 1u ) << "no sprite was made";
    EXPECT_EQ( canvas.GetStrokeSprite()->GetScrollRect(), hidden );
    // The clean is the dirty rectangle (94, 89, 37, 22) moved by 16.
    EXPECT_EQ( Buffer()->myCleans.back(), CRect<int>( 110, 105, 37, 22 ) );
}

TEST_F( DrawingInterfaceTest, AStrokeOffTheBufferCopiesAndCleansOnlyWhatTheBufferHolds )
{
    canvas.StartDrawing( CPoint<int>( -20, 5 ) );
    CSmartPtr<CSprite> stroke = canvas.EndDrawing();
    // The tap at (-20, 5) has the dirty rectangle (-26, -1, 12, 12). In the buffer this becomes
    // (-10, 15, 12, 12), of which only x 0..2 exists, so 2 columns are copied to x 10 of the
    // 12-wide sprite.
    EXPECT_EQ( stroke->GetRect(), CRect<int>( -26, -1, 12, 12 ) );
    ASSERT_EQ( Buffer()->myBlits.size(), 1u );
    EXPECT_EQ( Buffer()->myBlits[ 0 ].source, CRect<int>( 0, 15, 2, 12 ) ) << "cut at the buffer's left edge";
    EXPECT_EQ( Buffer()->myBlits[ 0 ].target, CRect<int>( 10, 0, 2, 12 ) ) << "kept in its place in the copy";
    EXPECT_EQ( Buffer()->myCleans.back(), CRect<int>( 0, 15, 2, 12 ) );
}

TEST_F( DrawingInterfaceTest, LightDrawingPaintsNothingAndGivesNoSprite )
{
    bOptionsGamePlayLightDraw = true;
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    canvas.DrawTo( CPoint<int>( 150, 100 ) );
    EXPECT_TRUE( Buffer()->Stamps().empty() );
    // Light drawing still grows the dirty rectangle to x 94..161, and ending the stroke still
    // hides the sprite and cleans (110, 105, 67, 22).
    EXPECT_EQ( canvas.GetDirtyRect(), CRect<int>( 94, 89, 67, 22 ) ) << "the rectangles are still kept";
    EXPECT_EQ( canvas.EndDrawing().Get(), nullptr );
    EXPECT_EQ( bed.factory.myBuffers.size(), 1u );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetScrollRect(), hidden );
    EXPECT_EQ( Buffer()->myCleans.back(), CRect<int>( 110, 105, 67, 22 ) );
}

TEST_F( DrawingInterfaceTest, DepthsColourAndBrushAreTheInterfacesSettings )
{
    canvas.SetDrawingZ( 57 );
    canvas.SetOutputDrawingZ( 58 );
    canvas.SetDrawingColor( Color( 10, 20, 30, 0 ) );
    EXPECT_EQ( canvas.GetStrokeSprite()->GetZ(), 57 );
    EXPECT_EQ( canvas.GetDrawingColor(), Color( 10, 20, 30, 0 ) ) << "as set";
    canvas.StartDrawing( CPoint<int>( 100, 100 ) );
    canvas.DrawTo( CPoint<int>( 104, 100 ) );
    ASSERT_FALSE( Buffer()->myStampRecord.myStamps.empty() );
    // The colour is set with alpha 0, but every stamp is recorded with alpha 255.
    EXPECT_EQ( Buffer()->myStampRecord.myStamps[ 0 ].colour, Color( 10, 20, 30, 255 ) ) << "the brush paints opaque";
    // SetOutputDrawingZ sets the depth of the finished sprite, while SetDrawingZ sets only the
    // depth of the live one.
    EXPECT_EQ( canvas.EndDrawing()->GetZ(), 58 );

    // The same file name does not reload, even when the file has changed since.
    bed.factory.AddImage( "data/big_stamp.png", 16, 16, Color( 0, 0, 0, 255 ) );
    const std::string big = "<Brush>\n<BrushImage image_file=\"data/big_stamp.png\">\n</BrushImage>\n</Brush>\n";
    bed.folder.Write( "ink_brush.xml", big );
    // Loading under the same name keeps the brush already held, so its largest size is still
    // reach.
    canvas.LoadBrushFromFile( bed.brushFile );
    EXPECT_EQ( canvas.GetBrush().GetMaxSize(), CPoint<int>( reach, reach ) );
    const std::string other = bed.folder.Write( "big_brush.xml", big ).string();
    canvas.LoadBrushFromFile( other );
    EXPECT_EQ( canvas.GetBrushFile(), other );
    // A new name loads the 16 x 16 stamp, and its largest size is taken from the stamp's diagonal.
    EXPECT_EQ( canvas.GetBrush().GetMaxSize(), CPoint<int>( 23, 23 ) ) << "sqrt(16 * 16 * 2) = 22.6";
}

TEST( DrawingBrush, ADrawingsBrushIsReadOnlyFromTheGamesDataOrThePlayersFolder )
{
    CDrawingBed bed;
    testsupport::CTempFolder elsewhere;
    const std::string brush = testsupport::ReadText( bed.brushFile );
    const std::string outside = elsewhere.Write( "brush.xml", brush ).string();
    // The link lies inside the player's folder but points outside it, and the working directory is
    // moved to the outside folder. The relative and /proc/self/cwd names therefore reach a real
    // brush file, and they must still be refused.
    std::filesystem::create_symlink( outside, bed.folder.Path() / "link.xml" );
    std::filesystem::current_path( elsewhere.Path() );
    // The names a drawing once read from anywhere.
    for( const std::string& name : { outside, "/" + outside, std::string( "/proc/self/cwd/brush.xml" ),
                                     std::string( "link.xml" ), std::string( "bundle/../../../../../etc/passwd" ),
                                     std::string( "/etc/passwd" ) } )
    {
        bed.log.lines.clear();
        // For each refused name the brush stays empty, the XML read count does not change, and a
        // warning names the file.
        const size_t reads = ceng::XmlFilesRead();
        ceng::CBrush refused;
        quillo::InitBrush( refused, name );
        EXPECT_TRUE( refused.IsEmpty() ) << name;
        EXPECT_EQ( ceng::XmlFilesRead(), reads ) << name << ": nothing is read";
        EXPECT_TRUE( bed.log.Contains( "[WARNING] Brush: the file \"" + name + "\" is refused" ) ) << name;
    }
    // The player's own brush, by its full name or its name in the folder.
    for( const std::string& name : { bed.brushFile, std::string( "ink_brush.xml" ) } )
    {
        ceng::CBrush read;
        quillo::InitBrush( read, name );
        // Both the full path and the bare name load the fixture brush, whose largest size is
        // reach.
        EXPECT_EQ( read.GetMaxSize(), CPoint<int>( reach, reach ) ) << name;
    }
}

// --- Drawing sprites of stored drawings --------------------------------------------

class CreateDrawingTest : public ::testing::Test
{
protected:
    // Slow drawing is switched back off, with 1000, so a test that turns it on does not affect
    // later ones.
    ~CreateDrawingTest() override { quillo::SetSlowDrawing( false, 1000 ); }

    // A single drawing in the test brush.
    CQuilloDrawingData* Drawing( const std::vector<Vec>& points, const CPoint<int>& centre,
                                 const Color& colour = Color( 1, 2, 3, 255 ) )
    {
        // The caller owns the result; the tests either wrap it in a unique_ptr or pass it to
        // AddDrawing.
        CQuilloDrawingData* drawing = new CQuilloDrawingData( points, colour, centre );
        drawing->myBrushFile = bed.brushFile;
        return drawing;
    }

    CDrawingBed bed;
};

TEST_F( CreateDrawingTest, ADrawingIsPaintedWhereItLiesWithAFivePixelMargin )
{
    std::unique_ptr<CQuilloDrawingData> line( Drawing( { Vec( 10.0f, 10.0f ), Vec( 30.0f, 10.0f ) }, CPoint<int>( 20, 12 ) ) );
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( line.get(), false, 1.0f );
    ASSERT_NE( sprite.Get(), nullptr );
    // Worked through: points from 10 to 30 at y 10, plus a 5-pixel margin, give x 5..35 and y
    // 5..15. The centre (20, 12) minus the origin (5, 5) is (15, 7), and the stamps run from 7 to
    // 25 along y 5.
    EXPECT_EQ( sprite->GetRect(), CRect<int>( 5, 5, 30, 10 ) );
    EXPECT_EQ( sprite->GetZ(), 110 );
    ASSERT_NE( sprite->GetCenterPointImpl(), nullptr );
    EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myCenterX, 15.0f ) << "the centre, relative to the sprite";
    EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myCenterY, 7.0f );
    EXPECT_EQ( InkOf( sprite.Get() )->Stamps(), Row( 7, 25, 5 ) );
    EXPECT_EQ( InkOf( sprite.Get() )->myStampRecord.myStamps[ 0 ].colour, Color( 1, 2, 3, 255 ) );

    std::unique_ptr<CQuilloDrawingData> dot( Drawing( { Vec( 50.0f, 60.0f ) }, CPoint<int>() ) );
    CSmartPtr<CSprite> small = quillo::CreateDrawing( dot.get(), false, 1.0f );
    EXPECT_EQ( small->GetRect(), CRect<int>( 45, 55, 10, 10 ) ) << "one point: an empty 10 x 10 surface";
    EXPECT_TRUE( InkOf( small.Get() )->Stamps().empty() );
    // With a divisor of 2 the 10-pixel surface is painted at a width of 5.
    quillo::CreateDrawing( dot.get(), false, 2.0f );
    EXPECT_EQ( bed.factory.myBuffers.back()->myWidth, 5 ) << "half the resolution";
}

TEST_F( CreateDrawingTest, NothingToPaintGivesNoSprite )
{
    std::unique_ptr<CQuilloDrawingData> empty( Drawing( {}, CPoint<int>() ) );
    CQuilloDrawingDataCollection none;
    CQuilloDrawingDataCollection onlyEmpty;
    onlyEmpty.AddDrawing( Drawing( {}, CPoint<int>() ) );
    // A null drawing, an empty drawing, an empty collection and a collection holding only an empty
    // child all give null. No surface is made for any of them, even with slow drawing on.
    EXPECT_EQ( quillo::CreateDrawing( nullptr, false, 1.0f ).Get(), nullptr );
    EXPECT_EQ( quillo::CreateDrawing( empty.get(), false, 1.0f ).Get(), nullptr );
    EXPECT_EQ( quillo::CreateDrawing( &none, false, 1.0f ).Get(), nullptr );
    EXPECT_EQ( quillo::CreateDrawing( &onlyEmpty, false, 1.0f ).Get(), nullptr );
    quillo::SetSlowDrawing( true, 2000 );
    EXPECT_EQ( quillo::CreateDrawing( empty.get(), false, 1.0f ).Get(), nullptr ) << "slow drawing";
    EXPECT_TRUE( bed.factory.myBuffers.empty() );

    // 5000 pixels plus a 5-pixel margin on each side is 5010, which is past the limit.
    std::unique_ptr<CQuilloDrawingData> huge( Drawing( { Vec( 0.0f, 0.0f ), Vec( 5000.0f, 0.0f ) }, CPoint<int>() ) );
    quillo::SetSlowDrawing( false, 1000 );
    EXPECT_EQ( quillo::CreateDrawing( huge.get(), false, 1.0f ).Get(), nullptr );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] A drawing of 5010 x 10 pixels is too large" ) );
}

TEST_F( CreateDrawingTest, ADrawingSpanningMoreThan1024ScreenPixelsASideIsLeftOutWithAWarning )
{
    // The limit counts the five-pixel margin on each side and does not depend on the
    // resolution a drawing is painted at.
    struct Case
    {
        Vec end;
        float divisor;
        bool painted;
        const char* why;
    };
    // Worked through: 1014 plus 10 pixels of margin is 1024, the largest size painted, and 1015
    // gives 1025. A divisor of 2 is refused too, because the limit counts screen pixels. 470 x 310
    // becomes 480 x 320.
    const Case cases[] = {
        { Vec( 1014.0f, 0.0f ), 1.0f, true, "1024 wide with its margin: the largest painted" },
        { Vec( 1015.0f, 0.0f ), 1.0f, false, "one pixel more" },
        { Vec( 0.0f, 1015.0f ), 1.0f, false, "as tall" },
        { Vec( 470.0f, 310.0f ), 1.0f, true, "across the whole screen" },
        { Vec( 1015.0f, 0.0f ), 2.0f, false, "at half the resolution too" },
    };
    for( const Case& c : cases )
    {
        bed.log.lines.clear();
        std::unique_ptr<CQuilloDrawingData> drawing( Drawing( { Vec( 5.0f, 5.0f ), Vec( 5.0f, 5.0f ) + c.end }, CPoint<int>() ) );
        CSmartPtr<CSprite> sprite = quillo::CreateDrawing( drawing.get(), false, c.divisor );
        EXPECT_EQ( sprite.Get() != nullptr, c.painted ) << c.why;
        EXPECT_EQ( bed.log.Contains( "[WARNING] A drawing of" ), !c.painted ) << c.why;
    }
    EXPECT_TRUE( bed.log.Contains( "[WARNING] A drawing of 1025 x 10 pixels is too large to paint (more than 1024 a "
                                   "side); it is left out." ) );
}

// A drawing holds its surface while its content plays, as a picture holds its pixels: a
// collection's surface spans its children however short their strokes, so the surface, 4 bytes
// a pixel, is charged to the open load budget's surfaces and one past them is not made.
TEST_F( CreateDrawingTest, ACollectionsSurfaceIsChargedToTheLoadBudgetAndOnePastItIsLeftOut )
{
    // Two dots 990 pixels apart: a surface of 1000 x 10 pixels, 40,000 bytes.
    const auto wide = [ this ] {
        std::unique_ptr<CQuilloDrawingDataCollection> collection( new CQuilloDrawingDataCollection );
        collection->myBrushFile = bed.brushFile;
        collection->AddDrawing( Drawing( { Vec( 10.0f, 10.0f ), Vec( 10.0f, 10.0f ) }, CPoint<int>() ) );
        collection->AddDrawing( Drawing( { Vec( 1000.0f, 10.0f ), Vec( 1000.0f, 10.0f ) }, CPoint<int>() ) );
        return collection;
    };
    ceng::CLoadBudget budget( 100000, 1000000.0, 100, 100000 );
    // The name given to Reset is the one the budget's warning starts with.
    budget.Reset( "Level \"a\"" );
    // The scope makes this budget the open one, so CreateDrawing charges its surfaces to it.
    const ceng::CLoadBudgetScope charged( &budget );
    // Each surface is 40,000 bytes: two come to 80,000, and a third would bring the total to
    // 120,000, past 100,000, so it is refused.
    const bool painted[] = { true, true, false };
    for( const bool expected : painted )
    {
        std::unique_ptr<CQuilloDrawingDataCollection> collection = wide();
        EXPECT_EQ( quillo::CreateDrawing( collection.get(), false, 1.0f ).Get() != nullptr, expected );
    }
    EXPECT_EQ( budget.GetSurfaceBytes(), 80000u );
    EXPECT_EQ( bed.factory.myBuffers.size(), 2u ) << "no surface made for the one refused";
    EXPECT_EQ( bed.log.lines, std::vector<std::string>{ "[WARNING] Level \"a\": a drawing of 1000 x 10 pixels is "
                                                        "not made: its drawings' surfaces would hold more than "
                                                        "100000 bytes in all.\n" } );
}

TEST_F( CreateDrawingTest, ACollectionIsPaintedMovedByItsOffsetWithoutMovingItsChildren )
{
    CQuilloDrawingDataCollection collection;
    collection.myBrushFile = bed.brushFile;
    collection.AddDrawing( Drawing( { Vec( 10.0f, 10.0f ), Vec( 30.0f, 10.0f ) }, CPoint<int>( 20, 10 ) ) );
    // Its centre lands on (0, 0) once moved, so the first child's centre is the collection's.
    collection.AddDrawing( Drawing( { Vec( 10.0f, 40.0f ), Vec( 10.0f, 60.0f ) }, CPoint<int>( -10, -5 ) ) );
    // Worked through: moving by (10, 5) puts the first child at x 20..40 and y 15 and the second
    // at x 20 and y 45..65. With margins this gives x 15..45 and y 10..70, which is the rectangle
    // (15, 10, 30, 60). The centre moves to (30, 15), which is (15, 5) from the sprite's origin.
    collection.myMoveBy = CPoint<int>( 10, 5 );
    const std::vector<Vec> stored = collection.myDrawings[ 0 ]->myPoints;

    // Painting twice shows that the offset is applied to a copy each time rather than added to the
    // children.
    for( int call = 0; call < 2; ++call )
    {
        CSmartPtr<CSprite> sprite = quillo::CreateDrawing( &collection, false, 1.0f );
        ASSERT_NE( sprite.Get(), nullptr );
        EXPECT_EQ( sprite->GetRect(), CRect<int>( 15, 10, 30, 60 ) ) << "call " << call;
        EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myCenterX, 15.0f ) << "(30, 15) from the sprite";
        EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myCenterY, 5.0f );
        const Points stamps = InkOf( sprite.Get() )->Stamps();
        const Points first = Row( 7, 25, 5 );
        EXPECT_EQ( Points( stamps.begin(), stamps.begin() + static_cast<long>( first.size() ) ), first ) << "call " << call;
    }
    EXPECT_EQ( collection.myDrawings[ 0 ]->myPoints, stored ) << "the children stay where they are stored";
    EXPECT_EQ( collection.myDrawings[ 0 ]->myCenterPoint, CPoint<int>( 20, 10 ) );
}

TEST_F( CreateDrawingTest, ADrawingTheEraserReachedIsPaintedStampByStamp )
{
    std::unique_ptr<CQuilloDrawingData> rubbed( Drawing( { Vec( 10.0f, 10.0f ), Vec( 30.0f, 10.0f ) }, CPoint<int>() ) );
    // The eraser's points replace the stroke: 12 and 14 become 7 and 9 on the surface, the
    // repeated 14 is stamped only once, and 20.4 lands on 15.
    rubbed->myUncompressedPoints = { Vec( 12.0f, 10.0f ), Vec( 14.0f, 10.0f ), Vec( 14.0f, 10.0f ), Vec( 20.4f, 10.0f ) };
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( rubbed.get(), false, 1.0f );
    EXPECT_EQ( InkOf( sprite.Get() )->Stamps(), ( Points{ { 7, 5 }, { 9, 5 }, { 15, 5 } } ) )
        << "the rubbed-out stamp sits on its neighbour and is stamped once";
}

} // namespace
