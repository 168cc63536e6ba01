#ifndef QUILLO_CLEVELEDITORTASK_H
#define QUILLO_CLEVELEDITORTASK_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"

namespace ceng {
class CParameterList;
}

namespace quillo {

/// The level editor screen: the manager's sub-task "Editor" (task type "editor"), started
/// with the level file to edit ("Game::StartSubTask( Editor, "data/editor/empty_level.xml" )").
/// Its lines ("Game::ToggleSimulation()", ...) are the editor's verbs and private console
/// commands (see CLevelEditorTaskImpl). "Quit to Title" leaves for the title menu and
/// "SwapToBetweenEditorAndGame()" plays the current file in the level screen; both are
/// carried out at the end of an Update, after the implementation object has been deleted.
/// Engine thread only.
class CLevelEditorTask : public ceng::CTask
{
public:
    /// The editor core, its console, menus and input.
    class CLevelEditorTaskImpl;

    /// Named "Editor"; nothing is edited before Start.
    CLevelEditorTask();
    ~CLevelEditorTask() override;

    /// Start( nullptr ).
    bool Start() override;
    /// Edits the level named by a string in element 0 of params (the empty name without one).
    /// Always true.
    bool Start( ceng::CParameterList* params ) override;
    /// One pass of the editor, then the switch to the title or the level screen it asked for.
    void Update() override;
    /// Deletes the implementation.
    void Stop() override;
    /// Nothing.
    void OnSuspend() override;
    void OnResume() override;
    /// Hands the line to the editor; always true.
    bool Execute( const std::string& line ) override;
    /// True.
    bool SuspendIfAppLosesFocus() const override;

    /// The editor, or null before Start, after Stop and after leaving.
    CLevelEditorTaskImpl* GetImpl() const { return myImpl.get(); }

private:
    std::unique_ptr<CLevelEditorTaskImpl> myImpl;
};

} // namespace quillo

#endif
