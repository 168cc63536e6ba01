#ifndef MYSDL_SDL_TIMER_H
#define MYSDL_SDL_TIMER_H

/// Milliseconds since the first call (the first call returns 0), from a monotonic clock.
/// The default time source of the engine's global clock. Thread-safe.
unsigned int SDL_GetTicks();

#endif
