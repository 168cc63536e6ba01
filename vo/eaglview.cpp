#include "vo/eaglview.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <utility>

#include "Direct3D/screen_direction.h"
#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mySDL/input_records.h"
#include "platform/audio_queue.h"
#include "platform/vosystem.h"
#include "platform/web_browser.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/options/cglobaloptions.h"
#include "vo/mywindow.h"
#include "vo/services/vo_enginethreadqueue.h"
#include "vo/vo_enginerunner.h"

#ifndef QUILLO_WEB_SITE
#define QUILLO_WEB_SITE "https://quillo.example.org"
#endif
#ifndef QUILLO_APP_ID
#define QUILLO_APP_ID "org.quillo.game"
#endif

const char* const EAGLView::web_redirect_path = "/iphone/fromapp/redirect.cgi?appid=%@";

namespace {

const char* const music_tracks[] = { "data/sfx/quillo_BGM1.m4a", "data/sfx/quillo_BGM2.m4a" };
const int push_front = 0;
const int sdl_quit = 12;
// A fade counts from 2000 (full) through 1000 (silent, the track changes) to 0 (full again),
// 300 counts a second.
const int fade_start = 2000;
const int fade_middle = 1000;
const double fade_counts_per_second = 300.0;
const int dots_every_ticks = 5;

bool ( *theBrowserOpener )( const std::string& ) = nullptr;

bool OpenWebPage( const std::string& url )
{
    return theBrowserOpener != nullptr ? theBrowserOpener( url ) : platform::OpenInBrowser( url );
}

/// Ms still to wait once a pass that took passTook is over, rounded up so that the next pass
/// never comes before its frame is due (an early one would only wait again).
int MsLeftAfterPass( int msUntilNextPass, std::chrono::steady_clock::duration passTook )
{
    const auto left = std::chrono::milliseconds( msUntilNextPass ) - passTook;
    return static_cast<int>( std::max<long long>( 0, std::chrono::ceil<std::chrono::milliseconds>( left ).count() ) );
}

} // namespace

EAGLView::EAGLView( MyWindow& window, CRunLoop& loop, IEngineRunner& engine )
    : myWindow( window ), myLoop( loop ), myEngine( engine ),
      myStatusBarOrientation( MyWindow::orientation_landscape_right )
{
    // The start-up script makes the device on this thread; the context is then let go of, so
    // the engine thread can take it.
    myEngine.CreateEngine();
    myWindow.Layer().ReleaseCurrent();

    myWindow.SetTouchReceiver( this );
    // Light drawing stays on only on the slow models.
    if( !VoSystem::getInstance()->checkDeviceLowQuority() )
        bOptionsGamePlayLightDraw = false;

    myOverlayTimer = myLoop.AddTimer( frame_interval, [ this ] { updateOverlays(); } );
    myAccelerometerTimer =
        myLoop.AddTimer( accelerometer_interval, [ this ] { accelerometer( myWindow.GetDeviceOrientation() ); } );
    myWindow.Overlays().Add( &myOverlay );
    vo::AttachEAGLView( this );
}

EAGLView::~EAGLView()
{
    vo::AttachEAGLView( nullptr );
    myLoop.Invalidate( animationTimer );
    myLoop.Invalidate( myOverlayTimer );
    myLoop.Invalidate( myAccelerometerTimer );
    cengStatus( status_stop );
    if( th.joinable() )
        th.join();
    myWindow.SetTouchReceiver( nullptr );
    myWindow.Overlays().Remove( &myOverlay );
    myWindow.RunWithContext( [ this ] { myOverlay.ReleaseGL(); } );
}

int EAGLView::cengStatus( int status )
{
    std::lock_guard<std::mutex> hold( myStatusLock );
    if( status != 0 )
        myStatus = status;
    return myStatus;
}

void EAGLView::startAnimation()
{
    myLoop.Invalidate( animationTimer );
    // Like a display link, the first frame comes with the next refresh, not a frame later.
    animationTimer = myLoop.AddTimer( animationInterval, [ this ] { drawView(); }, CRunLoop::EFirstFire::at_once );
    cengStatus( status_run );
}

void EAGLView::stopAnimation()
{
    myLoop.Invalidate( animationTimer );
    animationTimer = 0;
    cengStatus( status_stop );
}

