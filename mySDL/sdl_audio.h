#ifndef MYSDL_SDL_AUDIO_H
#define MYSDL_SDL_AUDIO_H

// SDL 1.2's audio-subsystem calls, as far as the engine's audio task uses them. Audio itself
// goes through the sound objects of the device layer (mq/mq_sound_object.h).

/// The subsystem flag of audio; other flags are ignored by these calls.
#define SDL_INIT_AUDIO 0x00000010

/// SDL 1.2 audio sample formats (the format argument of Mix_OpenAudio).
#define AUDIO_U8 0x0008
#define AUDIO_S8 0x8008
#define AUDIO_U16LSB 0x0010
#define AUDIO_S16LSB 0x8010
#define AUDIO_U16MSB 0x1010
#define AUDIO_S16MSB 0x9010

/// With SDL_INIT_AUDIO in flags and audio not yet up: opens the sound system and an effect
/// object of 8 channels. Returns -1 when sound cannot begin or the effect object fails (audio
/// stays down), else 0; 0 also when there is nothing to do.
int SDL_InitSubSystem( unsigned int flags );

/// With SDL_INIT_AUDIO in flags and audio up: releases the effect object and closes the sound
/// system. Loaded music stays, silent, until it is freed.
void SDL_QuitSubSystem( unsigned int flags );

/// Writes the audio driver's name, "dummy audio driver", into buf, cut to fit maxlen bytes
/// with its terminator. Returns buf (unchanged when buf is null or maxlen < 1).
char* SDL_AudioDriverName( char* buf, int maxlen );

#endif
