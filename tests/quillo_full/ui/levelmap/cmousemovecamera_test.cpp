/*
 * Tests the edge-scrolling map camera. A finger in a band along the window's sides builds velocity
 * up to a limit, and the velocity decays outside the bands. The singleton camera's offset steps at
 * most once per 15 ms inside the CameraRectLow/High rectangle. States decide whether the finger
 * scrolls, an animator glide runs, or nothing moves. LoadFromFile takes values from XML and
 * refuses broken ones with warnings. The fixture resets the shared view and the application timer,
 * drives time with a fake clock and moves the finger through the mouse singleton.
 */
#include "quillo_full/ui/levelmap/cmousemovecamera.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/camera/ccamera.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using quillo::CCamera;
using quillo::CMouseMoveCamera;
typedef ceng::math::CVector2<float> Vec;

Vec Offset()
{
    // Reads the singleton camera, where the map camera writes its movement.
    return CCamera::GetSingletonPtr()->GetTransformOffset();
}

// A map camera on a fake clock, the view at its defaults; the finger goes through the mouse
// device as it would in the game.
class MouseMoveCamera : public ::testing::Test
{
protected:
    MouseMoveCamera()
    {
        // The camera is a singleton, so a view left behind by another test would skew every offset
        // here.
        ResetView();
        // The glides run on the application timer: it reads 0 from this test's start.
        ceng::CGlobalAppTimer::GetSingletonPtr()->SetTime( 0 );
    }
    // Put back for whatever runs next, since these tests move the shared view.
    ~MouseMoveCamera() override { ResetView(); }

    static void ResetView()
    {
        CCamera* camera = CCamera::GetSingletonPtr();
        camera->SetTransformScale( 1.0f );
        camera->SetTransformAngle( 0.0f );
        camera->SetTransformOffset( Vec( 240.0f, 160.0f ) );
    }

    // Moves the clock on by ms and updates.
    void After( unsigned int ms )
    {
        // The clock moves first so Update sees the elapsed time and can decide whether a step is
        // due.
        clock.Advance( ms );
        camera.Update();
    }

    // The camera reads the finger from the mouse device, not from the test.
    void Finger( int x, int y ) { ceng::CMouse::GetSingletonPtr()->MouseMove( x, y ); }

    // Every call writes the same camera.xml, so each load reads the latest text; the returned path
    // feeds LoadFromFile.
    std::string File( const std::string& xml ) { return folder.Write( "camera.xml", xml ).string(); }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CTempFolder folder;
    testsupport::CLogCapture log;
    CMouseMoveCamera camera;
};

TEST_F( MouseMoveCamera, AFingerOnABandsEdgeIsOutsideTheBand )
{
    // Bands: x below 80 or above 400, y below 65 or above 255.
    struct Case { int x; int y; float vx; float vy; const char* why; };
    const Case cases[] = {
        { 80, 160, 0.0f, 0.0f, "on the left band's edge" },
        { 400, 160, 0.0f, 0.0f, "on the right band's edge" },
        { 240, 65, 0.0f, 0.0f, "on the top band's edge" },
        { 240, 255, 0.0f, 0.0f, "on the bottom band's edge" },
        { 0, 160, -0.3f, 0.0f, "deep in the left band: 0.25 x -0.3 + 0.75 x -0.3" },
        { 79, 160, -0.0753516f, 0.0f, "just inside: limited to 3 x (1/80)^2" },
        { 480, 320, 0.3f, 0.3f, "the bottom-right corner" },
    };
    for( const Case& c : cases )
    {
        // A fresh camera per row starts from zero velocity, and ResetView undoes the view it moved
        // before the next row.
        CMouseMoveCamera fresh;
        Finger( c.x, c.y );
        clock.Advance( 16 );
        fresh.Update();
        // One update at 16 ms. On a band's edge the velocity stays zero, deep in the left band it
        // reaches -0.3 at once, and the corner at (480, 320) scrolls on both axes.
        EXPECT_NEAR( fresh.GetVelocity().x, c.vx, 1e-6f ) << c.why;
        EXPECT_NEAR( fresh.GetVelocity().y, c.vy, 1e-6f ) << c.why;
        ResetView();
    }
}

