/*
 * Turns the platform's finger reports into engine events on the virtual landscape screen and
 * pushes each one with mySDL_PushEventAt. Two slots track at most two fingers.
 * bTouch1IssuedMouseDownEvent records whether the first slot's finger pressed a button, so
 * ReleaseTouch1 sends a button-up only for a finger that sent a button-down. A lone first finger
 * drives the mouse and auto-scroll; two held fingers send pan and pinch records. AutoScrollTick
 * repeats the last outward step while bAutoScroll holds. OnResign only sets bClearTouch, and the
 * slots are emptied at the next TouchesBegan.
 */
#include "vo/eaglview_touches.h"

#include <cmath>

#include "mySDL/input_records.h"

namespace {

// The virtual screen's height: the view's x runs along it, flipped into virtual y.
const double screen_height = 320.0;
const int push_back = 1;
// The inner area: a finger dragged out of it scrolls the screen.
const int scroll_area_x = 20;
const int scroll_area_y = 20;
const int scroll_area_width = 440;
const int scroll_area_height = 280;
// Smallest change of the finger distance, in points, that is a pinch.
const int pinch_threshold = 2;
const int button_finger = 1;
const int button_double_tap = 3;

void Push( const SDL_Event& event )
{
    mySDL_PushEventAt( event, push_back );
}

// Half-open inner area 20 to 460 across and 20 to 300 down, leaving a 20-point border all round.
bool InScrollArea( int x, int y )
{
    return x >= scroll_area_x && x < scroll_area_x + scroll_area_width && y >= scroll_area_y &&
           y < scroll_area_y + scroll_area_height;
}

int ButtonOf( const platform::CTouch& touch )
{
    return touch.tapCount == 2 ? button_double_tap : button_finger;
}

// Clamped to at least 1, so the pinch ratio's divisor is never zero; two fingers on one spot count
// as 1 point apart.
double Distance( double ax, double ay, double bx, double by )
{
    const double d = std::hypot( ax - bx, ay - by );
    return d < 1.0 ? 1.0 : d;
}

} // namespace

// Example: view point (100, 250.4) becomes virtual x lround(250.4) = 250, and virtual y lround(320
// − 100) = 220.
int CEAGLViewTouches::VirtualX( double, double viewY )
{
    return static_cast<int>( std::lround( viewY ) );
}

int CEAGLViewTouches::VirtualY( double viewX, double )
{
    return static_cast<int>( std::lround( screen_height - viewX ) );
}

// Matches by touch id. A slot that is not held gives null, so callers test held alongside the
// result.
const platform::CTouch* CEAGLViewTouches::Find( const CSlot& slot, const std::vector<platform::CTouch>& touches )
{
    if( !slot.held )
        return nullptr;
    for( const platform::CTouch& touch : touches )
        if( touch.id == slot.touch.id )
            return &touch;
    return nullptr;
}

// The button-up carries only the virtual x. Auto-scroll also stops here, since it follows only the
// first finger.
void CEAGLViewTouches::ReleaseTouch1()
{
    if( myTouch1.held && bTouch1IssuedMouseDownEvent )
    {
        const platform::CTouch& touch = myTouch1.touch;
        Push( platform::ButtonRecord( false, ButtonOf( touch ), VirtualX( touch.x, touch.y ) ) );
    }
    myTouch1.held = false;
    bTouch1IssuedMouseDownEvent = false;
    bAutoScroll = false;
}

void CEAGLViewTouches::EmptySlots()
{
    myTouch1.held = false;
    myTouch2.held = false;
}

void CEAGLViewTouches::TouchesBegan( const std::vector<platform::CTouch>& touches )
{
    if( touches.empty() )
        return;
    if( bClearTouch )
    {
        bClearTouch = false;
        EmptySlots();
    }
    if( !myTouch1.held && !myTouch2.held )
    {
        // A lone finger on empty slots is the mouse: a motion to its place, then its button-down.
        if( touches.size() == 1 )
        {
            const platform::CTouch& touch = touches.front();
            myTouch1 = CSlot{ true, touch };
            bTouch1IssuedMouseDownEvent = true;
            const int x = VirtualX( touch.x, touch.y );
            const int y = VirtualY( touch.x, touch.y );
            Push( platform::MotionRecord( x, y ) );
            Push( platform::ButtonRecord( true, ButtonOf( touch ), x ) );
            // A double tap's button 3 is released right after its press.
            if( touch.tapCount == 2 )
                Push( platform::ButtonRecord( false, button_double_tap, x ) );
            return;
        }
        // Two or more fingers landing together fill both slots with the first two and press no
        // button, so they only pan and pinch; any further touches are ignored.
        myTouch1 = CSlot{ true, touches[ 0 ] };
        bTouch1IssuedMouseDownEvent = false;
        myTouch2 = CSlot{ true, touches[ 1 ] };
        return;
    }
    // One finger is tracked: a new one fills the other slot, silently.
    if( !myTouch1.held )
    {
        myTouch1 = CSlot{ true, touches.front() };
        bTouch1IssuedMouseDownEvent = false;
    }
    else if( !myTouch2.held )
    {
        myTouch2 = CSlot{ true, touches.front() };
    }
}

