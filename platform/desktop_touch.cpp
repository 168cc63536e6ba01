#include "platform/desktop_touch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/input_records.h"

namespace platform {

namespace {

const double screen_width = 480.0;
const double screen_height = 320.0;
const int push_front = 0;
const int push_back = 1;

void Push( const SDL_Event& event )
{
    mySDL_PushEventAt( event, push_back );
}

} // namespace

CDesktopTouch::CDesktopTouch( double windowScale ) : myScale( windowScale < 1.0 ? 1.0 : windowScale ) {}

// The handheld's view is portrait: a touch point (tx, ty) there becomes the landscape screen
// point (round(ty), round(320 - tx)). The desktop window is landscape already, so its point
// is first turned into that portrait touch point and then mapped the handheld's way.
int CDesktopTouch::ScreenX() const
{
    const double landscapeX = std::clamp( myX / myScale, 0.0, screen_width );
    const double touchY = landscapeX;
    return static_cast<int>( std::lround( touchY ) );
}

int CDesktopTouch::ScreenY() const
{
    const double landscapeY = std::clamp( myY / myScale, 0.0, screen_height );
    const double touchX = screen_height - landscapeY;
    return static_cast<int>( std::lround( screen_height - touchX ) );
}

void CDesktopTouch::CursorMoved( double x, double y )
{
    myX = x;
    myY = y;
    if( myFingerDown )
        Push( MotionRecord( ScreenX(), ScreenY() ) );
    if( myPanning )
    {
        const int dx = ScreenX() - myPanX;
        const int dy = ScreenY() - myPanY;
        if( dx != 0 || dy != 0 )
            Push( UserRecord( user_code_scroll, dx, dy ) );
        myPanX = ScreenX();
        myPanY = ScreenY();
    }
}

void CDesktopTouch::LeftButton( bool down, unsigned int timeMs )
{
    const int x = ScreenX();
    const int y = ScreenY();
    if( !down )
    {
        if( myFingerDown )
            Push( ButtonRecord( false, myFingerButton, x ) );
        myFingerDown = false;
        return;
    }
    if( myFingerDown )
        return;

    // The second press of a pair is a double tap; a third starts a new pair.
    const bool doubleTap = myHadTap && timeMs - myLastTapMs <= double_tap_ms &&
                           std::abs( x - myLastTapX ) <= double_tap_distance &&
                           std::abs( y - myLastTapY ) <= double_tap_distance;
    myHadTap = !doubleTap;
    myLastTapMs = timeMs;
    myLastTapX = x;
    myLastTapY = y;

    myFingerDown = true;
    myFingerButton = doubleTap ? 3 : 1;
    Push( MotionRecord( x, y ) );
    Push( ButtonRecord( true, myFingerButton, x ) );
    if( doubleTap )
        Push( ButtonRecord( false, myFingerButton, x ) );
}

void CDesktopTouch::RightButton( bool down )
{
    myPanning = down;
    myPanX = ScreenX();
    myPanY = ScreenY();
}

void CDesktopTouch::Wheel( double steps )
{
    if( !std::isfinite( steps ) )
        return;
    // A finger distance never grows or shrinks more than tenfold between two reports.
    const int ratio = static_cast<int>( 100.0 * std::pow( 1.1, std::clamp( steps, -24.0, 24.0 ) ) );
    if( ratio == 100 )
        return;
    Push( UserRecord( user_code_zoom, ZoomCentre( ScreenX(), ScreenY() ), ratio ) );
}

void CDesktopTouch::Shake()
{
    PushShake();
}

void CDesktopTouch::Close()
{
    mySDL_PushEventAt( QuitRecord(), push_front );
}

} // namespace platform
