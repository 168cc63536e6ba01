#ifndef CENG_APPBRIDGES_EVENTBRIDGE_H
#define CENG_APPBRIDGES_EVENTBRIDGE_H

#include <list>
#include <map>
#include <memory>
#include <utility>

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/appbridges/hardwarecursor.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

/// Where the platform's input and window events meet the engine objects that want them: the
/// event task calls one dispatch operation per event and the bridge fans it out to the
/// registered listeners of that kind. Cursor requests go the other way, to the hardware mouse.
/// Owns none of the listeners. Engine thread only.
///
/// Listener sets hold each listener once and are walked in ascending order of address. Every
/// walk goes over the listeners registered when it starts: a handler may add or remove
/// listeners (even destroy them) during a dispatch; one removed meanwhile is skipped, one added
/// meanwhile hears from the next dispatch on. The resize list is walked the same way.
class CEventBridge : public CStaticSingleton<CEventBridge>
{
public:
    /// What one resize entry does with a new window size.
    class CEventResizeBase
    {
    public:
        virtual ~CEventResizeBase() = default;
        /// The window now measures w x h pixels.
        virtual void Update( int w, int h ) = 0;
    };

    /// A resize entry that calls its target's Resize( w, h ): a window listener or the window task.
    template <class T>
    class CEventResize : public CEventResizeBase
    {
    public:
        explicit CEventResize( T* target ) : myTarget( target ) {}
        void Update( int w, int h ) override { myTarget->Resize( w, h ); }

        T* myTarget;
    };

    /// One entry of the resize list, known by its target's address alone. The list owns the
    /// update object; a dispatch running it keeps it alive until its call returns.
    struct CEventResizeNode
    {
        const void* myTarget;
        std::shared_ptr<CEventResizeBase> myUpdate;
    };

    CEventBridge();
    ~CEventBridge() override;
    CEventBridge( const CEventBridge& ) = delete;
    CEventBridge& operator=( const CEventBridge& ) = delete;

    /// Registers a mouse listener (not owned); a second registration changes nothing, null is
    /// ignored.
    void AddMouseListener( IMouseListener* listener );
    /// Unregisters a mouse listener; an unknown one is ignored.
    void RemoveMouseListener( IMouseListener* listener );
    /// Registers a keyboard listener (not owned); a second registration changes nothing, null
    /// is ignored.
    void AddKeyboardListener( IKeyboardListener* listener );
    /// Unregisters a keyboard listener; an unknown one is ignored.
    void RemoveKeyboardListener( IKeyboardListener* listener );
    /// Appends a resize entry for the listener (even when already registered, so a listener
    /// added twice is resized twice), then registers it for focus events once. Null is ignored.
    void AddWindowListener( IWindowListener* listener );
    /// Drops every resize entry of the listener, then unregisters it; an unknown one is ignored.
    void RemoveWindowListener( IWindowListener* listener );

    /// Appends a resize entry for target: a rectangle (CRect) gets the new width and height,
    /// anything else has its Resize( w, h ) called. Null is ignored.
    template <class T>
    void AddResize( T* target )
    {
        AddResizeNode( target, std::make_shared<CEventResize<T> >( target ), false );
    }
    /// Puts a resize entry for target at the front, so it is updated before every other entry
    /// (the window task resizes its window first). Null is ignored.
    template <class T>
    void AddResizeFront( T* target )
    {
        AddResizeNode( target, std::make_shared<CEventResize<T> >( target ), true );
    }
    /// Drops every resize entry whose target has that address.
    template <class T>
    void RemoveResize( T* target )
    {
        RemoveResizeNodes( target );
    }

