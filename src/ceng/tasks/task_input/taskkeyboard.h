#ifndef CENG_TASKS_TASK_INPUT_TASKKEYBOARD_H
#define CENG_TASKS_TASK_INPUT_TASKKEYBOARD_H

#include <memory>
#include <string>

#include "ceng/commands/consolecommand.h"
#include "ceng/tasks/task.h"

namespace ceng {

class CConsole;

/// The task type "keyboard": each pass it lets the keyboard device run the handlers of the
/// keys pressed and released since the last pass, and its console binds keys and key
/// combinations to console lines. A bound line runs on the application console during this
/// task's update. Bindings live in the keyboard device and outlast the task.
///
/// Commands, each answering "" on success and
/// "[ERROR] You cannot bind unless you give us something to bind to something\n" on a
/// malformed call (nothing is bound then):
/// - "Bind( keys, line [, level] )" and "BindOnDown( ... )": run line when the key goes down;
/// - "BindOnUp( keys, line [, level] )": run line when the key goes up.
/// keys is a key name ("space"), several names separated by spaces for a combination
/// ("left_ctrl s"), or a key number; an unknown name binds key 0. level defaults to 10.
/// A release binding of a combination runs when one of its keys goes up while the others
/// are still down.
class CTaskKeyboard : public CTask
{
public:
    /// Shared by the three bind commands: what they bind for.
    class CCommandBindBase : public CConsoleCommand
    {
    public:
        /// Without arguments: the error text.
        std::string Execute() override;
        /// Binds as described for the task; "" or the error text.
        std::string Execute( CParameterList* params ) override;

    protected:
        explicit CCommandBindBase( bool onDown ) : myOnDown( onDown ) {}

    private:
        bool myOnDown;
    };

    /// "Bind": binds for presses.
    class CCommandBind : public CCommandBindBase
    {
    public:
        CCommandBind() : CCommandBindBase( true ) {}
    };

    /// "BindOnDown": binds for presses.
    class CCommandBindOnDown : public CCommandBindBase
    {
    public:
        CCommandBindOnDown() : CCommandBindBase( true ) {}
    };

    /// "BindOnUp": binds for releases.
    class CCommandBindOnUp : public CCommandBindBase
    {
    public:
        CCommandBindOnUp() : CCommandBindBase( false ) {}
    };

    CTaskKeyboard();
    /// Deletes the console; the bindings stay with the keyboard device.
    ~CTaskKeyboard() override;

    /// Makes the console with "Bind", "BindOnDown" and "BindOnUp". Returns true.
    bool Start() override;
    /// Runs the keyboard device's handlers for the keys queued since the last pass.
    void Update() override;
    /// Does nothing.
    void Stop() override;
    /// Runs the line on the task's console and returns true; false (nothing run) before Start.
    bool Execute( const std::string& line ) override;

private:
    std::unique_ptr<CConsole> myConsole;
    CCommandBind myBind;
    CCommandBindOnDown myBindOnDown;
    CCommandBindOnUp myBindOnUp;
};

} // namespace ceng

#endif
