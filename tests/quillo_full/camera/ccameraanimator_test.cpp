/*
 * Checks CCameraAnimator, which drives the shared camera toward a single AnimateTo target or
 * through a loaded animation file, timed by a fake application clock. Update moves the view only
 * when more than 16 ms have passed since its last move, and counts at most 350 ms per move, so the
 * tests step the clock in slices. The steps of a file run one after another, each starting from
 * the view the last one left. Clear stops everything and restores the default view. Each move is
 * charged to the work meter as animator work. A bad or refused file leaves the animator empty,
 * while a refused AnimateTo leaves the running animation on.
 */
#include "quillo_full/camera/ccameraanimator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "quillo_full/camera/ccamera.h"
#include "support/fake_work_meter.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using ceng::math::CVector2;
using quillo::CCamera;
using quillo::CCameraAnimator;
using quillo::CCameraTarget;

CCamera* Camera()
{
    return CCamera::GetSingletonPtr();
}

// A view away from the defaults, so that a reset shows.
void MoveView( float zoom, float angle, const CVector2<float>& offset )
{
    Camera()->SetTransformScale( zoom );
    Camera()->SetTransformAngle( angle );
    Camera()->SetTransformOffset( offset );
}

void ExpectView( float zoom, float angle, const CVector2<float>& offset, const std::string& why )
{
    EXPECT_NEAR( Camera()->GetTransformScale(), zoom, 1e-5f ) << why;
    EXPECT_NEAR( Camera()->GetTransformAngle(), angle, 1e-5f ) << why;
    EXPECT_NEAR( Camera()->GetTransformOffset().x, offset.x, 1e-3f ) << why;
    EXPECT_NEAR( Camera()->GetTransformOffset().y, offset.y, 1e-3f ) << why;
}

const CVector2<float> home( 240.0f, 160.0f );

// An animator on a fake application clock, from the default view; animation files go to a
// temporary folder and are named by their absolute paths.
class CameraAnimator : public ::testing::Test
{
protected:
    // All tests share the camera, so each one starts and ends on the default view.
    CameraAnimator() { MoveView( 1.0f, 0.0f, home ); }
    ~CameraAnimator() override { MoveView( 1.0f, 0.0f, home ); }

    // Moves the clock on and updates.
    void After( unsigned int ms )
    {
        clock.Advance( ms );
        animator.Update();
    }

    std::string File( const std::string& name, const std::string& xml ) { return folder.Write( name, xml ).string(); }

    testsupport::CFakeClock clock{ 5000 };
    testsupport::CTempFolder folder;
    testsupport::CLogCapture log;
    CCameraAnimator animator;
};

TEST_F( CameraAnimator, ANoughtMsMoveLandsOnTheTargetAtTheFirstUpdatePast16Ms )
{
    CCameraTarget target;
    target.zoom = 2.0f;
    target.angle = 0.5f;
    target.offset = CVector2<float>( 100.0f, 50.0f );
    // A zero-length move still waits for the first update past 16 ms; at 17 ms the whole move
    // lands at once.
    animator.AnimateTo( target, 0 );
    EXPECT_FALSE( animator.IsEmpty() );

    After( 16 );
    ExpectView( 1.0f, 0.0f, home, "16 ms is not enough for a move" );
    After( 1 );
    ExpectView( 2.0f, 0.5f, CVector2<float>( 100.0f, 50.0f ), "17 ms after the start" );
    EXPECT_TRUE( animator.IsEmpty() ) << "the last step ended and the view stays";
    After( 100 );
    ExpectView( 2.0f, 0.5f, CVector2<float>( 100.0f, 50.0f ), "an idle animator leaves the view" );
}

TEST_F( CameraAnimator, UpdatesComeAfterMoreThan16MsAndAdvanceAtMost350 )
{
    CCameraTarget target;
    target.zoom = 2.0f;
    animator.AnimateTo( target, 1000 );
    After( 20 );
    // 20 of 1000 ms is 2 %, so the zoom is 1 + 0.02.
    EXPECT_NEAR( Camera()->GetTransformScale(), 1.02f, 1e-5f );
    After( 10 );
    EXPECT_NEAR( Camera()->GetTransformScale(), 1.02f, 1e-5f ) << "10 ms after the last move: nothing";
    After( 1000 );
    // The 1010 ms gap since the last move is capped at 350, so elapsed becomes 370 and the zoom
    // 1.37. The next 17 ms make 387.
    EXPECT_NEAR( Camera()->GetTransformScale(), 1.37f, 1e-5f ) << "20 ms, then 350 of the 1010 ms gap";
    After( 17 );
    EXPECT_NEAR( Camera()->GetTransformScale(), 1.387f, 1e-5f ) << "the next move counts from the capped one";
}

