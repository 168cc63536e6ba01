/*
 * Plays one level frame by frame. CQuilloGameplay owns or borrows a physics task, embeds a mouse
 * controller, and owns a console whose commands act on a target the caller sets, plus an optional
 * recorder or player. LoadFromFile and Reset finalise the playback, run SoftReset and reload the
 * level; SoftReset raises myStartUpPending, which the next Update consumes to run the start-up
 * scripts. Update drains a fixed-step backlog from myStepTimer, stepping the physics, the mouse
 * controller and the playback in that order. It then runs the level clock: paused by Reset,
 * resumed once the cursor shows, and paused for good when the level finishes.
 */
#include "quillo_full/gameplay/cquillogameplay.h"

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/gameplay/cquillogameplaycommands.h"
#include "quillo_full/gameplay/iplayback.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cscriptedevents.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

// One physics step stands for this much play (ms); a frame makes at most max_steps of them.
const unsigned int step_length_ms = 17;
// At 17 ms a step, a frame advances at most 68 ms of play.
const int max_steps_per_frame = 4;
// What the physics task is told for each step: any positive time makes one fixed step.
const float step_dt = 0.016f;
// Levels that have achievements.
const int first_achievement_level = 1;
// Both ends count: levels 1 to 50 report achievements.
const int last_achievement_level = 50;

// The colours a stroke is drawn in, one picked at random after each stroke (alpha 0 is drawn
// opaque).
const ceng::CColor<unsigned char> stroke_colours[] = { ceng::CColor<unsigned char>( 55, 68, 223, 0 ),
                                                       ceng::CColor<unsigned char>( 221, 107, 23, 0 ),
                                                       ceng::CColor<unsigned char>( 102, 162, 26, 0 ) };

} // namespace

// Pairs a console from the application factory with the game's commands registered on it; the
// commands are deleted first.
class CQuilloGameplay::CQuilloGameplayConsole
{
public:
    /// A new console with the game's commands acting on target.
    explicit CQuilloGameplayConsole( IQuilloGameplayInterface* target ) :
        myConsole( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() ),
        myCommands( new CQuilloGameplayCommands( target ) )
    {
        myCommands->Register( myConsole.get() );
    }

    /// The commands go before the console they are registered on.
    ~CQuilloGameplayConsole() { myCommands.reset(); }

    ceng::CConsole* GetConsole() const { return myConsole.get(); }
    CQuilloGameplayCommands* GetCommands() const { return myCommands.get(); }

private:
    std::unique_ptr<ceng::CConsole> myConsole;
    std::unique_ptr<CQuilloGameplayCommands> myCommands;
};

// myOwnedPhysicsTask is declared before myPhysicsTask, so it is already built when its pointer is
// copied.
CQuilloGameplay::CQuilloGameplay() :
    myOwnedPhysicsTask( new CPhysicsTask ),
    myPhysicsTask( myOwnedPhysicsTask.get() ),
    myStepTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myStepLengthMs( step_length_ms ),
    myStartUpPending( false ),
    myLevelClock( *ceng::CGlobalAppTimer::GetSingletonPtr() )
{
    Construct();
}

// myOwnedPhysicsTask stays empty, so neither the destructor nor SetPhysicsTask deletes the
// caller's task.
CQuilloGameplay::CQuilloGameplay( CPhysicsTask* task ) :
    myPhysicsTask( task ),
    myStepTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myStepLengthMs( step_length_ms ),
    myStartUpPending( false ),
    myLevelClock( *ceng::CGlobalAppTimer::GetSingletonPtr() )
{
    Construct();
}

void CQuilloGameplay::Construct()
{
    myConsole.reset( new CQuilloGameplayConsole( this ) );
    myMouseController.SetPhysicsTask( myPhysicsTask );
    // myLevelFile is still empty here, so a new recorder's text file starts with an empty level
    // line until Reset names a level.
    if( CGlobalOptions::GetSingletonPtr()->debug->recordPlayback )
        SetPlayback( new CPlaybackRecorder );
}

