#ifndef QUILLO_FLOW_CQUILLOMAINMENUTASKIMPL_H
#define QUILLO_FLOW_CQUILLOMAINMENUTASKIMPL_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/flow/cquillomainmenutask.h"
#include "quillo_full/ui/menus/cownedwidget.h"
#include "vo/services/vo_enginethreadqueue.h"

namespace quillo {

class CHelpWidget;
class CLeaderboardWidget;
class CLoadLevelWidget;
class CMainMenuWidget;
class COptionWidget;

/// The title screen itself: the intro, the menu and its windows, and the final choice. The
/// task deletes it once IsDying() and the fade have run, then runs GetPendingCommand().
/// Times are ms of its own clock, which starts at construction. Engine thread only, except
/// the web prompt's answer (see WebToCallback).
class CQuilloMainMenuTask::CQuilloMainMenuTaskImpl
{
public:
    /// Wait between a window request and the window, and between a window's close and its
    /// deletion (more than this many ms).
    static constexpr unsigned int window_wait_ms = 1450;

    /// With showIntro the intro logo first, else the menu at once; openLoadLevel opens the
    /// level-select window as soon as the menu is up.
    CQuilloMainMenuTaskImpl( bool showIntro, bool openLoadLevel );
    /// Deletes the menu (kept when the choice was "Quit()"), the intro and the windows.
    ~CQuilloMainMenuTaskImpl();

    CQuilloMainMenuTaskImpl( const CQuilloMainMenuTaskImpl& ) = delete;
    CQuilloMainMenuTaskImpl& operator=( const CQuilloMainMenuTaskImpl& ) = delete;

    /// One frame: the intro, or the windows opening and closing.
    void Update();
    /// "EscPressed()" calls EscPressed(); other lines are ignored.
    void Execute( const std::string& line );
    /// Closes an open leaderboard or achievement screen and nothing else; without one, ends
    /// the intro (the menu comes at the next frame, no marker written) and closes an open
    /// level-select, help, options or leaderboard window.
    void EscPressed();
    /// Builds the menu: signs in to the leaderboards, drops the intro, makes the title menu
    /// (continue offered when level 1 is completed), connects its buttons, loads the title
    /// background.
    void InitThings();

    // The menu's buttons. All but Command_FromLoadLevel do nothing while the screen is dying
    // or a window is requested.
    void Command_Continue();
    void Command_NewGame();
    /// The level-select window's choice (level number); refused only while dying.
    void Command_FromLoadLevel( int level );
    void Command_LevelEditor();
    void Command_Quit();
    void Command_LoadLevel();
    void Command_Help();
    void Command_Option();
    /// Also needs the leaderboard service to be usable.
    void Command_Leaderboard();
    /// Also needs the leaderboard service to be usable: opens the achievement screen.
    void Command_Achivements();
    /// Asks the player about the web page; the answer restores the menu.
    void Command_WebTo();
    /// Starts the final fade (once).
    void KillMe();

    /// The web prompt's answer, on the shell's main thread: the menu's web button is
    /// restored on the engine thread, if this screen and that menu still exist.
    static void WebToCallback( void* menuWidget );

    bool IsDying() const { return myIsDying; }
    /// The console line to run when the screen ends; empty for none.
    const std::string& GetPendingCommand() const { return myPendingCommand; }
    /// Ms since the last window request or the final choice.
    unsigned int TimeSinceCommand() const { return myClock.GetTime() - myCommandTime; }
    /// True while the intro shows.
    bool HasIntro() const { return myIntro != nullptr; }
    /// The logo text of the intro (empty once it has gone).
    ceng::CSmartPtr<ceng::CSprite> GetIntroText() const;

    CMainMenuWidget* GetMenu() const { return myMenu.Get(); }
    CLoadLevelWidget* GetLoadLevelWindow() const { return myLoadLevelWindow.Get(); }
    CHelpWidget* GetHelpWindow() const { return myHelpWindow.Get(); }
    COptionWidget* GetOptionWindow() const { return myOptionWindow.Get(); }
    CLeaderboardWidget* GetLeaderboardWindow() const { return myLeaderboardWindow.Get(); }
    const ceng::CSmartPtr<ceng::CSprite>& GetBackground() const { return myBackground; }

    /// Cuts the menu buttons' connections when the screen goes.
    ceng::CMyIncomingSignals myIncomingSignals;

private:
    class CQuilloIntro;

    // Not dying and no window requested.
    bool Guard() const;
    // The final choice: line as the pending command, then KillMe.
    void Finish( const std::string& line );
    // Finish with the switch to the level file, unless the name cannot go into a line.
    void FinishWithLevel( const std::string& file );
    // A window request: the flag, the command time, a 1400 ms fade to black.
    void RequestWindow( bool& requested );
    void UpdateIntro();
    // Deletes window once it reports itself closed, or opens it (make) when requested and
    // the wait is over (or at once with atStart).
    template <class W, class Make>
    void UpdateWindow( COwnedWidget<W>& window, bool& requested, bool atStart, Make make );
    // Restores the menu after the web prompt, when menu is still the menu shown.
    void RestoreWebButton( void* menu );

    ceng::CSmartPtr<ceng::CSprite> myBackground;
    COwnedWidget<CMainMenuWidget> myMenu;
    ceng::CTimer myClock;
    bool myIsDying;
    std::string myPendingCommand;
    unsigned int myCommandTime;
    bool myLoadLevelRequested;
    bool myLoadLevelAtStart;
    bool myHelpRequested;
    bool myOptionRequested;
    bool myLeaderboardRequested;
    bool mySlowDrawingSet;
    COwnedWidget<CLoadLevelWidget> myLoadLevelWindow;
    COwnedWidget<CHelpWidget> myHelpWindow;
    COwnedWidget<COptionWidget> myOptionWindow;
    COwnedWidget<CLeaderboardWidget> myLeaderboardWindow;
    std::unique_ptr<CQuilloIntro> myIntro;
    // Work for the engine thread from the shell's main thread; dropped with the screen.
    CEngineThreadQueue myEngineJobs;
};

} // namespace quillo

#endif
