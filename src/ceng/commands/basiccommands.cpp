/*
 * Implements the commands of the "basic" library and the function that registers them. Each
 * command's parameterless Execute returns its usage text, and the overload with parameters falls
 * back to it when the first argument is missing or of the wrong kind. The commands act through the
 * kernel, task factory or application console singletons. LoadTheBasicCommands must run before the
 * library is loaded into a console.
 */
#include "ceng/commands/basiccommands.h"

#include "ceng/applicationfactory.h"
#include "ceng/commands/commandargs.h"
#include "ceng/commands/commandfactory.h"
#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "ceng/utils/console/console.h"

namespace ceng {

namespace {

// Priority given to a task started without a numeric argument after its type or name.
const int default_priority = 100;

CTaskFactory* Tasks()
{
    return CTaskFactory::GetSingletonPtr();
}

} // namespace

std::string CConsoleCmdQuit::Execute()
{
    CKernel::GetSingletonPtr()->RemoveEverything();
    return "bye bye";
}

std::string CConsoleCmdLoad::Execute()
{
    return "Error: Load() You need to give a filename as a parameter.";
}

std::string CConsoleCmdLoad::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    // The file always runs in the shared application console, so it affects that console even when
    // "load" was typed in a private one; whatever ExecuteFile returns is passed back.
    return CApplicationFactory::GetSingletonPtr()->GetConsole()->ExecuteFile( params->GetStr( 0 ) );
}

std::string CConsoleCmdTaskLoad::Execute()
{
    return "Error: TaskLoad() You need to give a task library name as a parameter.";
}

std::string CConsoleCmdTaskLoad::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    // The answer is empty whatever RegisterTasks does with the name.
    RegisterTasks( params->GetStr( 0 ) );
    return std::string();
}

std::string CConsoleCmdStartTask::Execute()
{
    return "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter.";
}

std::string CConsoleCmdStartTask::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();

    // Each part this command reads is popped, so the task's Start sees only its own arguments.
    const std::string type = params->GetStr( 0 );
    params->Pop();
    std::string name = type;
    if( ArgIs( params, 0, CV_STRING ) )
    {
        name = params->GetStr( 0 );
        params->Pop();
    }
    // Example: starttask( "Gfx", 5.7, "a" ) pops "Gfx". The next part, 5.7, is a number and not a
    // string, so the name stays "Gfx". The priority becomes TruncateToInt( 5.7 ) = 5 and is
    // popped, so Start gets only "a".
    int priority = default_priority;
    if( ArgIs( params, 0, CV_NUMBER ) )
    {
        priority = TruncateToInt( params->GetNum( 0 ) );
        params->Pop();
    }

    // By now params holds only the task's own arguments; a false return from StartTask gives the
    // failure answer.
    if( !Tasks()->StartTask( type, name, priority, params ) )
        return "failed to start " + name;
    return name + " started";
}

std::string CConsoleCmdPauseTask::Execute()
{
    return "Error: PauseTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdPauseTask::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    Tasks()->PauseTask( params->GetStr( 0 ) );
    return std::string();
}

std::string CConsoleCmdResumeTask::Execute()
{
    return "Error: ResumeTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdResumeTask::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    Tasks()->ResumeTask( params->GetStr( 0 ) );
    return std::string();
}

std::string CConsoleCmdStopTask::Execute()
{
    return "Error: StopTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdStopTask::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    Tasks()->StopTask( params->GetStr( 0 ) );
    return std::string();
}

std::string CConsoleCmdNot::Execute()
{
    return "Error: Not( value ) requires at least one parameter.";
}

std::string CConsoleCmdNot::Execute( CParameterList* params )
{
    // Numbers are tested before text, so the number 0 gives "1", and any non-zero number, 0.5
    // included, gives "0".
    if( ArgIs( params, 0, CV_NUMBER ) )
        return params->GetNum( 0 ) == 0 ? "1" : "0";
    if( !ArgIs( params, 0, CV_STRING ) )
        return Execute();
    const std::string value = params->GetStr( 0 );
    if( value == "true" )
        return "0";
    if( value == "false" )
        return "1";
    return "Error - Couldn't figure out the whole thing";
}

std::string CConsoleCmdSetFocusLose::Execute()
{
    return "Error: SetFocusLose( boolean ) requires atleast one parameter.";
}

std::string CConsoleCmdSetFocusLose::Execute( CParameterList* params )
{
    // Only the presence of an argument is checked, not its kind. The first argument is read with
    // GetNum, and any non-zero value turns on pausing when the focus is lost.
    if( params == nullptr || params->size() == 0 )
        return Execute();
    CKernel::GetSingletonPtr()->SetPauseThreadsOnFocusLose( params->GetNum( 0 ) != 0 );
    return std::string();
}

void LoadTheBasicCommands()
{
    // The flag makes repeated calls, such as from GetConsole, add nothing. It is set only after
    // all nine commands are in the library.
    static bool loaded = false;
    if( loaded )
        return;

    // Made once per process and kept for good: consoles hold the pointers.
    CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
    factory->AddToLibrary( "basic", "quit", new CConsoleCmdQuit );
    factory->AddToLibrary( "basic", "load", new CConsoleCmdLoad );
    factory->AddToLibrary( "basic", "taskload", new CConsoleCmdTaskLoad );
    factory->AddToLibrary( "basic", "starttask", new CConsoleCmdStartTask );
    factory->AddToLibrary( "basic", "pausetask", new CConsoleCmdPauseTask );
    factory->AddToLibrary( "basic", "resumetask", new CConsoleCmdResumeTask );
    factory->AddToLibrary( "basic", "stoptask", new CConsoleCmdStopTask );
    factory->AddToLibrary( "basic", "not", new CConsoleCmdNot );
    factory->AddToLibrary( "basic", "setfocuslose", new CConsoleCmdSetFocusLose );
    loaded = true;
}

} // namespace ceng
