#ifndef VO_SERVICES_EAGLVIEW_HOOKS_H
#define VO_SERVICES_EAGLVIEW_HOOKS_H

#include <string>

/// The calls the game makes into the application shell. The game runs on the engine thread
/// and may not touch the shell's view: each call only leaves a request that the shell's frame
/// tick carries out on the main thread. Every call does nothing while no shell view is
/// attached (headless tools and tests).

/// Drops the input waiting in the event queue (it belongs to the screen that is going) and
/// shows the "now loading" overlay from the next frame tick on.
void EAGLViewStartNowLoading();
/// Hides the "now loading" overlay at the next frame tick.
void EAGLViewStopNowLoading();

/// Pauses the background music.
void EAGLViewStopSound();
/// Plays the current background-music track.
void EAGLViewPlayCurrentSound();
/// Fades the current track out and the next one in.
void EAGLViewPlayNextSound();
/// Sets the background-music volume (0 to 1).
void EAGLViewSetBGMVolume( float volume );

/// Restarts the frame timer and the engine thread.
void EAGLViewStartAnimation();
/// Stops the frame timer and the engine thread.
void EAGLViewStopAnimation();
/// Re-reads the screen direction.
void EAGLViewCheckScreenDir();

/// Asks the player whether to visit the maker's page; callback(userdata) runs on the main
/// thread once the player has answered, before anything is opened.
void EAGLViewWebTo( void ( *callback )( void* ), void* userdata );

/// Shows a plain notice line (no achievement star): key is looked up in the localized strings
/// (a key without an entry is shown as it is).
void EAGLViewAddMessageToAhivementNotice( const std::string& key );
/// Shows the notice of an achievement type (0 to 8) with its value (a level number or a
/// percentage), with the achievement star; any other type shows an empty line.
void EAGLViewAddMessageToAhivementNotice( int type, int value );

namespace vo {

/// What the shell's view does with the calls above. The shell attaches its view once it is
/// made and detaches it before destroying it.
class IEAGLView
{
public:
    virtual ~IEAGLView() = default;

    virtual void StartNowLoading() = 0;
    virtual void StopNowLoading() = 0;
    virtual void StopSound() = 0;
    virtual void PlayCurrentSound() = 0;
    virtual void PlayNextSound() = 0;
    virtual void SetBGMVolume( float volume ) = 0;
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    virtual void CheckScreenDir() = 0;
    virtual void WebTo( void ( *callback )( void* ), void* userdata ) = 0;
    /// Queues a notice line; achievement: drawn with the achievement star, else as a plain
    /// notice.
    virtual void AddMessageToAhivementNotice( const std::string& text, bool achievement ) = 0;
};

/// Makes view the receiver of the calls above; null detaches.
void AttachEAGLView( IEAGLView* view );
/// The attached view, or null.
IEAGLView* AttachedEAGLView();

/// The notice text of an achievement type (0 to 8) with its value, from the localized strings;
/// "" for any other type.
std::string ComposeAchievementNotice( int type, int value );

} // namespace vo

#endif
