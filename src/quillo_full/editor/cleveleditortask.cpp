/*
 * Runs the level editor as an engine task registered under the type "editor". Start builds a fresh
 * implementation from an optional file-name parameter. Update drives it, then acts on its quit or
 * swap request; Stop and Execute only reach it while it exists. Leaving always deletes the
 * implementation first and only then sends the switch line to the application console, so the next
 * screen never meets a live editor. A swap whose file name cannot form a switch line is logged and
 * cleared, and the editor stays open.
 */
#include "quillo_full/editor/cleveleditortask.h"

#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/cleveleditortaskimpl.h"
#include "quillo_full/subtaskswitch.h"

namespace quillo {

namespace {

// A namespace-scope object, so its constructor runs during static initialization; it ties the type
// name "editor" to CLevelEditorTask.
const ceng::CTaskRegisterer<CLevelEditorTask> theRegisterer( "editor" );

void ExecuteOnApplicationConsole( const std::string& line )
{
    // Goes to the application's console, not to the private console that CLevelEditorTaskImpl
    // keeps for its own commands.
    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

} // namespace

CLevelEditorTask::CLevelEditorTask()
{
    SetName( "Editor" );
}

CLevelEditorTask::~CLevelEditorTask() = default;

bool CLevelEditorTask::Start()
{
    return Start( nullptr );
}

bool CLevelEditorTask::Start( ceng::CParameterList* params )
{
    // A null list, an empty one or a non-string first element all give the empty file name;
    // Start() arrives here with null.
    const bool named = params && params->size() > 0 && params->IsOfType( 0, ceng::CV_STRING );
    // The old editor leaves the mouse before the new one comes.
    myImpl.reset();
    myImpl.reset( new CLevelEditorTaskImpl( named ? params->GetStr( 0 ) : std::string() ) );
    return true;
}

void CLevelEditorTask::Update()
{
    if( !myImpl )
        return;
    myImpl->Update();

    // The editor is deleted before the manager is asked for the switch.
    if( myImpl->IsQuitRequested() )
    {
        myImpl.reset();
        ExecuteOnApplicationConsole( "Game::StartSubTask( Menu )" );
        return;
    }
    if( !myImpl->IsSwapRequested() )
        return;
    // A reference into the editor, so the switch line has to be built into a copy before myImpl is
    // reset below.
    const std::string& file = myImpl->GetEditor().GetFilename();
    const std::string line = SubTaskSwitchLine( "Game", file );
    // An empty line means SubTaskSwitchLine refused the name.
    if( line.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Editor: the level %s cannot be played: the name holds a double "
                                              "quote\n",
                                              ceng::QuotedFileName( file ).c_str() );
        // Without clearing, the request would still be set next Update and the same error would be
        // logged every frame.
        myImpl->ClearSwapRequest();
        return;
    }
    myImpl.reset();
    ExecuteOnApplicationConsole( line );
}

void CLevelEditorTask::Stop()
{
    myImpl.reset();
}

void CLevelEditorTask::OnSuspend()
{
}

void CLevelEditorTask::OnResume()
{
}

bool CLevelEditorTask::Execute( const std::string& line )
{
    if( myImpl )
        myImpl->Execute( line );
    return true;
}

bool CLevelEditorTask::SuspendIfAppLosesFocus() const
{
    return true;
}

} // namespace quillo
