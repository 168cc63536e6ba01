#include "vo/vo_levelstage.h"

#include <cstdlib>

#include "Direct3D/d3d_device.h"
#include "ceng/applicationfactory.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/gameplay/cquillogameplay.h"

namespace {

// Where the clock stands when the process starts, and how far the game has run when a level
// starts.
const unsigned int clock_start_ms = 1000;
// StartRun puts the clock at 1000 + 60000 = 61000 ms.
const unsigned int app_clock_lead_ms = 60000;
const unsigned int random_seed = 17;

quillo::CQuilloGameplay* theGameplay = nullptr;

class CGameTaskStandIn : public ceng::CTask
{
public:
    void Update() override {}
    // Returns false when no gameplay is set, so the line counts as refused; otherwise each line is
    // handed on and accepted.
    bool Execute( const std::string& line ) override
    {
        if( !theGameplay )
            return false;
        theGameplay->Execute( line );
        return true;
    }
};

class CSilentAudioStandIn : public ceng::CTask
{
public:
    void Update() override {}
    bool Execute( const std::string& ) override { return true; }
};

// These names are registered during static initialisation, and VoStageStartTasks starts the tasks
// by the same strings, so the two must match.
const ceng::CTaskRegisterer<CGameTaskStandIn> theGameRegisterer( "levelstage_game" );
const ceng::CTaskRegisterer<CSilentAudioStandIn> theAudioRegisterer( "levelstage_audio" );

} // namespace

VoStageClock* VoStageClock::Install()
{
    VoStageClock* clock = new VoStageClock;
    clock->myNowMs = clock_start_ms;
    // The engine's timer must point at this clock before the application timer singleton is first
    // made, so that the application clock runs on it.
    ceng::CGlobalTimer::myImpl = clock;
    ceng::CGlobalAppTimer::GetSingletonPtr();
    clock->Advance( app_clock_lead_ms );
    ceng::Random( 0, 1 );
    return clock;
}

void VoStageClock::StartRun()
{
    // This sets the time rather than advancing it, so each run starts at 61000 ms however far
    // earlier runs moved the clock.
    myNowMs = clock_start_ms + app_clock_lead_ms;
    std::srand( random_seed );
    ceng::LGMRandom::SetSeed( random_seed );
}

void VoStageStartTasks()
{
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "levelstage_game", "Game", 100, nullptr );
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "levelstage_audio", "Audio", 100, nullptr );
}

void VoStageSetGameplay( quillo::CQuilloGameplay* gameplay )
{
    theGameplay = gameplay;
}

VoStagePointer::VoStagePointer( quillo::CQuilloGameplay& gameplay ) : myGameplay( gameplay )
{
    // Registered for the whole lifetime of the object; the destructor removes it, so the mouse is
    // never left holding this object after it is gone.
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
}

VoStagePointer::~VoStagePointer()
{
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
}

void VoStagePointer::MouseMove( int x, int y )
{
    myGameplay.MouseMove( x, y );
}

void VoStagePointer::MouseButtonDown( unsigned int button )
{
    myGameplay.MouseButtonDown( button );
}

void VoStagePointer::MouseButtonUp( unsigned int button )
{
    myGameplay.MouseButtonUp( button );
}

void VoStagePointer::MouseScroll( int dx, int dy )
{
    myGameplay.MouseScroll( dx, dy );
}

void VoStagePointer::MouseZoom( int first, int amount )
{
    myGameplay.MouseZoom( first, amount );
}

void VoStagePointer::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    myGameplay.MouseZoom( x, y, amount );
}

VoStageInput::~VoStageInput()
{
    // Stops the event task only if Load managed to start it.
    if( myStarted )
        myEvents.Stop();
}

bool VoStageInput::Load( const std::string& file )
{
    // An empty name loads no script, yet the event task is still started.
    if( !file.empty() && !myScript.Load( file ) )
        return false;
    myStarted = myEvents.Start();
    return true;
}

void VoStageInput::BeforeFrame( long frame )
{
    // A record's due time is the start of its frame: frame 1 is at 0 ms and frame 3 is at 34 ms.
    myScript.PushDue( frame, static_cast<unsigned long>( frame - 1 ) * vo_stage_frame_ms );
    myEvents.Update();
}

// The layer object itself is cheap: its EGL display and context come with the device's first
// GL set-up, which a screen that does not draw never asks for.
VoStageScreen::VoStageScreen( bool draws ) : myLayer( platform::CreateHeadlessLayer() )
{
    // The draw mode and the layer are set before the graphics task starts; a screen that does not
    // draw gets a null layer.
    setD3DDrawless( !draws );
    setD3DLayer( draws ? myLayer.get() : nullptr );
    myGfx.Start();
    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "d3d_use_sprite_device = 0", false );
}

VoStageScreen::~VoStageScreen()
{
    // The graphics task stops before the layer is released and detached.
    myGfx.Stop();
    myLayer->ReleaseCurrent();
    setD3DLayer( nullptr );
    setD3DDrawless( false );
}
