// The desktop's mouse buttons on the ball, through the shell's whole input chain: the window's
// callbacks (MyWindow, in a window twice the screen's size), the finger tracker, the event
// queue, the engine's event task, the engine's mouse and the level task. The left button kicks
// the ball right, the right button kicks it left, and a double click kicks it once, right, and
// removes nothing.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "mySDL/sdl_events.h"
#include "platform/gl_layer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "vo/eaglview_touches.h"
#include "vo/mywindow.h"

namespace {
const int window_scale = 2;

// A window layer of twice the screen's size that draws nothing: only its input matters here.
class CScaledWindowLayer : public platform::CGLLayer
{
public:
    bool CreateContext() override { return false; }
    bool HasContext() const override { return false; }
    bool MakeCurrent() override { return false; }
    bool IsCurrent() const override { return false; }
    void ReleaseCurrent() override {}
    bool IsWindow() const override { return true; }
    double GetWindowScale() const override { return window_scale; }
};

// One mouse action of the player: a button (1 left, 2 right, as the window reports them)
// going down or up, some ms after the one before.
struct CAction
{
    int button;
    bool down;
    unsigned int afterMs;
};

class DesktopBallKick : public flowtest::LevelTask
{
protected:
    DesktopBallKick() : myWindow( std::make_unique<CScaledWindowLayer>() )
    {
        mySDL_ClearAllEvent();
        myWindow.SetTouchReceiver( &myTouches );
        myEvents.Start();
    }
    ~DesktopBallKick() override
    {
        myEvents.Stop();
        myWindow.SetTouchReceiver( nullptr );
        mySDL_ClearAllEvent();
    }

    const b2Body* Ball() const { return impl()->GetPhysicsTask()->GetImpl()->GetBallPhysicsObject(); }

    // An engine pass as the engine makes it: the event task first, then the level.
    void EnginePass()
    {
        myEvents.Update();
        Pass();
    }

    // Plays the actions with the pointer on the ball, belowM metres below its middle, in window
    // pixels, and an engine pass after each and every 17 ms between them; the kicks counted
    // after each action. The view is not zoomed or panned: the display shows each screen pixel
    // where it is.
    void PlayOnTheBall( const std::vector<CAction>& actions, std::vector<int>& kicks, float belowM = 0.0f )
    {
        const quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
        const b2Vec2 p = Ball()->GetPosition() + b2Vec2( 0.0f, belowM );
        const ceng::CPoint<int> ball = camera->ConvertPhysicsToScreen( ceng::math::CVector2<float>( p.x, p.y ) );
        const ceng::math::CVector2<float> seen = camera->ConvertMousePosition( ball );
        ASSERT_EQ( ceng::CPoint<int>( static_cast<int>( seen.x ), static_cast<int>( seen.y ) ), ball )
            << "the display point of the ball is the ball's screen point";
        myWindow.CursorMoved( ball.x * window_scale, ball.y * window_scale );
        for( const CAction& action : actions )
        {
            for( unsigned int waited = 17; waited < action.afterMs; waited += 17 )
                EnginePass();
            myMs += action.afterMs;
            myWindow.MouseButton( action.button, action.down, myMs );
            EnginePass();
            kicks.push_back( std::max( impl()->GetPhysicsTask()->GetKickingCount(), 0 ) );
        }
    }

