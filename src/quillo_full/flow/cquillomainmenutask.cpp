#include "quillo_full/flow/cquillomainmenutask.h"

#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "mq/mq_paths.h"
#include "quillo_full/flow/cquillomainmenutaskimpl.h"
#include "quillo_full/ui/cblackfader.h"
#include "vo/services/cquilloutil.h"

namespace quillo {

namespace {

const ceng::CTaskRegisterer<CQuilloMainMenuTask> theMenuRegisterer( "menu" );
const ceng::CTaskRegisterer<CQuilloOptionsTask> theOptionsRegisterer( "options" );

// The shell and the leaderboard service ask the title menu for a rebuild through
// CQuilloUtil, which does not know the game; the request is taken from start-up on.
struct CMainMenuItemsHookRegisterer
{
    CMainMenuItemsHookRegisterer()
    {
        CQuilloUtil::SetMainMenuItemsHook( [] { SetNeedsUpdateMainMenuItems( true ); } );
    }
};
const CMainMenuItemsHookRegisterer theMainMenuItemsHook;

// After the final fade: the screen goes this many ms after its choice.
const unsigned int end_wait_ms = 1100;
const unsigned int end_fade_in_ms = 1000;

} // namespace

CQuilloMainMenuTask::CQuilloMainMenuTask( bool openLoadLevel ) : myIsRunning( false ), myOpenLoadLevel( openLoadLevel )
{
    SetName( "Menu" );
}

CQuilloMainMenuTask::~CQuilloMainMenuTask() = default;

bool CQuilloMainMenuTask::Start()
{
    return Start( nullptr );
}

bool CQuilloMainMenuTask::Start( ceng::CParameterList* )
{
    myIsRunning = true;
    myImpl.reset();
    myImpl.reset( new CQuilloMainMenuTaskImpl( !isExistFile( "havePrintedINTRO", 1 ), myOpenLoadLevel ) );
    return true;
}

void CQuilloMainMenuTask::Update()
{
    if( !myImpl )
        return;
    myImpl->Update();
    if( !myImpl->IsDying() || myImpl->TimeSinceCommand() <= end_wait_ms )
        return;
    // The screen goes before its line asks the manager for the next one.
    const std::string command = myImpl->GetPendingCommand();
    myImpl.reset();
    if( !command.empty() )
        ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( command, false );
    FadeFromBlack( end_fade_in_ms );
}

void CQuilloMainMenuTask::Stop()
{
    myIsRunning = false;
    myImpl.reset();
}

void CQuilloMainMenuTask::OnSuspend()
{
}

void CQuilloMainMenuTask::OnResume()
{
}

bool CQuilloMainMenuTask::Execute( const std::string& line )
{
    if( myImpl )
        myImpl->Execute( line );
    return true;
}

bool CQuilloMainMenuTask::SuspendIfAppLosesFocus() const
{
    return true;
}

CQuilloOptionsTask::CQuilloOptionsTask() = default;

CQuilloOptionsTask::~CQuilloOptionsTask() = default;

bool CQuilloOptionsTask::Start()
{
    return true;
}

bool CQuilloOptionsTask::Start( ceng::CParameterList* )
{
    return true;
}

void CQuilloOptionsTask::Update()
{
}

void CQuilloOptionsTask::Stop()
{
}

void CQuilloOptionsTask::OnSuspend()
{
}

void CQuilloOptionsTask::OnResume()
{
}

bool CQuilloOptionsTask::Execute( const std::string& )
{
    return true;
}

bool CQuilloOptionsTask::SuspendIfAppLosesFocus() const
{
    return false;
}

} // namespace quillo