void EAGLView::engineLostFocus()
{
    cengStatus( status_stop );
    // The engine's objects belong to the engine thread while it runs: the loss is told once
    // it has ended, before any time away can count.
    if( th.joinable() )
        th.join();
    ceng::CEventBridge::GetSingletonPtr()->WindowFocus( false );
}

void EAGLView::engineGainedFocus()
{
    // No engine thread runs between the loss and the next frame tick.
    ceng::CEventBridge::GetSingletonPtr()->WindowFocus( true );
}

bool EAGLView::IsAnimating() const
{
    return myLoop.IsValid( animationTimer );
}

void EAGLView::setAnimationInterval( double interval )
{
    animationInterval = interval;
    if( IsAnimating() )
    {
        stopAnimation();
        startAnimation();
    }
}

bool EAGLView::IsEngineThreadRunning() const
{
    return th.joinable() && !myThreadFinished.load();
}

bool EAGLView::EnginePass()
{
    makeAutoreleasePool();
    myEngineJobs.RunPosted();
    // The game's own engine-thread jobs (service completions) run here, not in a cooperative
    // thread: one due every pass would keep the engine from ever sleeping.
    CEngineThreadQueue::RunAllQueues();
    const bool more = myEngine.SingleLoop();
    releaseAutoreleasePool();
    return more;
}

void EAGLView::cengRun()
{
    makeAutoreleasePool();
    try
    {
        for( ;; )
        {
            const int status = cengStatus( 0 );
            if( status == status_stop )
                break;
            if( status != status_run )
                continue;
            const auto passBegan = std::chrono::steady_clock::now();
            if( !EnginePass() )
            {
                myEngineOver = true;
                break;
            }
            // Sleeps until the next frame or timed work instead of polling: a screen where
            // nothing moves then costs one pass a frame. The wait counts from when the pass
            // began, so that a frame's work fits inside its period instead of adding to it.
            mq_sleep( MsLeftAfterPass( myEngine.MsUntilNextPass(), std::chrono::steady_clock::now() - passBegan ) );
        }
    }
    catch( const std::bad_alloc& )
    {
        // Out of memory in a pass: this thread ends; the next frame tick starts another.
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] An engine pass ran out of memory; the engine thread restarts\n" );
    }
    releaseAutoreleasePool();
    myWindow.Layer().ReleaseCurrent();
    myThreadFinished = true;
}

void EAGLView::drawView()
{
    makeAutoreleasePool();
    soundControl();
    UpdateLoadingOverlay();

    // On the game's own time the main loop makes the passes (StepGame).
    if( !myEngine.IsOnGameTime() && !IsEngineThreadRunning() && cengStatus( 0 ) == status_run )
    {
        if( th.joinable() )
            th.join();
        // One pass here first, then the thread; a run that is over ends the application.
        const bool more = MainThreadPass();
        myWindow.Layer().ReleaseCurrent();
        if( more )
        {
            myThreadFinished = false;
            th = std::thread( &EAGLView::cengRun, this );
        }
    }

    if( bShowWebTo.exchange( false ) )
        webTo();

    if( !nowLoadingFlag )
        myTouches.AutoScrollTick();
    releaseAutoreleasePool();
}

void EAGLView::StepGame()
{
    if( myEngine.IsOnGameTime() && cengStatus( 0 ) == status_run )
        MainThreadPass();
}

bool EAGLView::MainThreadPass()
{
    const bool more = !myEngineOver && EnginePass();
    if( mySoundAfterFirstPass )
    {
        // The music's command word may already hold what the first pass asked for.
        mySoundAfterFirstPass = false;
        StartMusic();
    }
    if( !more )
    {
        myEngineOver = true;
        EngineEnded();
    }
    return more;
}

void EAGLView::EngineEnded()
{
    if( myEndedTold )
        return;
    myEndedTold = true;
    if( myOnEngineEnded )
        myOnEngineEnded();
}