TEST_F( MouseMoveCamera, AFingerInABandSpeedsUpToTheLimitAndTheViewStaysInItsRectangle )
{
    Finger( 0, 160 );
    for( int step = 0; step < 20; ++step )
        After( 16 );
    EXPECT_FLOAT_EQ( camera.GetVelocity().x, -3.0f ) << "the maximum speed";
    // A negative x velocity raises the offset's x, here from 240 past 280.
    EXPECT_GT( Offset().x, 280.0f );

    // Outside the bands the speed decays by a quarter each update.
    Finger( 240, 160 );
    After( 16 );
    // From -3.0 to -0.75 in one update: a quarter of the speed is kept.
    EXPECT_FLOAT_EQ( camera.GetVelocity().x, -0.75f );

    Finger( 0, 160 );
    for( int step = 0; step < 200; ++step )
        After( 16 );
    // 480 is the default high x; the offset stops there however long the finger stays.
    EXPECT_FLOAT_EQ( Offset().x, 480.0f ) << "never past the allowed offsets";
}

TEST_F( MouseMoveCamera, TwoUpdatesWithin15MsMoveOnce )
{
    Finger( 0, 160 );
    After( 16 );
    const float once = Offset().x;
    EXPECT_GT( once, 240.0f );
    // 15 ms since the last step is not enough for another, but one more millisecond is.
    After( 15 );
    EXPECT_EQ( Offset().x, once );
    After( 1 );
    EXPECT_GT( Offset().x, once );
}

TEST_F( MouseMoveCamera, EqualLowAndHighPinAnAxis )
{
    camera.LoadFromFile( File( "<MouseMoveCamera>\n<CameraRectLow x=\"100\" y=\"50\" >\n</CameraRectLow>\n"
                               "<CameraRectHigh x=\"300\" y=\"50\" >\n</CameraRectHigh>\n</MouseMoveCamera>\n" ) );
    // The corner pushes on both axes, yet y never leaves 50 while x still moves.
    Finger( 0, 0 );
    for( int step = 0; step < 10; ++step )
        After( 16 );
    EXPECT_EQ( Offset().y, 50.0f );
    EXPECT_GT( Offset().x, 240.0f );
    // Set offsets are limited too: x rises to the low 100 and y drops to the pinned 50.
    camera.SetCameraOffset( Vec( -1000.0f, 1000.0f ) );
    EXPECT_EQ( Offset(), Vec( 100.0f, 50.0f ) );
}

TEST_F( MouseMoveCamera, OnlyAFingerMovingInABandInterruptsAGlide )
{
    quillo::CCameraTarget target;
    target.offset = Vec( 400.0f, 160.0f );

    Finger( 10, 160 ); // in the band; the update takes the movement in
    // In state_idle the update ignores the finger even though it sits in the band.
    camera.SetState( CMouseMoveCamera::state_idle );
    After( 16 );
    EXPECT_EQ( Offset().x, 240.0f ) << "idle: nothing";

    // A glide to x 400 over 1000 ms. After 200 ms the offset is past 272, the straight-line share
    // of 20%, yet short of 400.
    camera.GetAnimator().AnimateTo( target, 1000 );
    camera.SetState( CMouseMoveCamera::state_gliding );
    Finger( 10, 160 ); // the same position: not a movement
    After( 100 );
    After( 100 );
    EXPECT_FALSE( camera.GetAnimator().IsEmpty() );
    EXPECT_GT( Offset().x, 240.0f + 160.0f * 0.2f ) << "still gliding";
    EXPECT_LT( Offset().x, 400.0f );

    // Movement outside the bands leaves the glide running.
    Finger( 240, 160 ); // moving, but outside the bands
    After( 100 );
    EXPECT_EQ( camera.GetState(), CMouseMoveCamera::state_gliding );

    // Movement within the band ends the glide: the state switches to scrolling and the animator
    // empties.
    Finger( 12, 160 ); // moving within the band
    After( 100 );
    EXPECT_EQ( camera.GetState(), CMouseMoveCamera::state_scrolling );
    EXPECT_TRUE( camera.GetAnimator().IsEmpty() );
}

TEST_F( MouseMoveCamera, AGlideThatIgnoresTheFingerEndsInScrolling )
{
    quillo::CCameraTarget target;
    target.offset = Vec( 300.0f, 100.0f );
    camera.GetAnimator().AnimateTo( target, 200 );
    // state_glide_only runs the glide and keeps the velocity at zero whatever the finger does.
    camera.SetState( CMouseMoveCamera::state_glide_only );
    Finger( 0, 0 );
    After( 100 );
    EXPECT_EQ( camera.GetState(), CMouseMoveCamera::state_glide_only );
    EXPECT_EQ( camera.GetVelocity(), Vec( 0.0f, 0.0f ) );
    After( 150 ); // the glide ends in this update
    // The 200 ms glide is over after 250 ms, so the state is scrolling again and this update picks
    // up the finger in the corner.
    After( 16 );
    EXPECT_EQ( camera.GetState(), CMouseMoveCamera::state_scrolling );
    EXPECT_LT( camera.GetVelocity().x, 0.0f ) << "the finger in the corner scrolls again";
}

