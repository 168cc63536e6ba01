#ifndef CENG_TASKS_TASK_DEBUG_DEBUGCOMMANDS_H
#define CENG_TASKS_TASK_DEBUG_DEBUGCOMMANDS_H

#include "ceng/commands/consolecommand.h"

namespace ceng {

class CTaskDebug;

// The debug task's console commands. Each answers "" whatever its arguments; a malformed call
// does nothing. The commands that act on the task hold it (not owned) and do nothing while
// it is null.

/// "ToggleConsole": opens the developer console window when it is closed, closes it when open.
class CConsoleCmdToggleConsole : public CConsoleCommand
{
public:
    explicit CConsoleCmdToggleConsole( CTaskDebug* task = nullptr ) : myTask( task ) {}
    std::string Execute() override;

    CTaskDebug* myTask;
};

/// "BanAsserts( number )": a number switches every assertion report off when it is not 0
/// (truncated toward zero) and on when it is 0; any other argument switches them off; no
/// argument changes nothing.
class CConsoleCmdBanAsserts : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "RecordInput( name )": records the pointer into the recording of that name, replacing any
/// recording or playback. Nothing without a text argument.
class CConsoleCmdRecordInput : public CConsoleCommand
{
public:
    explicit CConsoleCmdRecordInput( CTaskDebug* task = nullptr ) : myTask( task ) {}
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;

    CTaskDebug* myTask;
};

/// "PlaybackInput( name )": plays the recording of that name back, replacing any recording or
/// playback. Nothing without a text argument.
class CConsoleCmdPlaybackInput : public CConsoleCommand
{
public:
    explicit CConsoleCmdPlaybackInput( CTaskDebug* task = nullptr ) : myTask( task ) {}
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;

    CTaskDebug* myTask;
};

} // namespace ceng

#endif
