#ifndef VO_EAGLVIEW_H
#define VO_EAGLVIEW_H

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/desktop_touch.h"
#include "vo/achievementnoticeview.h"
#include "vo/eaglview_overlay.h"
#include "vo/eaglview_touches.h"
#include "vo/services/eaglview_hooks.h"
#include "vo/services/vo_jobqueue.h"
#include "vo/vo_runloop.h"

class IEngineRunner;
class MyWindow;
class QuilloSound;

/// The one full-screen game view that hosts the engine. On the main thread it owns the frame
/// timer, whose tick runs the music control, the loading overlay, restarts the engine thread
/// when it is not running, opens the web prompt and feeds a held finger's auto-scroll; a
/// second timer animates the view's own overlays (notices, prompt) and, while the engine
/// thread is stopped, shows them; a third reads the device's tilt 15 times a second. While
/// the run status is "run" the engine thread makes passes, sleeping between them until the
/// next frame or timed work is due; on the game's own time the main loop makes them instead
/// (StepGame).
/// It attaches itself as the receiver of the game's shell hooks (eaglview_hooks.h); hooks
/// called on the engine thread only leave flags and jobs for the main thread. Main thread,
/// except where a call says otherwise.
class EAGLView : public vo::IEAGLView, public platform::ITouchReceiver
{
public:
    /// Run status values.
    static constexpr int status_stop = 1;
    static constexpr int status_run = 2;
    /// Frame tick intervals in seconds: normal, and while the loading overlay shows.
    static constexpr double frame_interval = 1.0 / 60.0;
    static constexpr double loading_interval = 0.2;
    /// Seconds between two readings of the device's tilt.
    static constexpr double accelerometer_interval = 1.0 / 15.0;
    /// Music command bits: stop, play the current track, next track with a fade, set volume.
    static constexpr int sound_stop = 1;
    static constexpr int sound_play_current = 2;
    static constexpr int sound_play_next = 4;
    static constexpr int sound_set_volume = 8;
    /// The web page's path at the maker's site; "%@" stands for the application's id.
    static const char* const web_redirect_path;

    /// Makes the engine through engine (once per process: it runs the start-up script), hands
    /// the window's fingers to itself, clears light drawing unless the machine is a slow one,
    /// starts the overlay and tilt timers on loop and attaches itself to the shell hooks. The
    /// run status is "stop" and no frame timer runs until startAnimation.
    EAGLView( MyWindow& window, CRunLoop& loop, IEngineRunner& engine );
    /// Detaches, stops the timers and the engine thread (joined) and releases its GL objects.
    ~EAGLView() override;
    EAGLView( const EAGLView& ) = delete;
    EAGLView& operator=( const EAGLView& ) = delete;

    /// The run status; a status other than 0 is first stored. Any thread (locked).
    int cengStatus( int status );
    /// Starts the frame timer at the current interval, its first tick at the loop's next pass,
    /// and sets the status "run".
    void startAnimation();
    /// Stops the frame timer and sets the status "stop"; the engine thread ends after its pass.
    void stopAnimation();
    /// True while the frame timer runs.
    bool IsAnimating() const;
    /// Sets the tick interval (seconds); a running timer restarts at it.
    void setAnimationInterval( double interval );
    double getAnimationInterval() const { return animationInterval; }
    /// The frame tick (what the frame timer calls).
    void drawView();
    /// On the game's own time (IEngineRunner::IsOnGameTime), the engine's pass of the main
    /// loop's turn, made here while the run status is "run"; no engine thread runs then, and
    /// the loop's timers run on the engine's clock, so what they show (a notice's slide, the
    /// loading dots) meets the same passes on any machine. Does nothing on the wall clock.
    void StepGame();
    /// The overlay tick: posted main-thread jobs, the music's queue, the notice animation, and
    /// the overlays shown while the engine thread is stopped.
    void updateOverlays();
    /// Termination: a quit event at the front of the queue, the status "stop", and the engine
    /// thread joined; then one last pass on this thread delivers the quit.
    void waitForQuilloThreadFinish();
    /// True while an engine thread runs.
    bool IsEngineThreadRunning() const;
    /// Called once the engine's run is over (no task left, or a limit of the run reached).
    void SetOnEngineEnded( std::function<void()> ended ) { myOnEngineEnded = std::move( ended ); }
    /// Queues work for the main thread's next overlay tick. Any thread.
    void PostToMainThread( std::function<void()> job ) { myMainThreadJobs.Post( std::move( job ) ); }

    // Fingers (platform::ITouchReceiver): to the web prompt while it shows, swallowed by the
    // loading overlay while it shows and the game still loads, else to the touch tracker.
    void TouchesBegan( const std::vector<platform::CTouch>& touches ) override;
    void TouchesMoved( const std::vector<platform::CTouch>& touches ) override;
    void TouchesEnded( const std::vector<platform::CTouch>& touches ) override;
    CEAGLViewTouches& Touches() { return myTouches; }
    /// The application resigned: the touch slots are cleared at the next finger.
    void onResign() { myTouches.OnResign(); }
    /// The application lost the input (focus lost, minimised): the status becomes "stop", the
    /// engine thread ends after its pass in progress (joined), and then the engine hears of the
    /// loss on this thread, so that its application clock, and every clock that runs on it (a
    /// level's clock among them), stands still from now until engineGainedFocus.
    void engineLostFocus();
    /// The application has the input again: the engine hears of it before its next pass. Call
    /// it before startAnimation.
    void engineGainedFocus();
    /// The application became active with the music off: nothing to do.
    void onBecome() {}
    /// A shake: key 32 down and up into the queue.
    void actionByShake() { myTouches.ActionByShake(); }

