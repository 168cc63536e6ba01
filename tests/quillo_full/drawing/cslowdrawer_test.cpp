/*
 * Tests the slow drawer, which paints a stroke onto its sprite a step at a time after a start
 * delay, run by a fake clock and fake scheduler passes. The fixture turns slow drawing on. Each
 * test creates sprites through CreateDrawing and then inspects the drawers listed in
 * CSlowDrawer::mySlowDrawers, moving time on with PassAt so that each pass runs the scheduled
 * threads once. The bed's ink surfaces record stamp centres, so tests can check where and when
 * stamps land. Teardown stops any leftover drawers, runs one more pass while the surfaces still
 * exist, and restores the global drawing switches.
 */
#include "quillo_full/drawing/cslowdrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing_fixture.h"
#include "support/fake_clock.h"

namespace {

using ceng::CFakeThread;
using ceng::CPoint;
using ceng::CSmartPtr;
using ceng::CSprite;
using quillo::CQuilloDrawingData;
using quillo::CQuilloDrawingDataCollection;
using quillo::CSlowDrawer;
using testsupport::InkOf;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

// The fake clock's starting time. PassAt adds its argument to this, so times in the tests read as
// milliseconds since the drawer was created.
constexpr unsigned int start_ms = 1000;
// The painting period the tests assume: passes placed period_ms + 1 apart are each expected to
// paint exactly one step.
constexpr unsigned int period_ms = 25;

// Slow drawing on (2000 ms) over the test brush and a fake clock standing at start_ms.
class SlowDrawerTest : public ::testing::Test
{
protected:
    // Slow drawing is a global switch, so every test starts with it on at 2000 ms and the
    // destructor turns it off again.
    SlowDrawerTest() { quillo::SetSlowDrawing( true, 2000 ); }

    ~SlowDrawerTest() override
    {
        // Drawers belong to the scheduler: finish what a test left, while the surfaces exist.
        for( CSlowDrawer* drawer : std::vector<CSlowDrawer*>( CSlowDrawer::mySlowDrawers ) )
            drawer->Stop();
        // A stopped drawer stays listed until the next pass (see
        // ADestroyedDrawingFinishesItsStrokeAtOnce), so this pass is what removes them.
        CFakeThread::RunThreads( 0 );
        quillo::SetSlowDrawing( false, 1000 );
        quillo::SetCanWeDrawAlready( true );
    }

    // A stroke from (100, 100) to (200, 100) in the test brush, or along the given points.
    std::unique_ptr<CQuilloDrawingData> Stroke( const std::vector<Vec>& points = { Vec( 100.0f, 100.0f ),
                                                                                    Vec( 200.0f, 100.0f ) } )
    {
        std::unique_ptr<CQuilloDrawingData> stroke( new CQuilloDrawingData( points, Color( 5, 5, 5, 255 ), CPoint<int>( 150, 100 ) ) );
        // Giving every stroke the bed's brush (an 8 x 8 stamp every 2 px, without scatter) makes
        // stamp positions follow the path exactly.
        stroke->myBrushFile = bed.brushFile;
        return stroke;
    }

    // The only drawer there is.
    CSlowDrawer* Drawer() const
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. An empty list returns null, which callers ASSERT against.
        EXPECT_EQ( CSlowDrawer::mySlowDrawers.size(), 1u );
        return CSlowDrawer::mySlowDrawers.empty() ? nullptr : CSlowDrawer::mySlowDrawers.front();
    }

    // One scheduler pass with the clock at start_ms + ms.
    void PassAt( unsigned int ms )
    {
        // The clock is set before the threads run, so the drawers see the new time during this
        // pass.
        clock.Set( start_ms + ms );
        CFakeThread::RunThreads( 0 );
    }

    testsupport::CDrawingBed bed;
    testsupport::CFakeClock clock{ start_ms };
};

