#ifndef PLATFORM_GL_LAYER_H
#define PLATFORM_GL_LAYER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/frame_image.h"
#include "platform/gl_landscape_turn.h"
#include "platform/layer_overlay.h"

namespace platform {

/// Keys of the desktop that stand in for the handheld's motions and the prompt's buttons, and
/// the keys the game reads itself (Esc, space, G).
enum class EWindowKey { shake, tilt_left, tilt_right, yes, no, escape, space, g };

/// Receives the input of a window layer, on the main thread, from inside PollEvents or
/// WaitEvents. Positions are in window pixels from the top left.
class IWindowListener
{
public:
    virtual ~IWindowListener() = default;

    /// The pointer moved.
    virtual void CursorMoved( double x, double y ) = 0;
    /// A mouse button (1 left, 2 right) went down or up, at timeMs on a millisecond clock.
    virtual void MouseButton( int button, bool down, unsigned int timeMs ) = 0;
    /// The wheel turned by steps (positive away from the player).
    virtual void Wheel( double steps ) = 0;
    /// One of the keys above was pressed.
    virtual void KeyPressed( EWindowKey key ) = 0;
    /// The window gained (true) or lost the keyboard focus.
    virtual void FocusChanged( bool focused ) = 0;
    /// The window was minimised (true) or restored.
    virtual void Iconified( bool iconified ) = 0;
    /// The player asked to close the window.
    virtual void CloseRequested() = 0;
};

/// Pixel formats a drawable may be asked for.
enum class EColorFormat { rgba8, rgb565 };

/// The GL layer of the game's view: a portrait drawable of 320 x 480 points with one OpenGL ES
/// 1.1 context. The device renders into a framebuffer object whose colour renderbuffer gets its
/// storage here; presenting turns that picture to landscape (480 x 320 points) on the GPU and
/// shows it in the window, if there is one. Pixels come back to memory only while something
/// asked for them (SetReadBack: frame capture, tests). The context is current on one thread at
/// a time: ReleaseCurrent on one thread before MakeCurrent on another.
class CGLLayer
{
public:
    /// Size of the portrait drawable in points.
    static const int width_points = 320;
    static const int height_points = 480;

    virtual ~CGLLayer() = default;

    CGLLayer( const CGLLayer& ) = delete;
    CGLLayer& operator=( const CGLLayer& ) = delete;

    /// Whether the drawable is opaque; it is always drawn opaque here.
    void SetOpaque( bool opaque ) { myOpaque = opaque; }
    bool IsOpaque() const { return myOpaque; }
    /// Backing properties; only RGBA 8 without retained backing is supported, the rest is noted.
    void SetDrawableProperties( bool retainedBacking, EColorFormat format );
    /// Every layer here can change its contents scale.
    bool SupportsContentsScale() const { return true; }
    /// Pixels per point of the drawable (1 or more); takes effect at the next storage call.
    void SetContentsScale( float scale );
    float GetContentsScale() const { return myScale; }
    /// Drawable size in pixels: truncate(320 x scale) by truncate(480 x scale).
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    /// Makes the layer's one OpenGL ES 1.1 context; later calls keep it. False when it fails.
    virtual bool CreateContext() = 0;
    virtual bool HasContext() const = 0;
    /// Makes the context current on the calling thread. False when there is no context or
    /// another thread still holds it.
    virtual bool MakeCurrent() = 0;
    /// True when the context is current on the calling thread.
    virtual bool IsCurrent() const = 0;
    /// Lets go of the context on the calling thread; nothing when it is not current here.
    virtual void ReleaseCurrent() = 0;

    /// Gives the bound renderbuffer its storage: RGBA 8 of the drawable's pixel size.
    /// The context must be current. False when GL refuses it.
    bool RenderbufferStorage();
    /// Presents the bound framebuffer's picture: shows it where there is a window and, while
    /// read-back is on, reads it back as the latest frame; headless without read-back it
    /// waits until GL has finished the frame's drawing. The context must be current. False
    /// when there is no storage or GL refused the picture.
    bool PresentRenderbuffer();
    /// Presents the picture presented last once more, with the overlay, in place of a new
    /// picture the same as it: in a window only, once a picture was presented, and when this
    /// present reads nothing back. Counts as a present. The context must be current. False,
    /// showing nothing, otherwise: the caller then presents its picture.
    bool PresentAgain();

