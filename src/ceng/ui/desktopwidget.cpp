/*
 * Implements the root desktop widget. It passes mouse and key events to the input interfaces, then
 * to its children through CWidget::OnEvent, and moves the keyboard focus on left presses. A
 * private part records when each key went down, so that Update can send repeated key-down events
 * for held keys. Unless the camera is fixed, the desktop covers a world area centred on the origin
 * and ignores resizes.
 */
#include "ceng/ui/desktopwidget.h"

#include <vector>

#include "ceng/ui/uiconfig.h"
#include "ceng/ui/widgetfactory.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {
namespace ui {

namespace {

// The factory hands out the one desktop rather than a new one.
class CDesktopMaker : public impl::IGenericMaker
{
public:
    CWidget* GetWidget() override { return CDesktopWidget::GetSingletonPtr(); }
};

struct CDesktopRegisterer
{
    CDesktopRegisterer()
    {
        CWidgetFactory::GetSingletonPtr()->RegisterHandCraftedWidget( "CDesktopWidget",
                                                                       std::make_unique<CDesktopMaker>() );
    }
};

const CDesktopRegisterer theRegisterer;

const int world_w = 20480;
const int world_h = 15360;

bool IsTrackedKey( int key )
{
    return key >= 0 && key < CDesktopWidget::key_count;
}

} // namespace

class CDesktopWidget::CDesktopWidgetImpl
{
public:
    // One held key: when it went down (ms of the desktop's timer) and its character.
    struct CKeyDown
    {
        unsigned int myTime;
        signed char myCharacter;
    };

    CDesktopWidgetImpl() : myKeys( key_count ) {}

    void OnKeyDown( int key, signed char character )
    {
        // Keys outside the table have no entry to keep; they still reach the focus.
        if( !IsTrackedKey( key ) )
            return;
        std::unique_ptr<CKeyDown>& entry = myKeys[ key ];
        if( !entry )
            entry.reset( new CKeyDown );
        entry->myTime = myTimer.GetTime();
        entry->myCharacter = character;
        ++myKeysHeld;
    }

    void OnKeyUp( int key )
    {
        if( !IsTrackedKey( key ) )
            return;
        myKeys[ key ].reset();
        --myKeysHeld;
    }

    void Repeat()
    {
        if( myKeysHeld <= 0 )
            return;
        const unsigned int now = myTimer.GetTime();
        // Repeats fire at most once per interval: with the last one at 1000 and an interval of 25,
        // the next pass that fires is at 1026 or later.
        if( now - myLastRepeat <= myRepeatInterval )
            return;
        myLastRepeat = now;
        for( int key = 0; key < key_count; ++key )
        {
            // Looked up each time: a focused widget may release keys while it handles one.
            const CKeyDown* held = myKeys[ key ].get();
            // A key repeats only once held longer than the delay: down at 2000, it first repeats
            // at 2651 or later, then whenever the interval allows.
            if( held == nullptr || now - held->myTime <= myRepeatDelay )
                continue;
            CKeyboardEvent repeat( types::key_down, key, held->myCharacter );
            // Repeats bypass OnEvent, so OnKeyDown is not called and the stored down time stays
            // that of the real press.
            IKeyboard::OnKeyboardEvent( &repeat );
        }
    }

    std::vector<std::unique_ptr<CKeyDown> > myKeys;
    CTimer myTimer;
    unsigned int myLastRepeat = 0;
    const unsigned int myRepeatInterval = 25;
    const unsigned int myRepeatDelay = 650;
    int myKeysHeld = 0;
    bool myClipChildren = true;
};

CDesktopWidget::CDesktopWidget() : myImpl( new CDesktopWidgetImpl )
{
    if( !config::IsFixedCamera() )
        CoverWorld();
}

CDesktopWidget::~CDesktopWidget()
{
    // While the desktop is whole: a dying widget may still ask for it.
    DeleteChildren();
}

void CDesktopWidget::CoverWorld()
{
    CWidget::Resize( CPoint<int>( world_w, world_h ) );
    MoveTo( -world_w / 2, -world_h / 2 );
}

void CDesktopWidget::OnEvent( IEvent* event )
{
    // A listener or child may destroy the desktop; the watch lets each later step check before it
    // touches members.
    const CWatch watch( this );
    const types::event type = event->GetType();
    CMouseEvent* mouse = dynamic_cast<CMouseEvent*>( event );
    CKeyboardEvent* key = dynamic_cast<CKeyboardEvent*>( event );
    if( mouse != nullptr &&
        ( type == types::mouse_move || type == types::mouse_button_down || type == types::mouse_button_up ) )
    {
        IMouse::OnMouseEvent( mouse );
    }
    else if( key != nullptr && ( type == types::key_down || type == types::key_up ) )
    {
        if( type == types::key_down )
            myImpl->OnKeyDown( key->GetKey(), key->GetCharacter() );
        else
            myImpl->OnKeyUp( key->GetKey() );
        IKeyboard::OnKeyboardEvent( key );
    }
    // Children see the event only after the input interfaces, and only if the desktop still
    // exists.
    if( !watch.IsAlive() )
        return;
    CWidget::OnEvent( event );
    // Only left-button presses move the focus, and only after the children have had the press.
    if( watch.IsAlive() && mouse != nullptr && type == types::mouse_button_down && ( mouse->GetButtons() & 1u ) != 0 )
        MoveFocus( *mouse );
}

void CDesktopWidget::MoveFocus( const CMouseEvent& press )
{
    const CPoint<int> at = press.GetScreenPosition();
    CFocusEvent focus( types::focus_gained, at.x, at.y );
    // The focus-gained event goes through the widget tree from the desktop; if no widget handles
    // it, the previous focus is told it lost focus and the focus is cleared.
    OnEvent( &focus );
    CWidget* old = CFocusEvent::myCurrentFocus;
    if( focus.IsHandled() || old == nullptr )
        return;
    CFocusEvent lost( types::focus_lost, 0, 0 );
    if( !old->IgnoresEvent( types::focus_lost ) )
        old->OnFocusEvent( &lost );
    CFocusEvent::SetCurrentFocus( nullptr );
}

void CDesktopWidget::Update()
{
    myImpl->Repeat();
}

void CDesktopWidget::Resize( int w, int h )
{
    Resize( CPoint<int>( w, h ) );
}

void CDesktopWidget::Resize( const CPoint<int>& size )
{
    // With a free camera the desktop keeps the world size set by CoverWorld, so resizes are
    // ignored.
    if( config::IsFixedCamera() )
        CWidget::Resize( size );
}

CRect<int> CDesktopWidget::ClampChildRect( const CRect<int>& rect ) const
{
    if( !myImpl->myClipChildren )
        return rect;
    const CRect<int>& desktop = GetRect();
    CRect<int> r = rect;
    if( r.x < desktop.x )
        r.x = desktop.x;
    if( r.y < desktop.y )
        r.y = desktop.y;
    // The right and bottom edges are checked after the left and top, so a child wider than the
    // desktop ends flush right and sticks out on the left: desktop x 0 w 100 and child x 10 w 150
    // give x -50.
    if( r.x + r.w > desktop.x + desktop.w )
        r.x = desktop.x + desktop.w - r.w;
    if( r.y + r.h > desktop.y + desktop.h )
        r.y = desktop.y + desktop.h - r.h;
    return r;
}

void CDesktopWidget::SetClippingChildren( bool clip )
{
    myImpl->myClipChildren = clip;
}

} // namespace ui
} // namespace ceng