TEST_F( SlowDrawerTest, TheStepLengthSpreadsTheStrokeOverTheTimeGiven )
{
    struct Case
    {
        float length;
        unsigned int timeMs;
        float low, high;
        const char* why;
    };
    // Each range is the expected step plus or minus 15 %. 100 px in 40 steps gives 2.5, so 2.125
    // to 2.875. 1000 px in 1000 ms gives 50, so 42.5 to 57.5. With no time, the whole 100 px gives
    // 85 to 115. Short times and empty strokes expect exactly 25 px, the floor.
    const Case cases[] = {
        { 100.0f, 2000, 2.125f, 2.875f, "100 px over 40 steps, give or take 15 %" },
        { 100.0f, 1000, 25.0f, 25.0f, "below 1500 ms at least 25 px" },
        { 100.0f, 1499, 25.0f, 25.0f, "just below 1500 ms" },
        { 1000.0f, 1000, 42.5f, 57.5f, "already above 25 px" },
        { 100.0f, 500, 25.0f, 25.0f, "half a second is not zero seconds" },
        { 100.0f, 0, 85.0f, 115.0f, "no time: the whole stroke in one step" },
        { 0.0f, 3000, 25.0f, 25.0f, "a stroke of no length still gets a step above 0" },
    };
    for( const Case& c : cases )
    {
        // Each case sets its own time, replacing the fixture's 2000 ms.
        quillo::SetSlowDrawing( true, c.timeMs );
        std::unique_ptr<CQuilloDrawingData> stroke = Stroke( { Vec( 100.0f, 100.0f ), Vec( 100.0f + c.length, 100.0f ) } );
        CSmartPtr<CSprite> sprite = quillo::CreateDrawing( stroke.get(), false, 1.0f );
        ASSERT_NE( sprite.Get(), nullptr ) << c.why;
        CSlowDrawer* drawer = Drawer();
        ASSERT_NE( drawer, nullptr ) << c.why;
        EXPECT_GE( drawer->GetStepLength(), c.low ) << c.why;
        EXPECT_LE( drawer->GetStepLength(), c.high ) << c.why;
        // Every case starts painting within 650 ms.
        EXPECT_LE( drawer->GetStartDelay(), 650u );
        EXPECT_TRUE( InkOf( sprite.Get() )->Stamps().empty() ) << "the sprite starts empty";
        // Deleting the stroke finishes its drawer, and the pass removes it, so the next case's
        // Drawer() again finds exactly one.
        stroke.reset();
        CFakeThread::RunThreads( 0 );
    }
}

TEST_F( SlowDrawerTest, AfterItsDelayADrawerPaintsOneStepPerRunUntilTheEnd )
{
    std::unique_ptr<CQuilloDrawingData> stroke = Stroke();
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( stroke.get(), false, 1.0f );
    // The sprite starts 5 px before the stroke on each side. The first point (100, 100) is
    // therefore pen (5, 5), and the end (200, 100) becomes stamp (105, 5).
    ASSERT_EQ( sprite->GetRect(), ceng::CRect<int>( 95, 95, 110, 10 ) );
    CSlowDrawer* drawer = Drawer();
    ASSERT_NE( drawer, nullptr );
    EXPECT_EQ( drawer->GetDrawing(), stroke.get() );
    EXPECT_EQ( drawer->GetTarget().Get(), sprite.Get() );
    EXPECT_EQ( drawer->GetPen(), Vec( 5.0f, 5.0f ) ) << "relative to the sprite";
    // The pen sits on point 0, so the next point aimed at is 1.
    EXPECT_EQ( drawer->GetNextIndex(), 1 );
    ASSERT_NE( sprite->GetCenterPointImpl(), nullptr );
    // 55 is half of the 110 px width.
    EXPECT_FLOAT_EQ( sprite->GetCenterPointImpl()->myCenterX, 55.0f ) << "the drawing's centre";

    const unsigned int delay = drawer->GetStartDelay();
    const float step = drawer->GetStepLength();
    // A pass exactly at the delay is not yet past it, so it paints nothing.
    PassAt( delay );
    EXPECT_EQ( drawer->GetPen(), Vec( 5.0f, 5.0f ) ) << "not before the delay is over";
    EXPECT_TRUE( InkOf( sprite.Get() )->Stamps().empty() );

    PassAt( delay + period_ms + 1 );
    EXPECT_NEAR( drawer->GetPen().x, 5.0f + step, 1e-4f ) << "one step length in the first run";
    PassAt( delay + 2 * period_ms + 2 );
    EXPECT_NEAR( drawer->GetPen().x, 5.0f + 2.0f * step, 1e-4f ) << "and one more in the next";
    for( const CPoint<int>& stamp : InkOf( sprite.Get() )->Stamps() )
        EXPECT_LE( stamp.x, 5.0f + 2.0f * step );

    int runs = 2;
    unsigned int now = delay + 2 * period_ms + 2;
    // The limit of 1000 runs keeps the loop finite if a drawer never finishes.
    while( !CSlowDrawer::mySlowDrawers.empty() && runs < 1000 )
    {
        now += period_ms + 1;
        PassAt( now );
        ++runs;
    }
    EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() ) << "a finished drawer is deleted";
    // With a step of about 2.5, ceil(100 / 2.5) = 40 runs, give or take one.
    EXPECT_NEAR( runs, std::ceil( 100.0f / step ), 1.0 ) << "painting took one run per step";
    const std::vector<CPoint<int> > stamps = InkOf( sprite.Get() )->Stamps();
    ASSERT_FALSE( stamps.empty() );
    EXPECT_EQ( stamps.back(), CPoint<int>( 105, 5 ) ) << "the stroke's end is reached";
}

