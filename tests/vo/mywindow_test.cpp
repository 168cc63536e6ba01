// The application window in a real window on virtual X displays (Xvfb) of several sizes: the
// window takes the largest whole scale that fits the screen, and the pointer comes back to the
// game through that same scale. Skipped when no X server can be started.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/gl_layer.h"
#include "support/own_process.h"
#include "virtual_display.h"
#include "vo/mywindow.h"

using testsupport::CVirtualDisplay;
using testsupport::WaitFor;

namespace {

// Keeps the first finger that touches.
class CFirstTouch : public platform::ITouchReceiver
{
public:
    void TouchesBegan( const std::vector<platform::CTouch>& touches ) override
    {
        if( !began && !touches.empty() )
        {
            began = true;
            first = touches.front();
        }
    }
    void TouchesMoved( const std::vector<platform::CTouch>& ) override {}
    void TouchesEnded( const std::vector<platform::CTouch>& ) override {}

    bool began = false;
    platform::CTouch first;
};

TEST( MyWindow, TheWindowFitsTheScreenAndThePointerComesBackThroughTheSameScale )
{
    // GLFW starts on the display named when the first window opens: a process of its own.
    if( testsupport::RanInOwnProcess() )
        return;
    // Xvfb has no panels and no window manager: the work area is the whole screen.
    struct Case { const char* screen; int scale; };
    const Case cases[] = {
        { "1920x1080x24", 3 },
        { "1280x800x24", 2 },
        { "800x600x24", 1 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.screen );
        CVirtualDisplay display( c.screen );
        if( display.Get() == nullptr )
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        setenv( "DISPLAY", display.Name().c_str(), 1 );
        std::unique_ptr<platform::CGLLayer> opened = platform::CreateWindowLayer();
        ASSERT_NE( opened, nullptr );
        EXPECT_DOUBLE_EQ( opened->GetWindowScale(), c.scale );
        MyWindow window( std::move( opened ) );
        Window shown = 0;
        XWindowAttributes attributes{};
        ASSERT_TRUE( WaitFor(
            [ & ] {
                shown = display.FindGameWindow();
                return shown != 0 && XGetWindowAttributes( display.Get(), shown, &attributes ) &&
                       attributes.map_state == IsViewable;
            },
            10 ) );
        EXPECT_EQ( attributes.width, 480 * c.scale );
        EXPECT_EQ( attributes.height, 320 * c.scale );

        // A press at the landscape screen point (120, 80) is a finger there: the view point
        // (320 - 80, 120).
        CFirstTouch touch;
        window.SetTouchReceiver( &touch );
        display.Pointer( shown, 120 * c.scale, 80 * c.scale );
        display.Button( true );
        EXPECT_TRUE( WaitFor(
            [ & ] {
                window.Layer().PollEvents();
                return touch.began;
            },
            10 ) );
        display.Button( false );
        window.Layer().PollEvents();
        window.SetTouchReceiver( nullptr );
        EXPECT_NEAR( touch.first.x, 240.0, 0.01 );
        EXPECT_NEAR( touch.first.y, 120.0, 0.01 );
    }
}

} // namespace
