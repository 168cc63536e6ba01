#ifndef CENG_UI_IEVENTBASE_H
#define CENG_UI_IEVENTBASE_H

#include <list>

#include "ceng/appbridges/hardwarecursor.h"
#include "ceng/utils/rect/point.h"

namespace ceng {
namespace ui {

class IEvent;
class CMouseEvent;
class CKeyboardEvent;
class CFocusEvent;

/// A receiver of widget events. Destroying one takes it out of the mouse's constant listeners
/// and clears the keyboard's constant listener when it is this receiver, so neither ever
/// holds a destroyed receiver.
class IEventBase
{
public:
    /// Leaves the mouse's constant listeners and the keyboard's constant listener.
    virtual ~IEventBase();

    /// Routes or handles an event.
    virtual void OnEvent( IEvent* event ) = 0;
    /// Handles a pointer event; does nothing by default.
    virtual void OnMouseEvent( CMouseEvent* /*event*/ ) {}
    /// Handles a key event; does nothing by default.
    virtual void OnKeyboardEvent( CKeyboardEvent* /*event*/ ) {}
    /// Handles a focus change; does nothing by default.
    virtual void OnFocusEvent( CFocusEvent* /*event*/ ) {}
};

/// The mouse as widgets see it (the UI task implements it), plus the process-wide list of
/// constant listeners: receivers that get every pointer event the desktop routes, wherever
/// the pointer is (a dragged button captures the mouse this way). Engine thread only.
class IMouse
{
public:
    virtual ~IMouse() = default;

    /// The pointer position, in screen pixels.
    virtual CPoint<int> GetPosition() const = 0;
    /// The previous pointer position minus the current one, in screen pixels.
    virtual CPoint<int> GetDelta() const = 0;
    /// The buttons held, as bits (bit 0 the left button).
    virtual unsigned int GetButtons() const = 0;
    /// Hides the pointer.
    virtual void HideCursor() = 0;
    /// Shows the pointer.
    virtual void ShowCursor() = 0;
    /// Changes the pointer's shape.
    virtual void ChangeCursor( ceng_mouse::hardware_cursor cursor ) = 0;

    /// The constant listeners (not owned), in registration order; created on first use.
    static std::list<IEventBase*>& myConstantListeners();
    /// Appends a listener unless it is listed already; null is ignored.
    static void AddConstantEventListeners( IEventBase* listener );
    /// Takes a listener out of the list; an unlisted one is ignored.
    static void RemoveConstantEventListeners( IEventBase* listener );
    /// Gives the event to every constant listener in list order. A listener may add, remove
    /// or destroy listeners meanwhile: those listed when the walk began and still listed when
    /// their turn comes are called, each once.
    static void OnMouseEvent( CMouseEvent* event );
};

/// The keyboard as widgets see it (the UI task implements it), plus the one constant
/// listener: the focused widget, which gets every key event. Engine thread only.
class IKeyboard
{
public:
    virtual ~IKeyboard() = default;

    /// A key (SDL key number) went down.
    virtual void KeyDown( int key ) = 0;
    /// A key (SDL key number) went up.
    virtual void KeyUp( int key ) = 0;

    /// Makes listener (not owned) the constant listener; null clears it.
    static void SetConstantEventListerer( IEventBase* listener );
    /// Clears the constant listener when it is listener.
    static void RemoveConstantEventListener( IEventBase* listener );
    /// True when listener is the constant listener.
    static bool IsConstantEventListener( IEventBase* listener );
    /// Gives the event to the constant listener, when there is one.
    static void OnKeyboardEvent( CKeyboardEvent* event );

    /// The receiver of every key event, or null.
    static IEventBase* myConstantListener;
};

} // namespace ui
} // namespace ceng

#endif
