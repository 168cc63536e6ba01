/*
 * Drives CMouseController through moves, presses and releases over a level holding only the ball,
 * then checks the task, camera and cursor singletons. A closed square becomes one removable
 * dynamic box whose sprite follows its body, and strokes that can become nothing leave no trace. A
 * press by the ball kicks it and starts a click timer, during which presses draw and raise a
 * cannot-kick sign. Other tests cover right-button and touchpad removal, a colour change after a
 * stroke, and zoom and pan limits. Options and screen direction are global, so the fixture
 * restores both after each test.
 */
#include "quillo_full/gameplay/cmousecontroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "support/fake_clock.h"

namespace {

using ceng::CPoint;
using quillo::CMouseController;
using quillo::CMouseCursor;
using quillo::CPhysicsTask;
using testsupport::CStroke;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

// What the gameplay passes for each 17 ms step.
const float step_dt = 0.016f;
// The ball rests at the physics origin, screen pixel (240, 243).
const Vec ball_screen( 240.0f, 243.0f );

// Returns a reference into the global options singleton. A change made through it stays for later
// tests unless the fixture's saved copy is written back.
quillo::options::COptionsGameplay& Options()
{
    return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
}

CMouseCursor* Cursor()
{
    return CMouseCursor::GetSingletonPtr();
}

// The float pixel is truncated to int before the camera converts it, matching the whole pixels the
// pointer reports.
Vec ScreenToPhysics( const Vec& p )
{
    return quillo::CCamera::GetSingletonPtr()->ConvertScreenToPhysics(
        CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) ) );
}

// A controller on a level holding only the ball, over ink surfaces with the test brush, on a
// fake clock.
class MouseControllerTest : public ::testing::Test
{
protected:
    // Options are copied in the initializer list, before the body runs, so the copy holds the
    // values every test started with.
    MouseControllerTest() : mySavedOptions( Options() )
    {
        controller.SetPhysicsTask( &task );
        controller.LoadBrushFromFile( bed.brushFile );
        // The listener collects the controller's reports as strings such as "drawing N" or "left
        // x,y", and the tests compare the whole list.
        controller.SetListener( &log );
        // The ball is added at the physics origin, which is pixel (240, 243) as ball_screen gives
        // it, and the level is stepped once before any input.
        task.AddTheBall( Vec( 0.0f, 0.0f ), false );
        task.Update( step_dt );
    }
    ~MouseControllerTest() override
    {
        Options() = mySavedOptions;
        // Some tests end with the button still down (the kick test presses once more at its end),
        // which would otherwise leave the screen direction locked.
        unlockScreenDirection();
    }

    void Move( const Vec& p ) { controller.MouseMove( p ); }

    // The stroke as the pointer draws it with a button.
    void Draw( const CStroke& stroke, unsigned int button = 1 )
    {
        Move( stroke.front() );
        controller.MouseButtonDown( button );
        for( size_t i = 1; i < stroke.size(); ++i )
            Move( stroke[ i ] );
        controller.MouseButtonUp( button );
    }

    // A one-point stroke: move, press and release at the same pixel with the given button.
    void Tap( const Vec& p, unsigned int button = 1 ) { Draw( CStroke{ p }, button ); }

    // Every body but the ball.
    std::vector<b2Body*> Drawn() const
    {
        std::vector<b2Body*> bodies;
        quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
        // Walks Box2D's body list directly and leaves out the ball by pointer, so every other body
        // counts as drawn.
        for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
            if( body != task.GetImpl()->GetBallPhysicsObject() )
                bodies.push_back( body );
        return bodies;
    }

    b2Body* Ball() const { return task.GetImpl()->GetBallPhysicsObject(); }

    quillo::options::COptionsGameplay mySavedOptions;
    // Declared before the task and controller, so by C++ member order it is built before them and
    // destroyed after them.
    testsupport::CFakeClock clock{ 1000 };
    testsupport::CDrawingBed bed;
    CPhysicsTask task;
    CMouseController controller;
    testsupport::CControllerLog log;
};