    /// Asks the following presents to read their frames back for GetLastFrame (frame capture,
    /// tests): each one, or with every above 1 only each every-th present counted from this
    /// call, so that frames nobody keeps cost no read-back. Off at start (and with enabled
    /// false or every below 1), when a present reads nothing back. Thread of the context.
    void SetReadBack( bool enabled, int every = 1 );
    /// True while some presents read their frames back.
    bool IsReadBack() const { return myReadBackEvery > 0; }
    /// A copy of the latest frame read back by a present, in landscape (480 x 320 points times
    /// the scale, rows top to bottom); empty before the first. Any thread.
    CFrameImage GetLastFrame() const;
    /// The latest frame read back by a present, moved out without a copy: the layer holds none
    /// (GetLastFrame is empty) until the next read-back. Any thread.
    CFrameImage TakeLastFrame();
    /// Number of frames presented so far. Any thread.
    int GetPresentCount() const;

    /// Draws overlay over every picture shown from now on (null: none). The overlay must stay
    /// alive until it is replaced; set it while no other thread presents.
    void SetOverlay( ILayerOverlay* overlay ) { myOverlay.store( overlay ); }
    /// Shows the latest presented picture again (black before the first) with the overlay: in
    /// the window, and as the latest frame while read-back is on. For the shell's own drawing
    /// while the engine draws nothing. The context must be current. False when GL refuses.
    bool Redraw();

    /// True for a layer shown in a window.
    virtual bool IsWindow() const { return false; }
    /// Window pixels per screen pixel of the landscape 480 x 320 screen; 1 when headless.
    virtual double GetWindowScale() const { return 1.0; }
    /// Receives the window's input from now on (null: nobody); not owned. Main thread.
    virtual void SetListener( IWindowListener* ) {}
    /// Handles the window's pending events (main thread only); nothing when headless.
    virtual void PollEvents() {}
    /// Sleeps timeoutSeconds (not woken by input), then handles the window's pending events
    /// (main thread only); headless, only sleeps.
    virtual void WaitEvents( double timeoutSeconds );
    /// True once the player asked to close the window; never when headless.
    virtual bool IsCloseRequested() const { return false; }

protected:
    CGLLayer() = default;
    /// Shows the presented picture, which turn holds, with the overlay (null: none); called
    /// with the context current, for a window only.
    virtual void ShowFrame( CLandscapeTurn&, ILayerOverlay* ) {}
    /// Counts one more context made in this process.
    static void CountContext();
    /// Deletes the GL objects presenting made when the context is current here, else leaves
    /// them to go with the context. Every layer calls it before its context goes.
    void ReleasePresentObjects();

private:
    // Shows what the turn holds with the overlay, reading it back when readBack; the context
    // is current. justPresented: the bound framebuffer still holds the picture the turn took.
    bool ShowTaken( bool readBack, bool justPresented );
    // Whether the present that makes the count presentCount reads its frame back.
    bool ReadsBack( int presentCount ) const;

    bool myOpaque = false;
    float myScale = 1.0f;
    int myStorageWidth = 0;
    int myStorageHeight = 0;
    // Presents read back: each myReadBackEvery-th after the count myReadBackFrom; 0: none.
    int myReadBackEvery = 0;
    int myReadBackFrom = 0;
    std::unique_ptr<CLandscapeTurn> myTurn;
    std::atomic<ILayerOverlay*> myOverlay{ nullptr };
    mutable std::mutex myFrameLock;
    CFrameImage myLastFrame;
    int myPresentCount = 0;

    friend int GetCreatedContextCount();
};

/// Number of GL contexts the layers of this process have made.
int GetCreatedContextCount();

/// True when the environment names a display a window could open on.
bool HasDisplay();

/// A layer with no window: Mesa's surfaceless EGL display, a small pbuffer and an OpenGL ES 1.1
/// context made by CreateContext. Needs no display and no GPU.
std::unique_ptr<CGLLayer> CreateHeadlessLayer();

/// CreateWindowLayer's scale that fits the window to the screen.
const int window_scale_fit_screen = 0;

/// A layer in a GLFW window of 480 x 320 times windowScale pixels (landscape) with an OpenGL ES
/// 1.1 context; window_scale_fit_screen (or any scale below 1) takes the largest that fits the
/// primary monitor's work area (FitWindowScale). GetWindowScale maps the pointer back through
/// the scale the window got. Main thread only. Null (and a warning in the log) when no window
/// can be opened.
std::unique_ptr<CGLLayer> CreateWindowLayer( int windowScale = window_scale_fit_screen,
                                             const std::string& title = "Quillo" );

} // namespace platform

#endif
