/*
 * Hosts the game's screens, one sub task at a time, and forwards the engine's task calls to it
 * through a console of its own commands and option variables. Switches come from the StartSubTask
 * console command or Start's arguments. A switch asked for while a call into the current screen
 * runs is stored as a CPendingSwitch and done after that call returns; the nesting is counted by
 * CCallGuard in myCallDepth, so a screen is never deleted while its own method is still on the
 * stack. Console lines go to the manager's console first, then to the screen.
 */
#include "quillo_full/flow/cquillomanagertask.h"

#include "Direct3D/screen_direction.h"
#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/content/levelthumbnails.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/editor/cleveleditortask.h"
#include "quillo_full/flow/cquillomainmenutask.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/levelmapupdate.h"

namespace quillo {

namespace {

// Registers this task with the task factory under the name "quillo".
const ceng::CTaskRegisterer<CQuilloManagerTask> theRegisterer( "quillo" );

// The screen a switch names, new, or null for a name outside the table.
ceng::CTask* NewSubTask( const std::string& name )
{
    if( name == "Game" )
        return new CQuilloTask;
    if( name == "Menu" )
        return new CQuilloMainMenuTask( false );
    if( name == "MenuLL" )
        return new CQuilloMainMenuTask( true );
    if( name == "Editor" )
        return new CLevelEditorTask;
    return nullptr;
}

} // namespace

/// A switch asked for while a call into the screen was running: the screen's name and a copy
/// of its arguments, whose list belonged to the asking console line.
class CQuilloManagerTask::CPendingSwitch
{
public:
    // Each argument is copied as a number or, for any other type, as a string, because the
    // original list is gone by the time the switch runs. A null list leaves myParams null, so the
    // new screen is started with null.
    CPendingSwitch( const std::string& name, const ceng::CParameterList* params ) : myName( name )
    {
        if( !params )
            return;
        myParams.reset( new ceng::CParameterList );
        for( size_t i = 0; i < params->size(); ++i )
        {
            const int index = static_cast<int>( i );
            if( params->IsOfType( index, ceng::CV_NUMBER ) )
                myParams->Add( params->GetNum( index ) );
            else
                myParams->Add( params->GetStr( index ) );
        }
    }

    std::string myName;
    std::unique_ptr<ceng::CParameterList> myParams;
};

/// Counts a call into the screen for as long as it runs.
class CQuilloManagerTask::CCallGuard
{
public:
    // The count drops in the destructor, so it is restored however the call leaves.
    explicit CCallGuard( CQuilloManagerTask& manager ) : myManager( manager ) { ++myManager.myCallDepth; }
    ~CCallGuard() { --myManager.myCallDepth; }
    CCallGuard( const CCallGuard& ) = delete;
    CCallGuard& operator=( const CCallGuard& ) = delete;

private:
    CQuilloManagerTask& myManager;
};

// Owns the console and every command registered on it, so they live and die together with the
// manager's console.
class CQuilloManagerTask::CConsoleImpl
{
public:
    explicit CConsoleImpl( CQuilloManagerTask* manager );
    ~CConsoleImpl();
    CConsoleImpl( const CConsoleImpl& ) = delete;
    CConsoleImpl& operator=( const CConsoleImpl& ) = delete;

    ceng::CConsole* GetConsole() const { return myConsole.get(); }

private:
    // A command without arguments that calls the manager.
    template <void ( CQuilloManagerTask::*Call )()>
    class CManagerCallCmd : public ceng::CConsoleCommand
    {
    public:
        explicit CManagerCallCmd( CQuilloManagerTask* manager ) : myManager( manager ) {}
        std::string Execute() override
        {
            ( myManager->*Call )();
            return std::string();
        }

    private:
        CQuilloManagerTask* myManager;
    };
    typedef CManagerCallCmd<&CQuilloManagerTask::ReverseScreen> CReverseScreenCmd;
    typedef CManagerCallCmd<&CQuilloManagerTask::NormalScreen> CNormalScreenCmd;

    // A command without arguments that runs a content tool; the tool's own result is dropped.
    template <class R, R ( *Tool )()>
    class CToolCmd : public ceng::CConsoleCommand
    {
    public:
        std::string Execute() override
        {
            Tool();
            return std::string();
        }
    };
    typedef CToolCmd<int, &CreateThumbnailsForAll> CDevCreateThumbnailsCmd;
    typedef CToolCmd<void, &UpdateLevelMap> CDevUpdateLevelMapCmd;