TEST_F( MouseControllerTest, ASquareBecomesARemovableBoxWhereItWasDrawnAndItsSpriteTurnsWithTheBody )
{
    // A 60-pixel square with its top-left corner at (60, 40). Its centre is (90, 70) and its far
    // corner (120, 100), as the checks below use.
    const CStroke square = testsupport::SquareStroke( 60.0f, 40.0f, 60.0f );
    Move( square.front() );
    controller.MouseButtonDown( 1 );
    EXPECT_TRUE( controller.IsMouseDown() );
    // setScreenDirection returns the direction in force. Here 0 means the request for 1 was
    // refused while the stroke holds the lock.
    EXPECT_EQ( setScreenDirection( 1 ), 0 ) << "the screen keeps its direction while a stroke is drawn";
    for( size_t i = 1; i < square.size(); ++i )
        Move( square[ i ] );
    controller.MouseButtonUp( 1 );
    EXPECT_FALSE( controller.IsMouseDown() );
    EXPECT_EQ( setScreenDirection( 1 ), 1 ) << "unlocked when the finger lifts";
    // Turns the direction back to 0 so the change made by the check above does not carry into
    // later tests.
    setScreenDirection( 0 );

    const std::vector<b2Body*> drawn = Drawn();
    ASSERT_EQ( drawn.size(), 1u );
    b2Body* box = drawn[ 0 ];
    quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( box );
    ASSERT_NE( bridge, nullptr );
    EXPECT_EQ( bridge->GetId(), "removeable" );
    EXPECT_EQ( box->GetType(), b2_dynamicBody );
    ASSERT_NE( box->GetFixtureList(), nullptr );
    EXPECT_EQ( box->GetFixtureList()->GetNext(), nullptr ) << "one fixture";
    ASSERT_EQ( box->GetFixtureList()->GetType(), b2Shape::e_polygon );
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>( box->GetFixtureList()->GetShape() );
    ASSERT_EQ( shape->m_count, 4 );
    b2AABB extent;
    // An identity transform gives the shape's extent in body-local axes, so a turn of the body
    // cannot change the measured size.
    shape->ComputeAABB( &extent, b2Transform( b2Vec2_zero, b2Rot( 0.0f ) ), 0 );
    // 60 pixels: 4 m across (15 px/m) and 4.5 m down (40/3 px/m).
    EXPECT_NEAR( extent.upperBound.x - extent.lowerBound.x, 4.0f, 0.2f );
    EXPECT_NEAR( extent.upperBound.y - extent.lowerBound.y, 4.5f, 0.2f );
    // The square's centre pixel, converted to metres, is where the body's origin must lie, within
    // 0.15 m.
    const Vec centre = ScreenToPhysics( Vec( 90.0f, 70.0f ) );
    EXPECT_NEAR( box->GetPosition().x, centre.x, 0.15f );
    EXPECT_NEAR( box->GetPosition().y, centre.y, 0.15f );
    EXPECT_EQ( task.GetObjectCount(), 1 );

    // The stroke's sprite lies where the stroke was drawn and turns about the body's centre.
    ceng::CSprite* sprite = bridge->GetSprite().Get();
    ASSERT_NE( sprite, nullptr );
    const ceng::CRect<int> rect = sprite->GetRect();
    EXPECT_LE( rect.x, 60 );
    // The sprite may start up to twice the bed's max_size above and to the left of the stroke,
    // leaving room for the brush.
    EXPECT_GE( rect.x, 60 - 2 * testsupport::CDrawingBed::max_size );
    EXPECT_LE( rect.y, 40 );
    EXPECT_GE( rect.y, 40 - 2 * testsupport::CDrawingBed::max_size );
    EXPECT_GE( rect.x + rect.w, 120 );
    EXPECT_GE( rect.y + rect.h, 100 );
    // The sprite's centre must match the body's on-screen position to within a pixel.
    const CPoint<int> onScreen = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( Vec( box->GetPosition().x, box->GetPosition().y ) );
    EXPECT_NEAR( sprite->GetCenterPos().x, onScreen.x, 1.0f );
    EXPECT_NEAR( sprite->GetCenterPos().y, onScreen.y, 1.0f );

    // The body keeps the stroke it was drawn from.
    std::unique_ptr<quillo::CQuilloDrawingData> data( bridge->GetDrawingData() );
    ASSERT_NE( data, nullptr );
    EXPECT_GT( data->myPoints.size(), 40u ) << "the full-detail points";
    // The listener heard exactly one event, and it names the same point count as the stored
    // drawing data.
    EXPECT_EQ( log.events, std::vector<std::string>{ "drawing " + std::to_string( data->myPoints.size() ) } )
        << "the recorder heard of the same stroke";
    EXPECT_EQ( data->myBrushFile, bed.brushFile );

    // A spin of 2 rad/s and 30 steps of 0.016 s (0.48 s in all) let the box fall and turn before
    // the sprite is checked again.
    box->SetAngularVelocity( 2.0f );
    for( int i = 0; i < 30; ++i )
        task.Update( step_dt );
    const CPoint<int> fallen = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( Vec( box->GetPosition().x, box->GetPosition().y ) );
    EXPECT_GT( fallen.y, onScreen.y + 10 ) << "it falls";
    ASSERT_NE( sprite->GetCenterPointImpl(), nullptr );
    EXPECT_NEAR( sprite->GetCenterPos().x, fallen.x, 1.0f );
    EXPECT_NEAR( sprite->GetCenterPos().y, fallen.y, 1.0f );
    // The sprite's angle is the body's angle minus the rotation the body had when it was made, so
    // the stroke as drawn is angle 0.
    EXPECT_NEAR( sprite->GetCenterPointImpl()->myAngle, box->GetAngle() - bridge->GetInitialRotation(), 0.01f )
        << "and turns with its body";
}

