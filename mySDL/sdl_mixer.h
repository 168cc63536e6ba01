#ifndef MYSDL_SDL_MIXER_H
#define MYSDL_SDL_MIXER_H

#include "mySDL/sdl_audio.h"
#include "mySDL/sdl_version.h"

// SDL_mixer 1.2's calls as far as the engine's audio task uses them, on the device layer's
// sound objects. Effect channels are the slots of one shared sound object (8 after
// SDL_InitSubSystem); each music is a one-slot sound object of its own holding a gzip-packed
// WAV file. OpenAL plays every slot: nothing here mixes, resamples, fades or times. Engine
// thread only. Calls report success even when they did nothing (no audio, no such channel).

/// A loaded effect (its WAV data, possibly in error). Opaque; made by Mix_LoadWAV2.
struct Mix_Chunk;
/// A loaded music. Opaque; made by Mix_LoadMUS.
struct Mix_Music;

/// The mixer's version, 1.2.8.
const SDL_version* Mix_Linked_Version();

/// Records the output format (frequency in Hz, an AUDIO_... format, channel count) for
/// Mix_QuerySpec; the chunk size is not kept. Returns 0.
int Mix_OpenAudio( int frequency, unsigned short format, int channels, int chunksize );

/// While the audio is open: writes what Mix_OpenAudio was given (null outputs are skipped)
/// and returns 1; otherwise 0.
int Mix_QuerySpec( int* frequency, unsigned short* format, int* channels );

/// Marks the audio closed for Mix_QuerySpec; stops and frees nothing.
void Mix_CloseAudio();

/// Replaces the effect object by one of n channels (n >= 0), when there is one and it is not
/// in error; every effect playing is cut. Returns 0.
int Mix_AllocateChannels( int n );

/// Always "mix dummy error message.".
const char* Mix_GetError();

/// Loads the bundle's WAV file (a "data/..." name). Never null: a file that is missing or
/// unusable gives a chunk whose data is in error (logged), which plays nothing.
Mix_Chunk* Mix_LoadWAV2( const char* file );

/// True when the chunk holds sound to play: not null, its file loaded without error.
bool Mix_ChunkIsPlayable( const Mix_Chunk* chunk );

/// Frees the chunk; null is ignored.
void Mix_FreeChunk( Mix_Chunk* chunk );

/// Plays the chunk once on channel (-1: the lowest channel neither playing nor paused; none
/// free: nothing). loops and ticks are not used. Null chunks, chunks in error and channels
/// out of range play nothing. Returns 0.
int Mix_PlayChannelTimed( int channel, Mix_Chunk* chunk, int loops, int ticks );

/// 1 when the channel is playing, else 0; for -1 the number of channels playing.
int Mix_Playing( int channel );

/// Stops the channel (-1: every channel). Returns 0.
int Mix_HaltChannel( int channel );

/// Pauses the channel when it plays (-1: every playing channel).
void Mix_Pause( int channel );

/// Resumes the channel when it is paused, or restarts it when stopped. -1 resumes only the
/// channels that Mix_Pause(-1) paused and that are still paused.
void Mix_Resume( int channel );

/// Loads a gzip-packed WAV file (path rules of relativePathToFullResourcePath). Null, logged,
/// while audio is down (SDL_InitSubSystem) or when the file cannot be read, unpacked or played.
Mix_Music* Mix_LoadMUS( const char* file );

/// Stops and frees the music; when it is the current music there is none afterwards. Null
/// is ignored.
void Mix_FreeMusic( Mix_Music* music );

/// Plays the music from its start; loops < 0 makes it loop (a music once set looping keeps
/// looping), other values leave its looping as it was. The music, even null, becomes the
/// current music. Returns 0.
int Mix_PlayMusic( Mix_Music* music, int loops );

/// As Mix_PlayMusic(music, loops): there is no fade and no start position.
int Mix_FadeInMusicPos( Mix_Music* music, int loops, int ms, double position );

/// Sets the current music's gain to volume / 128 (volume 0..128; 64 gives 0.5). Not kept
/// for later music. Returns 0.
int Mix_VolumeMusic( int volume );

/// 1 when the current music is playing, else 0.
int Mix_PlayingMusic();

/// Pauses the current music when it plays.
void Mix_PauseMusic();

/// Resumes the current music when paused, or restarts it when stopped.
void Mix_ResumeMusic();

/// Stops the current music, which stays current. Returns 0.
int Mix_HaltMusic();

/// As Mix_HaltMusic: there is no fade.
int Mix_FadeOutMusic( int ms );

#endif
