#ifndef QUILLO_UI_MENUS_CGAMEMENU_H
#define QUILLO_UI_MENUS_CGAMEMENU_H

#include "ceng/utils/signalslot/signalslot.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/cmainmenuwidget.h"
#include "quillo_full/ui/menus/cmenuoverlay.h"
#include "quillo_full/ui/menus/cownedwidget.h"
#include "vo/services/quillogamecenterdelegate.h"

namespace quillo {

/// The pause menu over a running level: the dimming overlay and a text menu panel
/// ("mainmenu Window", over the whole desktop). A choice notes a command and closes the menu;
/// the level task acts on the command 1400 ms into the closing (the screen is then dark from
/// the command's 1400 ms fade) and deletes the menu after 1500 ms. Once closing, every further
/// choice is ignored.
///
/// "Select Level" opens the level-select strip ("loadgame Window") over the paused level
/// 1500 ms into the closing; the menu stays until the strip has gone. A number tapped there
/// is noted for the level task, which loads that level at once, and closes the strip; the
/// strip's exit button closes it and the level goes on. A closed strip goes 1450 ms later,
/// uncovering the screen over 1500 ms. Engine thread only.
class CGameMenu
{
public:
    /// The overlay and the panel: on the level map the map menu ("To the Map" resumes, "Quit
    /// to Title"), otherwise the game menu ("Resume Game", "Restart Game", "Select Level",
    /// "To the Map", "Quit to Title" and, while the leaderboards can be used, "Leaderboard").
    explicit CGameMenu( bool onMap );
    /// Deletes the panel; the leaderboard delegate forgets this menu.
    ~CGameMenu();

    CGameMenu( const CGameMenu& ) = delete;
    CGameMenu& operator=( const CGameMenu& ) = delete;

    /// Animates the overlay and opens the level-select strip when it is due; with the strip
    /// open, only deletes it once it has closed.
    void Update();
    /// Starts closing: the overlay clears and the panel fades out over 1200 ms. With the
    /// level-select strip open (and not closing), closes only the strip. Nothing when closing
    /// already.
    void KillMe();
    /// New random targets for the overlay; nothing once closing.
    void CreateRandomAlphaValues();

    // The panel's buttons (each ignored once closing).
    /// Closes the menu.
    void Command_Resume();
    /// Restart: fades to black over 1400 ms and closes.
    void Command_RestartLevel();
    /// "Select Level": fades to black over 1400 ms and closes; the level-select strip follows.
    void Command_LoadLevel();
    /// "To the Map": fades to black over 1400 ms and closes; the level map follows.
    void Command_OpenMap();
    /// "Quit to Title": fades to black over 1400 ms and closes.
    void Command_QuitToMenu();
    /// Shows the leaderboard of the current level's group; the buttons come back to life when
    /// it closes.
    void Command_OpenLeaderboard();
    /// A level number tapped on the strip: noted for the level task (myLevelChosen,
    /// myChosenLevel), and the strip closes. Ignored once a level has been chosen.
    void Command_FromLoadLevel( int level );

    /// True once closing.
    bool IsClosing() const { return myOverlay.IsClosing(); }
    /// Milliseconds since closing began; 0 while open.
    unsigned int GetClosingTime() const { return myOverlay.GetClosingTime(); }
    /// The panel, or null once the widget tree has deleted it.
    CMainMenuWidget* GetWidget() const { return myWidget.Get(); }
    /// The level-select strip, or null while none is open.
    CLoadLevelWidget* GetLoadLevelStrip() const { return myLoadLevelStrip.Get(); }
    /// True while the level-select strip is open or due to open: the menu must stay.
    bool HasLoadLevelStrip() const { return mySelectLevel || GetLoadLevelStrip() != nullptr; }
    /// The overlay, for tests.
    const CMenuOverlay& GetOverlay() const { return myOverlay; }

    // Commands noted for the level task, which clears each one as it acts on it.
    bool myRestart;
    bool mySelectLevel;
    bool myOpenMap;
    bool myQuitToTitle;
    /// A level was tapped on the strip: the level task loads level myChosenLevel of the list.
    bool myLevelChosen;
    int myChosenLevel;

    /// Cuts the buttons' connections to this menu when it dies.
    ceng::CMyIncomingSignals myIncomingSignals;

private:
    // Fades to black over 1400 ms and closes.
    void FadeAndClose();

    CMenuOverlay myOverlay;
    COwnedWidget<CMainMenuWidget> myWidget;
    // Set by the first level chosen on the strip; later choices are ignored.
    bool myHasChosenLevel;
    COwnedWidget<CLoadLevelWidget> myLoadLevelStrip;
};

/// The level's one listener for the leaderboard screen that a pause menu opened: when the
/// screen closes, the menu's buttons can be pressed again. It remembers the menu that opened
/// the screen until that menu dies. Engine thread only.
class CGameMenuGameCenterDelegate : public CQuilloGameCenterDelegateAdapter
{
public:
    /// The process-wide delegate.
    static CGameMenuGameCenterDelegate& Get();

    /// The menu whose screen is open (not owned; null for none).
    void SetMenu( CGameMenu* menu ) { myMenu = menu; }
    CGameMenu* GetMenu() const { return myMenu; }
    /// Makes the menu's buttons pressable again and plays "mouse_out" on them.
    void LeaderboardViewControllerDidFinish() override;

private:
    CGameMenu* myMenu = nullptr;
};

} // namespace quillo

#endif