TEST_F( MouseControllerTest, StrokesThatCannotBecomeAnythingLeaveNothingBehind )
{
    struct
    {
        CStroke stroke;
        bool noticeDue;
        const char* why;
    } cases[] = {
        { CStroke{ Vec( 100.0f, 100.0f ) }, false, "a tap" },
        { testsupport::LineStroke( Vec( 100.0f, 100.0f ), Vec( 104.0f, 100.0f ), 1.0f ), false, "4 pixels long" },
        { testsupport::SquareStroke( 60.0f, 40.0f, 60.0f ), true, "no room for another object" },
    };
    for( const auto& c : cases )
    {
        // Only the third case asks the task to refuse new objects; the first two fail on the
        // stroke itself.
        if( c.noticeDue )
            task.SetNeedShowCantCreateAnymore();
        Draw( c.stroke );
        EXPECT_TRUE( Drawn().empty() ) << c.why;
        // After each failure the mouse path is emptied and the live drawing is cancelled, so
        // nothing carries into the next case.
        EXPECT_TRUE( controller.GetMousePath()->IsEmpty() ) << c.why;
        EXPECT_FALSE( controller.GetDrawingInterface()->IsDrawing() ) << c.why << ": the live stroke is cancelled";
    }
    EXPECT_EQ( task.GetObjectCount(), 0 );
}

TEST_F( MouseControllerTest, ATapByTheBallKicksItAndASecondTapDuringTheCoolDownDraws )
{
    // A move alone, with no press, switches the cursor to the kick icon over the ball.
    Move( ball_screen );
    EXPECT_TRUE( controller.IsOverBall() );
    EXPECT_EQ( Cursor()->GetCursorType(), CMouseCursor::cursor_kickball_icon );

    controller.MouseButtonDown( 1 );
    // The press by the ball is taken as a kick, so no stroke starts and IsMouseDown stays false.
    EXPECT_FALSE( controller.IsMouseDown() ) << "a kick starts no stroke";
    controller.MouseButtonUp( 1 );
    EXPECT_EQ( task.GetKickingCount(), 1 );
    ASSERT_NE( controller.GetClickTimer(), nullptr );
    // The click timer starts on the release, with a 2500 ms cool-down under these options.
    EXPECT_EQ( controller.GetClickTimer()->GetDurationMs(), 2500u );
    EXPECT_EQ( Cursor()->GetCursorType(), CMouseCursor::cursor_kickball_icon ) << "the kick itself is not refused";
    EXPECT_EQ( log.events, std::vector<std::string>{ "left 240,243" } );
    task.Update( step_dt );
    controller.Update();
    EXPECT_NE( Cursor()->GetCursorType(), CMouseCursor::cursor_cantkickball_icon ) << "nor the resting pointer";
    EXPECT_GT( Ball()->GetLinearVelocity().x, 1.0f );
    EXPECT_GT( Ball()->GetAngularVelocity(), 0.0f );

    const ceng::CPoint<int> rolled = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen(
        Vec( Ball()->GetPosition().x, Ball()->GetPosition().y ) );
    // The ball has rolled, so the press follows it to its new pixel to land on it during the
    // cool-down.
    Move( Vec( static_cast<float>( rolled.x ), static_cast<float>( rolled.y ) ) );
    controller.MouseButtonDown( 1 );
    EXPECT_TRUE( controller.IsMouseDown() ) << "during the cool-down a press draws";
    EXPECT_EQ( Cursor()->GetCursorType(), CMouseCursor::cursor_cantkickball_icon ) << "and says it cannot kick";
    controller.MouseButtonUp( 1 );
    EXPECT_EQ( task.GetKickingCount(), 1 );

    // The cool-down runs on application time, 50 ms at most per update.
    for( int i = 0; i < 49; ++i )
    {
        clock.Advance( 100 );
        controller.Update();
    }
    ASSERT_NE( controller.GetClickTimer(), nullptr );
    EXPECT_EQ( controller.GetClickTimer()->GetElapsedMs(), 2450u );
    EXPECT_TRUE( controller.GetClickTimer()->IsFading() );
    clock.Advance( 100 );
    // The 50th update reaches 2500 ms and the timer is removed, which ends the cool-down.
    controller.Update();
    EXPECT_EQ( controller.GetClickTimer(), nullptr );
    Move( ball_screen + Vec( 3.0f, 0.0f ) );
    EXPECT_EQ( Cursor()->GetCursorType(), CMouseCursor::cursor_kickball_icon ) << "a kick is possible again";

    // A pixel far from the ball shows the drawing cursor, and a press there draws.
    Move( Vec( 400.0f, 40.0f ) );
    EXPECT_FALSE( controller.IsOverBall() );
    EXPECT_EQ( Cursor()->GetCursorType(), CMouseCursor::cursor_draw_icon );
    controller.MouseButtonDown( 1 );
    EXPECT_TRUE( controller.IsMouseDown() );
}

