#ifndef QUILLO_GAMEPLAY_CQUILLOGAMEPLAY_H
#define QUILLO_GAMEPLAY_CQUILLOGAMEPLAY_H

#include <memory>
#include <string>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/gameplay/iquillogameplayinterface.h"

namespace quillo {

class CPhysicsTask;
class IPlayback;

/// Drives one level while it is played: holds the level's physics task, the mouse controller
/// that turns strokes into bodies, the console of the game's commands and an optional play
/// recorder or player. Once per frame it runs the level's start-up scripts (first frame after
/// a load), advances the physics in fixed 17 ms steps of application time (at most four per
/// frame; a larger backlog is dropped, so a slow frame slows the game instead of making the
/// next frame slower), keeps the level clock and reports a finished level's results to the
/// level list once.
///
/// The level task embeds one: it loads levels with LoadFromFile, calls Update() once per
/// frame, forwards its pointer events, makes itself the commands' target with
/// SetQuilloGameplayInterface and passes script lines it does not take to Execute. The level
/// editor keeps one on a physics task of its own. Engine thread only.
class CQuilloGameplay : public IQuilloGameplayInterface
{
public:
    /// The console of the game's commands, bound to one gameplay interface.
    class CQuilloGameplayConsole;

    /// Makes and owns a new, empty physics task. With the debug option "recordPlayback" each
    /// new gameplay attaches a play recorder.
    CQuilloGameplay();
    /// Plays on task, which stays the caller's.
    explicit CQuilloGameplay( CPhysicsTask* task );
    /// Deletes the playback object, then the physics task when owned.
    ~CQuilloGameplay() override;
    CQuilloGameplay( const CQuilloGameplay& ) = delete;
    CQuilloGameplay& operator=( const CQuilloGameplay& ) = delete;

    /// The physics task's background (null without a physics task).
    CBackgroundHandler* GetBackgroundHandler() override;
    /// The physics task (null after SetPhysicsTask( nullptr )).
    CPhysicsTask* GetPhysicsTask() override;
    /// The physics task's timed and event scripts (null without a physics task).
    CScriptedEvents* GetScriptedEvents() override;
    /// The embedded mouse controller.
    CMouseController* GetMouseController() override;
    /// Deletes the attached playback object and takes over playback (null detaches). A new
    /// one is given the mouse controller and the level file; a player then loads the level its
    /// recording names.
    void SetPlayback( IPlayback* playback ) override;
    /// The attached recorder or player, or null.
    virtual IPlayback* GetRecorder();
    /// The physics task itself, as GetPhysicsTask() gives it: never a copy, so its world
    /// keeps one owner (null after SetPhysicsTask( nullptr )).
    virtual CPhysicsTask* GetPhysicsTask2();
    /// The level clock: seconds of play since the first frame with a visible cursor after the
    /// last load, standing still once the level is finished.
    virtual float GetGameplayTimeSec() const;
    /// Stops the level clock; the next Update() with a visible cursor starts it again (and
    /// zeroes the object and kick counts).
    virtual void PauseGameplayTimer();

    /// Remembers file as the level file and Reset()s. Returns whether the file gave a level
    /// (false, after the loader's warning, for a file that is missing, unreadable or no level).
    bool LoadFromFile( const std::string& file );
    /// Finalises the recorder (and tells it the level), SoftReset(), loads the level file into
    /// the physics task, ends a stroke in progress and the rest after a kick, and resets and
    /// pauses the level clock. Returns whether the file gave a level.
    bool Reset();
    /// Pops the cursor states the scripts pushed, gives the mouse controller its three random
    /// colours (picking a first one only the first time), turns its cursor feedback on and
    /// lets the start-up scripts run at the next Update().
    void SoftReset();
    /// Forgets what the player was doing in the level left: the stroke being drawn and the
    /// rest after a kick (CMouseController::EndCoolDown).
    void Reset2();
    /// Plays on another physics task (the caller's; the one owned until now is deleted), then
    /// SoftReset().
    void SetPhysicsTask( CPhysicsTask* task );

    /// The pointer at the display point (x, y), converted to screen pixels by the camera.
    void MouseMove( int x, int y );
    /// The pointer at a screen point (pixels).
    void MouseMove( const ceng::math::CVector2<float>& p );
    /// Pointer events, handed to the mouse controller unchanged (buttons are button bits).
    void MouseButtonDown( unsigned int button );
    void MouseButtonUp( unsigned int button );
    void MouseScroll( int dx, int dy );
    void MouseZoom( int unused, int amount );
    void MouseZoom( unsigned short x, unsigned short y, int amount );

    /// Runs a console line on the gameplay console; the result is dropped.
    void Execute( const std::string& line );
    /// Makes the game's commands act on target (the level task) from now on.
    void SetQuilloGameplayInterface( IQuilloGameplayInterface* target );

    /// One frame: start-up scripts when due, up to four 17 ms physics steps (each followed by
    /// the mouse controller's and the playback's update), the level clock, and the results
    /// reported to the level list once when the level is finished. Nothing without a physics
    /// task.
    void Update();

    /// The level file last loaded ("" before).
    const std::string& GetLevelFile() const { return myLevelFile; }
    /// True when the last load or Reset() gave a level (false before the first).
    bool IsLevelLoaded() const { return myLevelLoaded; }

private:
    void Construct();

    std::unique_ptr<CPhysicsTask> myOwnedPhysicsTask;
    CPhysicsTask* myPhysicsTask;
    std::unique_ptr<CQuilloGameplayConsole> myConsole;
    CMouseController myMouseController;
    /// Simulation time not yet stepped; runs on application time.
    ceng::CTimer myStepTimer;
    unsigned int myStepLengthMs;
    bool myStartUpPending;
    std::string myLevelFile;
    bool myLevelLoaded = false;
    std::unique_ptr<IPlayback> myPlayback;
    /// The player's time on the level; runs on application time, so that it stands still
    /// while the application is away (focus lost, minimised) as well as while paused.
    ceng::CTimer myLevelClock;
};

} // namespace quillo

#endif