CQuilloGameplay::~CQuilloGameplay()
{
    // The playback goes first, while the mouse controller it listens to still exists; the owned
    // task is deleted before the remaining members.
    myPlayback.reset();
    myOwnedPhysicsTask.reset();
}

CBackgroundHandler* CQuilloGameplay::GetBackgroundHandler()
{
    return myPhysicsTask ? myPhysicsTask->GetBackgroundHandler() : nullptr;
}

CPhysicsTask* CQuilloGameplay::GetPhysicsTask()
{
    return myPhysicsTask;
}

CScriptedEvents* CQuilloGameplay::GetScriptedEvents()
{
    return myPhysicsTask ? myPhysicsTask->GetScriptedEvents() : nullptr;
}

CMouseController* CQuilloGameplay::GetMouseController()
{
    return &myMouseController;
}

void CQuilloGameplay::SetPlayback( IPlayback* playback )
{
    // The previous playback is deleted here, even when the new pointer is null.
    myPlayback.reset( playback );
    if( !playback )
        return;
    playback->SetMouseController( GetMouseController() );
    playback->SetLevel( myLevelFile );
    if( !playback->IsRecording() )
        LoadFromFile( playback->GetLevel() );
}

IPlayback* CQuilloGameplay::GetRecorder()
{
    return myPlayback.get();
}

CPhysicsTask* CQuilloGameplay::GetPhysicsTask2()
{
    return GetPhysicsTask();
}

float CQuilloGameplay::GetGameplayTimeSec() const
{
    return myLevelClock.GetSeconds();
}

void CQuilloGameplay::PauseGameplayTimer()
{
    myLevelClock.Pause();
}

bool CQuilloGameplay::LoadFromFile( const std::string& file )
{
    // Reloads even when file is the level already loaded.
    myLevelFile = file;
    return Reset();
}

bool CQuilloGameplay::Reset()
{
    if( myPlayback )
    {
        // Finalize comes before SetLevel: the recorder writes a recording of the play just ended,
        // then starts its text file afresh for the level being loaded.
        myPlayback->Finalize();
        myPlayback->SetLevel( myLevelFile );
    }
    SoftReset();
    // False without a physics task.
    myLevelLoaded = myPhysicsTask && myPhysicsTask->LoadFromFile( myLevelFile, false );
    // Releasing button 1 ends a stroke left half drawn before the reload.
    myMouseController.MouseButtonUp( 1 );
    myMouseController.EndCoolDown();
    myLevelClock.Reset();
    // Update resumes the clock once the cursor is visible.
    myLevelClock.Pause();
    return myLevelLoaded;
}

void CQuilloGameplay::SoftReset()
{
    myConsole->GetCommands()->Clear();
    myMouseController.ClearRandomColors();
    for( const ceng::CColor<unsigned char>& colour : stroke_colours )
        myMouseController.AddRandomDrawingColor( colour );
    // Only a new controller gets a first colour here; later resets keep the current one.
    const bool hadRandomColours = myMouseController.GetRandomColorAfterStroke();
    myMouseController.SetRandomColorAfterStroke( true );
    if( !hadRandomColours )
        myMouseController.SetRandomDrawingColor();
    myMouseController.SetCursorFeedback( true );
    // Consumed by the next Update, so the start-up scripts run once per reset.
    myStartUpPending = true;
}

void CQuilloGameplay::Reset2()
{
    myMouseController.MousPathClear();
    myMouseController.EndCoolDown();
}

void CQuilloGameplay::SetPhysicsTask( CPhysicsTask* task )
{
    // The owned task is deleted only when it is replaced by a different one; passing the same
    // pointer keeps it.
    if( task != myPhysicsTask )
        myOwnedPhysicsTask.reset();
    myPhysicsTask = task;
    myMouseController.SetPhysicsTask( task );
    // The start-up scripts run again at the next Update.
    SoftReset();
}