// A tap on the ball during the cool-down lasts a few frames while the kicked ball rolls off
// under it: the sign must stay long enough to be read from each refused press, whatever the
// press, the ball and the pointer do meanwhile.
TEST_F( MouseControllerTest, TheCannotKickSignStaysHalfASecondAfterEachRefusedPress )
{
    // The ball where it is now, as the player taps it.
    const auto tapTheBall = [this]( unsigned int pressMs ) {
        // Taps wherever the ball is now, since it keeps rolling between taps.
        const CPoint<int> at = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen(
            Vec( Ball()->GetPosition().x, Ball()->GetPosition().y ) );
        Move( Vec( static_cast<float>( at.x ), static_cast<float>( at.y ) ) );
        controller.MouseButtonDown( 1 );
        clock.Advance( pressMs );
        controller.MouseButtonUp( 1 );
    };
    // Steps the level and the controller for ms, in 17 ms steps; false once the sign is gone.
    const auto signShownThrough = [this]( unsigned int ms ) {
        // Rounds up to whole 17 ms steps: 220 ms runs 13 steps (221 ms), 400 ms runs 24 steps (408
        // ms) and 150 ms runs 9 steps (153 ms).
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            clock.Advance( 17 );
            task.Update( step_dt );
            controller.Update();
            // The cursor shows its sprite exactly while it has one (SetCursor).
            if( Cursor()->GetCursorType() != CMouseCursor::cursor_cantkickball_icon || Cursor()->GetCursorSprite() == nullptr )
                return false;
        }
        return true;
    };
    // The cursor's saved-state count before any sign, so the end can check that the sign pushed at
    // most one state and popped it.
    const int statesBefore = Cursor()->GetSavedStateCount();

    Move( ball_screen );
    tapTheBall( 50 );
    ASSERT_EQ( task.GetKickingCount(), 1 );
    // 0.22 s after the kick the ball is on its way; a 50 ms tap on it is refused.
    EXPECT_FALSE( signShownThrough( 220 ) ) << "the kick itself shows no sign";
    // Pressed during the cool-down, this tap is refused: the kick count stays 1 and the sign
    // appears.
    tapTheBall( 50 );
    EXPECT_EQ( task.GetKickingCount(), 1 );
    EXPECT_TRUE( signShownThrough( 400 ) ) << "shown at least 0.4 s after a 50 ms refused press";

    // A second refused press starts the sign's time again.
    tapTheBall( 50 );
    EXPECT_TRUE( signShownThrough( 400 ) ) << "the second press shows it 0.4 s more";
    // The sign outlives the 408 ms after the second press but is gone within 153 ms more.
    EXPECT_FALSE( signShownThrough( 150 ) ) << "and it goes about half a second after it";
    EXPECT_NE( Cursor()->GetCursorType(), CMouseCursor::cursor_cantkickball_icon );
    EXPECT_LE( Cursor()->GetSavedStateCount(), statesBefore + 1 ) << "the sign's state is popped, no more";

    // A kick once the cool-down is over takes a sign still shown down with it.
    Options().ballClickTimeout = 100;
    // With a 100 ms cool-down now set, this loop lets the running timer end first, giving up after
    // 60 updates of 50 ms.
    for( int i = 0; i < 60 && controller.GetClickTimer() != nullptr; ++i )
    {
        clock.Advance( 50 );
        controller.Update();
    }
    tapTheBall( 50 );
    ASSERT_EQ( task.GetKickingCount(), 2 );
    tapTheBall( 50 );
    // The tap after the second kick falls inside the new 100 ms cool-down and raises the sign.
    ASSERT_TRUE( controller.IsKickRefusedShown() ) << "a press 50 ms after the kick is refused";
    // Three 50 ms updates pass the 100 ms cool-down, so the timer is gone while the sign may still
    // show.
    for( int i = 0; i < 3; ++i )
    {
        clock.Advance( 50 );
        controller.Update();
    }
    ASSERT_EQ( controller.GetClickTimer(), nullptr );
    tapTheBall( 50 );
    // This kick succeeds, and it must take the sign away with it.
    EXPECT_EQ( task.GetKickingCount(), 3 );
    EXPECT_FALSE( controller.IsKickRefusedShown() ) << "the ball can be kicked: the sign goes";
}

