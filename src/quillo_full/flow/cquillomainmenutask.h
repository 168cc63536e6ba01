#ifndef QUILLO_FLOW_CQUILLOMAINMENUTASK_H
#define QUILLO_FLOW_CQUILLOMAINMENUTASK_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"

namespace ceng {
class CParameterList;
}

namespace quillo {

/// The title screen, run by the manager task "Game" as its sub-task "Menu" (or "MenuLL",
/// which opens the level-select window at once). On the first start of an installation it
/// shows the intro logo (about 4.5 s; Esc ends it) and then writes the marker file
/// "havePrintedINTRO" in the player's folder; then the title background and the title menu.
/// It opens the level-select, "How to play", options and leaderboard windows over the menu,
/// and turns the player's final choice into one console line for the manager:
///
///     Continue          Game::StartSubTask( Game, "?open_map?");
///     New game          Game::StartSubTask( Game, "<level 1's file>");
///     a chosen level    Game::StartSubTask( Game, "<that level's file>");
///     Level editor      Game::StartSubTask( Editor, "data/editor/empty_level.xml" );
///
/// A level file name holding '"', ';' or ')' is refused with a warning (the choice does
/// nothing), so a name from the player's file never runs other commands. A choice fades to
/// black over 1000 ms; 1100 ms later the screen is deleted and its line runs. Task name
/// "Menu", task-factory key "menu". Engine thread only.
class CQuilloMainMenuTask : public ceng::CTask
{
public:
    class CQuilloMainMenuTaskImpl;

    /// openLoadLevel: open the level-select window as soon as the menu is up.
    explicit CQuilloMainMenuTask( bool openLoadLevel = false );
    ~CQuilloMainMenuTask() override;

    /// Start( nullptr ).
    bool Start() override;
    /// Makes the screen: with the intro while the marker file is missing. Arguments are
    /// ignored. Always true.
    bool Start( ceng::CParameterList* params ) override;
    /// One frame of the screen; once a final choice has faded out, deletes the screen and
    /// runs its console line on the application console, then fades in over 1000 ms.
    void Update() override;
    /// Deletes the screen.
    void Stop() override;
    void OnSuspend() override;
    void OnResume() override;
    /// "EscPressed()": closes an open leaderboard or achievement screen; else ends the intro
    /// (without writing the marker) and closes an open level-select, help, options or
    /// leaderboard window. Other lines are ignored. Always true.
    bool Execute( const std::string& line ) override;
    /// True.
    bool SuspendIfAppLosesFocus() const override;

    /// The screen, or null while the task is stopped or after a final choice ran.
    CQuilloMainMenuTaskImpl* GetImpl() const { return myImpl.get(); }
    /// True between Start and Stop.
    bool IsRunning() const { return myIsRunning; }

private:
    std::unique_ptr<CQuilloMainMenuTaskImpl> myImpl;
    bool myIsRunning;
    bool myOpenLoadLevel;
};

/// Asks the title menu to show or hide its leaderboard items again at its next frame (after
/// a sign-in to the leaderboard service). Any thread.
void SetNeedsUpdateMainMenuItems( bool value );

/// A task type with nothing in it (factory key "options"); nothing in the game starts it.
class CQuilloOptionsTask : public ceng::CTask
{
public:
    CQuilloOptionsTask();
    ~CQuilloOptionsTask() override;
    bool Start() override;
    bool Start( ceng::CParameterList* params ) override;
    void Update() override;
    void Stop() override;
    void OnSuspend() override;
    void OnResume() override;
    /// True.
    bool Execute( const std::string& line ) override;
    /// False.
    bool SuspendIfAppLosesFocus() const override;
};

} // namespace quillo

#endif
