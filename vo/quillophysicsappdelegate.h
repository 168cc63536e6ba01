#ifndef VO_QUILLOPHYSICSAPPDELEGATE_H
#define VO_QUILLOPHYSICSAPPDELEGATE_H

#include "vo/mywindow.h"
#include "vo/voci.h"

class CRunLoop;
class EAGLView;
class GameCenterDelegate;

/// The application's life cycle: launching (the intro splash once per installation, then the
/// leaderboard manager, the music and the frame timer), losing and regaining the foreground
/// (window focus lost or regained, minimised or restored) and termination. A headless run
/// shows no splash, makes no leaderboard manager at start and plays no background music. Nothing is saved here: the game saves
/// progress and options when they change. Main thread.
class QuilloPhysicsAppDelegate : public IVoCIDelegate, public IMyWindowDelegate
{
public:
    /// The marker file in the player's folder: it exists once the splash has been shown.
    static const char* const splash_marker;

    /// A delegate of window and its game view (neither owned); it receives the window's
    /// events. loop is the run loop whose end terminates the application.
    QuilloPhysicsAppDelegate( MyWindow& window, EAGLView& glView, CRunLoop& loop );
    /// Releases a splash still running.
    ~QuilloPhysicsAppDelegate() override;
    QuilloPhysicsAppDelegate( const QuilloPhysicsAppDelegate& ) = delete;
    QuilloPhysicsAppDelegate& operator=( const QuilloPhysicsAppDelegate& ) = delete;

    /// True when the splash marker exists.
    static bool havePrintedVoCI();

    /// Shows the splash when it has never been shown and there is a window to show it in;
    /// otherwise goes on at once. A headless start leaves the marker alone.
    void applicationDidFinishLaunching();
    /// The splash has ended: the marker is made (a failure only means the splash shows again
    /// next time) and the game starts.
    void didFinishVoCI() override;
    /// The music is silenced and paused, fingers are forgotten, the frame timer and the
    /// engine stop, the engine's application time stands still until the application is
    /// active again, and the screen direction is checked.
    void applicationWillResignActive();
    /// The music resumes at its volume when the option "soundPlayOnStart" is on; the engine's
    /// application time runs again; the frame timer restarts (and with it the engine thread);
    /// the title menu is asked to rebuild its
    /// leaderboard items, as the sign-in may have changed meanwhile.
    void applicationDidBecomeActive();
    /// Asks the title menu to rebuild its leaderboard items.
    void applicationWillEnterForeground();
    void applicationDidEnterBackground() {}
    /// The engine is told to quit (hearing first that the application is back when it was
    /// away, so that the quit reaches every task), stopped and joined; then the music and the
    /// sound effects are torn down.
    void applicationWillTerminate();

    /// False between resigning and becoming active again.
    bool IsActive() const { return myActive; }
    /// True once the player asked to quit: the window's close button, Ctrl+C or a kill.
    bool IsCloseRequested() const { return myCloseRequested; }
    /// The leaderboard screens' controller (null without the service).
    GameCenterDelegate* GetGameCenterDelegate() const { return gameCenterDelegate; }

    // IMyWindowDelegate
    void Shaken() override;
    void AnswerKey( bool yes ) override;
    void EscapePressed() override;
    void GameKeyPressed( int key ) override;
    void FocusChanged( bool focused ) override;
    void Iconified( bool iconified ) override;
    /// Ends the run loop, so that the application terminates.
    void CloseRequested() override;

private:
    // What follows the splash: the leaderboard manager, the music, the frame timer.
    void StartGame();

    MyWindow& window;
    EAGLView& glView;
    CRunLoop& myLoop;
    GameCenterDelegate* gameCenterDelegate = nullptr;
    bool myLaunched = false;
    bool myActive = true;
    bool myIconified = false;
    bool myTerminated = false;
    bool myCloseRequested = false;
};

#endif
