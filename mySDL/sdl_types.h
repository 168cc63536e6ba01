#ifndef MYSDL_SDL_TYPES_H
#define MYSDL_SDL_TYPES_H

#include <cstdint>

// The fixed-width integer names of the SDL-style calls.
typedef std::uint8_t Uint8;
typedef std::int8_t Sint8;
typedef std::uint16_t Uint16;
typedef std::int16_t Sint16;
typedef std::uint32_t Uint32;
typedef std::int32_t Sint32;

#endif