void EAGLView::UpdateLoadingOverlay()
{
    if( nowLoadingFlag )
    {
        if( !myLoadingShown )
        {
            if( getScreenDirection() == 0 )
                setScreenDirNormal();
            else
                setScreenDirReverse();
            setAnimationInterval( loading_interval );
            myLoadingShown = true;
            nowLoadingCount = 0;
            myLoadingText = getLocalizedString( "Now Loading" );
        }
        else
        {
            ++nowLoadingCount;
            if( nowLoadingCount % dots_every_ticks == 0 )
                myLoadingText += ".";
        }
    }
    else if( myLoadingShown )
    {
        myLoadingText = "?";
        myLoadingShown = false;
        setAnimationInterval( frame_interval );
    }
}

void EAGLView::updateOverlays()
{
    makeAutoreleasePool();
    myMainThreadJobs.RunPosted();
    platform::AudioQueuePump();
    achievementNoticeView.Update( myLoop.Now() );
    PublishOverlay();
    // While the engine draws nothing, the overlays are shown here; on the game's own time the
    // passes draw them.
    if( !IsEngineThreadRunning() && !myEngine.IsOnGameTime() )
        myWindow.Redraw();
    releaseAutoreleasePool();
}

void EAGLView::PublishOverlay()
{
    CEAGLViewOverlayState state;
    state.reversed = myStatusBarOrientation == MyWindow::orientation_landscape_left;
    state.loadingShown = myLoadingShown;
    state.loadingText = myLoadingText;
    state.noticeShown = !achievementNoticeView.IsHidden();
    state.noticeSlide = achievementNoticeView.GetSlide();
    state.noticeLabelAlpha = achievementNoticeView.GetLabelAlpha();
    state.noticeLabel = achievementNoticeView.GetLabel();
    state.noticeAchievement = achievementNoticeView.IsLabelAchievement();
    state.promptShown = usageAlertView;
    if( usageAlertView )
    {
        state.promptMessage = getLocalizedString( "WEBTO-MESSAGE" );
        state.promptYes = getLocalizedString( "WEBTO-YES" );
        state.promptNo = getLocalizedString( "WEBTO-NO" );
    }
    myOverlay.SetState( state );
}

void EAGLView::waitForQuilloThreadFinish()
{
    SDL_Event quit{};
    quit.type = sdl_quit;
    mySDL_PushEventAt( quit, push_front );
    cengStatus( status_stop );
    // Joined, never cancelled: the pass in progress ends normally before anything is torn down.
    if( th.joinable() )
        th.join();
    if( !myEngineOver )
    {
        EnginePass();
        myWindow.Layer().ReleaseCurrent();
    }
}

// Fingers ----------------------------------------------------------------------------------

void EAGLView::TouchesBegan( const std::vector<platform::CTouch>& touches )
{
    if( usageAlertView )
    {
        for( const platform::CTouch& touch : touches )
        {
            const int button = myOverlay.PromptButtonAt( CEAGLViewTouches::VirtualX( touch.x, touch.y ),
                                                         CEAGLViewTouches::VirtualY( touch.x, touch.y ) );
            if( button >= 0 )
            {
                clickedButtonAtIndex( button );
                return;
            }
        }
        return;
    }
    // Only while the game still loads: the overlay's tick may lag the end of the load.
    if( myLoadingShown && nowLoadingFlag )
        return;
    myTouches.TouchesBegan( touches );
}

void EAGLView::TouchesMoved( const std::vector<platform::CTouch>& touches )
{
    myTouches.TouchesMoved( touches );
}

void EAGLView::TouchesEnded( const std::vector<platform::CTouch>& touches )
{
    myTouches.TouchesEnded( touches );
}

// Screen direction -------------------------------------------------------------------------

void EAGLView::accelerometer( int deviceOrientation )
{
    if( getScreenDirection() == 0 && deviceOrientation == MyWindow::orientation_landscape_left )
    {
        setScreenDirection( 1 );
        checkScreenDir();
    }
    else if( getScreenDirection() != 0 && deviceOrientation == MyWindow::orientation_landscape_right )
    {
        setScreenDirection( 0 );
        checkScreenDir();
    }
}

void EAGLView::checkScreenDir()
{
    const int direction = getScreenDirection();
    if( direction == 0 && myStatusBarOrientation != MyWindow::orientation_landscape_right )
        setScreenDirNormal();
    else if( direction == 1 && myStatusBarOrientation != MyWindow::orientation_landscape_left )
        setScreenDirReverse();
}

