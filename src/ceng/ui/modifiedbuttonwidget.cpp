/*
 * Implements the value-carrying button: OnMouseEvent sends presses to OnPress and releases to
 * OnRelease, fires the drag signal on moves while dragging, and plays animations on mouse-over and
 * mouse-out. Most signals carry myValue. A Fire that returns false ends the current handler at
 * once, and the steps after it are skipped.
 */
#include "ceng/ui/modifiedbuttonwidget.h"

#include "ceng/ui/widgetfactory.h"

namespace ceng {
namespace ui {

namespace {

// Registers the type with the widget factory under this name at static initialization.
const CWidgetRegisterer<CModifiedButtonWidget> theRegisterer( "CModifiedButtonWidget" );

} // namespace

CModifiedButtonWidget::CModifiedButtonWidget() : myValue( 0 ) {}

CModifiedButtonWidget::CModifiedButtonWidget( CWidget* parent, const CRect<int>& rect, bool relative,
                                              const std::string& name, const std::string& sprite_file,
                                              const int& value, bool flag ) :
    CButtonWidget( parent, rect, relative, name, sprite_file, flag ? 1 : 0 ),
    myValue( value )
{
}

void CModifiedButtonWidget::OnMouseEvent( CMouseEvent* event )
{
    switch( event->GetType() )
    {
    case types::mouse_button_down:
        OnPress( event );
        break;
    case types::mouse_button_up:
        OnRelease( event );
        break;
    case types::mouse_move:
        // DragMove gives the movement since the last drag step, passed on as dx, dy together with
        // the value.
        if( myDragging )
        {
            const CPoint<int> move = DragMove( *event );
            Fire( myDragSignal, move.x, move.y, myValue );
        }
        break;
    case types::mouse_over:
        PlayAnimation( "mouse_over" );
        Fire( myMouseOverSignal, myValue );
        break;
    case types::mouse_out:
        PlayAnimation( "mouse_out" );
        ForgetPointer();
        Fire( myMouseOutSignal, myValue );
        break;
    default:
        break;
    }
}

void CModifiedButtonWidget::OnPress( CMouseEvent* event )
{
    // With the flag set, only a press after a release on this button counts.
    if( !myReleasedOver && mySelectType != 0 )
        return;
    const unsigned int buttons = event->GetButtons();
    if( ( buttons & myClickButtons ) != 0 )
    {
        myPressed = true;
        // A false result stops here, so siblings are not deselected and the drag-start signal is
        // not fired.
        if( !Fire( myPressSignal, myValue ) )
            return;
        DeselectSiblings();
        if( !Fire( myDragStartSignal ) )
            return;
    }
    if( myDragable && ( buttons & myDragButtons ) != 0 )
        StartDrag( *event );
    if( myDoubleClickable && ( buttons & myDoubleClickButtons ) != 0 )
    {
        // The waiting flag is read before SecondClick changes it. When neither a double click is
        // detected nor a second click was awaited, the press began a new click pair and the
        // siblings are deselected.
        const bool second = myWaitingSecondClick;
        if( SecondClick( true ) )
            Fire( myDoubleClickSignal, myValue );
        else if( !second )
            DeselectSiblings();
    }
}

void CModifiedButtonWidget::OnRelease( CMouseEvent* event )
{
    const unsigned int buttons = event->GetButtons();
    if( myPressed && ( buttons & myClickButtons ) != 0 )
    {
        PlayAnimation( "mouse_button_up" );
        if( !Fire( myClickSignal, myValue ) )
            return;
        const CPoint<int> p = event->GetPosition();
        // Example: a release at (110, 45) on a button whose rect starts at (100, 40) fires (10,
        // 5).
        if( !Fire( myClickPositionSignal, p.x - GetRect().x, p.y - GetRect().y ) )
            return;
        // Cleared before the release signal, so a handler reading the pressed state sees the click
        // as over.
        myPressed = false;
        if( !Fire( myReleaseSignal, myValue ) )
            return;
    }
    if( myDragable && ( buttons & myDragButtons ) != 0 )
    {
        StopDrag();
        if( !Fire( myDragEndSignal ) )
            return;
    }
    myPressed = false;
    // Reached only when no Fire above returned false; it allows the next press under select type
    // 1.
    myReleasedOver = true;
    PlayAnimation( "mouse_over" );
}

} // namespace ui
} // namespace ceng
