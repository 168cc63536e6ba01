/*
 * Turns queued SDL events into short text records so a test can compare what reached the queue as
 * plain strings. DescribeEvent formats one event by its type, and DrainQueue polls until the queue
 * is empty. Draining removes every event it reports, so a later drain sees only events queued
 * after it.
 */
#ifndef QUILLO_TESTS_SUPPORT_QUEUED_EVENTS_H
#define QUILLO_TESTS_SUPPORT_QUEUED_EVENTS_H

#include <string>
#include <vector>

#include "mySDL/sdl_events.h"

namespace testsupport {

/// One event record as text: "motion 100 50 rel 1 0", "down 1 at 100", "up 3 at 100",
/// "key_down 32 scan 1 mod 4096 char 27", "user 1 15728800 110", "quit", "resize 640 480",
/// "active 1 2" or "type N".
inline std::string DescribeEvent( const SDL_Event& event )
{
    using std::to_string;
    // The type alone decides which union member is read; a type not listed below falls to "type N"
    // with its number.
    switch( event.type )
    {
    case SDL_MOUSEMOTION:
        return "motion " + to_string( event.motion.x ) + " " + to_string( event.motion.y ) + " rel " +
               to_string( event.motion.xrel ) + " " + to_string( event.motion.yrel );
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the x coordinate is written, so two clicks that differ only in y give the same
        // record.
        return std::string( event.type == SDL_MOUSEBUTTONDOWN ? "down " : "up " ) + to_string( event.button.button ) +
               " at " + to_string( event.button.x );
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return std::string( event.type == SDL_KEYDOWN ? "key_down " : "key_up " ) + to_string( event.key.keysym.sym ) +
               " scan " + to_string( event.key.keysym.scancode ) + " mod " + to_string( event.key.keysym.mod ) +
               " char " + to_string( event.key.keysym.unicode );
    case SDL_USEREVENT:
        return "user " + to_string( event.user.code ) + " " + to_string( event.user.data1 ) + " " +
               to_string( event.user.data2 );
    case SDL_QUIT:
        return "quit";
    case SDL_VIDEORESIZE:
        return "resize " + to_string( event.resize.w ) + " " + to_string( event.resize.h );
    case SDL_ACTIVEEVENT:
        return "active " + to_string( event.active.gain ) + " " + to_string( event.active.state );
    default:
        return "type " + to_string( event.type );
    }
}

/// Polls every queued record and describes each.
inline std::vector<std::string> DrainQueue()
{
    std::vector<std::string> records;
    SDL_Event event;
    // The loop ends on any result other than 1, so an empty queue yields an empty vector.
    while( SDL_PollEvent( &event ) == 1 )
        records.push_back( DescribeEvent( event ) );
    return records;
}

} // namespace testsupport

#endif
