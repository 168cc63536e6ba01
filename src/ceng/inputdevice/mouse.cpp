/*
 * Hands each pointer event of the event bridge on to two registration lists: constant targets get
 * every event, and hit-tested targets get moves and button events while the pointer lies in their
 * rectangle, until one blocks. Each registration carries a stamp, and every walk runs over a copy
 * of a list, checking by stamp that an entry is still registered before calling it. This lets a
 * target change the lists while it is being called. The fields myPressed and myHover keep a target
 * from one event to the next, and myDispatch names the target being called in a button walk.
 * RemoveMouseable clears all three, so a target that unregisters, or is destroyed, is never called
 * through them afterwards.
 */
#include "ceng/inputdevice/mouse.h"

#include "ceng/appbridges/eventbridge.h"
#include "ceng/inputdevice/imouseable.h"

namespace ceng {

// Going through RemoveMouseable also clears the pressed, hover and dispatch references, so no walk
// in progress or later event reaches the destroyed target.
IMouseable::~IMouseable()
{
    CMouse::GetSingletonPtr()->RemoveMouseable( this );
}

CMouse::CMouse() :
    myPressed( nullptr ),
    myHover( nullptr ),
    myDispatch( nullptr ),
    myLastX( 0 ),
    myLastY( 0 ),
    myLastStamp( 0 )
{
    CEventBridge::GetSingletonPtr()->AddMouseListener( this );
}

// The listener base leaves the bridge; the lists go without a call to any target.
CMouse::~CMouse() = default;

// The stamp is pre-incremented, so the first registration gets 1 and no two registrations share a
// stamp. A null target is not added.
void CMouse::Add( Entries& entries, IMouseable* target )
{
    if( target != nullptr )
        entries.push_back( CEntry{ target, ++myLastStamp } );
}

// Only the first match goes: a target added twice is still registered once afterwards.
bool CMouse::RemoveFirst( Entries& entries, IMouseable* target )
{
    for( Entries::iterator i = entries.begin(); i != entries.end(); ++i )
    {
        if( i->myTarget == target )
        {
            entries.erase( i );
            return true;
        }
    }
    return false;
}

// Compares stamps, not pointers. Example: target A with stamp 3 is removed during a walk and added
// again with stamp 7. The copy's entry 3 is no longer held and is skipped, and entry 7 is not in
// the copy, so A is not called again in that walk.
bool CMouse::Holds( const Entries& entries, const CEntry& entry )
{
    for( const CEntry& held : entries )
        if( held.myStamp == entry.myStamp )
            return true;
    return false;
}

void CMouse::AddMouseable( IMouseable* target )
{
    Add( myMouseables, target );
}

void CMouse::AddConstantMouseable( IMouseable* target )
{
    Add( myConstantMouseables, target );
}

void CMouse::RemoveConstantMouseable( IMouseable* target )
{
    RemoveFirst( myConstantMouseables, target );
}

void CMouse::RemoveMouseable( IMouseable* target )
{
    RemoveFirst( myMouseables, target );
    RemoveFirst( myConstantMouseables, target );
    if( myPressed == target )
        myPressed = nullptr;
    if( myHover == target )
        myHover = nullptr;
    if( myDispatch == target )
        myDispatch = nullptr;
}

void CMouse::MouseCursorShow()
{
    CEventBridge::GetSingletonPtr()->MouseShowCursor();
}

void CMouse::MouseCursorHide()
{
    CEventBridge::GetSingletonPtr()->MouseHideCursor();
}

CPoint<int> CMouse::GetPosition() const
{
    return CPoint<int>( myLastX, myLastY );
}

template <class Call>
void CMouse::ForEachConstant( Call call )
{
    const Entries snapshot( myConstantMouseables );
    for( const CEntry& entry : snapshot )
        if( Holds( myConstantMouseables, entry ) )
            call( entry.myTarget );
}

template <class Call>
void CMouse::ButtonConstantPass( Call call )
{
    const Entries snapshot( myConstantMouseables );
    for( const CEntry& entry : snapshot )
    {
        if( !Holds( myConstantMouseables, entry ) )
            continue;
        // Set before each call. RemoveMouseable nulls it when the called target unregisters, which
        // the check below detects.
        myDispatch = entry.myTarget;
        call( entry.myTarget );
        if( myDispatch == nullptr || myConstantMouseables.empty() )
            break;
    }
    myDispatch = nullptr;
}

void CMouse::MouseMove( int x, int y )
{
    ForEachConstant( [ x, y ]( IMouseable* target ) { target->MouseMove( x, y ); } );

    IMouseable* found = nullptr;
    const Entries snapshot( myMouseables );
    for( const CEntry& entry : snapshot )
    {
        IMouseable* target = entry.myTarget;
        // A target is only checked by stamp and rectangle here; it is asked whether it blocks only
        // after its move.
        if( !Holds( myMouseables, entry ) || !RectIsInside( target->GetRect(), x, y ) )
            continue;
        target->MouseMove( x, y );
        // A target that left during its own move cannot be asked whether it blocks (it may be
        // gone); the walk ends there, as a button walk does.
        if( !Holds( myMouseables, entry ) )
            break;
        if( target->MouseBlockEvents() )
        {
            found = target;
            break;
        }
    }

    // The new hover target is in place before the old one hears of it, so a MouseOut that
    // unregisters the new one leaves no stale reference.
    IMouseable* previous = myHover;
    myHover = found;
    if( previous != nullptr && previous != found )
        previous->MouseOut( x, y );

    // Stored after the whole dispatch, so a target's handler that calls GetPosition still sees the
    // previous position. Button events hit-test against this stored position.
    myLastX = x;
    myLastY = y;
}

void CMouse::MouseDelta( int dx, int dy )
{
    ForEachConstant( [ dx, dy ]( IMouseable* target ) { target->MouseDelta( dx, dy ); } );
}

void CMouse::MouseButtonDown( unsigned int button )
{
    ButtonConstantPass( [ button ]( IMouseable* target ) { target->MouseButtonDown( button ); } );

    const Entries snapshot( myMouseables );
    for( const CEntry& entry : snapshot )
    {
        IMouseable* target = entry.myTarget;
        if( !Holds( myMouseables, entry ) || !RectIsInside( target->GetRect(), myLastX, myLastY ) )
            continue;
        myDispatch = target;
        // Asked before the press is delivered, so a target's blocking is judged by its answer
        // before MouseButtonDown runs.
        const bool blocks = target->MouseBlockEvents();
        target->MouseButtonDown( button );
        if( myDispatch == nullptr )
            return; // the target unregistered itself: the press ends, the pressed target stays
        if( blocks )
        {
            myPressed = target;
            break;
        }
    }
    myDispatch = nullptr;
}

void CMouse::MouseButtonUp( unsigned int button )
{
    ButtonConstantPass( [ button ]( IMouseable* target ) { target->MouseButtonUp( button ); } );

    bool pressedGotIt = false;
    const Entries snapshot( myMouseables );
    for( const CEntry& entry : snapshot )
    {
        IMouseable* target = entry.myTarget;
        if( !Holds( myMouseables, entry ) || !RectIsInside( target->GetRect(), myLastX, myLastY ) )
            continue;
        // Marks that the pressed target got this release in the walk, so the call after the walk
        // does not give it a second one.
        if( target == myPressed )
            pressedGotIt = true;
        myDispatch = target;
        target->MouseButtonUp( button );
        // A target that unregistered itself cannot be asked whether it blocks: the walk ends.
        if( myDispatch == nullptr || target->MouseBlockEvents() )
            break;
    }
    myDispatch = nullptr;

    // Cleared before the call, so the pressed target may unregister itself in it.
    IMouseable* pressed = myPressed;
    myPressed = nullptr;
    if( pressed != nullptr && !pressedGotIt )
        pressed->MouseButtonUp( button );
}

void CMouse::MouseScroll( int dx, int dy )
{
    ForEachConstant( [ dx, dy ]( IMouseable* target ) { target->MouseScroll( dx, dy ); } );
}

void CMouse::MouseZoom( int a, int b )
{
    ForEachConstant( [ a, b ]( IMouseable* target ) { target->MouseZoom( a, b ); } );
}

void CMouse::MouseZoom( unsigned short x, unsigned short y, int ratio )
{
    ForEachConstant( [ x, y, ratio ]( IMouseable* target ) { target->MouseZoom( x, y, ratio ); } );
}

} // namespace ceng
