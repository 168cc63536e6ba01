#ifndef CENG_COMMANDS_BASICCOMMANDS_H
#define CENG_COMMANDS_BASICCOMMANDS_H

#include "ceng/commands/consolecommand.h"

namespace ceng {

// The "basic" library: the commands with which the start-up script and a developer drive the
// engine. Loaded into the shared application console only. A command whose first argument
// is missing or of the wrong kind answers its usage text ("Error: ...").

/// "quit": the kernel drops every task at the end of the current pass. Arguments are
/// ignored. Answers "bye bye".
class CConsoleCmdQuit : public CConsoleCommand
{
public:
    std::string Execute() override;
};

/// "load( file )": runs the script file in the application console, whichever console the
/// line came from. Answers "" (also for a file that does not open).
class CConsoleCmdLoad : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "taskload( set )": registers the named set of task types ("d3d", "sdl_mixer"). Answers "".
class CConsoleCmdTaskLoad : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "starttask( type [, name] [, priority] [, args...] )": starts a task of the type under the
/// name (the type by default) at the priority (100 by default; truncated toward zero) and
/// hands the remaining arguments to its Start. The optional parts are told apart by kind: a
/// string second is the name, a number after the type or name is the priority. Answers
/// name + " started", or "failed to start " + name when the type is unknown.
class CConsoleCmdStartTask : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "pausetask( name )": pauses the task of that name. Answers "".
class CConsoleCmdPauseTask : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "resumetask( name )": resumes the task of that name. Answers "".
class CConsoleCmdResumeTask : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "stoptask( name )": stops the task of that name. Answers "".
class CConsoleCmdStopTask : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "not( value )": "1" for the number 0 or the exact text "false", "0" for any other number
/// or the exact text "true", else "Error - Couldn't figure out the whole thing".
class CConsoleCmdNot : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "setfocuslose( value )": whether losing the focus pauses tasks (value read as a number,
/// non-zero is on). Answers "".
class CConsoleCmdSetFocusLose : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// Fills the command factory's "basic" library with one object of each command above, on the
/// first call only.
void LoadTheBasicCommands();

} // namespace ceng

#endif
