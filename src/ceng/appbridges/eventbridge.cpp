/*
 * Carries input and window events from the platform to registered listeners. Each listener set
 * maps a pointer to a stamp. Walk works from a copy and calls a listener only while that exact
 * registration stands, so listeners may add or remove themselves or others during a call. Window
 * resizes go through a separate list of shared update objects, copied as weak pointers before any
 * is run. Each listener's destructor removes it through the bridge singleton.
 */
#include "ceng/appbridges/eventbridge.h"

#include <algorithm>
#include <vector>

namespace ceng {

IMouseListener::~IMouseListener()
{
    // Removal in the base destructor means a destroyed listener is never reached by a later event.
    CEventBridge::GetSingletonPtr()->RemoveMouseListener( this );
}

IKeyboardListener::~IKeyboardListener()
{
    CEventBridge::GetSingletonPtr()->RemoveKeyboardListener( this );
}

IWindowListener::~IWindowListener()
{
    CEventBridge::GetSingletonPtr()->RemoveWindowListener( this );
}

template <class L>
void CEventBridge::CListenerSet<L>::Add( L* listener )
{
    // A null pointer or a listener already held is ignored; a duplicate keeps its first stamp.
    if( listener == nullptr || myListeners.count( listener ) != 0 )
        return;
    // Every Add takes a new stamp. A listener with stamp 3 that is removed and added again gets,
    // say, 7, so a walk that copied (listener, 3) skips it.
    myListeners.emplace( listener, ++myLastStamp );
}

template <class L>
bool CEventBridge::CListenerSet<L>::Holds( const Entry& entry ) const
{
    typename std::map<L*, unsigned long long>::const_iterator i = myListeners.find( entry.first );
    // Both the pointer and the stamp must match; the pointer alone could be a new registration at
    // the same address.
    return i != myListeners.end() && i->second == entry.second;
}

template <class L>
template <class... Steps>
void CEventBridge::CListenerSet<L>::Walk( Steps... steps )
{
    // Listeners added during the walk are not in the copy, so they are first called on the next
    // event.
    const std::vector<Entry> snapshot( myListeners.begin(), myListeners.end() );
    for( const Entry& entry : snapshot )
    {
        // Left to right, each step only while the registration still stands: a listener that
        // removes itself in MouseMove gets no MouseDelta.
        ( void )( ( Holds( entry ) && ( steps( entry.first ), true ) ) && ... );
    }
}

CEventBridge::CEventBridge() : myWindowWidth( 0 ), myWindowHeight( 0 ), myHardwareMouse( nullptr ) {}

// The resize list deletes its update objects; no listener is called.
CEventBridge::~CEventBridge() = default;

void CEventBridge::AddMouseListener( IMouseListener* listener )
{
    myMouseListeners.Add( listener );
}

void CEventBridge::RemoveMouseListener( IMouseListener* listener )
{
    myMouseListeners.Remove( listener );
}

void CEventBridge::AddKeyboardListener( IKeyboardListener* listener )
{
    myKeyboardListeners.Add( listener );
}

void CEventBridge::RemoveKeyboardListener( IKeyboardListener* listener )
{
    myKeyboardListeners.Remove( listener );
}

void CEventBridge::AddWindowListener( IWindowListener* listener )
{
    if( listener == nullptr )
        return;
    // A window listener is entered twice: once among the resize updates and once in the set that
    // gets focus changes.
    AddResize<IWindowListener>( listener );
    myWindowListeners.Add( listener );
}

void CEventBridge::RemoveWindowListener( IWindowListener* listener )
{
    RemoveResize<IWindowListener>( listener );
    myWindowListeners.Remove( listener );
}

void CEventBridge::AddResizeNode( const void* target, std::shared_ptr<CEventResizeBase> update, bool front )
{
    if( target == nullptr )
        return;
    CEventResizeNode node{ target, std::move( update ) };
    // A node put at the front is updated before all the others on a resize.
    if( front )
        myResizeList.push_front( std::move( node ) );
    else
        myResizeList.push_back( std::move( node ) );
}

void CEventBridge::RemoveResizeNodes( const void* target )
{
    // Removes every node for the target, however many were added for it.
    myResizeList.remove_if( [ target ]( const CEventResizeNode& node ) { return node.myTarget == target; } );
}

bool CEventBridge::IsInResizeList( const CEventResizeBase* update ) const
{
    // Matched by object identity, a linear search for each call.
    return std::any_of( myResizeList.begin(), myResizeList.end(),
                        [ update ]( const CEventResizeNode& node ) { return node.myUpdate.get() == update; } );
}

void CEventBridge::MouseMove( int x, int y, int dx, int dy )
{
    myMouseListeners.Walk( [ x, y ]( IMouseListener* l ) { l->MouseMove( x, y ); },
                           [ dx, dy ]( IMouseListener* l ) { l->MouseDelta( dx, dy ); } );
}

void CEventBridge::MouseButtonDown( unsigned int button )
{
    myMouseListeners.Walk( [ button ]( IMouseListener* l ) { l->MouseButtonDown( button ); } );
}

void CEventBridge::MouseButtonUp( unsigned int button )
{
    myMouseListeners.Walk( [ button ]( IMouseListener* l ) { l->MouseButtonUp( button ); } );
}

void CEventBridge::MouseScroll( int dx, int dy )
{
    myMouseListeners.Walk( [ dx, dy ]( IMouseListener* l ) { l->MouseScroll( dx, dy ); } );
}

void CEventBridge::MouseZoom( unsigned short x, unsigned short y, int ratio )
{
    myMouseListeners.Walk( [ x, y, ratio ]( IMouseListener* l ) { l->MouseZoom( x, y, ratio ); } );
}

void CEventBridge::EventEnd()
{
    myMouseListeners.Walk( []( IMouseListener* l ) { l->EventEnd(); } );
}

void CEventBridge::KeyDown( int key, char c )
{
    // For each listener, the character is set before the key is passed on.
    myKeyboardListeners.Walk( [ c ]( IKeyboardListener* l ) { l->SetAsCharacter( c ); },
                              [ key ]( IKeyboardListener* l ) { l->KeyDown( key ); } );
}

void CEventBridge::KeyUp( int key, char c )
{
    myKeyboardListeners.Walk( [ c ]( IKeyboardListener* l ) { l->SetAsCharacter( c ); },
                              [ key ]( IKeyboardListener* l ) { l->KeyUp( key ); } );
}

void CEventBridge::WindowResize( int w, int h )
{
    myWindowWidth = w;
    myWindowHeight = h;

    // Weak pointers, so the copy does not keep alive an update that is removed during the walk.
    std::vector<std::weak_ptr<CEventResizeBase> > snapshot;
    snapshot.reserve( myResizeList.size() );
    for( const CEventResizeNode& node : myResizeList )
        snapshot.push_back( node.myUpdate );

    for( const std::weak_ptr<CEventResizeBase>& entry : snapshot )
    {
        // Held while it runs, so an entry that removes itself finishes its call safely.
        std::shared_ptr<CEventResizeBase> update = entry.lock();
        // The list check skips an update removed earlier in this walk even when another owner
        // still holds it. Each check is linear, so a resize costs the square of the list's length.
        if( update && IsInResizeList( update.get() ) )
            update->Update( w, h );
    }
}

void CEventBridge::WindowFocus( bool focus )
{
    myWindowListeners.Walk( [ focus ]( IWindowListener* l ) { l->OnFocus( focus ); } );
}

void CEventBridge::MouseShowCursor()
{
    // Without a hardware mouse, each cursor call does nothing.
    if( myHardwareMouse )
        myHardwareMouse->MouseCursorShow();
}

void CEventBridge::MouseHideCursor()
{
    if( myHardwareMouse )
        myHardwareMouse->MouseCursorHide();
}

void CEventBridge::MouseChangeCursorTo( ceng_mouse::hardware_cursor kind )
{
    if( myHardwareMouse )
        myHardwareMouse->MouseChangeCursorTo( kind );
}

void CEventBridge::MouseCaptureInput( bool capture )
{
    if( myHardwareMouse )
        myHardwareMouse->MouseCaptureInput( capture );
}

} // namespace ceng
