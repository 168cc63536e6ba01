#include "vo/vo_enginerunner.h"

#include <memory>

#include "ceng/ceng.h"
#include "mySDL/input_script.h"
#include "mySDL/sdl_timer.h"
#include "vo/vo_framecapture.h"

namespace {

// The engine of the process: made by the first game view and reused by any later one.
std::unique_ptr<ceng::Ceng> ceng_engine;

} // namespace

CEngineRunner::CEngineRunner( const COptions& options ) : myOptions( options ), myStartMs( SDL_GetTicks() ) {}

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
    if( myOptions.events != nullptr )
        myOptions.events->PushDue( myPasses, SDL_GetTicks() - myStartMs );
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
    if( myOver || !ceng_engine )
        return 0;
    return ceng_engine->GetMsUntilNextPass();
}
