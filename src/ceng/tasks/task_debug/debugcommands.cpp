/*
 * Bodies of the debug task's console commands. ToggleConsole, RecordInput and PlaybackInput pass
 * their call on to the CTaskDebug they hold. BanAsserts writes the assertion module's global ban
 * flag itself.
 */
#include "ceng/tasks/task_debug/debugcommands.h"

#include "ceng/commands/commandargs.h"
#include "ceng/tasks/task_debug/taskdebug.h"
#include "ceng/utils/assert/assert.h"

namespace ceng {

// A command built without a task accepts the call and does nothing.
std::string CConsoleCmdToggleConsole::Execute()
{
    if( myTask != nullptr )
        myTask->ToggleConsole();
    return std::string();
}

std::string CConsoleCmdBanAsserts::Execute()
{
    return std::string();
}

std::string CConsoleCmdBanAsserts::Execute( CParameterList* params )
{
    if( params == nullptr || params->size() == 0 )
        return std::string();
    bool& banAll = ceng_assert::CAssertError::myBanAll;
    // The number is truncated, not rounded. For example, 0.7 becomes 0 and lets reports through,
    // while -1.5 becomes -1 and bans them.
    banAll = ArgIs( params, 0, CV_NUMBER ) ? TruncateToInt( params->GetNum( 0 ) ) != 0 : true;
    return std::string();
}

std::string CConsoleCmdRecordInput::Execute()
{
    return std::string();
}

std::string CConsoleCmdRecordInput::Execute( CParameterList* params )
{
    // The file name is passed on as given; InputRecordingPath decides later whether it is
    // accepted.
    if( myTask != nullptr && ArgIs( params, 0, CV_STRING ) )
        myTask->RecordInput( params->GetStr( 0 ) );
    return std::string();
}

std::string CConsoleCmdPlaybackInput::Execute()
{
    return std::string();
}

std::string CConsoleCmdPlaybackInput::Execute( CParameterList* params )
{
    if( myTask != nullptr && ArgIs( params, 0, CV_STRING ) )
        myTask->PlaybackInput( params->GetStr( 0 ) );
    return std::string();
}

} // namespace ceng
