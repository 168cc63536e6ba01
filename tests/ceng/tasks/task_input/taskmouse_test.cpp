/*
 * Checks that the mouse task's cursor lines reach the hardware mouse set on the event bridge. They
 * go both through the application console, by the task's name, and to the task directly. A fake
 * hardware mouse records each request as a word, so a whole run is compared as one string. The
 * fake is set before the task starts and released before it leaves scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_input/taskmouse.h"
#include "ceng/utils/console/console.h"

namespace {

// Records the cursor requests that reach the hardware mouse.
class CFakeHardware : public ceng::IMouseHardware
{
public:
    void MouseCursorShow() override { requests += "show "; }
    void MouseCursorHide() override { requests += "hide "; }
    void MouseChangeCursorTo( ceng::ceng_mouse::hardware_cursor kind ) override
    {
        // The kind is recorded as its number, as the hardware receives it.
        requests += "change" + std::to_string( kind ) + " ";
    }
    void MouseCaptureInput( bool capture ) override { requests += capture ? "grab " : "release "; }

    std::string requests;
};

TEST( MouseTask, CursorCommandsReachTheHardwareMouseThroughTheTasksName )
{
    CFakeHardware hardware;
    ceng::CEventBridge::GetSingletonPtr()->SetHardwareMouse( &hardware );
    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "mouse", "Mouse", 10, nullptr ) );
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    const char* const lines[] = { "Mouse::CursorHide", "Mouse::CursorShow( 1 )", "Mouse::CursorChangeTo( \"cursor_hand\" )",
                                  "Mouse::CursorChangeTo( \"arrow\" )", "Mouse::CaptureInput( 0.6 )",
                                  "Mouse::CaptureInput( 2 )" };
    for( const char* line : lines )
        app->Execute( line, false );
    // CaptureInput( 0.6 ) gives release and 2 gives grab, so a fraction below 1 counts as off.
    EXPECT_EQ( hardware.requests, "hide show change4 change0 release grab " );
    ceng::CEventBridge::GetSingletonPtr()->ReleaseHardwareMouse();
}

TEST( MouseTask, LinesBeforeStartOrAfterStopAreRefused )
{
    CFakeHardware hardware;
    ceng::CEventBridge::GetSingletonPtr()->SetHardwareMouse( &hardware );
    ceng::CTaskMouse task;
    // Lines are refused before Start and after Stop, and refused lines never reach the hardware.
    EXPECT_FALSE( task.Execute( "CursorHide" ) );
    ASSERT_TRUE( task.Start() );
    EXPECT_TRUE( task.Execute( "CursorHide" ) );
    task.Stop();
    EXPECT_FALSE( task.Execute( "CursorShow" ) );
    EXPECT_TRUE( task.Start() ); // a stopped task can start again
    EXPECT_TRUE( task.Execute( "CursorShow" ) );
    // Only the two accepted lines reached the fake.
    EXPECT_EQ( hardware.requests, "hide show " );
    ceng::CEventBridge::GetSingletonPtr()->ReleaseHardwareMouse();
}

} // namespace
