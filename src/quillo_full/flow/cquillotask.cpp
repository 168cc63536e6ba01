/*
 * Registers the level screen as task type "game", builds its implementation object on each Start
 * from the name in element 0, and after every Update checks whether the level asked to leave.
 * Leaving deletes the implementation object first, then sends a "Game::StartSubTask(...)" line to
 * the application console, where the manager makes the switch. Console lines go to the
 * implementation, and Stop deletes it. NOW_GAMING_FLAG is set only on the way to the level-select
 * window.
 */
#include "quillo_full/flow/cquillotask.h"

#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/subtaskswitch.h"

namespace quillo {

bool NOW_GAMING_FLAG = false;

namespace {

// Registered at static initialisation, so the task factory can make this screen by the type name
// "game".
const ceng::CTaskRegisterer<CQuilloTask> theRegisterer( "game" );

void ExecuteOnApplicationConsole( const std::string& line )
{
    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

} // namespace

CQuilloTask::CQuilloTask()
{
    SetName( "Game" );
}

CQuilloTask::~CQuilloTask() = default;

bool CQuilloTask::Start()
{
    return Start( nullptr );
}

bool CQuilloTask::Start( ceng::CParameterList* params )
{
    // Without params, with none in them, or with a non-string first element, the name is empty:
    // the implementation then logs a warning and plays the first level not yet completed.
    const bool named = params && params->size() > 0 && params->IsOfType( 0, ceng::CV_STRING );
    // The old level goes first: it leaves the mouse and the level list before the new one comes.
    myImpl.reset();
    myImpl.reset( new CQuilloTaskImpl( named ? params->GetStr( 0 ) : std::string() ) );
    return true;
}

void CQuilloTask::Update()
{
    // Before Start and after Stop there is no level to update or to ask for a switch.
    if( !myImpl )
        return;
    myImpl->Update();

    // The level is deleted before the manager is asked for the switch.
    switch( myImpl->GetSwitchRequest() )
    {
    case CQuilloTaskImpl::switch_none:
        return;
    case CQuilloTaskImpl::switch_to_menu:
        myImpl.reset();
        ExecuteOnApplicationConsole( "Game::StartSubTask( Menu )" );
        return;
    case CQuilloTaskImpl::switch_to_level_select:
        myImpl.reset();
        // Set before the switch line, so the title menu that the switch creates finds it and opens
        // its level-select window.
        NOW_GAMING_FLAG = true;
        ExecuteOnApplicationConsole( "Game::StartSubTask( MenuLL )" );
        return;
    case CQuilloTaskImpl::switch_to_editor:
    {
        // Built while the implementation object still exists, because the file name is read from
        // it and the reset below deletes it.
        const std::string line = SubTaskSwitchLine( "Editor", myImpl->GetLevelFile() );
        if( line.empty() )
        {
            ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Game: the editor cannot open %s: the name holds a double "
                                                  "quote\n",
                                                  ceng::QuotedFileName( myImpl->GetLevelFile() ).c_str() );
            // Without this the same request would fail and log again on every update; the level
            // goes on instead.
            myImpl->ClearSwitchRequest();
            return;
        }
        myImpl.reset();
        ExecuteOnApplicationConsole( line );
        return;
    }
    }
}

void CQuilloTask::Stop()
{
    myImpl.reset();
}

void CQuilloTask::OnSuspend()
{
}

void CQuilloTask::OnResume()
{
}

bool CQuilloTask::Execute( const std::string& line )
{
    if( myImpl )
        myImpl->Execute( line );
    // True even with no level, so no line is reported as unhandled.
    return true;
}

bool CQuilloTask::SuspendIfAppLosesFocus() const
{
    return true;
}

} // namespace quillo
