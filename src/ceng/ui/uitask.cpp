/*
 * Connects engine input to the widget desktop. Start registers this task with the event bridge as
 * a keyboard, mouse and window listener, joins the keyboard device as a constant-update handler at
 * level 5 and sizes the desktop widget to 1024 x 768. Each key or pointer callback first updates
 * the matching adapter so it holds the current key or pointer state. It then builds a widget event
 * from that state and passes it to the desktop singleton. Stop deletes the desktop singleton.
 */
#include "ceng/ui/uitask.h"

#include "ceng/appbridges/eventbridge.h"
#include "ceng/inputdevice/keyboard.h"
#include "ceng/taskfactory.h"
#include "ceng/ui/cengtouiadapters.h"
#include "ceng/ui/desktopwidget.h"

namespace ceng {

namespace {

const CTaskRegisterer<CUiTask> theRegisterer( "ui" );

const int level_before_start = 10;
const int level_started = 5;
const int desktop_w = 1024;
const int desktop_h = 768;

void ToDesktop( ui::IEvent* event )
{
    ui::CDesktopWidget::GetSingletonPtr()->OnEvent( event );
}

} // namespace

CUiTask::CUiTask() :
    myMouse( new CCengToUiMouse ),
    myKeyboard( new CCengToUiKeyboard ),
    myKeyHandlerJoined( false )
{
    SetLevel( level_before_start );
}

CUiTask::~CUiTask()
{
    if( myKeyHandlerJoined )
        CKeyboard::GetSingletonPtr()->RemoveConstantUpdate( this );
}

bool CUiTask::Start()
{
    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    bridge->AddKeyboardListener( this );
    bridge->AddMouseListener( this );
    bridge->AddWindowListener( this );
    CKeyboard::GetSingletonPtr()->AddConstantUpdate( this, level_started );
    // Recorded so the destructor removes this handler from the keyboard device only when Start
    // joined it.
    myKeyHandlerJoined = true;
    ui::CDesktopWidget::GetSingletonPtr()->Resize( desktop_w, desktop_h );
    return true;
}

void CUiTask::Update()
{
    ui::CDesktopWidget::GetSingletonPtr()->Update();
}

void CUiTask::Stop()
{
    delete ui::CDesktopWidget::GetSingletonPtr();
}

void CUiTask::KeyDown( int key )
{
    myKeyboard->KeyDown( key );
    // The adapter is updated before the event is built; the event's character comes from
    // GetAsCharacter, narrowed to signed char.
    ui::CKeyboardEvent event( ui::types::key_down, key, static_cast<signed char>( GetAsCharacter() ) );
    ToDesktop( &event );
}

void CUiTask::KeyUp( int key )
{
    myKeyboard->KeyUp( key );
    ui::CKeyboardEvent event( ui::types::key_up, key, static_cast<signed char>( GetAsCharacter() ) );
    ToDesktop( &event );
}

void CUiTask::MouseMove( int x, int y )
{
    myMouse->MoveTo( x, y );
    ui::CMouseEvent event( ui::types::mouse_move, x, y, myMouse->GetButtons(), myMouse.get() );
    ToDesktop( &event );
}

void CUiTask::MouseButtonDown( unsigned int button )
{
    myMouse->Press( button );
    // Button callbacks carry no coordinates, so the event uses the position last stored in the
    // adapter.
    const CPoint<int> at = myMouse->GetPosition();
    ui::CMouseEvent event( ui::types::mouse_button_down, at.x, at.y, button, myMouse.get() );
    ToDesktop( &event );
}

void CUiTask::MouseButtonUp( unsigned int button )
{
    myMouse->Release( button );
    const CPoint<int> at = myMouse->GetPosition();
    ui::CMouseEvent event( ui::types::mouse_button_up, at.x, at.y, button, myMouse.get() );
    ToDesktop( &event );
}

void CUiTask::EventEnd()
{
    const CPoint<int> at = myMouse->GetPosition();
    ui::CMouseEvent event( ui::types::event_end, at.x, at.y, 0, myMouse.get() );
    ToDesktop( &event );
}

void CUiTask::Resize( int /*w*/, int /*h*/ ) {}

void CUiTask::OnFocus( bool /*focus*/ ) {}

void CUiTask::Update( int /*key*/ ) {}

bool CUiTask::UpdateUp()
{
    return true;
}

bool CUiTask::UpdateDown()
{
    return true;
}

bool CUiTask::BlockEvents()
{
    // Any non-null static constant listener of ui::IKeyboard makes this handler block events.
    return ui::IKeyboard::myConstantListener != nullptr;
}

} // namespace ceng