void CEAGLViewTouches::TouchesMoved( const std::vector<platform::CTouch>& touches )
{
    const platform::CTouch* moved1 = Find( myTouch1, touches );
    const platform::CTouch* moved2 = Find( myTouch2, touches );
    // Each move report must name every tracked finger; otherwise both slots are dropped.
    if( ( myTouch1.held && moved1 == nullptr ) || ( myTouch2.held && moved2 == nullptr ) )
    {
        // A tracked finger that did not move with the others is no longer trusted. Its
        // button goes up first, so no stroke stays pressed and no screen lock stays on.
        ReleaseTouch1();
        EmptySlots();
        return;
    }
    if( moved1 != nullptr )
        myTouch1.touch = *moved1;
    if( moved2 != nullptr )
        myTouch2.touch = *moved2;

    if( myTouch1.held && myTouch2.held )
    {
        const platform::CTouch& a = myTouch1.touch;
        const platform::CTouch& b = myTouch2.touch;
        // Example: previous midpoint (120, 220), current (130, 220). In virtual terms that is
        // (220, 200) to (220, 190), so the scroll record is (0, −10).
        const double previousMidX = ( a.previousX + b.previousX ) / 2;
        const double previousMidY = ( a.previousY + b.previousY ) / 2;
        const double midX = ( a.x + b.x ) / 2;
        const double midY = ( a.y + b.y ) / 2;
        const int x = VirtualX( midX, midY );
        const int y = VirtualY( midX, midY );
        Push( platform::UserRecord( user_code_scroll, x - VirtualX( previousMidX, previousMidY ),
                                    y - VirtualY( previousMidX, previousMidY ) ) );
        const double previous = Distance( a.previousX, a.previousY, b.previousX, b.previousY );
        const double current = Distance( a.x, a.y, b.x, b.y );
        // Example: distance 100 then 110 differs by 10 > 2, giving zoom 110, the new distance as a
        // percentage of the old. The cast truncates, so a change of 2.9 counts as 2 and is no
        // pinch.
        if( std::abs( static_cast<int>( current - previous ) ) > pinch_threshold )
            Push( platform::UserRecord( user_code_zoom, platform::ZoomCentre( x, y ),
                                        static_cast<int>( current * 100 / previous ) ) );
        return;
    }
    if( myTouch1.held && bTouch1IssuedMouseDownEvent && moved1 != nullptr )
    {
        const platform::CTouch& touch = myTouch1.touch;
        const int x = VirtualX( touch.x, touch.y );
        const int y = VirtualY( touch.x, touch.y );
        const int previousX = VirtualX( touch.previousX, touch.previousY );
        const int previousY = VirtualY( touch.previousX, touch.previousY );
        Push( platform::MotionRecord( x, y ) );
        const bool wasInside = InScrollArea( previousX, previousY );
        const bool isInside = InScrollArea( x, y );
        // Speed is previous minus current. Example: leaving at x 15 from x 30 gives speed (15, 0),
        // repeated each tick.
        if( wasInside && !isInside )
        {
            bAutoScroll = true;
            autoScrollSpd[ 0 ] = static_cast<float>( previousX - x );
            autoScrollSpd[ 1 ] = static_cast<float>( previousY - y );
        }
        else if( !wasInside && isInside )
        {
            bAutoScroll = false;
        }
    }
}

void CEAGLViewTouches::TouchesEnded( const std::vector<platform::CTouch>& touches )
{
    const platform::CTouch* ended1 = Find( myTouch1, touches );
    const platform::CTouch* ended2 = Find( myTouch2, touches );
    // The lift's own position is copied first, so the button-up lands where the finger left.
    if( ended1 != nullptr )
    {
        myTouch1.touch = *ended1;
        ReleaseTouch1();
    }
    // The second slot lets go silently; it never pressed a button.
    if( ended2 != nullptr )
        myTouch2.held = false;
}

void CEAGLViewTouches::ActionByShake()
{
    platform::PushShake();
}

// Nothing is pushed while no first finger is held, auto-scroll is off, or the speed is zero.
// Otherwise a scroll by the speed goes out, then a motion at the finger's last virtual place.
void CEAGLViewTouches::AutoScrollTick()
{
    if( !myTouch1.held || !bAutoScroll || ( autoScrollSpd[ 0 ] == 0 && autoScrollSpd[ 1 ] == 0 ) )
        return;
    Push( platform::UserRecord( user_code_scroll, static_cast<int>( autoScrollSpd[ 0 ] ),
                                static_cast<int>( autoScrollSpd[ 1 ] ) ) );
    const platform::CTouch& touch = myTouch1.touch;
    Push( platform::MotionRecord( VirtualX( touch.x, touch.y ), VirtualY( touch.x, touch.y ) ) );
}
