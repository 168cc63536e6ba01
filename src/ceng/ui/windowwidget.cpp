/*
 * Builds a window from a title bar, maximize and close buttons and a client area, placed by
 * position expressions and wired by signals to raising, moving, maximizing and closing. Edge
 * resizing runs from press through moves to release: the press on the border records the edges and
 * the grab offset, each move goes to ResizeByMouse, and the release ends it. The cursor takes a
 * resize shape over the border and gets the arrow back only where the window had changed it.
 */
#include "ceng/ui/windowwidget.h"

#include <algorithm>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/ieventbase.h"
#include "ceng/ui/widgetfactory.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace ceng {
namespace ui {

namespace {

const CWidgetRegisterer<CWindowWidget> theRegisterer( "CWindowWidget" );

const unsigned int left_button = 1;
const int border_px = 3;
const int corner_px = 20;
// Resize types of the base widget: stay inside the parent, scale with it.
const int stay_inside = 0;
const int scale_with_parent = 1;
const char select_always = 1;

// The place every part starts from before its position expressions take over.
const CRect<int> unplaced( 0, 0, 1, 1 );

bool Within( int v, int from, int to )
{
    return from <= v && v < to;
}

} // namespace

CWindowWidget::CWindowWidget()
{
    Initialize();
}

CWindowWidget::CWindowWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                              const std::string& sprite_file ) :
    CWidget( parent, rect, relative, name, sprite_file )
{
    Initialize();
}

void CWindowWidget::Initialize()
{
    SetResizeType( stay_inside );

    myTitleBar = new CButtonWidget( this, unplaced, false, "", "data/gui/titlebar.png", select_always );
    myTitleBar->SetPosition( "parent.x + 2", "parent.y + 2", "parent.w - 4", "20" );
    myTitleBar->SetDragable( true );
    myTitleBar->SetDragableButtons( left_button );

    myMaximizeButton = new CButtonWidget( this, unplaced, false, "", "data/gui/maximize.png", select_always );
    // For a window 300 pixels wide, the maximize button spans x + 250 to x + 270 and the close
    // button spans x + 275 to x + 295.
    myMaximizeButton->SetPosition( "parent.x + parent.w - 50", "parent.y + 2", "20", "20" );
    myMaximizeButton->SetDragable( false );
    myMaximizeButton->SetDoubleClickable( false );

    myCloseButton = new CButtonWidget( this, unplaced, false, "", "data/gui/close.png", select_always );
    myCloseButton->SetPosition( "parent.x + parent.w - 25", "parent.y + 2", "20", "20" );
    myCloseButton->SetDoubleClickable( false );
    myCloseButton->SetDragable( false );

    myClientArea = new CWidget( this, unplaced, false, "", "" );
    myClientArea->SetPosition( "parent.x + 2", "parent.y + 22", "parent.w - 4", "parent.h - 24" );

    // The signals are connected once all parts exist. A click on the title bar raises the window,
    // a drag moves it, and a double-click toggles maximizing, as the maximize button does.
    myTitleBar->myClickSignal.Connect( new CSlot( this, &CWindowWidget::OnFocus ) );
    myTitleBar->myDragSignal.Connect( new CSlot( this, &CWindowWidget::OnDragBy ) );
    myTitleBar->myDoubleClickSignal.Connect( new CSlot( this, &CWindowWidget::OnMaximize ) );
    myMaximizeButton->myClickSignal.Connect( new CSlot( this, &CWindowWidget::OnMaximize ) );
    myCloseButton->myClickSignal.Connect( new CSlot( this, &CWindowWidget::OnClose ) );
}

CWidget* CWindowWidget::GetHandle()
{
    return myClientArea;
}

void CWindowWidget::OnClose()
{
    myClosed = true;
}

void CWindowWidget::OnFocus()
{
    Raise();
}

void CWindowWidget::OnDragBy( int dx, int dy )
{
    MoveBy( dx, dy );
}

void CWindowWidget::OnMaximize()
{
    myMaximized = !myMaximized;
    CWidget* parent = GetParent();
    if( myMaximized )
    {
        // The rectangle is saved before anything moves, so restoring returns the window to where
        // it was before maximizing.
        mySavedRect = GetRect();
        SetResizeType( scale_with_parent );
        myResizable = false;
        if( parent != nullptr )
        {
            MoveTo( parent->GetRect().x, parent->GetRect().y );
            Resize( parent->GetRect().w, parent->GetRect().h );
        }
    }
    else
    {
        myResizable = true;
        SetResizeType( stay_inside );
        // Shrinking before moving means the move is made at the saved size, not at the parent's
        // full size.
        Resize( mySavedRect.w, mySavedRect.h );
        MoveTo( mySavedRect.x, mySavedRect.y );
    }
    // Runs the parent-resize handling with the parent's current rectangle, under the resize type
    // just set.
    if( parent != nullptr )
        OnParentRectChange( parent->GetRect() );
}

void CWindowWidget::OnEvent( IEvent* event )
{
    // Raising first puts the window in front before its parts handle the press.
    if( event->GetType() == types::mouse_button_down )
        Raise();
    CWidget::OnEvent( event );
}

