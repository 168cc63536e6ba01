/*
 * Tests the UI task end to end through the event bridge singleton. It covers factory registration
 * and key level, desktop sizing on Start and teardown of the widget tree on Stop, and how the
 * bridge's mouse and key calls reach widgets. It also checks that keyboard bindings above level 5
 * are blocked while a widget holds the focus, and what still works after the task is destroyed.
 * The remaining tests forward cursor requests to a hardware mouse and feed queued platform records
 * through the event task. The fixture starts a fresh task for every test, and on teardown stops it
 * if one is still held, frees it and deletes the keyboard singleton.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/inputdevice/ikeyevent.h"
#include "ceng/inputdevice/keyboard.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/uitask.h"
#include "mySDL/input_records.h"
#include "mySDL/sdl_events.h"
#include "signal_log.h"
#include "support/fake_clock.h"
#include "widget_probe.h"

namespace {

using ceng::CEventBridge;
using ceng::CKeyboard;
using ceng::CRect;
using ceng::CUiTask;
using ceng::ui::CDesktopWidget;
using ceng::ui::CMouseEvent;
using testsupport::CProbeWidget;
using testsupport::Log;
namespace types = ceng::ui::types;

// A widget that notes what the mouse behind each pointer event says.
class CMouseWatcher : public ceng::ui::CWidget
{
public:
    // Covers the whole 400 x 300 region from the desktop's origin, so every pointer position in
    // its test lands on it.
    explicit CMouseWatcher( Log& log ) :
        CWidget( CDesktopWidget::GetSingletonPtr(), CRect<int>( 0, 0, 400, 300 ), false, "watcher", "" ),
        myLog( log )
    {
    }
    void OnMouseEvent( CMouseEvent* event ) override
    {
        // Over and out are skipped, so the log holds only the events caused by moves, presses and
        // releases.
        if( event->GetType() == types::mouse_over || event->GetType() == types::mouse_out )
            return;
        const ceng::ui::IMouse* mouse = event->GetSource();
        const ceng::CPoint<int> delta = mouse->GetDelta();
        // One line per event: the event type number, the buttons on the event, the mouse's
        // held-button mask, then the mouse's delta.
        myLog.push_back( std::to_string( event->GetType() ) + " buttons " + std::to_string( event->GetButtons() ) +
                         " held " + std::to_string( mouse->GetButtons() ) + " delta " + std::to_string( delta.x ) +
                         " " + std::to_string( delta.y ) );
    }

private:
    Log& myLog;
};

// A key binding that counts the keys it is run for.
class CCountingKey : public ceng::IKeyEvent
{
public:
    explicit CCountingKey( int& count ) : myCount( count ) {}
    // The argument is ignored; each run of the binding adds one to the shared counter.
    void Update( int ) override { ++myCount; }

private:
    int& myCount;
};

class UiTask : public ::testing::Test
{
protected:
    UiTask() { task->Start(); }
    // A test may already have stopped and reset the task, so Stop is called only when one is still
    // held; deleting the keyboard drops every binding a test made.
    ~UiTask() override
    {
        if( task )
            task->Stop();
        task.reset();
        CKeyboard::Delete();
    }

    static CEventBridge* Bridge() { return CEventBridge::GetSingletonPtr(); }

    // Built by the default member initializer, so the task exists before the constructor body
    // calls Start.
    std::unique_ptr<CUiTask> task = std::make_unique<CUiTask>();
};

// No fixture here, so the task made by the factory is stopped, freed and the keyboard deleted by
// hand at the end.
TEST( UiTaskType, IsRegisteredAsUiAndRunsKeysAtLevel10UntilStarted )
{
    std::unique_ptr<ceng::CTask> made( ceng::CTaskFactory::GetSingletonPtr()->GetPlugFactory().GetObject( "ui" ) );
    CUiTask* task = dynamic_cast<CUiTask*>( made.get() );
    ASSERT_NE( task, nullptr );
    // The level is 10 before Start and 5 after it, per the two expectations.
    EXPECT_EQ( task->GetLevel(), 10 );
    EXPECT_TRUE( task->UpdateUp() );
    EXPECT_TRUE( task->UpdateDown() );
    task->Start();
    EXPECT_EQ( task->GetLevel(), 5 );
    task->Stop();
    made.reset();
    CKeyboard::Delete();
}

TEST_F( UiTask, StartSizesTheDesktopAndStopThrowsTheTreeAway )
{
    EXPECT_EQ( CDesktopWidget::GetSingletonPtr()->GetRect(), CRect<int>( 0, 0, 1024, 768 ) );
    Log log;
    CProbeWidget* widget = new CProbeWidget( log, CDesktopWidget::GetSingletonPtr(), CRect<int>( 0, 0, 10, 10 ), "W" );
    const ceng::ui::CWidget::CWatch watch( widget );
    // Stop deletes the desktop's children; the watch reports the probe gone, and the desktop's
    // child list is empty.
    task->Stop();
    EXPECT_FALSE( watch.IsAlive() );
    EXPECT_TRUE( CDesktopWidget::GetSingletonPtr()->GetChildren().empty() );
    // Freed here, so the fixture destructor finds no task and skips a second Stop.
    task.reset();
}

TEST_F( UiTask, PointerEventsCarryTheButtonsAndTheMouseKeepsMaskAndDelta )
{
    Log log;
    new CMouseWatcher( log );
    Bridge()->MouseMove( 10, 10, 0, 0 );
    Bridge()->MouseMove( 15, 12, 0, 0 );
    Bridge()->MouseButtonDown( 1 );
    Bridge()->MouseMove( 16, 12, 0, 0 );
    Bridge()->MouseButtonUp( 1 );
    Bridge()->MouseScroll( 3, 3 ); // scrolls do not reach the widgets
    Bridge()->EventEnd();
    // The deltas read as old position minus new: (10, 10) → (15, 12) gives -5 -2, and the
    // button-down keeps the last delta. On the release, the event still carries button 1 while the
    // held mask is already 0.
    EXPECT_EQ( log, ( Log{ "1 buttons 0 held 0 delta -10 -10", "1 buttons 0 held 0 delta -5 -2",
                           "4 buttons 1 held 1 delta -5 -2", "1 buttons 1 held 1 delta -1 0",
                           "5 buttons 1 held 0 delta -1 0", "10 buttons 0 held 0 delta -1 0" } ) );
}

TEST_F( UiTask, KeysGoToTheFocusedWidgetWithTheBridgesCharacter )
{
    Log log;
    new CProbeWidget( log, CDesktopWidget::GetSingletonPtr(), CRect<int>( 10, 10, 100, 20 ), "F", true );
    // A click inside the widget gives it the focus; the log is then cleared so that only the key
    // events are compared.
    Bridge()->MouseMove( 20, 15, 0, 0 );
    Bridge()->MouseButtonDown( 1 );
    Bridge()->MouseButtonUp( 1 );
    log.clear();
    Bridge()->KeyDown( 98, 'b' );
    Bridge()->KeyUp( 98, 'b' );
    EXPECT_EQ( log, ( Log{ "F key_down 98 b", "F key_up 98 b" } ) );
}

TEST_F( UiTask, WhileAWidgetHoldsTheKeyboardBindingsAboveLevel5AreBlocked )
{
    int level10 = 0;
    int level3 = 0;
    CKeyboard::GetSingletonPtr()->BindKey( 97, ceng::CSmartPtr<ceng::IKeyEvent>( new CCountingKey( level10 ) ), 10 );
    // Two bindings for key 97, one at level 10 and one at level 3, each counting its own runs.
    CKeyboard::GetSingletonPtr()->BindKey( 97, ceng::CSmartPtr<ceng::IKeyEvent>( new CCountingKey( level3 ) ), 3 );
    Log log;
    new CProbeWidget( log, CDesktopWidget::GetSingletonPtr(), CRect<int>( 10, 10, 100, 20 ), "F", true );
    const auto typeA = [this]() {
        Bridge()->KeyDown( 97, 'a' );
        Bridge()->KeyUp( 97, 'a' );
        // The bindings run only on the keyboard's Update, not on the bridge's key calls.
        CKeyboard::GetSingletonPtr()->Update();
    };
    EXPECT_FALSE( task->BlockEvents() );
    typeA();
    EXPECT_EQ( level10, 1 );
    Bridge()->MouseMove( 20, 15, 0, 0 );
    Bridge()->MouseButtonDown( 1 ); // the field takes the focus
    Bridge()->MouseButtonUp( 1 );
    EXPECT_TRUE( task->BlockEvents() );
    log.clear();
    typeA();
    EXPECT_EQ( log, ( Log{ "F key_down 97 a", "F key_up 97 a" } ) );
    // While the widget has the focus, the level-10 binding stays at 1 but the level-3 one runs
    // each time, reaching 2.
    EXPECT_EQ( level10, 1 );
    EXPECT_EQ( level3, 2 );
    Bridge()->MouseMove( 500, 500, 0, 0 );
    // A press on empty space drops the focus, and the level-10 binding runs again.
    Bridge()->MouseButtonDown( 1 ); // empty space: the focus goes
    Bridge()->MouseButtonUp( 1 );
    EXPECT_FALSE( task->BlockEvents() );
    typeA();
    EXPECT_EQ( level10, 2 );
}

TEST_F( UiTask, ADestroyedTaskLeavesTheKeyboardDeviceAndTheBridge )
{
    int level10 = 0;
    CKeyboard::GetSingletonPtr()->BindKey( 97, ceng::CSmartPtr<ceng::IKeyEvent>( new CCountingKey( level10 ) ), 10 );
    // After the task is stopped and freed, bridge keys still reach the keyboard and a mouse move
    // is still accepted.
    task->Stop();
    task.reset();
    Bridge()->KeyDown( 97, 'a' );
    Bridge()->MouseMove( 20, 15, 0, 0 );
    CKeyboard::GetSingletonPtr()->Update();
    EXPECT_EQ( level10, 1 );
}

TEST_F( UiTask, CursorRequestsOfTheWidgetsMouseReachTheHardwareMouse )
{
    struct CFakeHardware : public ceng::IMouseHardware
    {
        // Each request is appended in order, so the sequence of calls can be compared as one
        // string.
        void MouseCursorShow() override { requests += "show "; }
        void MouseCursorHide() override { requests += "hide "; }
        void MouseChangeCursorTo( ceng::ceng_mouse::hardware_cursor kind ) override
        {
            requests += "change" + std::to_string( kind ) + " ";
        }
        void MouseCaptureInput( bool ) override {}
        std::string requests;
    } hardware;
    Bridge()->SetHardwareMouse( &hardware );
    ceng::ui::IMouse* mouse = nullptr;
    struct CSourceGrabber : public ceng::ui::CWidget
    {
        CSourceGrabber( ceng::ui::IMouse*& mouse ) :
            CWidget( CDesktopWidget::GetSingletonPtr(), CRect<int>( 0, 0, 100, 100 ), false, "grabber", "" ),
            myMouse( mouse )
        {
        }
        // Keeps the mouse behind the event, so the test can call the widgets' mouse directly.
        void OnMouseEvent( CMouseEvent* event ) override { myMouse = event->GetSource(); }
        ceng::ui::IMouse*& myMouse;
    };
    new CSourceGrabber( mouse );
    Bridge()->MouseMove( 5, 5, 0, 0 );
    ASSERT_NE( mouse, nullptr );
    mouse->HideCursor();
    mouse->ShowCursor();
    mouse->ChangeCursor( ceng::ceng_mouse::cursor_resize_horizontal );
    // ChangeCursor's enum value is forwarded and printed as a plain integer.
    EXPECT_EQ( hardware.requests, "hide show change6 " );
    // Detaches the stack-held fake before it goes out of scope.
    Bridge()->ReleaseHardwareMouse();
}

// Queued platform records through the event task: move onto a button, press, release.
TEST_F( UiTask, QueuedRecordsMakeExactlyOneClickAndMovingOffMakesNone )
{
    testsupport::CFakeClock clock;
    ceng::ui::CButtonWidget* button = new ceng::ui::CButtonWidget(
        CDesktopWidget::GetSingletonPtr(), CRect<int>( 100, 100, 80, 40 ), false, "ok", "", 1 );
    testsupport::CSignalLog signals;
    signals.Listen( *button );
    ceng::CTaskEventD3D events;
    events.Start();
    // Pushes every record first, then one Update of the event task processes the whole batch.
    const auto run = [&events]( std::initializer_list<SDL_Event> records ) {
        for( const SDL_Event& record : records )
            mySDL_PushEventAt( record, 1 );
        events.Update();
    };
    // Moving to (120, 110) lands inside the button (x 100..180, y 100..140); a press and release
    // there log exactly one "click".
    run( { platform::MotionRecord( 120, 110 ), platform::ButtonRecord( true, 1, 120 ),
           platform::ButtonRecord( false, 1, 120 ) } );
    EXPECT_EQ( signals.log, ( Log{ "click" } ) );
    // Advancing the fake clock by 1000 keeps the next press from pairing with the first click as a
    // double click.
    clock.Advance( 1000 ); // no double click either
    // A press on the button, a move off it to x 300 and a release there leave the log at the
    // single earlier "click".
    run( { platform::ButtonRecord( true, 1, 120 ), platform::MotionRecord( 300, 110 ),
           platform::ButtonRecord( false, 1, 300 ) } );
    EXPECT_EQ( signals.log, ( Log{ "click" } ) );
    events.Stop();
}

} // namespace