    CEAGLViewTouches myTouches;
    MyWindow myWindow;
    ceng::CTaskEventD3D myEvents;
    // The window's button clock, ms: each row's clicks come long after the row before.
    unsigned int myMs = 0;
};

// Level 12 is the level that needs a left kick: its ball lies on open ground with room on
// both sides once it has settled.
TEST_F( DesktopBallKick, TheLeftButtonKicksRightTheRightButtonLeftAndADoubleClickOnce )
{
    struct Case
    {
        const char* what;
        std::vector<CAction> actions;
        std::vector<int> kicks; // counted after each action
        float direction;        // +1: right, -1: left
        bool refused;    // a click came while the ball rested
    };
    const Case cases[] = {
        // The left button kicks as it goes down, the right one as it comes up.
        { "left button press and release", { { 1, true, 0 }, { 1, false, 60 } }, { 1, 1 }, 1, false },
        { "right button click", { { 2, true, 0 }, { 2, false, 60 } }, { 0, 1 }, -1, false },
        // A quick double click: its second press still lands on the ball the first one kicked.
        { "left double click", { { 1, true, 0 }, { 1, false, 30 }, { 1, true, 50 }, { 1, false, 30 } }, { 1, 1, 1, 1 }, 1, true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        task.Stop();
        Start( "data/levels/level12.xml" );
        impl()->SetLevelMap( nullptr );
        ASSERT_TRUE( PassUntil( [ this ] { return !impl()->IsHeldUntilUncovered(); } ) );
        ASSERT_TRUE( PassUntil( [ this ] { return Ball()->GetLinearVelocity().Length() < 0.05f; } ) )
            << "the ball comes to rest";
        const float restX = Ball()->GetPosition().x;

        myMs += 10000;
        std::vector<int> kicks;
        PlayOnTheBall( c.actions, kicks );
        if( HasFatalFailure() )
            return;
        EXPECT_EQ( kicks, c.kicks );
        EXPECT_NE( impl()->GetMouseController()->GetClickTimer(), nullptr ) << "the ball rests after a kick";
        EXPECT_EQ( impl()->GetMouseController()->IsKickRefusedShown(), c.refused );
        EXPECT_GT( c.direction * Ball()->GetLinearVelocity().x, 1.0f ) << "the kick's direction";
        for( int pass = 0; pass < 20; ++pass )
            EnginePass();
        EXPECT_GT( c.direction * ( Ball()->GetPosition().x - restX ), 0.5f ) << "the ball moved that way";
    }
}

// Level 18's ball rests on a plank of white chalk that a double click removes: a double click
// on the ball kicks it and leaves the chalk, wherever on the ball it lands, its second click
// coming while the ball rests.
TEST_F( DesktopBallKick, ADoubleClickOnTheBallRestingOnChalkKicksItAndLeavesTheChalk )
{
    const std::vector<CAction> doubleClick = { { 1, true, 0 }, { 1, false, 60 }, { 1, true, 150 }, { 1, false, 60 } };
    // Metres below the ball's middle: its middle, its lower half, near its lowest point (its
    // radius is 0.75 m, the chalk's top 0.75 m below its middle, and a double click removes
    // what lies within 0.5 m).
    for( const float belowM : { 0.0f, 0.4f, 0.7f } )
    {
        SCOPED_TRACE( belowM );
        task.Stop();
        Start( "data/levels/level18.xml" );
        impl()->SetLevelMap( nullptr );
        const quillo::CPhysicsTaskImpl* world = impl()->GetPhysicsTask()->GetImpl();
        ASSERT_TRUE( PassUntil( [ this ] { return !impl()->IsHeldUntilUncovered(); } ) );
        ASSERT_TRUE( PassUntil( [ this ] { return Ball()->GetLinearVelocity().Length() < 0.05f; } ) )
            << "the ball comes to rest";
        const b2Body* chalk = world->GetObjectWithId( "removeable_chalk" );
        ASSERT_NE( chalk, nullptr );
        ASSERT_NEAR( chalk->GetPosition().y - Ball()->GetPosition().y, 1.0f, 0.1f ) << "the ball rests on the chalk";

        myMs += 10000;
        std::vector<int> kicks;
        PlayOnTheBall( doubleClick, kicks, belowM );
        if( HasFatalFailure() )
            return;
        EXPECT_EQ( kicks, ( std::vector<int>{ 1, 1, 1, 1 } ) ) << "kicked once";
        EXPECT_EQ( world->GetObjectWithId( "removeable_chalk" ), chalk ) << "the chalk stays";
    }

    // A right click (a double tap) on the chalk's far end soon after a click kicked the ball
    // is not the ball's: it removes the chalk.
    task.Stop();
    Start( "data/levels/level18.xml" );
    impl()->SetLevelMap( nullptr );
    ASSERT_TRUE( PassUntil( [ this ] { return !impl()->IsHeldUntilUncovered(); } ) );
    ASSERT_TRUE( PassUntil( [ this ] { return Ball()->GetLinearVelocity().Length() < 0.05f; } ) );
    const quillo::CPhysicsTaskImpl* world = impl()->GetPhysicsTask()->GetImpl();
    const b2Body* chalk = world->GetObjectWithId( "removeable_chalk" );
    ASSERT_NE( chalk, nullptr );
    const b2Vec2 end = chalk->GetPosition() + b2Vec2( 1.2f, 0.0f );
    myMs += 10000;
    std::vector<int> kicks;
    PlayOnTheBall( { { 1, true, 0 }, { 1, false, 60 } }, kicks );
    const ceng::CPoint<int> point =
        quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( ceng::math::CVector2<float>( end.x, end.y ) );
    myWindow.CursorMoved( point.x * window_scale, point.y * window_scale );
    for( const CAction& action : std::vector<CAction>{ { 2, true, 150 }, { 2, false, 60 } } )
    {
        myMs += action.afterMs;
        myWindow.MouseButton( action.button, action.down, myMs );
        EnginePass();
    }
    EXPECT_EQ( kicks, ( std::vector<int>{ 1, 1 } ) );
    EXPECT_EQ( world->GetObjectWithId( "removeable_chalk" ), nullptr ) << "the chalk is removed";
}

} // namespace