TEST_F( SlowDrawerTest, WhileDrawingIsNotAllowedTheDrawersWaitAndThenGoOn )
{
    quillo::SetCanWeDrawAlready( false );
    std::unique_ptr<CQuilloDrawingData> stroke = Stroke();
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( stroke.get(), false, 1.0f );
    CSlowDrawer* drawer = Drawer();
    ASSERT_NE( drawer, nullptr );
    // Passes every 26 ms up to 1000 ms reach well past any start delay, which is at most 650 ms,
    // yet nothing may be painted.
    for( unsigned int ms = 0; ms <= 1000; ms += period_ms + 1 )
        PassAt( ms );
    EXPECT_EQ( drawer->GetPen(), Vec( 5.0f, 5.0f ) );
    EXPECT_TRUE( InkOf( sprite.Get() )->Stamps().empty() );

    quillo::SetCanWeDrawAlready( true );
    // 1100 ms is past the delay, so the drawer paints on its first pass after drawing is allowed
    // again.
    PassAt( 1100 );
    EXPECT_NEAR( drawer->GetPen().x, 5.0f + drawer->GetStepLength(), 1e-4f ) << "the first run paints at once";
}

TEST_F( SlowDrawerTest, ADestroyedDrawingFinishesItsStrokeAtOnce )
{
    std::unique_ptr<CQuilloDrawingData> stroke = Stroke();
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( stroke.get(), false, 1.0f );
    CSlowDrawer* drawer = Drawer();
    ASSERT_NE( drawer, nullptr );
    // The second pass comes 26 ms after 700 ms, and both are past the delay, so the stroke is
    // partly painted.
    PassAt( 700 );
    PassAt( 726 );
    ASSERT_LT( drawer->GetPen().x, 105.0f );

    // Deleting the stroke data paints the rest at once and detaches the target. The drawer stays
    // listed until the next pass.
    stroke.reset();
    const std::vector<CPoint<int> > stamps = InkOf( sprite.Get() )->Stamps();
    ASSERT_FALSE( stamps.empty() );
    EXPECT_EQ( stamps.back(), CPoint<int>( 105, 5 ) ) << "the rest, last segment included, is painted";
    EXPECT_EQ( drawer->GetTarget().Get(), nullptr );
    EXPECT_EQ( CSlowDrawer::mySlowDrawers.size(), 1u ) << "until the scheduler's next pass";
    PassAt( 800 );
    EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() );
    EXPECT_EQ( InkOf( sprite.Get() )->Stamps().size(), stamps.size() ) << "nothing more is painted";
}

TEST_F( SlowDrawerTest, FinishingAllPaintsEveryStrokeWholeAtOnceAlsoThoseNotYetAllowedToDraw )
{
    quillo::SetCanWeDrawAlready( false );
    std::unique_ptr<CQuilloDrawingData> first = Stroke();
    // This stroke runs 60 px, so on its own sprite it ends at stamp (65, 5).
    std::unique_ptr<CQuilloDrawingData> second = Stroke( { Vec( 100.0f, 140.0f ), Vec( 160.0f, 140.0f ) } );
    CSmartPtr<CSprite> a = quillo::CreateDrawing( first.get(), false, 1.0f );
    CSmartPtr<CSprite> b = quillo::CreateDrawing( second.get(), false, 1.0f );
    ASSERT_EQ( CSlowDrawer::mySlowDrawers.size(), 2u );
    // Drawing is not allowed yet, so this pass leaves both sprites empty.
    PassAt( 0 );
    EXPECT_TRUE( InkOf( a.Get() )->Stamps().empty() );

    quillo::FinishAllSlowDrawings();
    ASSERT_FALSE( InkOf( a.Get() )->Stamps().empty() );
    ASSERT_FALSE( InkOf( b.Get() )->Stamps().empty() );
    EXPECT_EQ( InkOf( a.Get() )->Stamps().back(), CPoint<int>( 105, 5 ) ) << "to the stroke's end";
    EXPECT_EQ( InkOf( b.Get() )->Stamps().back(), CPoint<int>( 65, 5 ) );
    for( CSlowDrawer* drawer : CSlowDrawer::mySlowDrawers )
        EXPECT_EQ( drawer->GetTarget().Get(), nullptr );
    quillo::FinishAllSlowDrawings(); // stopped drawers, not yet deleted: nothing more
    // One pass removes every drawer that FinishAllSlowDrawings stopped.
    PassAt( 100 );
    EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() );
}