TEST_F( MouseControllerTest, KickRules )
{
    struct
    {
        unsigned int button;
        float dx;
        bool inUse;
        unsigned int timeoutMs;
        int countBefore;
        int kicks;
        int countAfter;
        const char* why;
    } cases[] = {
        { 1, 11.0f, true, 2500, 0, 1, 1, "11 px right of the centre is 0.73 m: within 2.5 radii" },
        { 1, 12.0f, true, 2500, 0, 0, 0, "12 px right is 0.8 m: not strictly within" },
        { 4, 0.0f, true, 2500, 0, 1, 1, "the right button kicks too" },
        { 1, 0.0f, false, 2500, 0, 0, 0, "kicks switched off" },
        { 1, 0.0f, true, 0, 0, 3, 3, "no cool-down: every press kicks" },
        { 1, 0.0f, true, 2500, -5, 1, 1, "a negative count starts again from 0" },
    };
    for( const auto& c : cases )
    {
        // Each case gets its own level and a controller with no brush loaded; only kicks are
        // measured.
        CPhysicsTask level;
        level.AddTheBall( Vec( 0.0f, 0.0f ), false );
        level.Update( step_dt );
        level.SetKickingCount( c.countBefore );
        CMouseController kicker;
        kicker.SetPhysicsTask( &level );
        // Options are set per case on the global object, and the fixture's destructor restores
        // them.
        Options().ballClickForceInUse = c.inUse;
        Options().ballClickTimeout = c.timeoutMs;
        kicker.MouseMove( ball_screen + Vec( c.dx, 0.0f ) );
        // Three quick presses. With a 2500 ms cool-down only the first can kick, with none all
        // three do, as countAfter shows.
        for( int press = 0; press < 3; ++press )
        {
            kicker.MouseButtonDown( c.button );
            kicker.MouseButtonUp( c.button );
        }
        EXPECT_EQ( level.GetKickingCount(), c.countAfter ) << c.why;
        if( c.kicks == 0 )
            continue;
        // One step lets the impulse show in the ball's velocity.
        level.Update( step_dt );
        const b2Body* ball = level.GetImpl()->GetBallPhysicsObject();
        if( c.button == 4 )
            EXPECT_LT( ball->GetLinearVelocity().x, -1.0f ) << c.why << ": pushed the other way";
        else
            EXPECT_GT( ball->GetLinearVelocity().x, 1.0f ) << c.why;
        EXPECT_GT( ball->GetAngularVelocity(), 0.0f ) << c.why << ": the same spin for both buttons";
    }
}

