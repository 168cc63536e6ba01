#include "vo/quillophysicsappdelegate.h"

#include "mq/mq_paths.h"
#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mySDL/input_records.h"
#include "quillo_full/options/cglobaloptions.h"
#include "vo/eaglview.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/quillogamecentermanager.h"
#include "vo/services/quillolevelresults.h"
#include "vo/vo_runloop.h"

const char* const QuilloPhysicsAppDelegate::splash_marker = "havePrintedVoCI";

namespace {

// The player's results as the level list holds them, for the leaderboard manager.
class CLevelListResults : public IQuilloLevelResults
{
public:
    bool HasCompletedAtLevel( int level ) const override { return CQuilloUtil::HasCompletedAtLevel( level ); }
    bool HasCompletedElegantAtLevel( int level ) const override { return CQuilloUtil::HasCompletedElegantAtLevel( level ); }
    bool DidntKickAtLevel( int level ) const override { return CQuilloUtil::DidntKickAtLevel( level ); }
    float GetClearTimeAtLevel( int level ) const override { return CQuilloUtil::GetClearTimeAtLevel( level ); }
};

const CLevelListResults the_level_results;

// SDL key number of Esc.
const int key_escape = 27;

} // namespace

QuilloPhysicsAppDelegate::QuilloPhysicsAppDelegate( MyWindow& window, EAGLView& glView, CRunLoop& loop )
    : window( window ), glView( glView ), myLoop( loop )
{
    window.SetDelegate( this );
}

QuilloPhysicsAppDelegate::~QuilloPhysicsAppDelegate()
{
    // The manager lives on; its notices must not reach a view that goes with this run.
    if( myLaunched )
        CQuilloGameCenterManager::GetSingletonPtr()->SetNoticeHook( nullptr );
    window.SetDelegate( nullptr );
    VoCIRelease();
    VoCISetWindow( nullptr );
}

bool QuilloPhysicsAppDelegate::havePrintedVoCI()
{
    return isExistFile( splash_marker, 1 );
}

void QuilloPhysicsAppDelegate::applicationDidFinishLaunching()
{
    if( havePrintedVoCI() )
    {
        didFinishVoCI();
    }
    else if( !window.IsWindow() )
    {
        // Headless: no splash to show, so none has been shown.
        StartGame();
    }
    else
    {
        VoCISetWindow( &window );
        VoCIStart( this, myLoop );
    }
}

void QuilloPhysicsAppDelegate::didFinishVoCI()
{
    if( !havePrintedVoCI() )
        createFile( splash_marker );
    StartGame();
}

void QuilloPhysicsAppDelegate::StartGame()
{
    if( myLaunched )
        return;
    myLaunched = true;
    // The leaderboard manager reads the level list's results and shows its notices on the
    // view, headless too: a played level reaches the local store however the game runs. The
    // player is signed in at once, so that levels played before any menu opens count.
    CQuilloGameCenterManager* manager = CQuilloGameCenterManager::GetSingletonPtr();
    manager->SetLevelResults( &the_level_results );
    EAGLView* view = &glView;
    // The manager decides on the engine thread; the strip shows on the main thread.
    manager->SetNoticeHook( [ view ]( int type, int value ) {
        view->PostToMainThread( [ type, value ] { EAGLViewAddMessageToAhivementNotice( type, value ); } );
    } );
    gameCenterDelegate = manager->GetGameCenterDelegate();
    CQuilloUtil::AuthenticateLocalUserToGameCenter();
    // Headless runs (tests, tools) play no background music.
    if( window.IsWindow() )
        glView.startSoundAfterFirstFrame();
    glView.setAnimationInterval( EAGLView::frame_interval );
    glView.startAnimation();
}

void QuilloPhysicsAppDelegate::applicationWillResignActive()
{
    if( !myActive )
        return;
    myActive = false;
    QuilloSound::setEngineVolume( 0.0f );
    glView.stopBGM();
    glView.onResign();
    glView.stopAnimation();
    glView.engineLostFocus();
    glView.checkScreenDir();
}

void QuilloPhysicsAppDelegate::applicationDidBecomeActive()
{
    if( myActive )
        return;
    myActive = true;
    const quillo::options::COptionsGameplay& options = quillo::Gameplay();
    if( options.soundPlayOnStart )
    {
        QuilloSound::setEngineVolume( options.soundVolume );
        glView.playCurrentBGM();
    }
    else
    {
        glView.onBecome();
    }
    glView.engineGainedFocus();
    // Before the game has started (the splash runs) there is nothing to restart.
    if( myLaunched )
        glView.startAnimation();
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
}

void QuilloPhysicsAppDelegate::applicationWillEnterForeground()
{
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
}

void QuilloPhysicsAppDelegate::applicationWillTerminate()
{
    if( myTerminated )
        return;
    myTerminated = true;
    VoCIRelease();
    // The last pass delivers the quit to every task: those paused while the application was
    // away take part again.
    if( !myActive )
        glView.engineGainedFocus();
    glView.waitForQuilloThreadFinish();
    glView.endSound();
    MqSoundObject::endSound();
}

void QuilloPhysicsAppDelegate::Shaken()
{
    glView.actionByShake();
}

void QuilloPhysicsAppDelegate::AnswerKey( bool yes )
{
    if( glView.IsPromptShown() )
        glView.clickedButtonAtIndex( yes ? 0 : 1 );
}

void QuilloPhysicsAppDelegate::EscapePressed()
{
    if( glView.IsPromptShown() )
        glView.clickedButtonAtIndex( 1 );
    else
        platform::PushKeyPress( key_escape );
}

void QuilloPhysicsAppDelegate::GameKeyPressed( int key )
{
    platform::PushKeyPress( key );
}

void QuilloPhysicsAppDelegate::FocusChanged( bool focused )
{
    if( !focused )
        applicationWillResignActive();
    else if( !myIconified )
        applicationDidBecomeActive();
}

void QuilloPhysicsAppDelegate::Iconified( bool iconified )
{
    myIconified = iconified;
    if( iconified )
    {
        applicationWillResignActive();
        applicationDidEnterBackground();
    }
    else
    {
        applicationWillEnterForeground();
        applicationDidBecomeActive();
    }
}

void QuilloPhysicsAppDelegate::CloseRequested()
{
    myCloseRequested = true;
    myLoop.Stop();
}
