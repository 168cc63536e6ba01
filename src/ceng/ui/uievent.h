#ifndef CENG_UI_UIEVENT_H
#define CENG_UI_UIEVENT_H

#include "ceng/utils/rect/point.h"

namespace ceng {
namespace ui {

class CWidget;
class IMouse;

namespace types {

/// A widget event code (a plain int).
typedef int event;

/// The codes widgets understand; every widget drops codes above event_end.
enum : int
{
    mouse_move = 1,
    mouse_out = 2,
    mouse_over = 3,
    mouse_button_down = 4,
    mouse_button_up = 5,
    key_down = 6,
    key_up = 7,
    focus_gained = 8,
    focus_lost = 9,
    event_end = 10
};

} // namespace types

/// The base of every widget event record: only the code. Records live on their sender's stack.
class IEvent
{
public:
    /// An event of that code.
    explicit IEvent( types::event type ) : myType( type ) {}
    virtual ~IEvent() = default;

    /// The event code (types::mouse_move ...).
    types::event GetType() const { return myType; }

private:
    types::event myType;
};

/// A pointer event: codes mouse_move, mouse_out, mouse_over, mouse_button_down,
/// mouse_button_up and event_end.
class CMouseEvent : public IEvent
{
public:
    /// Position (0, 0), no buttons, no source.
    explicit CMouseEvent( types::event type );
    /// The position, buttons and source of other under a new code.
    CMouseEvent( types::event type, const CMouseEvent& other );
    /// A pointer event at (x, y) screen pixels; buttons as bits (bit 0 the left button); the
    /// source mouse is not owned and may be null.
    CMouseEvent( types::event type, int x, int y, unsigned int buttons, IMouse* source );

    /// The position in widget coordinates: as stored while the camera is fixed, otherwise
    /// turned into world coordinates by the graphics camera.
    CPoint<int> GetPosition() const;
    /// The stored position, in screen pixels.
    CPoint<int> GetScreenPosition() const { return CPoint<int>( myX, myY ); }
    /// For button codes the button that changed, for a move the buttons held (bit 0 left).
    unsigned int GetButtons() const { return myButtons; }
    /// The mouse the event came from, or null.
    IMouse* GetSource() const { return mySource; }

    /// The widget that last handled a mouse event itself; null when none (or it was destroyed).
    static CWidget* myCurrentlyOn;

private:
    int myX;
    int myY;
    unsigned int myButtons;
    IMouse* mySource;
};

/// A key event: codes key_down and key_up.
class CKeyboardEvent : public IEvent
{
public:
    /// key is an SDL 1.2 key number, character the typed character or 0.
    CKeyboardEvent( types::event type, int key, signed char character );

    /// The SDL 1.2 key number.
    int GetKey() const { return myKey; }
    /// The typed character, or 0.
    signed char GetCharacter() const { return myCharacter; }

private:
    int myKey;
    signed char myCharacter;
};

/// A focus change: codes focus_gained and focus_lost.
class CFocusEvent : public IEvent
{
public:
    /// Not handled yet; (x, y) is the pointer position in screen pixels.
    CFocusEvent( types::event type, int x, int y );

    /// The pointer position in widget coordinates, converted as CMouseEvent::GetPosition.
    CPoint<int> GetMousePosition() const;
    /// True once a widget took (or already had) the focus.
    bool IsHandled() const { return myHandled; }
    /// Marks the event as handled.
    void SetHandled( bool handled ) { myHandled = handled; }

    /// Makes w the focused widget and the keyboard's constant listener; null clears both.
    static void SetCurrentFocus( CWidget* w );
    /// The focused widget, or null.
    static CWidget* myCurrentFocus;

private:
    bool myHandled;
    int myX;
    int myY;
};

/// The position of a screen point in widget coordinates: unchanged while the camera is fixed,
/// otherwise converted by the graphics camera.
CPoint<int> ConvertScreenPosition( const CPoint<int>& screen );

} // namespace ui
} // namespace ceng

#endif
