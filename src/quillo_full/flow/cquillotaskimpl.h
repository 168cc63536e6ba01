#ifndef QUILLO_FLOW_CQUILLOTASKIMPL_H
#define QUILLO_FLOW_CQUILLOTASKIMPL_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/drawing/clightdrawdots.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/gameplay/iquillogameplayinterface.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/ui/menus/moviebars.h"

namespace quillo {

class CGameMenu;
class COpenMenuButton;
class CRestartLevelMenu;
class CTutorialRunner;
class ILevelMap;

/// A level being played: the gameplay driver on the level's physics world, fed with every
/// pointer event (the object is a constant target of the mouse device from construction to
/// destruction), the commands' gameplay interface, the level map's callback, and the flow
/// from a level's start over its end to the next level.
///
/// On top of the level: the corner tab and Esc open the pause menu (with its level-select
/// strip); "Reset()" (space) opens the restart overlay; the first level's tutorial; the movie
/// bars of level scripts; the level's console verbs (CQuilloTaskConsole).
///
/// Per level: loading (the loading overlay shows while it loads) -> fading in (the level
/// stands until the fade ends or the player presses) -> playing -> paused
/// while an overlay (menu, restart overlay, map) is open: no gameplay, no input, the level
/// clock stands ->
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

    /// The level's console verbs.
    class CQuilloTaskConsole;
    CQuilloTaskImpl( const CQuilloTaskImpl& ) = delete;
    CQuilloTaskImpl& operator=( const CQuilloTaskImpl& ) = delete;

    /// One engine pass: the pause menu and the commands chosen in it (or the map), the restart
    /// overlay, the tutorial, the gameplay (unless paused), the level's end and the move to the
    /// next level, the menu tab.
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
    /// The restart of a menu: the level loaded again from its file, its drawings replayed as
    /// it fades in from black, as a new level does; queued input dropped and the button let go.
    void RestartLevel();
    /// Shows the level map on level (the last played one when empty), takes the level's
    /// lessons and its tab away and pauses the level. Nothing without a map.
    void OpenMap( std::string level, bool justFinished );
    /// A line for "Game::": the level's verbs (CQuilloTaskConsole), else the gameplay's
    /// commands, whose answer is returned.
    bool Execute( const std::string& line );

    /// Opens the pause menu (the map menu while the map is shown) and pauses the level. Nothing
    /// while a pause menu is open or closing, nor while the restart overlay is.
    void OpenMenu() override;
    /// Starts closing the pause menu; the level may open its menu again.
    void CloseMenu();
    /// Closes an open leaderboard screen; else declines the restart overlay when one is open;
    /// else closes the pause menu when one is open, otherwise opens it.
    void EscPressed();
    /// Opens the restart overlay and pauses the level. Nothing while one is open, nor while
    /// the pause menu is (the two are never shown at once).
    void OpenRestartLevelMenu();
    /// The restart key: declines an open restart overlay (no restart), else opens one while
    /// the level is not finished.
    void ToggleRestartLevelMenu();
    /// Starts the tutorial from its first text (replacing a running one).
    void StartTutorial() override;
    /// Slides the movie bars in (the next reset lets them go).
    void OpenMovieBars() override;
    /// Slides the movie bars out.
    void CloseMovieBars() override;

    // Pointer events (screen pixels; buttons are button bits), ignored while paused. A press
    // while the level fades in (IsHeldUntilUncovered) starts the level's play at once and is
    // taken as in play; a release of a press the level did not take is ignored. A press of the
    // stroke button made under a restart's menu and still held once the restarted level
    // shows with no overlay left is taken then, at the pointer, as a press there.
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
    /// True while a freshly loaded or restarted level waits for the fade from black to
    /// uncover it and for its overlays to go, or for the player's first press, whichever
    /// comes first: its clock and its world start then, with the level's drawings whole.
    bool IsHeldUntilUncovered() const { return myHeldUntilUncovered; }
    /// The gameplay driver.
    CQuilloGameplay& GetGameplay() { return myGameplay; }
    /// The dots of light drawing.
    const CLightDrawDots& GetLightDrawDots() const { return myLightDrawDots; }

    /// Puts in another level map (null for none) in place of the island map made at the
    /// start, told of this level.
    void SetLevelMap( std::unique_ptr<ILevelMap> map );

    /// The corner tab, or null ("mouseOnlyMenu" 0).
    COpenMenuButton* GetOpenMenuButton() const { return myOpenMenuButton.get(); }
    /// The pause menu, or null.
    CGameMenu* GetGameMenu() const { return myGameMenu.get(); }
    /// The restart overlay, or null.
    CRestartLevelMenu* GetRestartLevelMenu() const { return myRestartLevelMenu.get(); }
    /// The tutorial, or null.
    CTutorialRunner* GetTutorialRunner() const { return myTutorialRunner.get(); }
    /// The movie bars (empty when none were opened since the last reset).
    const MovieBars& GetMovieBars() const { return myMovieBars; }

private:
    void LightDrawTo( int x, int y );
    // Ends the hold of a freshly loaded level: its clock and world run from this pass.
    void StartPlay();
    void ReleaseStroke();
    // After a restart, once no overlay is left: a stroke-button press held since before the
    // restart starts a stroke at the pointer.
    void TakeHeldPress();
    bool IsMapShown() const;
    // The pause menu's pass: its overlay, its command once due, its end after 1500 ms (once
    // its level-select strip has gone), or with a restart at once.
    void UpdateGameMenu();
    // Carries out the pause menu's command 1400 ms into its closing; a level chosen on the
    // strip at once.
    void HandleMenuCommand();
    // The pause menu goes: the level's tab back, the pause it held undone.
    void EndGameMenu();
    // The restart overlay's pass, the same way.
    void UpdateRestartLevelMenu();
    void EndRestartLevelMenu();
    void HandleRestartLevelMenuCommand();

    CLightDrawDots myLightDrawDots;
    CQuilloGameplay myGameplay;
    bool myMenuAllowed;
    int myPauseCount;
    std::unique_ptr<CQuilloTaskConsole> myConsole;
    std::unique_ptr<CTutorialRunner> myTutorialRunner;
    std::unique_ptr<COpenMenuButton> myOpenMenuButton;
    std::unique_ptr<ILevelMap> myLevelMap;
    ceng::CSmartPtr<ceng::CSprite> myBlackHole;
    MovieBars myMovieBars;
    bool myLevelEnding;
    /// True from a level's load until the screen is first uncovered with no overlay open or
    /// the player first presses: the level stands while it fades in, so that nothing moves
    /// before the player can see it, but a press made as it shows is not lost.
    bool myHeldUntilUncovered;
    ceng::CTimer myLevelEndTimer;
    unsigned int myLastButtonUpMs;      ///< application clock
    std::string myLevelFile;
    bool myMouseDown;
    /// The stroke button is down from a press made while paused, as the presses and releases
    /// of the pointer tell (the input dropped at a restart counted too).
    bool myStrokeButtonHeld;
    /// A restart waits for its overlay to go to take a press held through it.
    bool myTakeHeldPress;
    std::unique_ptr<CGameMenu> myGameMenu;
    std::unique_ptr<CRestartLevelMenu> myRestartLevelMenu;
    SwitchRequest mySwitchRequest;
    bool myRestartInProgress;
    bool myRestorationPointValid;
};

} // namespace quillo

#endif
