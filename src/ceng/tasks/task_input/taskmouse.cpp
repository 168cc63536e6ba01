/*
 * Gives the task a console that carries four cursor commands, and does nothing per pass. Start
 * creates the commands, which the task owns, and registers them with the console by pointer. Stop
 * tears down the console before the commands.
 */
#include "ceng/tasks/task_input/taskmouse.h"

#include "ceng/applicationfactory.h"
#include "ceng/commands/cursorcommands.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"

namespace ceng {

namespace {

const CTaskRegisterer<CTaskMouse> theRegisterer( "mouse" );

} // namespace

CTaskMouse::CTaskMouse() = default;

CTaskMouse::~CTaskMouse() = default;

bool CTaskMouse::Start()
{
    // Each Start makes a fresh console and fresh commands, replacing any left from before.
    myConsole.reset( CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    myCursorHide.reset( new CConsoleCommandCursorHide );
    myCursorShow.reset( new CConsoleCommandCursorShow );
    myCursorChangeTo.reset( new CConsoleCommandCursorChangeTo );
    myCaptureInput.reset( new CConsoleCommandCaptureInput );
    myConsole->AddCommand( "CursorHide", myCursorHide.get() );
    myConsole->AddCommand( "CursorShow", myCursorShow.get() );
    myConsole->AddCommand( "CursorChangeTo", myCursorChangeTo.get() );
    myConsole->AddCommand( "CaptureInput", myCaptureInput.get() );
    return true;
}

void CTaskMouse::Update() {}

void CTaskMouse::Stop()
{
    // The console first: it borrows the commands.
    myConsole.reset();
    myCursorHide.reset();
    myCursorShow.reset();
    myCursorChangeTo.reset();
    myCaptureInput.reset();
}

bool CTaskMouse::Execute( const std::string& line )
{
    if( !myConsole )
        return false;
    myConsole->Execute( line, false );
    return true;
}

} // namespace ceng
