#include "ceng/utils/timer/globaltimer.h"

#include "ceng/utils/timer/timer.h"
#include "mySDL/sdl_timer.h"

namespace ceng {

namespace {

// The root of every timer chain: its reading is the global clock itself, whatever its own
// start or paused state says.
class CDerivedGlobalTimer : public CTimer
{
public:
    CDerivedGlobalTimer() : CTimer( 0 ) {}
    unsigned int GetTime() const override { return CGlobalTimer::GetTime(); }
};

} // namespace

unsigned int CGlobalTimerImplTimeH::GetTime() const
{
    return SDL_GetTicks();
}

CSmartPtr<IGlobalTimerImpl> CGlobalTimer::myImpl( new CGlobalTimerImplTimeH );
unsigned int CGlobalTimer::myOffSet = 0;
unsigned int CGlobalTimer::myPauseTime = 0;
bool CGlobalTimer::myPause = false;

unsigned int CGlobalTimer::GetTime()
{
    if( myPause )
        return myPauseTime;
    if( myImpl.Get() == nullptr )
        return 0;
    return myImpl->GetTime() - myOffSet;
}

CTimer* CGlobalTimer::GetGlobalTimer()
{
    static CDerivedGlobalTimer root;
    return &root;
}

void CGlobalTimer::Pause()
{
    myPauseTime = GetTime();
    myPause = true;
}

void CGlobalTimer::Resume()
{
    // Continuing a running clock would move it back to the last frozen reading.
    if( !myPause )
        return;
    myPause = false;
    myOffSet = myOffSet - myPauseTime + GetTime();
}

} // namespace ceng