void CQuilloGameplay::MouseMove( int x, int y )
{
    MouseMove( CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( x, y ) ) );
}

void CQuilloGameplay::MouseMove( const ceng::math::CVector2<float>& p )
{
    myMouseController.MouseMove( p );
}

void CQuilloGameplay::MouseButtonDown( unsigned int button )
{
    myMouseController.MouseButtonDown( button );
}

void CQuilloGameplay::MouseButtonUp( unsigned int button )
{
    myMouseController.MouseButtonUp( button );
}

void CQuilloGameplay::MouseScroll( int dx, int dy )
{
    myMouseController.MouseScroll( dx, dy );
}

void CQuilloGameplay::MouseZoom( int unused, int amount )
{
    myMouseController.MouseZoom( unused, amount );
}

void CQuilloGameplay::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    myMouseController.MouseZoom( x, y, amount );
}

void CQuilloGameplay::Execute( const std::string& line )
{
    myConsole->GetConsole()->Execute( line, false );
}

void CQuilloGameplay::SetQuilloGameplayInterface( IQuilloGameplayInterface* target )
{
    // The old commands leave the application console before the new ones take their places.
    myConsole.reset();
    myConsole.reset( new CQuilloGameplayConsole( target ) );
}

void CQuilloGameplay::Update()
{
    // Without a world there is nothing to play (the editor may hand its own over later).
    if( !myPhysicsTask )
        return;
    if( myStartUpPending )
    {
        myStartUpPending = false;
        GetScriptedEvents()->OnStartUp();
    }

    int steps = 0;
    // Strict comparison: a 40 ms backlog makes two steps and leaves 6 ms, and exactly 17 ms waits
    // for the next frame.
    while( myStepTimer.GetTime() > myStepLengthMs && steps != max_steps_per_frame )
    {
        // Subtracting instead of resetting carries the remainder into the next frame.
        myStepTimer -= myStepLengthMs;
        myPhysicsTask->Update( step_dt );
        myMouseController.Update();
        if( myPlayback )
            myPlayback->Update();
        ++steps;
    }

    CQuilloLevelList* levels = CQuilloLevelList::GetSingletonPtr();
    if( !GetPhysicsTask()->IsLevelFinished() )
    {
        // The clock starts once a scripted scene has given the cursor back; what was drawn or
        // kicked during the scene does not count.
        if( CMouseCursor::GetSingletonPtr()->GetCursorType() != CMouseCursor::cursor_hidden_cursor &&
            myLevelClock.IsPaused() )
        {
            myLevelClock.Resume();
            // Only objects drawn and kicks made after the clock starts are counted.
            myPhysicsTask->ResetObjectCount();
            myPhysicsTask->ResetKickingCount();
        }
    }
    else if( !myLevelClock.IsPaused() )
    {
        // Paused from now on, so the results are reported once.
        myLevelClock.Pause();
        // The results are copied at the frame the level finishes; the pause above keeps this
        // branch from running again.
        levels->runClearTime = myLevelClock.GetSeconds();
        levels->runObjectCount = myPhysicsTask->GetObjectCount();
        levels->runKickingCount = myPhysicsTask->GetKickingCount();
        const int level = levels->GetCurrentLevel();
        if( CQuilloUtil::CanUseGameCenter() && level >= first_achievement_level && level <= last_achievement_level )
            CQuilloGameCenterManager::GetSingletonPtr()->ShowAchivementAleartsWhenLevelIsFinished(
                level, levels->runClearTime, levels->runObjectCount, levels->runKickingCount );
    }
    // Written every frame; once the clock is paused, it keeps the finishing time.
    levels->runClearTime = myLevelClock.GetSeconds();

    // After four steps the leftover backlog is dropped: from 100 ms, four steps use 68 ms and the
    // 32 ms left are discarded.
    if( steps == max_steps_per_frame )
        myStepTimer.Reset();
}

} // namespace quillo
