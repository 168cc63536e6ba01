/*
 * Turns the platform's input records into calls on the event bridge, and serves the bridge as its
 * hardware mouse. Each Update drains the queue through Handle, which passes user records on to
 * HandleUser, and then closes the batch with EventEnd. Positions go through ToEngine, which
 * mirrors them while the screen is reversed and then scales them with the graphics-device
 * coordinates; distances only go through ToInternal. Start registers the task with the bridge as
 * its hardware mouse, and Stop, or the destructor while the task is still registered, withdraws
 * it.
 */
#include "ceng/tasks/task_d3d/taskeventd3d.h"

#include <climits>

#include "Direct3D/screen_direction.h"
#include "ceng/appbridges/eventbridge.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/kernel.h"
#include "ceng/tasks/task_d3d/cursorpictures.h"
#include "mySDL/sdl_video.h"

namespace ceng {

namespace {

const int screen_width = 480;
const int screen_height = 320;
// These are the values of getScreenDirection; only the reversed value changes the mapping.
const int screen_reversed = 1;
const int screen_normal = 0;

// SDL buttons 1 to 7 are the bits 1 to 64; anything else is no button.
unsigned int ButtonBit( int button )
{
    // Example: button 3 gives 1 << 2 = 4. Button 0 or button 8 gives 0, so the bridge sees no
    // button bit.
    return button >= 1 && button <= 7 ? 1u << ( button - 1 ) : 0u;
}

// The character of a key record, when it is a plain 7-bit one.
char KeyCharacter( const SDL_KeyboardEvent& key )
{
    const unsigned int code = key.keysym.unicode;
    // unicode is filled in only because Start enables it. Codes outside 1 to 127, including 0 for
    // keys that have no character, give '\0'.
    return code >= 1 && code <= 127 ? static_cast<char>( code ) : '\0';
}

// -v, where -INT_MIN is taken as INT_MAX.
int Negate( int v )
{
    // Negating INT_MIN overflows an int, so that one value is mapped to INT_MAX.
    return v == INT_MIN ? INT_MAX : -v;
}

// A window position or distance in engine screen pixels.
CPoint<int> ToInternal( const CPoint<int>& p )
{
    return impl::CGlobalD3D::GetSingletonPtr()->myCoordinates.ConvertExternalToInternal( p );
}

// A screen position as the engine sees it: turned with the screen, scaled from the window.
CPoint<int> ToEngine( int x, int y )
{
    if( getScreenDirection() == screen_reversed )
    {
        // Example: (100, 50) on the reversed screen becomes (380, 270) before scaling.
        x = screen_width - x;
        y = screen_height - y;
    }
    return ToInternal( CPoint<int>( x, y ) );
}

} // namespace

CTaskEventD3D::CTaskEventD3D() :
    myCursor( ceng_mouse::cursor_none ),
    mySdlCursor( nullptr ),
    myEvent(),
    myBridge( CEventBridge::GetSingletonPtr() )
{}

CTaskEventD3D::~CTaskEventD3D()
{
    // A started task deleted without Stop() (the task table at exit) must not leave the
    // bridge sending cursor requests to it.
    if( myBridge->GetHardwareMouse() == this )
        myBridge->ReleaseHardwareMouse();
    SDL_FreeCursor( mySdlCursor );
}

bool CTaskEventD3D::Start()
{
    myBridge->SetHardwareMouse( this );
    SDL_EnableUNICODE( 1 );
    return true;
}

void CTaskEventD3D::Stop()
{
    myBridge->ReleaseHardwareMouse();
}

void CTaskEventD3D::Update()
{
    // Every pending record is handled within this one pass; none is left for the next Update.
    while( SDL_PollEvent( &myEvent ) == 1 )
        Handle( myEvent );
    // This runs even when the queue was empty, so the bridge closes a batch on every pass.
    myBridge->EventEnd();
}

void CTaskEventD3D::Handle( const SDL_Event& event )
{
    switch( event.type )
    {
    case SDL_ACTIVEEVENT:
        if( event.active.state & SDL_APPINPUTFOCUS )
            myBridge->WindowFocus( event.active.gain != 0 );
        break;
    case SDL_KEYDOWN:
        myBridge->KeyDown( static_cast<int>( event.key.keysym.sym ), KeyCharacter( event.key ) );
        break;
    case SDL_KEYUP:
        myBridge->KeyUp( static_cast<int>( event.key.keysym.sym ), KeyCharacter( event.key ) );
        break;
    case SDL_MOUSEMOTION:
    {
        const CPoint<int> position = ToEngine( event.motion.x, event.motion.y );
        // Relative motion is scaled but not mirrored, unlike the position.
        const CPoint<int> delta = ToInternal( CPoint<int>( event.motion.xrel, event.motion.yrel ) );
        myBridge->MouseMove( position.x, position.y, delta.x, delta.y );
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        myBridge->MouseButtonDown( ButtonBit( event.button.button ) );
        break;
    case SDL_MOUSEBUTTONUP:
        myBridge->MouseButtonUp( ButtonBit( event.button.button ) );
        break;
    case SDL_QUIT:
        // The loop in Update keeps draining after this, so the records queued behind the quit are
        // still delivered.
        CKernel::GetSingletonPtr()->RemoveEverything();
        break;
    case SDL_VIDEORESIZE:
        myBridge->WindowResize( event.resize.w, event.resize.h );
        break;
    case SDL_USEREVENT:
        HandleUser( event.user );
        break;
    default:
        break;
    }
}

void CTaskEventD3D::HandleUser( const SDL_UserEvent& user )
{
    switch( user.code )
    {
    case user_code_scroll:
    {
        // The pan moves the picture: on the turned screen it moves the other way.
        const bool reversed = getScreenDirection() == screen_reversed;
        const CPoint<int> pan( reversed ? Negate( user.data1 ) : user.data1, reversed ? Negate( user.data2 ) : user.data2 );
        const CPoint<int> delta = ToInternal( pan );
        myBridge->MouseScroll( delta.x, delta.y );
        break;
    }
    case user_code_zoom:
    {
        const Uint32 centre = static_cast<Uint32>( user.data1 );
        // data1 packs the centre as x in its high 16 bits and y in its low 16 bits: 0x00640032
        // gives (100, 50) before mirroring and scaling.
        const CPoint<int> position = ToEngine( static_cast<int>( centre >> 16 ), static_cast<int>( centre & 0xFFFF ) );
        myBridge->MouseZoom( static_cast<unsigned short>( position.x ), static_cast<unsigned short>( position.y ), user.data2 );
        break;
    }
    case user_code_screen_reversed:
        // setScreenDirection is called only when the direction actually changes.
        if( getScreenDirection() != screen_reversed )
            setScreenDirection( screen_reversed );
        break;
    case user_code_screen_normal:
        if( getScreenDirection() != screen_normal )
            setScreenDirection( screen_normal );
        break;
    default:
        break;
    }
}

void CTaskEventD3D::MouseCursorShow()
{
    SDL_ShowCursor( 1 );
}

void CTaskEventD3D::MouseCursorHide()
{
    SDL_ShowCursor( 0 );
}

void CTaskEventD3D::MouseCaptureInput( bool capture )
{
    SDL_WM_GrabInput( capture ? SDL_GRAB_ON : SDL_GRAB_OFF );
}

void CTaskEventD3D::MouseChangeCursorTo( ceng_mouse::hardware_cursor kind )
{
    // myCursor starts as cursor_none, so asking for cursor_none before any other kind does
    // nothing.
    if( kind == myCursor )
        return;
    // The kind is recorded before the images are built. A kind with no picture is therefore
    // remembered too, and repeating it is skipped, while the old platform cursor stays shown.
    myCursor = kind;
    unsigned char data[ ceng_mouse::cursor_bytes ];
    unsigned char mask[ ceng_mouse::cursor_bytes ];
    int hotX = 0;
    int hotY = 0;
    if( !ceng_mouse::MakeCursorImages( ceng_mouse::GetCursorPicture( kind ), data, mask, hotX, hotY ) )
        return;
    SDL_Cursor* cursor = SDL_CreateCursor( data, mask, ceng_mouse::cursor_size, ceng_mouse::cursor_size, hotX, hotY );
    // The new cursor is made current before the old one is freed, so the cursor being freed is no
    // longer the one in use.
    SDL_SetCursor( cursor );
    SDL_FreeCursor( mySdlCursor );
    mySdlCursor = cursor;
}

} // namespace ceng