int CWindowWidget::GetResizeCorner( const CPoint<int>& p ) const
{
    const CRect<int>& r = GetRect();
    if( !Within( p.x, r.x, r.x + r.w ) || !Within( p.y, r.y, r.y + r.h ) )
        return 0;
    int edges = 0;
    // The border strips lie 3 pixels inside each edge. A point inside the window but in none of
    // the strips gives 0.
    if( Within( p.x, r.x, r.x + border_px ) )
        edges |= edge_left;
    if( Within( p.x, r.x + r.w - border_px, r.x + r.w ) )
        edges |= edge_right;
    if( Within( p.y, r.y, r.y + border_px ) )
        edges |= edge_top;
    if( Within( p.y, r.y + r.h - border_px, r.y + r.h ) )
        edges |= edge_bottom;
    if( edges == 0 )
        return 0;
    // A point on the border near a corner resizes both edges of that corner.
    if( Within( p.x, r.x, r.x + corner_px ) )
        edges |= edge_left;
    if( Within( p.x, r.x + r.w - corner_px, r.x + r.w ) )
        edges |= edge_right;
    if( Within( p.y, r.y, r.y + corner_px ) )
        edges |= edge_top;
    if( Within( p.y, r.y + r.h - corner_px, r.y + r.h ) )
        edges |= edge_bottom;
    // Take a window at (100, 100), 300 x 200. Point (101, 110) lies on the left strip and within
    // 20 pixels of the top, so it gives left | top. Point (101, 200) gives left only.
    return edges;
}

ceng_mouse::hardware_cursor CWindowWidget::GetResizeCursor( const CPoint<int>& p ) const
{
    switch( GetResizeCorner( p ) )
    {
    case edge_left:
    case edge_right:
        return ceng_mouse::cursor_resize_horizontal;
    case edge_top:
    case edge_bottom:
        return ceng_mouse::cursor_resize_vertical;
    case edge_left | edge_top:
    case edge_right | edge_bottom:
        return ceng_mouse::cursor_resize_diagonal1;
    case edge_right | edge_top:
    case edge_left | edge_bottom:
        return ceng_mouse::cursor_resize_diagonal2;
    default:
        return ceng_mouse::cursor_none;
    }
}

void CWindowWidget::OnMouseEvent( CMouseEvent* event )
{
    const CPoint<int> p = event->GetPosition();
    const bool resizeButton = ( event->GetButtons() & myResizeButtons ) != 0;
    switch( event->GetType() )
    {
    case types::mouse_button_down:
    {
        const int edges = GetResizeCorner( p );
        if( !myResizable || !resizeButton || edges == 0 )
            break;
        // The grab offset is the window corner minus the pointer, so the pointer plus the offset
        // later tracks the moved corner.
        myResizing = true;
        myGrabOffset = CPoint<int>( GetRect().x - p.x, GetRect().y - p.y );
        // Every pointer event comes here until the release, wherever the pointer goes.
        IMouse::AddConstantEventListeners( this );
        myResizeEdges = edges;
        break;
    }
    case types::mouse_move:
        if( myResizing )
            ResizeByMouse( myResizeEdges, CPoint<int>( myGrabOffset.x + p.x, myGrabOffset.y + p.y ) );
        else if( GetResizeCorner( p ) != 0 )
        {
            ChangeCursor( *event, GetResizeCursor( p ) );
            myCursorChanged = true;
        }
        else
            RestoreCursor( *event );
        break;
    case types::mouse_button_up:
        // Only the release of a resize button ends a resize and stops the constant listening.
        if( myResizable && resizeButton )
        {
            myResizing = false;
            IMouse::RemoveConstantEventListeners( this );
        }
        RestoreCursor( *event );
        break;
    case types::mouse_out:
        // During a resize the pointer may leave the window, so the cursor keeps its shape.
        if( !myResizing )
            RestoreCursor( *event );
        break;
    default:
        break;
    }
}

void CWindowWidget::ResizeByMouse( int edges, const CPoint<int>& q )
{
    const CRect<int> current = GetRect();
    CRect<int> r = current;
    // A left or top drag moves that edge by as much as the pointer has moved since the press. A
    // right or bottom drag puts that edge at the pointer itself.
    if( edges & edge_left )
        r.x = q.x;
    if( edges & edge_top )
        r.y = q.y;
    if( edges & edge_right )
        r.w = ( q.x - myGrabOffset.x ) - r.x;
    if( edges & edge_bottom )
        r.h = ( q.y - myGrabOffset.y ) - r.y;
    r.w = std::max( r.w, myMinimumWidth );
    r.h = std::max( r.h, myMinimumHeight );
    // The far edge of a left or top drag stays where it was.
    r.w = current.x + r.w - r.x;
    r.h = current.y + r.h - r.y;
    if( GetParent() != nullptr )
        r = GetParent()->ClampChildRect( r );
    // The parent may have cut the rectangle, so a left or top edge is moved back to restore the
    // minimum. For example, x 100 with width 150 and the left edge dragged to 200 gives x 200 and
    // width 50, then x 150 and width 100, so the right edge stays at 250.
    if( r.w < myMinimumWidth )
    {
        r.x -= myMinimumWidth - r.w;
        r.w = myMinimumWidth;
    }
    if( r.h < myMinimumHeight )
    {
        r.y -= myMinimumHeight - r.h;
        r.h = myMinimumHeight;
    }
    MoveTo( r.x, r.y );
    Resize( r.w, r.h );
}

void CWindowWidget::ChangeCursor( const CMouseEvent& event, ceng_mouse::hardware_cursor cursor )
{
    // A mouse event without a source leaves the cursor as it is.
    if( event.GetSource() != nullptr )
        event.GetSource()->ChangeCursor( cursor );
}

void CWindowWidget::RestoreCursor( const CMouseEvent& event )
{
    // The arrow is set only after this window changed the cursor, so moves over the interior don't
    // reset the cursor each time.
    if( !myCursorChanged )
        return;
    ChangeCursor( event, ceng_mouse::cursor_arrow );
    myCursorChanged = false;
}

} // namespace ui
} // namespace ceng
