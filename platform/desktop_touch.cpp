/*
 * Turns window pointer events into finger reports for the receiver. The cursor is scaled to the
 * 480 x 320 landscape screen, pulled inside it and rotated into portrait view points by Finger. A
 * left press holds one finger in myFinger and a right press holds two in myPan, and CursorMoved
 * moves whichever is held. The wheel begins, moves and ends a pinch in one call. Finger ids come
 * from myNextId, which only grows.
 */
#include "platform/desktop_touch.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const double screen_width = 480.0;
const double screen_height = 320.0;
// Half the gap between the two fingers of a pan, and of a pinch before it spreads.
const double pan_half_gap = 20.0;
const double pinch_half_gap = 50.0;
const double pinch_step = 1.1;
// A pinch never spreads or closes more than this many wheel steps at once.
const double most_pinch_steps = 24.0;

} // namespace

// Clamping the scale to at least 1 keeps ScreenX and ScreenY from dividing by zero or a negative.
CDesktopTouch::CDesktopTouch( double windowScale, ITouchReceiver& receiver )
    : myScale( windowScale < 1.0 ? 1.0 : windowScale ), myReceiver( receiver )
{
}

double CDesktopTouch::ScreenX() const
{
    return std::clamp( myX / myScale, 0.0, screen_width );
}

double CDesktopTouch::ScreenY() const
{
    return std::clamp( myY / myScale, 0.0, screen_height );
}

CTouch CDesktopTouch::Finger( int id, double dx, double dy ) const
{
    CTouch touch;
    touch.id = id;
    // Screen to view: screen (100, 50) becomes view (270, 100) before the offset is added.
    touch.x = screen_height - ScreenY() + dx;
    touch.y = ScreenX() + dy;
    touch.previousX = touch.x;
    touch.previousY = touch.y;
    return touch;
}

void CDesktopTouch::MoveTo( std::vector<CTouch>& fingers, const std::vector<CTouch>& places )
{
    for( size_t i = 0; i < fingers.size() && i < places.size(); ++i )
    {
        fingers[ i ].previousX = fingers[ i ].x;
        fingers[ i ].previousY = fingers[ i ].y;
        fingers[ i ].x = places[ i ].x;
        fingers[ i ].y = places[ i ].y;
    }
}

void CDesktopTouch::CursorMoved( double x, double y )
{
    myX = x;
    myY = y;
    if( !myFinger.empty() )
    {
        // The places' ids are ignored, since MoveTo copies only their positions.
        MoveTo( myFinger, { Finger( 0, 0, 0 ) } );
        myReceiver.TouchesMoved( myFinger );
    }
    if( !myPan.empty() )
    {
        MoveTo( myPan, { Finger( 0, -pan_half_gap, 0 ), Finger( 0, pan_half_gap, 0 ) } );
        myReceiver.TouchesMoved( myPan );
    }
}

void CDesktopTouch::LeftButton( bool down, unsigned int timeMs )
{
    if( !down )
    {
        if( !myFinger.empty() )
            myReceiver.TouchesEnded( myFinger );
        myFinger.clear();
        return;
    }
    // A press while either gesture is held starts nothing, so only one gesture runs at a time.
    if( !myFinger.empty() || !myPan.empty() )
        return;

    // The second press of a pair is a double tap; a third starts a new pair.
    const double x = ScreenX();
    const double y = ScreenY();
    // The subtraction is unsigned, so an earlier timeMs wraps to a huge gap and is no double tap.
    const bool doubleTap = myHadTap && timeMs - myLastTapMs <= double_tap_ms &&
                           std::fabs( x - myLastTapX ) <= double_tap_distance &&
                           std::fabs( y - myLastTapY ) <= double_tap_distance;
    myHadTap = !doubleTap;
    myLastTapMs = timeMs;
    myLastTapX = x;
    myLastTapY = y;

    CTouch finger = Finger( myNextId++, 0, 0 );
    finger.tapCount = doubleTap ? 2 : 1;
    myFinger = { finger };
    myReceiver.TouchesBegan( myFinger );
}

void CDesktopTouch::RightButton( bool down )
{
    if( !down )
    {
        // The distance is measured before EndPan, from where the right button went down.
        const bool click = std::fabs( ScreenX() - myPanStartX ) <= double_tap_distance &&
                           std::fabs( ScreenY() - myPanStartY ) <= double_tap_distance;
        // A release with no held pan, or one that moved too far, ends there; a click ends the pan
        // first, then sends one tap with count 2 at the pointer.
        if( !EndPan() || !click )
            return;
        std::vector<CTouch> tap = { Finger( myNextId++, 0, 0 ) };
        tap.front().tapCount = 2;
        myReceiver.TouchesBegan( tap );
        myReceiver.TouchesEnded( tap );
        return;
    }
    if( !myFinger.empty() || !myPan.empty() )
        return;
    myPanStartX = ScreenX();
    myPanStartY = ScreenY();
    // Both fingers lie on one view row, 20 points either side of the pointer, so the pan moves
    // them together.
    myPan = { Finger( myNextId, -pan_half_gap, 0 ), Finger( myNextId + 1, pan_half_gap, 0 ) };
    myNextId += 2;
    myReceiver.TouchesBegan( myPan );
}

bool CDesktopTouch::EndPan()
{
    if( myPan.empty() )
        return false;
    myReceiver.TouchesEnded( myPan );
    myPan.clear();
    return true;
}

void CDesktopTouch::Wheel( double steps )
{
    if( !std::isfinite( steps ) || steps == 0 || !myFinger.empty() || !myPan.empty() )
        return;
    // For example, 2 steps give a half gap of 50 × 1.1² = 60.5, and -1 step gives about 45.45; the
    // clamp bounds pow.
    const double spread = pinch_half_gap * std::pow( pinch_step, std::clamp( steps, -most_pinch_steps, most_pinch_steps ) );
    std::vector<CTouch> pinch = { Finger( myNextId, -pinch_half_gap, 0 ), Finger( myNextId + 1, pinch_half_gap, 0 ) };
    myNextId += 2;
    myReceiver.TouchesBegan( pinch );
    MoveTo( pinch, { Finger( 0, -spread, 0 ), Finger( 0, spread, 0 ) } );
    myReceiver.TouchesMoved( pinch );
    myReceiver.TouchesEnded( pinch );
}

void CDesktopTouch::LiftAll()
{
    // The time is not read on a release, so 0 does no harm.
    LeftButton( false, 0 );
    EndPan();
}

} // namespace platform