    /// Each mouse listener gets MouseMove( x, y ) and then MouseDelta( dx, dy ), in screen pixels.
    void MouseMove( int x, int y, int dx, int dy );
    /// Each mouse listener gets MouseButtonDown( button ); `button` is the button's bit.
    void MouseButtonDown( unsigned int button );
    /// Each mouse listener gets MouseButtonUp( button ); `button` is the button's bit.
    void MouseButtonUp( unsigned int button );
    /// Each mouse listener gets MouseScroll( dx, dy ).
    void MouseScroll( int dx, int dy );
    /// Each mouse listener gets the three-argument MouseZoom( x, y, ratio ).
    void MouseZoom( unsigned short x, unsigned short y, int ratio );
    /// Each mouse listener gets EventEnd(): one batch of events is over.
    void EventEnd();
    /// Each keyboard listener gets SetAsCharacter( c ) and then KeyDown( key ) (SDL key number).
    void KeyDown( int key, char c );
    /// Each keyboard listener gets SetAsCharacter( c ) and then KeyUp( key ) (SDL key number).
    void KeyUp( int key, char c );
    /// Stores w x h pixels as the window size, then updates every resize entry in list order.
    void WindowResize( int w, int h );
    /// Each window listener gets OnFocus( focus ).
    void WindowFocus( bool focus );

    /// The window width in pixels of the last WindowResize; 0 before the first.
    int GetWindowWidth() const { return myWindowWidth; }
    /// The window height in pixels of the last WindowResize; 0 before the first.
    int GetWindowHeight() const { return myWindowHeight; }

    /// Sets the hardware mouse (not owned) that receives cursor requests, replacing any other.
    void SetHardwareMouse( IMouseHardware* hardware ) { myHardwareMouse = hardware; }
    /// Clears the hardware mouse; cursor requests are dropped until the next one is set.
    void ReleaseHardwareMouse() { myHardwareMouse = nullptr; }
    /// The hardware mouse that receives cursor requests; null when none is set.
    IMouseHardware* GetHardwareMouse() const { return myHardwareMouse; }
    /// Shows the cursor; does nothing without a hardware mouse.
    void MouseShowCursor();
    /// Hides the cursor; does nothing without a hardware mouse.
    void MouseHideCursor();
    /// Changes the cursor's shape; does nothing without a hardware mouse.
    void MouseChangeCursorTo( ceng_mouse::hardware_cursor kind );
    /// Grabs or releases the pointer input; does nothing without a hardware mouse.
    void MouseCaptureInput( bool capture );

private:
    // A set of listeners ordered by address. Each registration is stamped, so a walk over a
    // snapshot tells a listener still registered from one removed (and maybe added again, or
    // replaced by a new object at the same address) since the walk began.
    template <class L>
    class CListenerSet
    {
    public:
        void Add( L* listener );
        void Remove( L* listener ) { myListeners.erase( listener ); }
        // Runs the steps in order on each listener registered when the walk begins, each step
        // only while that registration still stands.
        template <class... Steps>
        void Walk( Steps... steps );

    private:
        typedef std::pair<L*, unsigned long long> Entry;
        bool Holds( const Entry& entry ) const;

        std::map<L*, unsigned long long> myListeners;
        unsigned long long myLastStamp = 0;
    };

    void AddResizeNode( const void* target, std::shared_ptr<CEventResizeBase> update, bool front );
    void RemoveResizeNodes( const void* target );
    bool IsInResizeList( const CEventResizeBase* update ) const;

    std::list<CEventResizeNode> myResizeList;
    int myWindowWidth;
    int myWindowHeight;
    CListenerSet<IWindowListener> myWindowListeners;
    CListenerSet<IKeyboardListener> myKeyboardListeners;
    CListenerSet<IMouseListener> myMouseListeners;
    IMouseHardware* myHardwareMouse;
};

/// A resize entry for a rectangle: takes the new w and h, keeps its x and y.
template <class T>
class CEventBridge::CEventResize<CRect<T> > : public CEventBridge::CEventResizeBase
{
public:
    explicit CEventResize( CRect<T>* target ) : myTarget( target ) {}
    void Update( int w, int h ) override
    {
        myTarget->w = w;
        myTarget->h = h;
    }

    CRect<T>* myTarget;
};

} // namespace ceng

#endif
