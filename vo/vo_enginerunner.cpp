#include "vo/vo_enginerunner.h"

#include <memory>

#include "ceng/ceng.h"
#include "mySDL/input_script.h"
#include "mySDL/sdl_timer.h"
#include "vo/vo_framecapture.h"
#include "vo/vo_levelstage.h"

namespace {

// The engine of the process: made by the first game view and reused by any later one.
std::unique_ptr<ceng::Ceng> ceng_engine;

// Where a stepped clock starts: the same reading in every run, never 0 (some timers take 0
// for "never started").
const unsigned int stepped_clock_start_ms = 1000;

} // namespace

// The engine's time source in a stepped run: it moves only when the runner steps it.
class CEngineRunner::CSteppedClock : public ceng::IGlobalTimerImpl
{
public:
    unsigned int GetTime() const override { return myNowMs; }
    void Step() { myNowMs += vo_stage_frame_ms; }

private:
    unsigned int myNowMs = stepped_clock_start_ms;
};

CEngineRunner::CEngineRunner( const COptions& options ) : myOptions( options )
{
    if( myOptions.steppedClock )
    {
        myPreviousClock = ceng::CGlobalTimer::myImpl;
        mySteppedClock = new CSteppedClock;
        ceng::CGlobalTimer::myImpl = mySteppedClock;
    }
    myStartMs = SDL_GetTicks();
}

CEngineRunner::~CEngineRunner()
{
    if( mySteppedClock != nullptr )
        ceng::CGlobalTimer::myImpl = myPreviousClock;
}

unsigned int CEngineRunner::ElapsedMs() const
{
    // Stepped, the first pass is at 0 ms and each later one a step further.
    if( mySteppedClock != nullptr )
        return myPasses > 0 ? static_cast<unsigned int>( myPasses - 1 ) * vo_stage_frame_ms : 0;
    return SDL_GetTicks() - myStartMs;
}

double CEngineRunner::GameSeconds() const
{
    return mySteppedClock != nullptr ? mySteppedClock->GetTime() / 1000.0 : 0.0;
}

void CEngineRunner::CreateEngine()
{
    if( ceng_engine )
        return;
    // The engine reads its script name the way a program reads its own arguments.
    std::string program = myOptions.program;
    std::string script = myOptions.script;
    char* engineArgs[] = { program.data(), script.data(), nullptr };
    ceng_engine.reset( new ceng::Ceng( 2, engineArgs ) );
    myStartMs = SDL_GetTicks();
}

bool CEngineRunner::SingleLoop()
{
    if( myOver || !ceng_engine || ( myOptions.passes >= 0 && myPasses >= myOptions.passes ) )
        return false;
    ++myPasses;
    if( mySteppedClock != nullptr )
        mySteppedClock->Step();
    if( myOptions.events != nullptr )
        myOptions.events->PushDue( myPasses, ElapsedMs() );
    if( !ceng_engine->SingleLoop() )
    {
        myOver = true;
        return false;
    }
    if( myOptions.capture != nullptr )
    {
        const long frames = myOptions.capture->AfterPass( myPasses );
        if( myOptions.frames > 0 && frames >= myOptions.frames )
            myOver = true;
    }
    return !myOver;
}

bool CEngineRunner::SingleLoopOnlyGfx()
{
    if( myOver || !ceng_engine )
        return false;
    if( !ceng_engine->SingleLoopOnlyGfx() )
        myOver = true;
    return !myOver;
}

int CEngineRunner::MsUntilNextPass()
{
    // Stepped, time moves only with the passes: waiting would only make the run slower.
    if( myOver || !ceng_engine || mySteppedClock != nullptr )
        return 0;
    return ceng_engine->GetMsUntilNextPass();
}