void EAGLView::setScreenDirNormal()
{
    ApplyScreenDirection( MyWindow::orientation_landscape_right );
}

void EAGLView::setScreenDirReverse()
{
    ApplyScreenDirection( MyWindow::orientation_landscape_left );
}

void EAGLView::ApplyScreenDirection( int orientation )
{
    myStatusBarOrientation = orientation;
    // The loading text, the prompt and the notice strip turn with the screen.
    PublishOverlay();
    // Nobody else draws now: the turned screen shows at once.
    if( !IsEngineThreadRunning() && !myEngineOver )
    {
        makeAutoreleasePool();
        myEngine.SingleLoopOnlyGfx();
        releaseAutoreleasePool();
        myWindow.Layer().ReleaseCurrent();
    }
}

// Music ------------------------------------------------------------------------------------

void EAGLView::startSound()
{
    soundFlag = 0;
    StartMusic();
}

void EAGLView::StartMusic()
{
    QuilloSound::setPlayOnStartOption( [] { return quillo::Gameplay().soundPlayOnStart; } );
    QuilloSound::beginSound();
    sound.reset( new QuilloSound );
    for( const char* track : music_tracks )
    {
        // Copied at once: the resolved name lives only as long as this thread's string pool.
        const char* path = relativePathToFullResourcePath( track );
        sound->addFile( path != nullptr ? std::string( path ) : std::string( track ) );
    }
    const quillo::options::COptionsGameplay& options = quillo::Gameplay();
    // Kept first: the track, whenever it is loaded, starts at it.
    sound->setBGMVolume( options.soundVolume );
    // With the music off the track is only chosen: its file, and the music decoder with it, is
    // first read when the player turns the music on.
    if( options.soundPlayOnStart )
        sound->playForIdx( options.soundNo == 0 ? 0 : 1 );
    else
        sound->selectForIdx( options.soundNo == 0 ? 0 : 1 );
}

void EAGLView::startSoundAfterFirstFrame()
{
    soundFlag = 0;
    MqSoundObject::beginSoundInBackground();
    mySoundAfterFirstPass = true;
}

void EAGLView::endSound()
{
    mySoundAfterFirstPass = false;
    if( sound )
        sound->stop();
    sound.reset();
    QuilloSound::endSound();
}

void EAGLView::stopBGM()
{
    if( sound )
        sound->pause();
}

void EAGLView::playCurrentBGM()
{
    if( sound )
        sound->play();
}

void EAGLView::playNextBGM()
{
    if( sound )
        sound->playNext();
}

void EAGLView::setBGMVolume( float volume )
{
    if( sound )
        sound->setBGMVolume( volume );
}

void EAGLView::soundControl()
{
    if( soundFadeCnt > 0 )
    {
        soundFadeCnt -= static_cast<int>( fade_counts_per_second * animationInterval );
        if( soundFadeCnt < 0 )
            soundFadeCnt = 0;
        float volume = soundVolumeFadeBase;
        if( soundFadeCnt >= fade_middle )
        {
            volume = ( soundFadeCnt - fade_middle ) * soundVolumeFadeBase / fade_middle;
            if( volume < 0 )
                volume = 0;
        }
        else
        {
            if( nextFlg )
            {
                playNextBGM();
                nextFlg = false;
            }
            volume = ( fade_middle - soundFadeCnt ) * soundVolumeFadeBase / fade_middle;
        }
        if( soundFadeCnt <= 0 )
            volume = soundVolumeFadeBase;
        setBGMVolume( volume );
    }

    // Taken and cleared in one step: a command the engine leaves meanwhile waits for the
    // next tick instead of being lost.
    const int flag = soundFlag.exchange( 0 );
    if( flag == 0 )
        return;
    if( flag & sound_stop )
    {
        stopBGM();
    }
    else if( flag & sound_play_current )
    {
        playCurrentBGM();
    }
    else if( ( flag & sound_play_next ) && sound )
    {
        soundVolumeFadeBase = sound->getBGMVolume();
        soundFadeCnt = fade_start;
        nextFlg = true;
    }
    if( flag & sound_set_volume )
        setBGMVolume( soundVolumeRsv.load() );
}