    class CStartNewSubTaskCmd : public ceng::CConsoleCommand
    {
    public:
        explicit CStartNewSubTaskCmd( CQuilloManagerTask* manager ) : myManager( manager ) {}
        // Without arguments there is no screen name, so nothing is switched.
        std::string Execute() override { return std::string(); }
        std::string Execute( ceng::CParameterList* params ) override
        {
            // Example: StartSubTask( Game, "x.xml" ) pops "Game" and passes the remaining list
            // holding "x.xml". A bare StartSubTask( Menu ) passes null for the arguments.
            if( !myManager || !params )
                return std::string();
            // A number in place of the name is no screen: the old one still goes.
            std::string name;
            if( params->size() > 0 )
            {
                if( params->IsOfType( 0, ceng::CV_STRING ) )
                    name = params->GetStr( 0 );
                params->Pop();
            }
            myManager->StartNewTask( name, params->size() > 0 ? params : nullptr );
            return std::string();
        }

    private:
        CQuilloManagerTask* myManager;
    };

    std::unique_ptr<CReverseScreenCmd> myReverseScreen;
    std::unique_ptr<CNormalScreenCmd> myNormalScreen;
    std::unique_ptr<CStartNewSubTaskCmd> myStartNewSubTask;
    std::unique_ptr<CDevCreateThumbnailsCmd> myDevCreateThumbnails;
    std::unique_ptr<CDevUpdateLevelMapCmd> myDevUpdateLevelMap;
    std::unique_ptr<ceng::CConsole> myConsole;
};

CQuilloManagerTask::CConsoleImpl::CConsoleImpl( CQuilloManagerTask* manager ) :
    myReverseScreen( new CReverseScreenCmd( manager ) ),
    myNormalScreen( new CNormalScreenCmd( manager ) ),
    myStartNewSubTask( new CStartNewSubTaskCmd( manager ) ),
    myDevCreateThumbnails( new CDevCreateThumbnailsCmd ),
    myDevUpdateLevelMap( new CDevUpdateLevelMapCmd ),
    myConsole( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() )
{
    // Console names for the manager's commands; the manager keeps ownership of the command
    // objects.
    myConsole->AddCommand( "StartSubTask", myStartNewSubTask.get() );
    myConsole->AddCommand( "RvsScr", myReverseScreen.get() );
    myConsole->AddCommand( "NmlScr", myNormalScreen.get() );
    myConsole->AddCommand( "DevCreateThumbnails", myDevCreateThumbnails.get() );
    myConsole->AddCommand( "DevUpdateLevelMap", myDevUpdateLevelMap.get() );

    // Exposes these option fields as console variables under the listed names.
    CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
    options::COptionsDebug& debug = *options->debug;
    options::COptionsGameplay& gameplay = *options->gameplay;
    myConsole->AddVariable( "debug_physicsShowCollisions", debug.physicsShowCollisions );
    myConsole->AddVariable( "debug_physicsShowWireframeCollisions", debug.physicsShowWireframeCollisions );
    myConsole->AddVariable( "debug_showScriptedLinesInLog", debug.showScriptedLinesInLog );
    myConsole->AddVariable( "gameplay_mouseOnlyMenu", gameplay.mouseOnlyMenu );
    myConsole->AddVariable( "gameplay_touchpadControlsInUse", gameplay.touchpadControlsInUse );
    myConsole->AddVariable( "gameplay_touchpadDoubleClickTime", gameplay.touchpadDoubleClickTime );
    myConsole->AddVariable( "gameplay_ballClickForceInUse", gameplay.ballClickForceInUse );
    myConsole->AddVariable( "gameplay_ballClickForceAngular", gameplay.ballClickForceAngular );
    myConsole->AddVariable( "gameplay_ballClickTimeout", gameplay.ballClickTimeout );
    myConsole->AddVariable( "gameplay_customCursorsInUse", gameplay.customCursorsInUse );
    myConsole->AddVariable( "gameplay_userPinsCanBeAttachedToTheBall", gameplay.userPinsCanBeAttachedToTheBall );
    myConsole->AddVariable( "gameplay_rocketImpactThreshold", gameplay.rocketImpactThreshold );
    myConsole->AddVariable( "gameplay_ropeInUse", gameplay.ropeInUse );
    myConsole->AddVariable( "gameplay_ropeUserPinExtraRadius", gameplay.ropeUserPinExtraRadius );
    myConsole->AddVariable( "debug_runAutomatedTests", debug.runAutomatedTests );
}

// The console goes first: it must not outlive the commands registered on it.
CQuilloManagerTask::CConsoleImpl::~CConsoleImpl()
{
    // myConsole is declared last and would go first by default too; the explicit reset keeps that
    // order even if members are reordered.
    myConsole.reset();
}

CQuilloManagerTask::CQuilloManagerTask() : myCallDepth( 0 )
{
    // Only the call's side effect is used: the camera singleton is fetched here, before any screen
    // starts.
    CCamera::GetSingletonPtr();
}

CQuilloManagerTask::~CQuilloManagerTask()
{
    // The console goes first, since its commands call back into the manager, then the screen.
    myConsole.reset();
    mySubTask.reset();
}

bool CQuilloManagerTask::Start()
{
    return Start( nullptr );
}

// Example: a list holding only "Menu" gives the name "Menu" and, once it is emptied by Pop, null
// arguments.
bool CQuilloManagerTask::Start( ceng::CParameterList* params )
{
    std::string name;
    if( params && params->size() > 0 && params->IsOfType( 0, ceng::CV_STRING ) )
    {
        name = params->GetStr( 0 );
        params->Pop();
        if( params->size() == 0 )
            params = nullptr;
    }
    StartNewTask( name, params );
    // The console is built only after the first screen has started.
    myConsole.reset( new CConsoleImpl( this ) );
    return true;
}

template <class Call>
void CQuilloManagerTask::CallSubTask( Call call )
{
    // Without a screen there is no call, so pending switches are not run either.
    if( !mySubTask )
        return;
    {
        // The guard's scope ends before SwitchIfAsked, so the outermost call drops the depth back
        // to zero and a stored switch can run.
        CCallGuard guard( *this );
        call( *mySubTask );
    }
    SwitchIfAsked();
}

void CQuilloManagerTask::Update()
{
    // Not at Start nor in the first pass: the first screen needs none of these images, and
    // the first frame reaches the screen only as its pass ends, after every task's update. From
    // the second pass on they load off the first frame's path.
    if( !myFadeImagesPreloaded && ++myUpdatesBeforeFadeImages > 1 )
    {
        // The flag makes the preload happen once; the counter reaches 2 on the second pass.
        myFadeImagesPreloaded = true;
        PreloadFadeImages();
    }
    CallSubTask( []( ceng::CTask& screen ) { screen.Update(); } );
}

void CQuilloManagerTask::Stop()
{
    // With a screen, Stop only forwards to it and keeps the console; without one, it removes the
    // console, the mouse cursor and the fade images.
    if( mySubTask )
    {
        CallSubTask( []( ceng::CTask& screen ) { screen.Stop(); } );
        return;
    }
    myConsole.reset();
    delete CMouseCursor::GetSingletonPtr();
    UnloadFadeImages();
}

void CQuilloManagerTask::OnSuspend()
{
    CallSubTask( []( ceng::CTask& screen ) { screen.OnSuspend(); } );
}

void CQuilloManagerTask::OnResume()
{
    CallSubTask( []( ceng::CTask& screen ) { screen.OnResume(); } );
}

bool CQuilloManagerTask::Execute( const std::string& line )
{
    // An empty console result counts as handled; a non-empty one passes the line on to the screen.
    if( myConsole && myConsole->GetConsole()->Execute( line, false ).empty() )
        return true;
    // Without a screen, unhandled lines still report true.
    if( !mySubTask )
        return true;
    bool result = false;
    CallSubTask( [&]( ceng::CTask& screen ) { result = screen.Execute( line ); } );
    return result;
}

bool CQuilloManagerTask::SuspendIfAppLosesFocus() const
{
    // The engine is told to suspend this task whenever the app loses focus.
    return true;
}

void CQuilloManagerTask::StartNewTask( const std::string& name, ceng::CParameterList* params )
{
    // Inside a call only the latest request is kept: a new one replaces any earlier pending
    // switch.
    if( myCallDepth > 0 )
    {
        myPendingSwitch.reset( new CPendingSwitch( name, params ) );
        return;
    }
    SwitchNow( name, params );
    SwitchIfAsked();
}

void CQuilloManagerTask::SwitchNow( const std::string& name, ceng::CParameterList* params )
{
    // Counted as a call, so a switch asked for from the old screen's Stop or the new screen's
    // Start is deferred until this one ends.
    CCallGuard guard( *this );
    if( mySubTask )
        mySubTask->Stop();
    ceng::CSingletonPtr<CCameraAnimator>::GetSingletonPtr()->Clear();
    CMouseCursor::GetSingletonPtr()->Clear();
    // The old screen is deleted before the new one is constructed, so the two never exist
    // together.
    mySubTask.reset();
    mySubTask.reset( NewSubTask( name ) );
    if( mySubTask )
        mySubTask->Start( params );
}

void CQuilloManagerTask::SwitchIfAsked()
{
    // Loops because the switch just made may itself have queued another.
    while( myCallDepth == 0 && myPendingSwitch )
    {
        // Moved out first, so SwitchNow can store a new pending switch without losing this one's
        // arguments.
        const std::unique_ptr<CPendingSwitch> pending = std::move( myPendingSwitch );
        SwitchNow( pending->myName, pending->myParams.get() );
    }
}

void CQuilloManagerTask::NormalScreen()
{
    SetScreenDirectionOnMenus( 0 );
}

void CQuilloManagerTask::ReverseScreen()
{
    SetScreenDirectionOnMenus( 1 );
}

// Applied only while the current screen's name is "Menu" or "Editor"; other screens ignore both
// commands.
void CQuilloManagerTask::SetScreenDirectionOnMenus( int direction )
{
    if( !mySubTask )
        return;
    const std::string name = mySubTask->GetName();
    if( name == "Menu" || name == "Editor" )
        setScreenDirection( direction );
}

} // namespace quillo
