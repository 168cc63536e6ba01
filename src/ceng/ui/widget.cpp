/*
 * Maintains the widget tree and routes events through it. A new widget is placed against its
 * parent's clamp and inserted at the front of the child list; destruction tears down the subtree
 * and clears the static pointer and focus holders. Mouse and focus events are routed by repeatedly
 * asking ChildAtNotRecursive for the next candidate under the point. Moves and resizes pass
 * through the parent's ClampChildRect, and a resize makes each child re-place itself. Handlers may
 * destroy widgets, so routing checks a CWatch after each call that could.
 */
#include "ceng/ui/widget.h"

#include <algorithm>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/gfxhandler.h"
#include "ceng/ui/widgetfactory.h"
#include "ceng/ui/widgetpositionhandler.h"
#include "ceng/ui/widgetzhandler.h"
#include "ceng/utils/string/cast.h"

namespace ceng {
namespace ui {

namespace {

const int root_z = 25;

const CWidgetRegisterer<CWidget> theRegisterer( "CWidget" );

// Every widget starts deaf to focus changes; one that takes the focus says so.
void BanTheDefaultEvents( CWidget* widget )
{
    widget->SetEventIgnore( types::focus_lost, true );
    widget->SetEventIgnore( types::focus_gained, true );
}

} // namespace

// The weak pointer shares only the widget's myLife, so it expires the moment the destructor resets
// myLife.
CWidget::CWatch::CWatch( const CWidget* widget ) : myLife( widget->myLife ) {}

CWidget::CWidget() :
    myParent( nullptr ),
    myResizeType( 1 ),
    myZHandler( new CWidgetZHandler( this, root_z, 1 ) ),
    myLife( std::make_shared<const char>( 0 ) )
{
    BanTheDefaultEvents( this );
}

CWidget::CWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                  const std::string& sprite_file ) :
    myParent( parent ),
    myResizeType( 1 ),
    myName( name ),
    mySprite( CGfxHandler<CSmartPtr<CSprite>, CSpriteFactory>::GetSingletonPtr()->LoadSprite( sprite_file ) ),
    myLife( std::make_shared<const char>( 0 ) )
{
    // Relative placement adds the parent's corner: parent at (100, 50) and rect (10, 20, 30, 40)
    // give (110, 70, 30, 40), which the parent may then clamp.
    CRect<int> place = rect;
    if( relative && parent != nullptr )
    {
        place.x += parent->myRect.x;
        place.y += parent->myRect.y;
    }
    if( parent != nullptr )
        place = parent->ClampChildRect( place );
    SetRect( place );
    myZHandler.reset( new CWidgetZHandler( this, root_z, 1 ) );
    if( parent != nullptr )
        parent->AddChild( this );
    BanTheDefaultEvents( this );
}

CWidget::~CWidget()
{
    // Reset first so every CWatch on this widget reports it dead for the rest of teardown,
    // including handlers run while children are deleted.
    myLife.reset();
    // The static pointer holder and the focus holder must not keep this address after deletion.
    if( CMouseEvent::myCurrentlyOn == this )
        CMouseEvent::myCurrentlyOn = nullptr;
    if( CFocusEvent::myCurrentFocus == this )
        CFocusEvent::SetCurrentFocus( nullptr );
    // Children go before this widget leaves its parent; each child's destructor calls RemoveChild
    // on this widget.
    DeleteChildren();
    if( myParent != nullptr )
        myParent->RemoveChild( this );
    myPositionHandler.reset();
    myZHandler.reset();
    mySprite.Free();
}

// Always deletes the current front, because an iterator over myChildren would be invalidated by
// the erase each delete causes.
void CWidget::DeleteChildren()
{
    // Each child's destructor takes it out of the list.
    while( !myChildren.empty() )
        delete myChildren.front();
}

void CWidget::OnEvent( IEvent* event )
{
    // The cast drops an event whose object does not match its code; focus_lost and other codes
    // fall to the default and are not routed.
    switch( event->GetType() )
    {
    case types::mouse_move:
    case types::mouse_button_down:
    case types::mouse_button_up:
    case types::event_end:
        if( CMouseEvent* mouse = dynamic_cast<CMouseEvent*>( event ) )
            RouteMouseEvent( mouse );
        break;
    case types::focus_gained:
        if( CFocusEvent* focus = dynamic_cast<CFocusEvent*>( event ) )
            RouteFocusEvent( focus );
        break;
    default:
        break;
    }
}

void CWidget::RouteMouseEvent( CMouseEvent* event )
{
    const CPoint<int> p = event->GetPosition();
    // Candidates come topmost child first and this widget last. A candidate that ignores the code
    // is passed over, and the first child that does not ignore it routes the event further down
    // through its own OnEvent. Example: if children A (front) and B both hold p and A ignores
    // mouse_move, B gets it; if both ignore it, this widget handles it, or drops it when it
    // ignores the code too.
    for( CWidget* candidate = ChildAtNotRecursive( p, nullptr ); candidate != nullptr;
         candidate = ChildAtNotRecursive( p, candidate ) )
    {
        if( candidate->IgnoresEvent( event->GetType() ) )
        {
            if( candidate == this )
                return;
            continue;
        }
        if( candidate != this )
        {
            candidate->OnEvent( event );
            return;
        }
        // Only the final target sends mouse-out and mouse-over, and it handles the event only if
        // it survived them.
        if( TakePointer( event ) )
            OnMouseEvent( event );
        return;
    }
}

bool CWidget::TakePointer( CMouseEvent* event )
{
    const CWatch watch( this );
    if( CMouseEvent::myCurrentlyOn != this )
    {
        CMouseEvent out( types::mouse_out, *event );
        CMouseEvent over( types::mouse_over, *event );
        CWidget* previous = CMouseEvent::myCurrentlyOn;
        if( previous != nullptr && !previous->IgnoresEvent( types::mouse_out ) )
            previous->OnMouseEvent( &out );
        // The previous widget's handler may delete this widget, so each step checks the watch
        // before touching this.
        if( !watch.IsAlive() )
            return false;
        if( !IgnoresEvent( types::mouse_over ) )
            OnMouseEvent( &over );
        if( !watch.IsAlive() )
            return false;
    }
    CMouseEvent::myCurrentlyOn = this;
    return true;
}

void CWidget::RouteFocusEvent( CFocusEvent* event )
{
    const CWatch watch( this );
    const CPoint<int> p = event->GetMousePosition();
    // The first candidate not ignoring focus_gained takes the focus, and this may be this widget
    // itself: the old holder gets focus_lost, then the candidate gets the event and becomes the
    // holder if still alive. A candidate already holding the focus ends routing at once.
    for( CWidget* candidate = ChildAtNotRecursive( p, nullptr ); candidate != nullptr;
         candidate = ChildAtNotRecursive( p, candidate ) )
    {
        if( candidate == CFocusEvent::myCurrentFocus )
        {
            event->SetHandled( true );
            return;
        }
        if( !candidate->IgnoresEvent( types::focus_gained ) )
        {
            const CWatch taker( candidate );
            CWidget* old = CFocusEvent::myCurrentFocus;
            CFocusEvent lost( types::focus_lost, 0, 0 );
            if( old != nullptr && !old->IgnoresEvent( types::focus_lost ) )
                old->OnFocusEvent( &lost );
            if( taker.IsAlive() )
                candidate->OnFocusEvent( event );
            if( taker.IsAlive() )
                CFocusEvent::SetCurrentFocus( candidate );
            // Marked handled even when the candidate died, so parents further up stop searching.
            event->SetHandled( true );
            return;
        }
        if( candidate != this )
        {
            candidate->OnEvent( event );
            if( event->IsHandled() || !watch.IsAlive() )
                return;
        }
    }
}

CWidget* CWidget::ChildAtNotRecursive( const CPoint<int>& p, CWidget* after )
{
    if( !RectIsInside( myRect, p.x, p.y ) )
        return nullptr;
    // Example: children A, B, C topmost first, with p inside A and C. After null gives A, A gives
    // C, and C gives this widget. This widget gives null, because no child equals it and the loop
    // ends.
    bool skipping = after != nullptr;
    for( CWidget* child : myChildren )
    {
        if( skipping )
        {
            skipping = child != after;
            continue;
        }
        if( RectIsInside( child->myRect, p.x, p.y ) )
            return child;
    }
    return after == this ? nullptr : this;
}

void CWidget::MoveTo( const CPoint<int>& p )
{
    MoveBy( CPoint<int>( p.x - myRect.x, p.y - myRect.y ) );
}

void CWidget::MoveBy( const CPoint<int>& d )
{
    if( d.x == 0 && d.y == 0 )
        return;
    CRect<int> moved( myRect.x + d.x, myRect.y + d.y, myRect.w, myRect.h );
    if( myParent != nullptr )
        moved = myParent->ClampChildRect( moved );
    // Children move by the offset actually allowed, not the one asked: if +10 is asked but clamped
    // to +4, the whole subtree moves +4.
    const CPoint<int> real( moved.x - myRect.x, moved.y - myRect.y );
    if( real.x == 0 && real.y == 0 )
        return;
    SetRect( moved );
    for( CWidget* child : myChildren )
        child->MoveBy( real );
}

void CWidget::MoveBy( int dx, int dy )
{
    MoveBy( CPoint<int>( dx, dy ) );
}

void CWidget::MoveTo( int x, int y )
{
    MoveTo( CPoint<int>( x, y ) );
}

void CWidget::Resize( int w, int h )
{
    Resize( CPoint<int>( w, h ) );
}

void CWidget::Resize( const CPoint<int>& size )
{
    if( size.x == myRect.w && size.y == myRect.h )
        return;
    CRect<int> resized( myRect.x, myRect.y, size.x, size.y );
    if( myParent != nullptr )
        resized = myParent->ClampChildRect( resized );
    if( resized.w == myRect.w && resized.h == myRect.h )
        return;
    const CRect<int> old = myRect;
    SetRect( resized );
    for( CWidget* child : myChildren )
        child->OnParentRectChange( old );
}

void CWidget::OnParentRectChange( const CRect<int>& old )
{
    if( myParent == nullptr )
        return;
    // Position expressions win over the resize type; the new rectangle is applied as a move and
    // then a resize, so both go through clamping.
    if( myPositionHandler )
    {
        const CRect<int> r = myPositionHandler->Evaluate( *this );
        MoveBy( r.x - myRect.x, r.y - myRect.y );
        Resize( r.w, r.h );
        return;
    }
    FollowParent( old );
}

void CWidget::FollowParent( const CRect<int>& old )
{
    const CRect<int>& parent = myParent->myRect;
    if( myResizeType == 0 )
    {
        const CRect<int> r = myParent->ClampChildRect( myRect );
        MoveBy( r.x - myRect.x, r.y - myRect.y );
        Resize( r.w, r.h );
        return;
    }
    // A parent that had no width or height gives no scale: the child stays as it is.
    if( ( myResizeType != 1 && myResizeType != 2 ) || old.w == 0 || old.h == 0 )
        return;
    // Example for type 1: parent width 200 becomes 400, so sx is 2. A child 30 pixels from the
    // parent's left edge and 50 wide moves by 30 to offset 60 and becomes 100 wide. Results are
    // truncated toward zero.
    const double sx = static_cast<double>( parent.w ) / old.w;
    const double sy = static_cast<double>( parent.h ) / old.h;
    if( myResizeType == 1 )
    {
        const CRect<int> rel = GetRelativeRect();
        MoveBy( static_cast<int>( rel.x * sx ) - rel.x, static_cast<int>( rel.y * sy ) - rel.y );
        Resize( static_cast<int>( myRect.w * sx ), static_cast<int>( myRect.h * sy ) );
        return;
    }
    // Type 2 scales the absolute centre coordinates and keeps the size: centre x 100 with sx 1.5
    // moves the widget by 50.
    const int cx = myRect.x + myRect.w / 2;
    const int cy = myRect.y + myRect.h / 2;
    MoveBy( static_cast<int>( cx * sx - cx ), static_cast<int>( cy * sy - cy ) );
}

int CWidget::GetResizeType() const
{
    return myResizeType;
}

bool CWidget::IgnoresEvent( types::event type ) const
{
    return std::find( myIgnoredEvents.begin(), myIgnoredEvents.end(), type ) != myIgnoredEvents.end();
}

// Keeps at most one entry per code, so repeated ignores are undone by a single unignore.
void CWidget::SetEventIgnore( types::event type, bool ignore )
{
    const auto found = std::find( myIgnoredEvents.begin(), myIgnoredEvents.end(), type );
    if( ignore && found == myIgnoredEvents.end() )
        myIgnoredEvents.push_back( type );
    else if( !ignore && found != myIgnoredEvents.end() )
        myIgnoredEvents.erase( found );
}

CRect<int> CWidget::ClampChildRect( const CRect<int>& rect ) const
{
    return rect;
}

void CWidget::SetSelectTipeAll( char /*type*/ ) {}

void CWidget::SetRect( const CRect<int>& rect )
{
    myRect = rect;
    RectChanged();
}

void CWidget::RectChanged()
{
    if( mySprite.Get() == nullptr )
        return;
    mySprite->MoveTo( myRect.x, myRect.y );
    mySprite->Resize( myRect.w, myRect.h );
}

void CWidget::ZChanged()
{
    if( mySprite.Get() != nullptr )
        mySprite->SetZ( GetZ() );
}

CRect<int> CWidget::GetRelativeRect() const
{
    if( myParent == nullptr )
        return myRect;
    return CRect<int>( myRect.x - myParent->myRect.x, myRect.y - myParent->myRect.y, myRect.w, myRect.h );
}

int CWidget::GetZ() const
{
    return myZHandler->GetZ();
}

int CWidget::GetZSize() const
{
    return myZHandler->GetZSize();
}

void CWidget::Raise()
{
    if( myParent != nullptr )
        myParent->myZHandler->Raise( this );
}

void CWidget::AddChild( CWidget* child )
{
    // Front insertion makes the new child topmost; the Z handler is asked to reorder after every
    // change to the child list.
    myChildren.push_front( child );
    myZHandler->OptimizeZTree( false, true );
}

void CWidget::RemoveChild( CWidget* child )
{
    const auto found = std::find( myChildren.begin(), myChildren.end(), child );
    if( found == myChildren.end() )
        return;
    myChildren.erase( found );
    myZHandler->OptimizeZTree( false, true );
}

void CWidget::SetPosition( const std::string& x, const std::string& y, const std::string& w, const std::string& h )
{
    // One expression among the four keeps all four: x "10" with w "parent.w - 20" stores a handler
    // that evaluates even x again on each parent resize.
    const bool expressions = CWidgetPositionHandler::IsExpression( x ) || CWidgetPositionHandler::IsExpression( y ) ||
                             CWidgetPositionHandler::IsExpression( w ) || CWidgetPositionHandler::IsExpression( h );
    if( !expressions )
    {
        // Plain numbers drop any earlier handler, so later parent resizes fall back to the resize
        // type.
        myPositionHandler.reset();
        SetRect( CRect<int>( CastFromString<int>( x ), CastFromString<int>( y ), CastFromString<int>( w ),
                             CastFromString<int>( h ) ) );
        return;
    }
    myPositionHandler.reset( new CWidgetPositionHandler( x, y, w, h ) );
    SetRect( myPositionHandler->Evaluate( *this ) );
}

} // namespace ui
} // namespace ceng