void EAGLView::SetSoundCommand( int bit )
{
    int flag = soundFlag.load();
    while( !soundFlag.compare_exchange_weak( flag, ( flag & ~( sound_stop | sound_play_current | sound_play_next ) ) | bit ) )
    {
    }
}

// Web prompt -------------------------------------------------------------------------------

void EAGLView::SetBrowserOpener( bool ( *open )( const std::string& url ) )
{
    theBrowserOpener = open;
}

std::string EAGLView::WebRedirectUrl()
{
    std::string url = std::string( QUILLO_WEB_SITE ) + web_redirect_path;
    url.replace( url.find( "%@" ), 2, QUILLO_APP_ID );
    return url;
}

void EAGLView::webTo()
{
    checkScreenDir();
    stopAnimation();
    usageAlertView = true;
    PublishOverlay();
    if( !myWindow.IsWindow() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] No window to ask %s in: answered %s\n",
                                              ceng::QuotedText( getLocalizedString( "WEBTO-MESSAGE" ) ).c_str(),
                                              getLocalizedString( "WEBTO-NO" ).c_str() );
        clickedButtonAtIndex( 1 );
    }
}

void EAGLView::clickedButtonAtIndex( int index )
{
    void ( *callback )( void* ) = nullptr;
    void* userdata = nullptr;
    {
        std::lock_guard<std::mutex> hold( myWebToLock );
        callback = myWebToCallback;
        userdata = myWebToUserData;
    }
    // The callback reaches into the game, which lives on the engine thread.
    if( callback != nullptr )
        myEngineJobs.Post( [ callback, userdata ] { callback( userdata ); } );
    if( index == 0 )
    {
        OpenWebPage( WebRedirectUrl() );
        // No application switch on a desktop: the game goes on at once.
        startAnimation();
    }
    else if( index == 1 )
    {
        startAnimation();
    }
    else
    {
        std::printf( "cancel\n" );
    }
    usageAlertView = false;
    PublishOverlay();
}

// Notices ----------------------------------------------------------------------------------

void EAGLView::addMessageToAhivementNotice( const std::string& text, bool achievement )
{
    achievementNoticeView.addMessage( text, myLoop.Now(), achievement );
    PublishOverlay();
}

// The game's hooks -------------------------------------------------------------------------

void EAGLView::StartNowLoading()
{
    // Input waiting from before belongs to the screen that is going. Dropped here, on the
    // engine thread as the load begins, not when the overlay opens on the main thread's next
    // tick: what a replay loses must not depend on how fast the machine runs.
    mySDL_ClearAllEvent();
    nowLoadingFlag = true;
    myOverlay.SetLoadingAsked( true );
    mq_sleep( 1 );
}

void EAGLView::StopNowLoading()
{
    // Off the screen at once, not at the main thread's next tick (up to a fifth of a second
    // while loading): what is drawn next is no longer loading.
    nowLoadingFlag = false;
    myOverlay.SetLoadingAsked( false );
}

void EAGLView::StopSound()
{
    SetSoundCommand( sound_stop );
}

void EAGLView::PlayCurrentSound()
{
    SetSoundCommand( sound_play_current );
}

void EAGLView::PlayNextSound()
{
    SetSoundCommand( sound_play_next );
}

void EAGLView::SetBGMVolume( float volume )
{
    soundVolumeRsv = volume;
    soundFlag |= sound_set_volume;
}

void EAGLView::StartAnimation()
{
    PostToMainThread( [ this ] { startAnimation(); } );
}

void EAGLView::StopAnimation()
{
    PostToMainThread( [ this ] { stopAnimation(); } );
}

void EAGLView::CheckScreenDir()
{
    PostToMainThread( [ this ] { checkScreenDir(); } );
}

void EAGLView::WebTo( void ( *callback )( void* ), void* userdata )
{
    {
        std::lock_guard<std::mutex> hold( myWebToLock );
        myWebToCallback = callback;
        myWebToUserData = userdata;
    }
    bShowWebTo = true;
}

void EAGLView::AddMessageToAhivementNotice( const std::string& text, bool achievement )
{
    PostToMainThread( [ this, text, achievement ] { addMessageToAhivementNotice( text, achievement ); } );
}
