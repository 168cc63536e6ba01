/*
 * Implements the single process-wide queue of SDL_Event records. The static_asserts pin the
 * 20-byte layout and the byte order. A never-destroyed instance is made during static
 * initialisation, and every access goes through Call or PollFront, each holding myMutex for one
 * step. The free functions wrap the queue: mySDL_PushEventAt picks the end, the clear functions
 * empty it, and SDL_PollEvent takes the front record.
 */
#include "mySDL/sdl_events.h"

#include <cstddef>
#include <cstdint>

// The record layout the shell and recordings rely on, field by field.
static_assert( offsetof( SDL_ActiveEvent, gain ) == 1 && offsetof( SDL_ActiveEvent, state ) == 2, "active layout" );
// keysym starts at byte 4 and sym at 4 within it, so sym lies at byte 8 of the record, mod at 12
// and unicode at 16.
static_assert( offsetof( SDL_KeyboardEvent, keysym ) == 4 && offsetof( SDL_keysym, sym ) == 4 &&
                   offsetof( SDL_keysym, mod ) == 8 && offsetof( SDL_keysym, unicode ) == 12,
               "key layout" );
static_assert( offsetof( SDL_MouseMotionEvent, x ) == 4 && offsetof( SDL_MouseMotionEvent, y ) == 6 &&
                   offsetof( SDL_MouseMotionEvent, xrel ) == 8 && offsetof( SDL_MouseMotionEvent, yrel ) == 10,
               "motion layout" );
static_assert( offsetof( SDL_MouseButtonEvent, button ) == 2 && offsetof( SDL_MouseButtonEvent, x ) == 4 &&
                   offsetof( SDL_MouseButtonEvent, y ) == 6,
               "button layout" );
static_assert( offsetof( SDL_ResizeEvent, w ) == 4 && offsetof( SDL_ResizeEvent, h ) == 8, "resize layout" );
static_assert( offsetof( SDL_UserEvent, code ) == 4 && offsetof( SDL_UserEvent, data1 ) == 8 &&
                   offsetof( SDL_UserEvent, data2 ) == 12,
               "user layout" );
// The build stops on a big-endian target, so multi-byte fields always lie in little-endian order.
static_assert( __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little-endian" );

namespace {

// Made during static initialisation, before main, so that the shell's first push never races
// the queue's construction.
const bool theQueueIsMade = ( SyncDequeOfSDLEvent::GetInstance(), true );

SyncDequeOfSDLEvent& Queue()
{
    return SyncDequeOfSDLEvent::GetInstance();
}

} // namespace

SyncDequeOfSDLEvent& SyncDequeOfSDLEvent::GetInstance()
{
    // Never destroyed, so a push from a thread still running at exit finds it.
    static SyncDequeOfSDLEvent* const instance = new SyncDequeOfSDLEvent;
    return *instance;
}

int SyncDequeOfSDLEvent::Call( int operation, SDL_Event* event )
{
    std::lock_guard<std::mutex> lock( myMutex );
    // An unknown operation reaches default and returns 0 with the queue untouched.
    switch( operation )
    {
    case op_push_back:
        // A push with a null event does nothing and still returns 0.
        if( event != nullptr )
            myEvents.push_back( *event );
        return 0;
    case op_push_front:
        if( event != nullptr )
            myEvents.push_front( *event );
        return 0;
    case op_size:
        return static_cast<int>( myEvents.size() );
    case op_empty:
        return myEvents.empty() ? 1 : 0;
    // op_front copies without removing, and a following op_pop_front is a second locked step.
    // Another thread may change the front in between; PollFront does both in one step.
    case op_front:
        if( event == nullptr || myEvents.empty() )
            return 0;
        *event = myEvents.front();
        return 1;
    case op_pop_front:
        if( !myEvents.empty() )
            myEvents.pop_front();
        return 0;
    case op_clear:
        myEvents.clear();
        return 0;
    default:
        return 0;
    }
}

bool SyncDequeOfSDLEvent::PollFront( SDL_Event* event )
{
    std::lock_guard<std::mutex> lock( myMutex );
    if( event == nullptr || myEvents.empty() )
        return false;
    *event = myEvents.front();
    myEvents.pop_front();
    return true;
}

void mySDL_PushEventAt( SDL_Event event, int where )
{
    // Any other value of where drops the record without a report.
    if( where == 0 )
        Queue().Call( SyncDequeOfSDLEvent::op_push_front, &event );
    else if( where == 1 )
        Queue().Call( SyncDequeOfSDLEvent::op_push_back, &event );
}

void mySDL_ClearAllEvent()
{
    Queue().Call( SyncDequeOfSDLEvent::op_clear, nullptr );
}

bool mySDL_ClearAllEventButtonHeld( Uint8 button, bool held )
{
    SDL_Event event;
    // Records are popped one locked step at a time, so records another thread pushes during the
    // loop are removed too and can decide the result.
    while( Queue().PollFront( &event ) )
        if( ( event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ) && event.button.button == button )
            held = event.type == SDL_MOUSEBUTTONDOWN;
    return held;
}

int SDL_PollEvent( SDL_Event* event )
{
    // A null event returns 0 and removes nothing, because PollFront checks for it.
    return Queue().PollFront( event ) ? 1 : 0;
}