TEST_F( SlowDrawerTest, ACollectionGetsOneDrawerPerChildOnItsOneSurface )
{
    CQuilloDrawingDataCollection collection;
    collection.myBrushFile = bed.brushFile;
    // The move-by offset shifts the sprite to (95 + 10, 95 + 5). Three strokes 10 px apart span 20
    // px, plus 5 px on each side, for a height of 30.
    collection.myMoveBy = CPoint<int>( 10, 5 );
    for( int i = 0; i < 3; ++i )
        collection.AddDrawing( Stroke( { Vec( 100.0f, 100.0f + 10.0f * i ), Vec( 200.0f, 100.0f + 10.0f * i ) } ).release() );
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( &collection, false, 1.0f );
    ASSERT_NE( sprite.Get(), nullptr );
    EXPECT_EQ( sprite->GetRect(), ceng::CRect<int>( 105, 100, 110, 30 ) );
    ASSERT_EQ( CSlowDrawer::mySlowDrawers.size(), 3u );
    for( CSlowDrawer* drawer : CSlowDrawer::mySlowDrawers )
    {
        EXPECT_EQ( drawer->GetTarget().Get(), sprite.Get() );
        EXPECT_LE( drawer->GetStartDelay(), 650u );
        EXPECT_EQ( drawer->GetPen().x, 5.0f ) << "the offset is in the path";
    }
    EXPECT_EQ( collection.myDrawings[ 0 ]->myPoints[ 0 ], Vec( 100.0f, 100.0f ) ) << "the children stay";

    // Removing a child is expected to finish its drawer like a destroyed stroke: the drawer is
    // still listed now and gone after one pass.
    collection.myDrawings.pop_back();
    EXPECT_EQ( CSlowDrawer::mySlowDrawers.size(), 3u );
    PassAt( 0 );
    EXPECT_EQ( CSlowDrawer::mySlowDrawers.size(), 2u ) << "the removed child's drawer finished and went";
}

TEST_F( SlowDrawerTest, AStrokeOfNoLengthEndsInOnePaintingRun )
{
    quillo::SetSlowDrawing( true, 3000 );
    // Three identical points make a stroke of zero length.
    std::unique_ptr<CQuilloDrawingData> dot = Stroke( { Vec( 50.0f, 50.0f ), Vec( 50.0f, 50.0f ), Vec( 50.0f, 50.0f ) } );
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( dot.get(), false, 1.0f );
    ASSERT_NE( Drawer(), nullptr );
    // 651 ms is just past the 650 ms limit on the delay, so one painting run must end the drawer.
    PassAt( 651 );
    EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() );
}

TEST_F( SlowDrawerTest, ADrawingTheEraserReachedIsPaintedAtOnce )
{
    std::unique_ptr<CQuilloDrawingData> rubbed = Stroke();
    // Setting uncompressed points is what the test name calls the eraser reaching the drawing. It
    // makes CreateDrawing paint at once without a drawer, using these points: x 102 and 104 minus
    // the sprite's 95 give stamps at 7 and 9.
    rubbed->myUncompressedPoints = { Vec( 102.0f, 100.0f ), Vec( 104.0f, 100.0f ) };
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( rubbed.get(), false, 1.0f );
    EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() );
    EXPECT_EQ( InkOf( sprite.Get() )->Stamps(), ( std::vector<CPoint<int> >{ { 7, 5 }, { 9, 5 } } ) );
}

} // namespace
