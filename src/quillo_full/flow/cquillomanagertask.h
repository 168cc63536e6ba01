#ifndef QUILLO_FLOW_CQUILLOMANAGERTASK_H
#define QUILLO_FLOW_CQUILLOMANAGERTASK_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"

namespace ceng {
class CParameterList;
}

namespace quillo {

/// The game's root task, started by the start-up script as type "quillo" under the name
/// "Game"; its first start argument names the first screen. It runs one screen at a time, a
/// sub-task it owns outside the kernel, and passes the kernel's calls on to it:
///
///     "Game"    the level task (CQuilloTask)
///     "Menu"    the title screen (CQuilloMainMenuTask)
///     "MenuLL"  the title screen with the level-select window open
///     "Editor"  the level editor (CLevelEditorTask)
///
/// Names are compared exactly; any other name leaves the manager without a screen until the
/// next switch. Every switch goes through the console line "Game::StartSubTask( Name, ... )":
/// the old screen is stopped and deleted, the new one made and started with the remaining
/// arguments. A screen asks for its own replacement from inside its calls; the switch is then
/// made once that call has returned, so nothing runs on a deleted screen.
///
/// Its console also has "RvsScr" and "NmlScr" (turn the screen on the title menu and in the
/// editor) and fifteen variables bound to live option values ("gameplay_ballClickTimeout =
/// 3000" changes what the running game reads). Lines it does not know go to the screen.
/// Engine thread only.
class CQuilloManagerTask : public ceng::CTask
{
public:
    /// The console with the manager's commands and variables.
    class CConsoleImpl;

    /// No screen, no console; makes sure the camera exists.
    CQuilloManagerTask();
    /// Deletes the console, then the screen.
    ~CQuilloManagerTask() override;

    /// Start( nullptr ).
    bool Start() override;
    /// Starts the screen named by a string in element 0 of params (none without one) with the
    /// other elements, then creates the console. Always true.
    bool Start( ceng::CParameterList* params ) override;
    /// The first call preloads the fade images (after the first frame was drawn); then the
    /// screen's Update(), then a switch it asked for.
    void Update() override;
    /// With a screen: stops only the screen. Without one: deletes the console and the mouse
    /// cursor and unloads the fade images.
    void Stop() override;
    /// Passed on to the screen.
    void OnSuspend() override;
    void OnResume() override;
    /// A line for "Game::": the manager's console first; a line it does not handle (a
    /// non-empty answer) goes to the screen's Execute, whose result is returned. True with
    /// no screen.
    bool Execute( const std::string& line ) override;
    /// True: the game pauses while the application has lost the focus.
    bool SuspendIfAppLosesFocus() const override;

    /// Replaces the screen by the one named (none for a name outside the table), started with
    /// params (may be null; read before this call returns). Asked for from inside a call into
    /// the screen, the switch waits until that call has returned; the last request wins.
    void StartNewTask( const std::string& name, ceng::CParameterList* params );
    /// On the title menu or in the editor: turns the screen the right way up; otherwise
    /// nothing (a level keeps its direction).
    void NormalScreen();
    /// On the title menu or in the editor: turns the screen upside down; otherwise nothing.
    void ReverseScreen();

    /// The screen now running, or null.
    ceng::CTask* GetSubTask() const { return mySubTask.get(); }

private:
    class CPendingSwitch;
    class CCallGuard;

    // Runs call on the screen, when there is one, as one call into it: a switch it asks for
    // meanwhile is made once the call has returned.
    template <class Call>
    void CallSubTask( Call call );
    void SwitchNow( const std::string& name, ceng::CParameterList* params );
    void SwitchIfAsked();
    void SetScreenDirectionOnMenus( int direction );

    std::unique_ptr<ceng::CTask> mySubTask;
    std::unique_ptr<CConsoleImpl> myConsole;
    // Calls into the screen now on the stack; a switch waits while it is above 0.
    int myCallDepth;
    std::unique_ptr<CPendingSwitch> myPendingSwitch;
    // Updates run so far, up to the one that preloads the fade images.
    int myUpdatesBeforeFadeImages = 0;
    bool myFadeImagesPreloaded = false;
};

} // namespace quillo

#endif