TEST_F( MouseMoveCamera, ACameraFileSetsWhatItHasAndRefusesBrokenValues )
{
    // MoveBuffer with x 0, MaxSpeed with y -1 and a nan scale each draw a warning and are refused,
    // while the rect low is taken.
    camera.LoadFromFile( File( "<MouseMoveCamera>\n"
                               "<MoveBuffer x=\"0\" y=\"40\" >\n</MoveBuffer>\n"
                               "<MaxSpeed x=\"5\" y=\"-1\" >\n</MaxSpeed>\n"
                               "<CameraRectLow x=\"-500\" y=\"-200\" >\n</CameraRectLow>\n"
                               "<CameraScale>\nnan\n</CameraScale>\n"
                               "</MouseMoveCamera>\n" ) );
    EXPECT_EQ( camera.GetCameraRectLow(), Vec( -500.0f, -200.0f ) );
    EXPECT_EQ( camera.GetCameraScale(), 1.0f ) << "refused: kept";
    EXPECT_TRUE( log.Contains( "[WARNING] Map camera: the \"MoveBuffer\" (0.000000, 40.000000) is refused" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Map camera: the \"MaxSpeed\"" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Map camera: the \"CameraScale\"" ) );
    // The refused band is not used: a finger at the left edge still scrolls at 0.3.
    Finger( 0, 160 );
    After( 16 );
    // -0.3 is the speed a default camera reaches with a finger at the left edge, so the default
    // band stands.
    EXPECT_FLOAT_EQ( camera.GetVelocity().x, -0.3f );

    camera.LoadFromFile( File( "<MouseMoveCamera>\n<CameraScale>\n0.5\n</CameraScale>\n</MouseMoveCamera>\n" ) );
    EXPECT_EQ( camera.GetCameraScale(), 0.5f );
    // A scale of 0 is refused like nan, keeping the 0.5 loaded before.
    camera.LoadFromFile( File( "<MouseMoveCamera>\n<CameraScale>\n0\n</CameraScale>\n</MouseMoveCamera>\n" ) );
    EXPECT_EQ( camera.GetCameraScale(), 0.5f );
    EXPECT_EQ( camera.GetCameraRectLow(), Vec( -500.0f, -200.0f ) ) << "missing elements keep their values";
    // A missing file changes nothing.
    camera.LoadFromFile( folder.Path().string() + "/missing.xml" );
    EXPECT_EQ( camera.GetCameraScale(), 0.5f );
}

TEST_F( MouseMoveCamera, AimsAtAPointAndAtTheMiddleOfTheIsland )
{
    camera.LoadFromFile( File( "<MouseMoveCamera>\n<CameraRectLow x=\"-200\" y=\"-100\" >\n</CameraRectLow>\n"
                               "<CameraRectHigh x=\"600\" y=\"300\" >\n</CameraRectHigh>\n"
                               "<CameraScale>\n0.5\n</CameraScale>\n</MouseMoveCamera>\n" ) );
    // window - p = (480 - 80, 320 - 20) = (400, 300); the middle is (200, 100); halfway there.
    EXPECT_EQ( camera.CenterCameraTo( Vec( 80.0f, 20.0f ) ), Vec( 300.0f, 200.0f ) );
    // window - p = (5480, -4680); halfway to the middle (200, 100) gives (2840, -2290), limited to
    // the high x 600 and the low y -100.
    EXPECT_EQ( camera.CenterCameraTo( Vec( -5000.0f, 5000.0f ) ), Vec( 600.0f, -100.0f ) ) << "limited";
    EXPECT_EQ( Offset(), Vec( 240.0f, 160.0f ) ) << "aiming moves nothing";

    // The target takes its zoom from CameraScale and its offset from the middle of the rectangle:
    // ((-200 + 600) / 2, (-100 + 300) / 2) = (200, 100).
    const quillo::CCameraTarget target = camera.GetCameraTarget();
    EXPECT_EQ( target.zoom, 0.5f );
    EXPECT_EQ( target.angle, 0.0f );
    EXPECT_EQ( target.offset, Vec( 200.0f, 100.0f ) );
}

} // namespace
