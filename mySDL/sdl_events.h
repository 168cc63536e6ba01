#ifndef MYSDL_SDL_EVENTS_H
#define MYSDL_SDL_EVENTS_H

#include <deque>
#include <mutex>

#include "mySDL/sdl_types.h"

// The SDL-style input events: 20-byte records in one process-wide, locked double-ended queue.
// The shell pushes records on the main thread; the event task polls them on the engine thread.
// Positions are on the 480 x 320 landscape screen, in pixels.

/// Record types (byte 0 of every record).
enum SDL_EventType
{
    SDL_NOEVENT = 0,
    SDL_ACTIVEEVENT = 1,
    SDL_KEYDOWN = 2,
    SDL_KEYUP = 3,
    SDL_MOUSEMOTION = 4,
    SDL_MOUSEBUTTONDOWN = 5,
    SDL_MOUSEBUTTONUP = 6,
    SDL_QUIT = 12,
    SDL_VIDEORESIZE = 16,
    SDL_USEREVENT = 24
};

/// The state bit of an active record that stands for the input focus.
const Uint8 SDL_APPINPUTFOCUS = 0x02;

/// The codes of user records (type 24).
enum SDL_UserCode
{
    user_code_scroll = 0,          ///< two-finger pan: data1, data2 = dx, dy in screen pixels
    user_code_zoom = 1,            ///< pinch: data1 = x * 65536 + y, data2 = distance ratio * 100
    user_code_screen_reversed = 2, ///< turn the screen to the reversed direction
    user_code_screen_normal = 3    ///< turn the screen to the normal direction
};

/// Type 1: the application gained or lost focus.
struct SDL_ActiveEvent
{
    Uint8 type;
    Uint8 gain;  ///< 0 lost, 1 gained
    Uint8 state; ///< SDL_APPINPUTFOCUS and other bits
};

/// The key of a key record.
struct SDL_keysym
{
    Uint8 scancode;
    Uint32 sym;     ///< SDL 1.2 key number
    Uint32 mod;     ///< modifier bits
    Uint16 unicode; ///< character code, 0 when none
};

/// Types 2 and 3: a key went down or up.
struct SDL_KeyboardEvent
{
    Uint8 type;
    Uint8 which; ///< device, 0
    Uint8 state; ///< 1 pressed, 0 released
    SDL_keysym keysym;
};

/// Type 4: the pointer moved.
struct SDL_MouseMotionEvent
{
    Uint8 type;
    Uint8 which; ///< device, 0
    Uint8 state; ///< button state, 0
    Uint16 x;
    Uint16 y;
    Sint16 xrel;
    Sint16 yrel;
};

/// Types 5 and 6: a button (1 to 7) went down or up.
struct SDL_MouseButtonEvent
{
    Uint8 type;
    Uint8 which;  ///< device, 0
    Uint8 button; ///< 1 to 7
    Uint8 state;  ///< 0
    Uint16 x;
    Uint16 y;
};

/// Type 12: the application ends.
struct SDL_QuitEvent
{
    Uint8 type;
};

/// Type 16: the window now measures w x h pixels.
struct SDL_ResizeEvent
{
    Uint8 type;
    Sint32 w;
    Sint32 h;
};

/// Type 24: a request of the shell, see SDL_UserCode. The two data are 32-bit numbers (not
/// pointers), which keeps the record at 20 bytes on every machine.
struct SDL_UserEvent
{
    Uint8 type;
    Sint32 code;
    Sint32 data1;
    Sint32 data2;
};

/// One 20-byte event record; `type` tells which member is meant. Multi-byte fields are in the
/// machine's (little-endian) order.
union SDL_Event
{
    Uint8 type;
    SDL_ActiveEvent active;
    SDL_KeyboardEvent key;
    SDL_MouseMotionEvent motion;
    SDL_MouseButtonEvent button;
    SDL_QuitEvent quit;
    SDL_ResizeEvent resize;
    SDL_UserEvent user;
    Uint8 bytes[ 20 ];
};

static_assert( sizeof( SDL_Event ) == 20, "an event record is 20 bytes" );

/// The process-wide event queue, which is its own lock: every operation takes the lock, does
/// one thing and lets go. Made before main runs and kept to the end of the process. Any thread.
class SyncDequeOfSDLEvent
{
public:
    enum Operation
    {
        op_push_back = 0,  ///< appends *event
        op_push_front = 1, ///< inserts *event at the front
        op_size = 2,       ///< returns the number of records
        op_empty = 3,      ///< returns 1 when there is no record, else 0
        op_front = 4,      ///< copies the front record into *event; returns 1, or 0 when empty
        op_pop_front = 5,  ///< removes the front record (nothing when empty)
        op_clear = 6       ///< removes every record
    };

    /// The single entry point: runs the operation as one locked step. `event` is read by the
    /// pushes and written by op_front; it may be null for the others (and a push or op_front
    /// with null does nothing). Returns what the operation says, else 0; other numbers do
    /// nothing and return 0.
    int Call( int operation, SDL_Event* event );

    /// Copies the front record into *event and removes it, in one locked step; false, with
    /// *event untouched, when the queue is empty.
    bool PollFront( SDL_Event* event );

    /// The process-wide queue.
    static SyncDequeOfSDLEvent& GetInstance();

private:
    SyncDequeOfSDLEvent() = default;

    std::mutex myMutex;
    std::deque<SDL_Event> myEvents;
};

/// Copies the record into the queue: at the front when where is 0, at the back when it is 1;
/// any other value does nothing.
void mySDL_PushEventAt( SDL_Event event, int where );

/// Removes every queued record.
void mySDL_ClearAllEvent();

/// Removes every queued record, as mySDL_ClearAllEvent, and tells whether button (1 to 7) is
/// down once the removed records are counted: the last press or release of it among them
/// decides; without one it stays as held says it was before them.
bool mySDL_ClearAllEventButtonHeld( Uint8 button, bool held );

/// Takes the front record into *event and returns 1; returns 0 with *event untouched when the
/// queue is empty. event must not be null (no peeking).
int SDL_PollEvent( SDL_Event* event );

#endif