TEST_F( MouseControllerTest, ALongGapCountsAsFiftyMillisecondsOfCoolDown )
{
    // A 1000 ms timer, run by the fixture's fake clock.
    CMouseController::CClickTimer timer( 1000 );
    ASSERT_NE( timer.GetBar(), nullptr );
    EXPECT_EQ( timer.GetBar()->GetAlpha(), 255 ) << "shown at once";
    // The 2000 ms gap counts as 50 ms, and 30 ms more makes 80. The bar shows the share left: 1 -
    // 80 / 1000 = 0.92.
    clock.Advance( 2000 );
    timer.Update();
    EXPECT_EQ( timer.GetElapsedMs(), 50u );
    clock.Advance( 30 );
    timer.Update();
    EXPECT_EQ( timer.GetElapsedMs(), 80u );
    ASSERT_EQ( timer.GetBar()->GetType(), ceng::CSprite::sprite_slider );
    EXPECT_FLOAT_EQ( static_cast<ceng::CSliderSprite*>( timer.GetBar() )->GetValue(), 0.92f ) << "the share left";
    EXPECT_FALSE( timer.IsFading() );
    EXPECT_FALSE( timer.IsOver() );
}

TEST_F( MouseControllerTest, TheRightButtonRemovesADrawnBodyButNotTheBall )
{
    Draw( testsupport::SquareStroke( 60.0f, 40.0f, 60.0f ) );
    ASSERT_EQ( Drawn().size(), 1u );
    // Cleared so that only the right-button reports below are compared.
    log.events.clear();

    Options().useTheRightMouseButton = false;
    // With the option off, this tap over the box's centre removes nothing and, as the log check
    // below shows, is not reported.
    Tap( Vec( 90.0f, 70.0f ), 4 );
    EXPECT_EQ( Drawn().size(), 1u ) << "the right button switched off";

    Options().useTheRightMouseButton = true;
    Tap( Vec( 400.0f, 250.0f ), 4 );
    EXPECT_EQ( Drawn().size(), 1u ) << "nothing there";
    Tap( Vec( 90.0f, 70.0f ), 4 );
    EXPECT_TRUE( Drawn().empty() );
    // Both taps made with the option on are reported, including the one that hit nothing.
    EXPECT_EQ( log.events, ( std::vector<std::string>{ "right 400,250", "right 90,70" } ) );

    // Kicks are switched off so a right press on the ball cannot kick it, and only removal is
    // tried.
    Options().ballClickForceInUse = false;
    Tap( ball_screen, 4 );
    EXPECT_NE( Ball(), nullptr ) << "the ball is not removable";
}

TEST_F( MouseControllerTest, WithTouchpadControlsAQuickShortStrokeRemovesInsteadOfDrawing )
{
    Draw( testsupport::SquareStroke( 60.0f, 40.0f, 60.0f ) );
    ASSERT_EQ( Drawn().size(), 1u );
    Options().touchpadControlsInUse = true;

    // Two moves, 100 ms after the last release: quick.
    clock.Advance( 100 );
    // Three points a few pixels apart, drawn 100 ms after the last release over the box's centre
    // (90, 70). The box is removed and no new body is drawn.
    Draw( CStroke{ Vec( 90.0f, 70.0f ), Vec( 92.0f, 70.0f ), Vec( 100.0f, 70.0f ) } );
    EXPECT_TRUE( Drawn().empty() );

    // A second later strokes draw again.
    clock.Advance( 1000 );
    // After a 1000 ms pause the same stroke draws a box again.
    Draw( testsupport::SquareStroke( 60.0f, 40.0f, 60.0f ) );
    EXPECT_EQ( Drawn().size(), 1u );
}

TEST_F( MouseControllerTest, ATakenStrokeSwitchesToARandomColourWhenAsked )
{
    const Color green( 102, 162, 26, 0 );
    // The test expects this colour to be the one chosen after a stroke once that is asked for.
    controller.AddRandomDrawingColor( green );
    Draw( testsupport::SquareStroke( 60.0f, 40.0f, 60.0f ) );
    EXPECT_NE( controller.GetDrawingInterface()->GetDrawingColor(), green ) << "not asked to";

    controller.SetRandomColorAfterStroke( true );
    // Drawn at x = 200 so it does not land on the first box.
    Draw( testsupport::SquareStroke( 200.0f, 40.0f, 60.0f ) );
    EXPECT_EQ( controller.GetDrawingInterface()->GetDrawingColor(), green );
    EXPECT_EQ( Cursor()->GetCursorColor(), Color( 26, 162, 102, 0 ) ) << "the cursor shows it, red and blue exchanged";
}

