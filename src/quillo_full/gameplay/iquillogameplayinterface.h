#ifndef QUILLO_GAMEPLAY_IQUILLOGAMEPLAYINTERFACE_H
#define QUILLO_GAMEPLAY_IQUILLOGAMEPLAYINTERFACE_H

namespace quillo {

class CBackgroundHandler;
class CMouseController;
class CPhysicsTask;
class CScriptedEvents;
class IPlayback;

/// How the game's console commands reach the running level: the gameplay driver implements
/// it, and the level task, which adds the menu, tutorial, movie bars and smooth level end,
/// takes its place while a level is played. Engine thread only.
class IQuilloGameplayInterface
{
public:
    virtual ~IQuilloGameplayInterface() = default;

    /// Ends the level with a fade; nothing here.
    virtual void EndLevelSmoothly() {}
    /// Starts the level's tutorial; nothing here.
    virtual void StartTutorial() {}
    /// The level's background (not owned).
    virtual CBackgroundHandler* GetBackgroundHandler() = 0;
    /// The level's physics world (not owned).
    virtual CPhysicsTask* GetPhysicsTask() = 0;
    /// The level's timed and event scripts (not owned).
    virtual CScriptedEvents* GetScriptedEvents() = 0;
    /// The controller that turns strokes into bodies (not owned).
    virtual CMouseController* GetMouseController() = 0;
    /// Opens the in-level menu; nothing here.
    virtual void OpenMenu() {}
    /// Shows the movie bars of a scripted scene; nothing here.
    virtual void OpenMovieBars() {}
    /// Hides them; nothing here.
    virtual void CloseMovieBars() {}
    /// Deletes the attached recorder or player and takes over playback (null detaches).
    virtual void SetPlayback( IPlayback* playback ) = 0;
};

} // namespace quillo

#endif
