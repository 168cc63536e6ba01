#ifndef CENG_UI_BUTTONWIDGET_H
#define CENG_UI_BUTTONWIDGET_H

#include <string>

#include "ceng/ui/widget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {
namespace ui {

/// The clickable widget: turns the pointer events that reach it into click, double-click and
/// drag signals, and plays the animations "mouse_over", "mouse_out" and "mouse_button_up" on
/// its sprite (sprites without them are unaffected).
///
/// A press counts by its select type: 0 never, 1 always, any other value only after a
/// release on the same button without the pointer leaving it in between (a first tap
/// highlights, a second activates). A click is a qualifying press and a release of a click
/// button with the pointer not having left the button. Two presses at most 299 ms apart are a
/// double click. A dragged button receives every pointer event until the release and signals
/// the move that would keep it at its grab offset from the pointer; it does not move itself.
/// Signals may destroy the button. Follows a resize of its parent by keeping its centre's
/// relative place (resize type 2). Engine thread only.
class CButtonWidget : public CWidget
{
public:
    /// Select type 0, not selectable (made by the widget factory).
    CButtonWidget();
    /// A button of select_type; selectable unless select_type is 0.
    CButtonWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                   const std::string& sprite_file, char select_type );

    /// Presses, releases, moves, mouse-over and mouse-out as described for the class.
    void OnMouseEvent( CMouseEvent* event ) override;

    /// Turns double clicks on or off (on at start).
    void SetDoubleClickable( bool clickable ) { myDoubleClickable = clickable; }
    /// Turns dragging on or off (off at start).
    void SetDragable( bool dragable ) { myDragable = dragable; }
    /// True when the button can be dragged.
    bool GetDragable() const { return myDragable; }
    /// The buttons (bits, 1 = left) that drag; the left button at start.
    void SetDragableButtons( unsigned int buttons ) { myDragButtons = buttons; }
    /// Makes the button react to presses (c not 0) or not; the select type stays.
    void SetSelectTipe( char c ) { mySelectable = c != 0; }

    /// A click; no arguments (the modified button passes its value).
    CSignal myClickSignal;
    /// While dragged: the move (int dx, int dy) in pixels that keeps the grab offset.
    CSignal myDragSignal;
    /// The drag button went up.
    CSignal myDragEndSignal;
    /// Two presses at most 299 ms apart.
    CSignal myDoubleClickSignal;
    /// A drag began.
    CSignal myDragStartSignal;

protected:
    /// Fires signal with args; false when the button did not survive it.
    template <class... A>
    bool Fire( CSignal& signal, const A&... args )
    {
        const CWatch watch( this );
        signal( args... );
        return watch.IsAlive();
    }
    /// Plays the named animation on the sprite, if there is one.
    void PlayAnimation( const std::string& name );
    /// Asks the parent to make its buttons unselectable (a menu does).
    void DeselectSiblings();
    /// Starts dragging: the grab offset from the pointer, and every pointer event from now on.
    void StartDrag( const CMouseEvent& press );
    /// Stops dragging and gives the pointer events back.
    void StopDrag();
    /// The move (pixels) that puts the button back at its grab offset from the pointer.
    CPoint<int> DragMove( const CMouseEvent& move ) const;
    /// For a press with a double-click button: true when it completes a double click
    /// (clearing the wait); otherwise starts waiting (when restart) and returns false.
    bool SecondClick( bool restart );
    /// The pointer left: forgets the press, the wait for a second click and the release on it.
    void ForgetPointer();

    // The state both button kinds share; masks are button bits (1 = left).
    unsigned int myClickButtons = 1;
    bool myPressed = false;
    bool myDoubleClickable = true;
    unsigned int myDoubleClickButtons = 1;
    CTimer myDoubleClickTimer;
    bool myWaitingSecondClick = false;
    bool myDragable = false;
    unsigned int myDragButtons = 1;
    bool myDragging = false;
    CPoint<int> myDragOffset;
    bool myReleasedOver = false;
    signed char mySelectType = 0;
    bool mySelectable = false;

private:
    void OnPress( CMouseEvent* event );
    void OnRelease( CMouseEvent* event );
};

} // namespace ui
} // namespace ceng

#endif