TEST_F( MouseControllerTest, PanAndZoomKeepTheScreenCovered )
{
    quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
    struct
    {
        int amount;
        float zoom;
        const char* why;
    } zooms[] = {
        { 50, 1.0f, "never below 1" },
        { 300, 3.0f, "three times" },
        { 2000, 10.0f, "never above 10" },
    };
    for( const auto& z : zooms )
    {
        // Each case starts from scale 1. The expected scales match amount / 100 held between 1 and
        // 10.
        camera->SetTransformScale( 1.0f );
        controller.MouseZoom( 0, z.amount );
        EXPECT_FLOAT_EQ( camera->GetTransformScale(), z.zoom ) << z.why;
    }

    camera->SetTransformScale( 1.0f );
    // Offset (240, 160) is the centre of the 480 x 320 screen, the unzoomed view.
    camera->SetTransformOffset( Vec( 240.0f, 160.0f ) );
    controller.MouseScroll( 50, -20 );
    EXPECT_EQ( camera->GetTransformOffset(), Vec( 240.0f, 160.0f ) ) << "unzoomed, the view cannot pan";

    // Pinching open about the left edge keeps that edge where it is, within the limits.
    controller.MouseZoom( static_cast<unsigned short>( 0 ), static_cast<unsigned short>( 160 ), 200 );
    // A zoom of 2 about pixel (0, 160) doubles the x offset to 480, so the left edge stays put.
    EXPECT_FLOAT_EQ( camera->GetTransformScale(), 2.0f );
    EXPECT_EQ( camera->GetTransformOffset(), Vec( 480.0f, 160.0f ) );
    controller.MouseScroll( 100, 500 );
    EXPECT_EQ( camera->GetTransformOffset(), Vec( 480.0f, 320.0f ) ) << "limited to 240 and 160 times the zoom";

    // While the cursor is hidden, scroll and zoom do nothing; the state is popped afterwards.
    Cursor()->PushCursorState( CMouseCursor::cursor_hidden_cursor );
    controller.MouseScroll( -100, 0 );
    controller.MouseZoom( 0, 50 );
    EXPECT_EQ( camera->GetTransformOffset(), Vec( 480.0f, 320.0f ) ) << "ignored while the cursor is hidden";
    EXPECT_FLOAT_EQ( camera->GetTransformScale(), 2.0f );
    Cursor()->PopCursorState();
    // The camera is a singleton, so it is put back to scale 1 and the centred offset for later
    // tests.
    camera->SetTransformScale( 1.0f );
    camera->SetTransformOffset( Vec( 240.0f, 160.0f ) );
}

TEST_F( MouseControllerTest, AZoomInTheMiddleOfAStrokeFinishesIt )
{
    const CStroke square = testsupport::SquareStroke( 60.0f, 40.0f, 60.0f );
    Move( square.front() );
    controller.MouseButtonDown( 1 );
    for( size_t i = 1; i < square.size(); ++i )
        Move( square[ i ] );
    // A zoom while the button is down ends the stroke as a release would, and the square becomes a
    // box.
    controller.MouseZoom( 0, 100 );
    EXPECT_FALSE( controller.IsMouseDown() );
    EXPECT_EQ( Drawn().size(), 1u );
}

TEST( MouseControllerWithoutGraphics, AStrokeWithoutASpriteMakesNothingAndAsksForTheNotice )
{
    testsupport::CFakeClock clock( 1000 );
    CPhysicsTask task;
    CMouseController controller;
    // No brush is loaded, so the stroke has no sprite.
    controller.SetPhysicsTask( &task );
    const CStroke square = testsupport::SquareStroke( 60.0f, 40.0f, 60.0f );
    controller.MouseMove( square.front() );
    controller.MouseButtonDown( 1 );
    for( size_t i = 1; i < square.size(); ++i )
        controller.MouseMove( square[ i ] );
    controller.MouseButtonUp( 1 );
    EXPECT_EQ( task.GetImpl()->GetWorld()->GetBodyCount(), 0 );
    // A stroke with no sprite makes no body and leaves the task unable to create, so the
    // can't-create notice becomes due.
    EXPECT_FALSE( task.CanCreateAnyOne() ) << "the can't-create notice is due";
}

} // namespace