TEST_F( CameraAnimator, TheViewTurnsTheShorterWayRound )
{
    struct Case
    {
        float from;
        float to;
        float halfWay; // after 500 of 1000 ms
        const char* why;
    };
    // The start angle is shifted by a full turn of 2 pi when that makes the turn shorter. So 0.1
    // becomes 6.383185, and half of the way to 6.2 is 6.383185 - 0.0915925 = 6.2915925.
    const Case cases[] = {
        { 0.1f, 6.2f, 6.2915925f, "0.1 counts as 6.383185: a turn of -0.183, not +6.1" },
        { 6.2f, 0.1f, 0.0084075f, "6.2 counts as -0.083185: a turn of +0.183" },
        { 0.1f, 3.0f, 1.55f, "less than half a turn away: straight there" },
    };
    for( const Case& c : cases )
    {
        Camera()->SetTransformAngle( c.from );
        CCameraTarget target;
        target.angle = c.to;
        animator.AnimateTo( target, 1000 );
        // Two 250 ms updates keep each one under the 350 ms cap, so they add up to exactly 500.
        After( 250 );
        After( 250 );
        EXPECT_NEAR( Camera()->GetTransformAngle(), c.halfWay, 1e-5f ) << c.why;
        After( 250 );
        After( 250 );
        EXPECT_NEAR( Camera()->GetTransformAngle(), c.to, 1e-5f ) << c.why;
        EXPECT_TRUE( animator.IsEmpty() ) << c.why;
    }
}

TEST_F( CameraAnimator, StepsOfAFileRunInTurnEachFromWhereTheLastLeft )
{
    // The Comment element between the animations is skipped. At 100 ms the zoom is done, and the
    // 200 ms pan is half way from (240, 160) to (140, 60), at (190, 110).
    const std::string file = File( "two_steps.xml", "<CameraAnimation>\n"
                                                    "<Animation>\n"
                                                    "<Translate type=\"scale\" length=\"100\"><Target>2</Target></Translate>\n"
                                                    "<Translate type=\"offset\" length=\"200\"><Target x=\"140\" y=\"60\"/></Translate>\n"
                                                    "</Animation>\n"
                                                    "<Comment/>\n"
                                                    "<Animation>\n"
                                                    "<Translate type=\"scale\" length=\"200\"><Target>3</Target></Translate>\n"
                                                    "</Animation>\n"
                                                    "</CameraAnimation>\n" );
    ASSERT_TRUE( animator.LoadAnimation( file ) );

    After( 100 );
    ExpectView( 2.0f, 0.0f, CVector2<float>( 190.0f, 110.0f ), "zoom done, the pan half way" );
    After( 100 );
    ExpectView( 2.0f, 0.0f, CVector2<float>( 140.0f, 60.0f ), "the first step ends with its pan" );
    After( 100 );
    // The first step ended at 200 ms, so by 300 ms the second has run 100 of its 200 ms from zoom
    // 2, giving 2.5.
    EXPECT_NEAR( Camera()->GetTransformScale(), 2.5f, 1e-5f ) << "the second step starts from zoom 2";
    After( 100 );
    ExpectView( 3.0f, 0.0f, CVector2<float>( 140.0f, 60.0f ), "the second step's end" );
    EXPECT_TRUE( animator.IsEmpty() );
}

TEST_F( CameraAnimator, UnknownTranslationsAreSkippedAndAnEmptyStepEndsAtOnce )
{
    // The first step holds only a rotate move and a move with no type, and both are dropped. That
    // empty step ends at the first update without moving anything, and the next step's zero-length
    // angle move lands at the update after.
    const std::string file = File( "rotate.xml", "<CameraAnimation>\n"
                                                 "<Animation><Translate type=\"rotate\" length=\"500\"><Target>1</Target>"
                                                 "</Translate><Translate length=\"500\"/></Animation>\n"
                                                 "<Animation><Translate type=\"angle\" length=\"0\"><Target>0.25</Target>"
                                                 "</Translate></Animation>\n"
                                                 "</CameraAnimation>\n" );
    ASSERT_TRUE( animator.LoadAnimation( file ) );
    After( 20 );
    ExpectView( 1.0f, 0.0f, home, "the step of unknown moves ends without moving anything" );
    EXPECT_FALSE( animator.IsEmpty() );
    After( 20 );
    ExpectView( 1.0f, 0.25f, home, "the next step begins at the next update" );
    EXPECT_TRUE( animator.IsEmpty() );
}

TEST_F( CameraAnimator, EachMoveIsChargedAsAnAnimatorAndAFileWhoseMovesAreRefusedIsNotPlayed )
{
    std::string moves;
    for( int i = 0; i < 5; ++i )
        moves += "<Translate type=\"scale\" length=\"100\"><Target>2</Target></Translate>";
    const std::string file = File( "five.xml", "<CameraAnimation><Animation>" + moves + "</Animation><Animation>" +
                                                   moves + "</Animation></CameraAnimation>" );
    {
        testsupport::CFakeWorkMeter meter;
        ASSERT_TRUE( animator.LoadAnimation( file ) );
        // Five moves in each of two animations, each charged once, make 10.
        EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 10u );
    }
    // The eighth move's charge is refused here, so loading stops there: 8 charged, nothing charged
    // past the refusal, and no animation kept.
    testsupport::CFakeWorkMeter meter( 7, testsupport::CFakeWorkMeter::unbounded, { ceng::EWork::animator } );
    EXPECT_FALSE( animator.LoadAnimation( file ) ) << "its eighth move is one too many";
    EXPECT_TRUE( animator.IsEmpty() );
    EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 8u ) << "no move made past the refusal";
}

