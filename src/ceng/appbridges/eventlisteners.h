#ifndef CENG_APPBRIDGES_EVENTLISTENERS_H
#define CENG_APPBRIDGES_EVENTLISTENERS_H

#include "ceng/appbridges/hardwarecursor.h"

namespace ceng {

/// Receives pointer events from the event bridge. An implementer registers itself with
/// CEventBridge::AddMouseListener; destroying it unregisters it.
class IMouseListener
{
public:
    /// Removes the listener from the event bridge.
    virtual ~IMouseListener();

    /// The pointer is at (x, y), in screen pixels.
    virtual void MouseMove( int x, int y ) = 0;
    /// The pointer moved by (dx, dy) screen pixels; delivered right after MouseMove.
    virtual void MouseDelta( int /*dx*/, int /*dy*/ ) {}
    /// A button went down; `button` is its bit (1, 2, 4, ... for buttons 1 to 7).
    virtual void MouseButtonDown( unsigned int button ) = 0;
    /// A button went up; `button` is its bit.
    virtual void MouseButtonUp( unsigned int button ) = 0;
    /// A two-finger pan or wheel scroll by (dx, dy) screen pixels.
    virtual void MouseScroll( int /*dx*/, int /*dy*/ ) {}
    /// Never called by the event bridge; kept for devices that forward it themselves.
    virtual void MouseZoom( int, int ) {}
    /// A pinch centred on (x, y) screen pixels; `ratio` as the event source reports it.
    virtual void MouseZoom( unsigned short /*x*/, unsigned short /*y*/, int /*ratio*/ ) {}
    /// The end of one batch of events (once per event-task pass).
    virtual void EventEnd() {}
};

/// Receives key events from the event bridge. An implementer registers itself with
/// CEventBridge::AddKeyboardListener; destroying it unregisters it.
class IKeyboardListener
{
public:
    /// Removes the listener from the event bridge.
    virtual ~IKeyboardListener();

    /// A key (SDL key number) went down; GetAsCharacter() gives its character meanwhile.
    virtual void KeyDown( int key ) = 0;
    /// A key (SDL key number) went up; GetAsCharacter() gives its character meanwhile.
    virtual void KeyUp( int key ) = 0;
    /// Stores the character of the current key event.
    virtual void SetAsCharacter( char c ) { myCharacter = c; }
    /// The character of the last key event; 0 before any.
    virtual char GetAsCharacter() const { return myCharacter; }

private:
    char myCharacter = 0;
};

/// Receives window events from the event bridge. An implementer registers itself with
/// CEventBridge::AddWindowListener; destroying it unregisters it (resize entries included).
class IWindowListener
{
public:
    /// Removes the listener and its resize entries from the event bridge.
    virtual ~IWindowListener();

    /// The window now measures w x h pixels.
    virtual void Resize( int w, int h ) = 0;
    /// The application gained (true) or lost (false) the focus.
    virtual void OnFocus( bool focus ) = 0;
};

/// The platform's cursor, as the event task drives it. The event bridge hands cursor requests
/// to the one registered with CEventBridge::SetHardwareMouse.
class IMouseHardware
{
public:
    virtual ~IMouseHardware() = default;

    /// Shows the platform cursor.
    virtual void MouseCursorShow() = 0;
    /// Hides the platform cursor.
    virtual void MouseCursorHide() = 0;
    /// Changes the platform cursor's shape.
    virtual void MouseChangeCursorTo( ceng_mouse::hardware_cursor kind ) = 0;
    /// Grabs (true) or releases (false) the pointer input.
    virtual void MouseCaptureInput( bool capture ) = 0;
};

} // namespace ceng

#endif
