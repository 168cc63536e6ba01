#ifndef MYSDL_INPUT_RECORDS_H
#define MYSDL_INPUT_RECORDS_H

#include <vector>

#include "mySDL/sdl_events.h"

// The event records the shell pushes into the SDL-style queue, made the way the handheld
// shell makes them. Positions are on the landscape 480 x 320 screen, in pixels.

namespace platform {

/// A pointer motion at (x, y), with x / 100 and y / 100 (truncated) as its relative values.
SDL_Event MotionRecord( int x, int y );
/// A button (1 to 7) down or up record; like the handheld's, it carries x in both position
/// fields (the engine reads neither).
SDL_Event ButtonRecord( bool down, int button, int x );
/// A user record: code 0 scroll (dx, dy), 1 zoom (ZoomCentre, ratio x 100), 2 reversed
/// screen, 3 normal screen.
SDL_Event UserRecord( int code, int data1, int data2 );
/// The centre of a zoom record: x in the upper and y in the lower 16 bits.
int ZoomCentre( int x, int y );
/// A key down (state 1) or up (state 0) record of an SDL key number.
SDL_Event KeyRecord( bool down, int key, int scancode, unsigned int modifiers, int character );
/// A quit record.
SDL_Event QuitRecord();

/// A press of an SDL key as the keyboard types it: key down (its character when it is one
/// below 128), then key up.
std::vector<SDL_Event> KeyPressRecords( int key );
/// Pushes a key press at the back of the queue.
void PushKeyPress( int key );

/// A shake: key 32 down (scan code 1, modifiers 0x1000, character 27), then key 32 up (scan
/// code 0, character 0).
std::vector<SDL_Event> ShakeRecords();
/// Pushes a shake at the back of the queue.
void PushShake();

} // namespace platform

#endif
