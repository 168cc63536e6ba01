#ifndef CENG_TASKS_TASK_INPUT_TASKMOUSE_H
#define CENG_TASKS_TASK_INPUT_TASKMOUSE_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"

namespace ceng {

class CConsole;
class CConsoleCommandCaptureInput;
class CConsoleCommandCursorChangeTo;
class CConsoleCommandCursorHide;
class CConsoleCommandCursorShow;

/// The task type "mouse": no work per pass; its console carries the cursor commands
/// "CursorHide", "CursorShow", "CursorChangeTo( name )" and "CaptureInput( number )", which the
/// event bridge hands to the hardware mouse (the event task) when one is installed.
class CTaskMouse : public CTask
{
public:
    CTaskMouse();
    ~CTaskMouse() override;

    /// Makes the console and the four commands. Returns true.
    bool Start() override;
    /// Does nothing.
    void Update() override;
    /// Deletes the console and the commands.
    void Stop() override;
    /// Runs the line on the task's console and returns true; false (nothing run) before Start
    /// or after Stop.
    bool Execute( const std::string& line ) override;

private:
    std::unique_ptr<CConsole> myConsole;
    std::unique_ptr<CConsoleCommandCursorHide> myCursorHide;
    std::unique_ptr<CConsoleCommandCursorShow> myCursorShow;
    std::unique_ptr<CConsoleCommandCursorChangeTo> myCursorChangeTo;
    std::unique_ptr<CConsoleCommandCaptureInput> myCaptureInput;
};

} // namespace ceng

#endif