TEST_F( CameraAnimator, ClearResetsTheViewEvenWhenIdle )
{
    MoveView( 3.0f, 1.0f, CVector2<float>( 10.0f, 20.0f ) );
    // The view is reset even though nothing is running.
    animator.Clear();
    ExpectView( 1.0f, 0.0f, home, "idle" );

    CCameraTarget target;
    target.zoom = 2.0f;
    animator.AnimateTo( target, 1000 );
    After( 100 );
    // Clearing in the middle of a move empties the animator and resets the view, and later updates
    // leave the view alone.
    animator.Clear();
    EXPECT_TRUE( animator.IsEmpty() );
    ExpectView( 1.0f, 0.0f, home, "running" );
    After( 100 );
    ExpectView( 1.0f, 0.0f, home, "nothing runs after a clear" );
}

TEST_F( CameraAnimator, ANewAnimationReplacesTheOldFromTheViewAsItIs )
{
    CCameraTarget target;
    target.zoom = 3.0f;
    animator.AnimateTo( target, 200 );
    After( 100 );
    target.zoom = 1.0f;
    target.offset = CVector2<float>( 0.0f, 0.0f );
    // The new move starts from the view as it stands, zoom 2 after 100 of 200 ms toward 3. After
    // 50 of its 100 ms the zoom is half way to 1 (1.5), and the offset is half way from (240, 160)
    // to (0, 0).
    animator.AnimateTo( target, 100 );
    EXPECT_NEAR( Camera()->GetTransformScale(), 2.0f, 1e-5f ) << "replacing does not reset the view";
    After( 50 );
    ExpectView( 1.5f, 0.0f, CVector2<float>( 120.0f, 80.0f ), "half way from zoom 2" );
}

TEST_F( CameraAnimator, BadFilesAreRefusedWithAWarningAndStopWhatRan )
{
    struct Case
    {
        const char* name;
        const char* xml; // null: no such file
        const char* why;
    };
    // Each bad file must fail to load, log a warning naming the file and stop the zoom started
    // just before it. The cases are a missing file, a cut-off file, a zoom of NaN or 0, an angle
    // given as a word, and a pan of 1e30.
    const Case cases[] = {
        { "missing.xml", nullptr, "a missing file" },
        { "cut.xml", "<CameraAnimation><Animation>", "a file cut off" },
        { "nan.xml", "<CameraAnimation><Animation><Translate type=\"scale\"><Target>nan</Target></Translate>"
                     "</Animation></CameraAnimation>", "a zoom that is no number" },
        { "zero.xml", "<CameraAnimation><Animation><Translate type=\"scale\"><Target>0</Target></Translate>"
                      "</Animation></CameraAnimation>", "zoom 0 shows nothing and breaks the pointer's way back" },
        { "word.xml", "<CameraAnimation><Animation><Translate type=\"angle\"><Target>left</Target></Translate>"
                      "</Animation></CameraAnimation>", "an angle that is a word" },
        { "far.xml", "<CameraAnimation><Animation><Translate type=\"offset\"><Target x=\"1e30\" y=\"0\"/></Translate>"
                     "</Animation></CameraAnimation>", "a pan beyond any pixel" },
    };
    for( const Case& c : cases )
    {
        CCameraTarget target;
        target.zoom = 2.0f;
        animator.AnimateTo( target, 1000 );
        // A null text builds the path but writes no file.
        const std::string file = c.xml ? File( c.name, c.xml ) : ( folder.Path() / c.name ).string();
        log.lines.clear();
        EXPECT_FALSE( animator.LoadAnimation( file ) ) << c.why;
        EXPECT_TRUE( animator.IsEmpty() ) << c.why;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) && log.Contains( c.name ) ) << c.why;
    }
    After( 100 );
    // No update ran between starting each zoom and its failed load, so the view is still at home.
    ExpectView( 1.0f, 0.0f, home, "no animation moved the view" );
}

} // namespace

namespace {

// A move the level's meter refuses changes nothing: the animation that ran runs on.
TEST_F( CameraAnimator, AMoveTheLevelsMeterRefusesLeavesTheRunningAnimationOn )
{
    CCameraTarget target;
    target.zoom = 3.0f;
    animator.AnimateTo( target, 100 );
    {
        // A meter built with 0 refuses the first animator charge. The charge is still counted
        // once, and the running zoom to 3 goes on to its end.
        testsupport::CFakeWorkMeter meter( 0 );
        CCameraTarget other;
        other.zoom = 5.0f;
        animator.AnimateTo( other, 100 );
        EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 1u );
    }
    After( 200 );
    EXPECT_NEAR( Camera()->GetTransformScale(), 3.0f, 1e-5f );
}

} // namespace
