/*
 * Milliseconds since the first call, on a steady clock whose start a function-local static fixes
 * once.
 */
#include "mySDL/sdl_timer.h"

#include <chrono>

unsigned int SDL_GetTicks()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>( Clock::now() - start );
    return static_cast<unsigned int>( elapsed.count() );
}
