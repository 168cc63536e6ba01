#ifndef QUILLO_TESTS_SUPPORT_HEADLESS_UI_RUN_H
#define QUILLO_TESTS_SUPPORT_HEADLESS_UI_RUN_H

#include <initializer_list>

#include "ceng/applicationfactory.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/ui/uitask.h"
#include "ceng/utils/console/console.h"
#include "mySDL/sdl_events.h"
#include "platform/frame_image.h"
#include "support/fake_clock.h"
#include "support/headless_device.h"

namespace testsupport {

/// The event, ui and graphics tasks on the headless device, run pass by pass on a fake clock;
/// platform records go into the event queue as the shell would put them there.
class CHeadlessUiRun
{
public:
    CHeadlessUiRun() : myClock( 100000 )
    {
        CHeadlessDevice::Get();
        myGfx.Start();
        ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "d3d_use_sprite_device = 0", false );
        myEvents.Start();
        myUi.Start();
    }
    ~CHeadlessUiRun()
    {
        myUi.Stop(); // the widgets and their sprites go before the graphics
        myEvents.Stop();
        myGfx.Stop();
    }

    /// Queues the records, then runs the passes 16 ms apart; the last frame presented.
    platform::CFrameImage Run( std::initializer_list<SDL_Event> records, int passes = 25 )
    {
        for( const SDL_Event& record : records )
            mySDL_PushEventAt( record, 1 );
        for( int pass = 0; pass < passes; ++pass )
        {
            myClock.Advance( 16 );
            myEvents.Update();
            myUi.Update();
            myGfx.Update();
        }
        return CHeadlessDevice::Get().Frame();
    }

private:
    CFakeClock myClock;
    ceng::CTaskGfxD3D myGfx;
    ceng::CTaskEventD3D myEvents;
    ceng::CUiTask myUi;
};

} // namespace testsupport

#endif
