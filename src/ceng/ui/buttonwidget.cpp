/*
 * Turns pointer events into button behaviour. OnMouseEvent dispatches presses, releases, moves and
 * enter or leave events to helpers that keep press, double-click and drag state in shared fields
 * and fire signals. Every signal goes through Fire, and a false result makes the handler return at
 * once, because a slot may have destroyed the button.
 */
#include "ceng/ui/buttonwidget.h"

#include "ceng/ui/widgetfactory.h"

namespace ceng {
namespace ui {

namespace {

const CWidgetRegisterer<CButtonWidget> theRegisterer( "CButtonWidget" );

// A second press counts as a double click when the timer reads at most this many ms.
const unsigned int double_click_ms = 299;
const int keep_centre = 2;

} // namespace

CButtonWidget::CButtonWidget()
{
    SetResizeType( keep_centre );
}

CButtonWidget::CButtonWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                              const std::string& sprite_file, char select_type ) :
    CWidget( parent, rect, relative, name, sprite_file ),
    mySelectType( static_cast<signed char>( select_type ) ),
    mySelectable( select_type != 0 )
{
    SetResizeType( keep_centre );
}

void CButtonWidget::OnMouseEvent( CMouseEvent* event )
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
        if( myDragging )
        {
            const CPoint<int> move = DragMove( *event );
            Fire( myDragSignal, move.x, move.y );
        }
        break;
    case types::mouse_over:
        if( mySelectable )
            PlayAnimation( "mouse_over" );
        break;
    case types::mouse_out:
        if( mySelectable )
            PlayAnimation( "mouse_out" );
        ForgetPointer();
        break;
    default:
        break;
    }
}

void CButtonWidget::OnPress( CMouseEvent* event )
{
    // Type 1 takes every press; other non-zero types only a press after a release on it.
    const bool qualifies = myReleasedOver ? mySelectType != 0 : mySelectType == 1;
    if( !qualifies )
        return;
    const unsigned int buttons = event->GetButtons();
    // myPressed needs both a click button and a selectable button; OnRelease fires a click only
    // when it is set.
    if( ( buttons & myClickButtons ) != 0 && mySelectable )
        myPressed = true;
    if( myDragable && ( buttons & myDragButtons ) != 0 )
    {
        StartDrag( *event );
        if( !Fire( myDragStartSignal ) )
            return;
    }
    // SecondClick starts a wait only for selectable buttons, so an unselectable one never begins a
    // double click.
    if( myDoubleClickable && ( buttons & myDoubleClickButtons ) != 0 && SecondClick( mySelectable ) )
        Fire( myDoubleClickSignal );
}

void CButtonWidget::OnRelease( CMouseEvent* event )
{
    const unsigned int buttons = event->GetButtons();
    if( myPressed && ( buttons & myClickButtons ) != 0 )
    {
        if( mySelectable )
            PlayAnimation( "mouse_button_up" );
        DeselectSiblings();
        if( !Fire( myClickSignal ) )
            return;
    }
    if( myDragable && ( buttons & myDragButtons ) != 0 )
    {
        StopDrag();
        if( !Fire( myDragEndSignal ) )
            return;
    }
    // Reached only when every fired signal left the button alive; myReleasedOver lets the next
    // press count for select types other than 0 and 1.
    myPressed = false;
    myReleasedOver = true;
    if( mySelectable )
        PlayAnimation( "mouse_over" );
}

void CButtonWidget::PlayAnimation( const std::string& name )
{
    CSmartPtr<CSprite> sprite = GetSprite();
    if( sprite.Get() != nullptr )
        sprite->PlayAnimation( name );
}

void CButtonWidget::DeselectSiblings()
{
    if( GetParent() != nullptr )
        GetParent()->SetSelectTipeAll( 0 );
}

void CButtonWidget::StartDrag( const CMouseEvent& press )
{
    const CPoint<int> pointer = press.GetPosition();
    myDragging = true;
    // The offset from the pointer to the top-left corner: with the corner at (100, 50) and the
    // press at (110, 60) it is (-10, -10).
    myDragOffset = CPoint<int>( GetRect().x - pointer.x, GetRect().y - pointer.y );
    IMouse::AddConstantEventListeners( this );
}

void CButtonWidget::StopDrag()
{
    myDragging = false;
    IMouse::RemoveConstantEventListeners( this );
}

CPoint<int> CButtonWidget::DragMove( const CMouseEvent& move ) const
{
    const CPoint<int> pointer = move.GetPosition();
    // Where the corner should be minus where it is: with offset (-10, -10), the pointer now at
    // (125, 60) and the corner still at (100, 50), the move is (15, 0).
    return CPoint<int>( myDragOffset.x + pointer.x - GetRect().x, myDragOffset.y + pointer.y - GetRect().y );
}

bool CButtonWidget::SecondClick( bool restart )
{
    if( myWaitingSecondClick )
    {
        myWaitingSecondClick = false;
        // The wait ends either way; a late second press does not start a new wait, so the third
        // press starts one.
        return myDoubleClickTimer.GetTime() <= double_click_ms;
    }
    if( restart )
    {
        myDoubleClickTimer.Reset();
        myDoubleClickTimer.Resume();
        myWaitingSecondClick = true;
    }
    return false;
}

void CButtonWidget::ForgetPointer()
{
    myPressed = false;
    myWaitingSecondClick = false;
    myReleasedOver = false;
}

} // namespace ui
} // namespace ceng
