#ifndef VO_MYWINDOW_H
#define VO_MYWINDOW_H

#include <functional>
#include <memory>

#include "platform/desktop_touch.h"
#include "platform/gl_layer.h"
#include "vo/overlay_stack.h"

/// What the application window reports beyond fingers (main thread).
class IMyWindowDelegate
{
public:
    virtual ~IMyWindowDelegate() = default;
    /// A shake gesture ended.
    virtual void Shaken() = 0;
    /// The prompt's answer keys: yes (true) or no.
    virtual void AnswerKey( bool yes ) = 0;
    /// Esc: the prompt's "no" while it shows, else the game's Esc key.
    virtual void EscapePressed() = 0;
    /// A key the game reads itself (space, G), by its SDL key number.
    virtual void GameKeyPressed( int key ) = 0;
    /// The window gained (true) or lost the keyboard focus.
    virtual void FocusChanged( bool focused ) = 0;
    /// The window was minimised (true) or restored.
    virtual void Iconified( bool iconified ) = 0;
    /// The player asked to close the window.
    virtual void CloseRequested() = 0;
};

/// The application window: the game view's GL layer (a desktop window, or headless), the
/// overlays drawn over it, and the desktop's stand-ins for the handheld's input: the mouse
/// becomes fingers (see platform::CDesktopTouch), the arrow keys tilt the device (left: home
/// button on the left, the reversed landscape; right: the normal one), S shakes it; Esc and
/// space go to the delegate. Main thread.
class MyWindow : public platform::IWindowListener
{
public:
    /// Device orientations of a landscape handheld: home button on the right, or on the left.
    static constexpr int orientation_landscape_right = 3;
    static constexpr int orientation_landscape_left = 4;

    /// Takes the layer; hands it the overlays.
    explicit MyWindow( std::unique_ptr<platform::CGLLayer> layer );
    ~MyWindow() override;
    MyWindow( const MyWindow& ) = delete;
    MyWindow& operator=( const MyWindow& ) = delete;

    platform::CGLLayer& Layer() { return *myLayer; }
    COverlayStack& Overlays() { return myOverlays; }
    /// True when the layer is a window on a display.
    bool IsWindow() const { return myLayer->IsWindow(); }

    /// Fingers go to receiver, the rest to delegate (neither owned; null: nobody).
    void SetTouchReceiver( platform::ITouchReceiver* receiver ) { myTouchReceiver = receiver; }
    void SetDelegate( IMyWindowDelegate* delegate ) { myDelegate = delegate; }

    /// The device's orientation as the tilt keys left it (3 at start).
    int GetDeviceOrientation() const { return myOrientation; }
    /// Tilts the device: orientation 3 or 4; other values are ignored.
    void SetDeviceOrientation( int orientation );

    /// Runs work with the layer's context current on this thread, then lets go of it. False,
    /// running nothing, when another thread holds the context or there is none yet.
    bool RunWithContext( const std::function<void()>& work );
    /// Shows the latest picture again with the overlays (see platform::CGLLayer::Redraw).
    bool Redraw();

    // platform::IWindowListener
    void CursorMoved( double x, double y ) override;
    void MouseButton( int button, bool down, unsigned int timeMs ) override;
    void Wheel( double steps ) override;
    void KeyPressed( platform::EWindowKey key ) override;
    void FocusChanged( bool focused ) override;
    void Iconified( bool iconified ) override;
    void CloseRequested() override;

private:
    // Passes fingers on to the receiver of the moment.
    class CTouchForwarder : public platform::ITouchReceiver
    {
    public:
        explicit CTouchForwarder( MyWindow& window ) : myWindow( window ) {}
        void TouchesBegan( const std::vector<platform::CTouch>& touches ) override;
        void TouchesMoved( const std::vector<platform::CTouch>& touches ) override;
        void TouchesEnded( const std::vector<platform::CTouch>& touches ) override;

    private:
        MyWindow& myWindow;
    };

    std::unique_ptr<platform::CGLLayer> myLayer;
    COverlayStack myOverlays;
    CTouchForwarder myForwarder;
    platform::CDesktopTouch myTouch;
    platform::ITouchReceiver* myTouchReceiver = nullptr;
    IMyWindowDelegate* myDelegate = nullptr;
    int myOrientation = orientation_landscape_right;
};

#endif
