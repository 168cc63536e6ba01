#ifndef QUILLO_CQUILLOTASKIMPL_H
#define QUILLO_CQUILLOTASKIMPL_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/clightdrawdots.h"
#include "quillo_full/cquillogameplay.h"
#include "quillo_full/cquillotask.h"
#include "quillo_full/iquillogameplayinterface.h"
#include "quillo_full/levelmap/iquillolevelcallback.h"

namespace quillo {

class ILevelMap;
class IOpenMenuButton;

/// A level being played: the gameplay driver on the level's physics world, fed with every
/// pointer event (the object is a constant target of the mouse device from construction to
/// destruction), the commands' gameplay interface, the level map's callback, and the flow
/// from a level's start over its end to the next level.
///
/// Per level: loading (the loading overlay shows until the next pass) -> playing -> paused
/// while an overlay (menu, map) is open: no gameplay, no input, the level clock stands ->
/// finished (the menu can no longer open) -> ending, once the map's star display has closed:
/// a fade to black over 1000 ms -> after more than 1000 ms the level list stores the results,
/// saves the player's file and the next level loads and fades in; after the last level of
/// the list the level asks for the title menu. Engine thread only.
class CQuilloTask::CQuilloTaskImpl : public ceng::CMouseableImpl,
                                     public IQuilloGameplayInterface,
                                     public IQuilloLevelCallback
{
public:
    /// Seeds the repeatable random numbers with the time, registers with the mouse device,
    /// becomes the gameplay's command target, and plays the level named (see CQuilloTask).
    explicit CQuilloTaskImpl( const std::string& level );
    /// Unregisters from the mouse device.
    ~CQuilloTaskImpl() override;
    CQuilloTaskImpl( const CQuilloTaskImpl& ) = delete;
    CQuilloTaskImpl& operator=( const CQuilloTaskImpl& ) = delete;

    /// One engine pass: the map, the gameplay (unless paused), the level's end and the move to
    /// the next level, the menu tab.
    void Update();

    /// Starts the level file over from scratch: the loading overlay, pending results to the
    /// leaderboards when automatic submission is on, the gameplay options back to their loaded
    /// values, the level loaded again (a restart also drops queued input and the stroke in
    /// progress). Nothing after the leaderboards while the map is shown.
    void Reset();
    /// The level list stores the finished level's results, saves the player's file and moves
    /// on; the next level is loaded (an empty name is ignored: the title menu follows).
    void LoadNextLevel();
    /// Plays file from its start; the level list follows. An empty name is ignored with a
    /// warning (the current level goes on).
    void LoadLevel( const std::string& file );
    /// LoadLevel of the level list's level n.
    void LoadLevel( int n );
    /// The restart of a menu: the level loaded again from its file, its drawings replayed,
    /// queued input dropped and the button let go.
    void RestartLevel();
    /// Shows the level map on level (the last played one when empty) and pauses the level.
    /// Nothing without a map.
    void OpenMap( std::string level, bool justFinished );
    /// A line for "Game::": the gameplay's commands.
    bool Execute( const std::string& line );

    // Pointer events (screen pixels; buttons are button bits), ignored while paused.
    void MouseMove( int x, int y ) override;
    void MouseButtonDown( unsigned int button ) override;
    void MouseButtonUp( unsigned int button ) override;
    void MouseScroll( int dx, int dy ) override;
    void MouseZoom( int unused, int amount ) override;
    void MouseZoom( unsigned short x, unsigned short y, int amount ) override;

    /// The map's choice: hides the map and plays the level.
    void SelectedLevel( std::string level ) override;
    /// Fades the level out once; more than 1000 ms later the next level follows.
    void EndLevelSmoothly() override;
    CBackgroundHandler* GetBackgroundHandler() override;
    CPhysicsTask* GetPhysicsTask() override;
    CScriptedEvents* GetScriptedEvents() override;
    CMouseController* GetMouseController() override;
    void SetPlayback( IPlayback* playback ) override;

    /// The screen the level asks to leave for, acted on by CQuilloTask after Update().
    enum SwitchRequest
    {
        switch_none = 0,
        switch_to_menu,
        switch_to_level_select,
        switch_to_editor
    };
    /// Asks to leave for another screen at the end of this pass (the menus ask).
    void RequestSwitch( SwitchRequest request ) { mySwitchRequest = request; }
    SwitchRequest GetSwitchRequest() const { return mySwitchRequest; }
    /// Forgets the request (one that cannot be carried out).
    void ClearSwitchRequest() { mySwitchRequest = switch_none; }

    /// The level file being played.
    const std::string& GetLevelFile() const { return myLevelFile; }
    /// True from the level's end until the next level is loaded.
    bool IsLevelEnding() const { return myLevelEnding; }
    /// False from the level's finish until the next reset.
    bool IsMenuAllowed() const { return myMenuAllowed; }
    /// Overlays open on the level (menu, restart overlay, map); the level stands while above 0.
    int GetPauseCount() const { return myPauseCount; }
    /// The gameplay driver.
    CQuilloGameplay& GetGameplay() { return myGameplay; }
    /// The dots of light drawing.
    const CLightDrawDots& GetLightDrawDots() const { return myLightDrawDots; }

    /// Puts in another level map (null for none), told of this level; for tests until the
    /// map is made here.
    void SetLevelMap( std::unique_ptr<ILevelMap> map );
    /// Puts in another menu tab (null for none); for tests until the tab is made here.
    void SetOpenMenuButton( std::unique_ptr<IOpenMenuButton> button );

private:
    void LightDrawTo( int x, int y );
    void ReleaseStroke();
    bool IsMapShown() const;

    CLightDrawDots myLightDrawDots;
    CQuilloGameplay myGameplay;
    bool myMenuAllowed;
    int myPauseCount;
    std::unique_ptr<IOpenMenuButton> myOpenMenuButton;
    std::unique_ptr<ILevelMap> myLevelMap;
    ceng::CSmartPtr<ceng::CSprite> myBlackHole;
    bool myLevelEnding;
    ceng::CTimer myLevelEndTimer;
    std::string myLevelFile;
    bool myMouseDown;
    SwitchRequest mySwitchRequest;
    bool myRestartInProgress;
    bool myRestorationPointValid;
};

} // namespace quillo

#endif