    /// A tilt reading: the device orientation (3 or 4) turns the screen unless it is locked.
    void accelerometer( int deviceOrientation );
    /// Applies the screen direction when it differs from the status-bar orientation.
    void checkScreenDir();
    void setScreenDirNormal();
    void setScreenDirReverse();
    /// 3 (normal landscape) or 4 (reversed).
    int GetStatusBarOrientation() const { return myStatusBarOrientation; }

    /// Music: starts the music engine and the player with the two tracks (the options choose
    /// the track, its volume and whether it plays at once).
    void startSound();
    /// As startSound, but after the first engine pass has drawn its frame: the sound device
    /// opens on the sound system's worker meanwhile, so the first frame does not wait for it.
    void startSoundAfterFirstFrame();
    /// Stops the player and ends the music engine.
    void endSound();
    void stopBGM();
    void playCurrentBGM();
    void playNextBGM();
    void setBGMVolume( float volume );
    /// The music command word and the fade, once per frame tick.
    void soundControl();
    /// The player (null before startSound).
    QuilloSound* GetSound() const { return sound.get(); }
    int GetSoundFlag() const { return soundFlag.load(); }

    /// The web prompt: turns the screen as it should be, stops the engine and asks the player.
    /// Headless there is nobody to ask: the log tells, and the answer is no.
    void webTo();
    /// The player's answer: 0 yes (the maker's page opens in the browser), 1 no; the stored
    /// callback runs first, on the engine thread. Either way the frame timer restarts.
    void clickedButtonAtIndex( int index );
    bool IsPromptShown() const { return usageAlertView; }
    /// Opens a web address in the desktop's browser; tests replace it. Null restores the
    /// default (platform::OpenInBrowser).
    static void SetBrowserOpener( bool ( *open )( const std::string& url ) );
    /// The address the yes button opens: the configured https site + web_redirect_path.
    static std::string WebRedirectUrl();

    /// Loading overlay (main thread).
    bool IsLoadingShown() const { return myLoadingShown; }
    const std::string& GetLoadingText() const { return myLoadingText; }
    int GetLoadingCount() const { return nowLoadingCount; }

    /// Adds a notice message, an achievement's or a plain one (main thread).
    void addMessageToAhivementNotice( const std::string& text, bool achievement );
    AchievementNoticeView& GetNoticeView() { return achievementNoticeView; }
    CEAGLViewOverlay& GetOverlay() { return myOverlay; }

    // vo::IEAGLView: the game's hooks. Any thread; none touches the platform.
    void StartNowLoading() override;
    void StopNowLoading() override;
    void StopSound() override;
    void PlayCurrentSound() override;
    void PlayNextSound() override;
    void SetBGMVolume( float volume ) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void CheckScreenDir() override;
    void WebTo( void ( *callback )( void* ), void* userdata ) override;
    void AddMessageToAhivementNotice( const std::string& text, bool achievement ) override;

private:
    // The engine thread's body.
    void cengRun();
    // One engine pass, on the thread running the engine, after the jobs posted for it.
    bool EnginePass();
    // A pass on this thread (none once the run is over), then the music when it waits for the
    // first pass; a run found over ends the application. False when the run is over.
    bool MainThreadPass();
    // startSound without clearing the music's command word.
    void StartMusic();
    // Replaces bits 1, 2 and 4 of the music word by bit, keeping bit 8.
    void SetSoundCommand( int bit );
    // Turns the screen: status-bar orientation, overlays, and a graphics pass when the engine
    // thread does not run.
    void ApplyScreenDirection( int orientation );
    // The loading overlay's part of the frame tick.
    void UpdateLoadingOverlay();
    // Hands the overlay what it shows now.
    void PublishOverlay();
    // The run is over: tells whoever waits for it, once.
    void EngineEnded();

    MyWindow& myWindow;
    CRunLoop& myLoop;
    IEngineRunner& myEngine;

    CRunLoop::TimerId animationTimer = 0;
    double animationInterval = frame_interval;
    CRunLoop::TimerId myOverlayTimer = 0;
    CRunLoop::TimerId myAccelerometerTimer = 0;

    std::atomic<bool> nowLoadingFlag{ false };
    int nowLoadingCount = 0;
    bool myLoadingShown = false;
    std::string myLoadingText;

    bool usageAlertView = false;
    std::mutex myWebToLock;
    void ( *myWebToCallback )( void* ) = nullptr;
    void* myWebToUserData = nullptr;
    std::atomic<bool> bShowWebTo{ false };

    AchievementNoticeView achievementNoticeView;
    CEAGLViewOverlay myOverlay;
    CEAGLViewTouches myTouches;
    int myStatusBarOrientation;

    std::unique_ptr<QuilloSound> sound;
    std::atomic<int> soundFlag{ 0 };
    // startSound is due after the next engine pass the main thread makes.
    bool mySoundAfterFirstPass = false;
    std::atomic<float> soundVolumeRsv{ 0 };
    int soundFadeCnt = 0;
    float soundVolumeFadeBase = 0;
    bool nextFlg = false;

    mutable std::mutex myStatusLock;
    int myStatus = status_stop;
    std::thread th;
    std::atomic<bool> myThreadFinished{ true };
    std::atomic<bool> myEngineOver{ false };
    bool myEndedTold = false;
    std::function<void()> myOnEngineEnded;

    CJobQueue myMainThreadJobs;
    // Callbacks into game objects, run before the next engine pass by whichever thread makes
    // it; declared last, so a job still waiting dies before anything it may use.
    CJobQueue myEngineJobs;
};

#endif
