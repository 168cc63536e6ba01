#ifndef MQ_SOUND_ENGINE_H
#define MQ_SOUND_ENGINE_H

// The background-music engine's entry points. One track manager (mq/background_track_mgr.h)
// and one hold on OpenAL exist at a time. Status 0 is success, 1 means there is no manager,
// 5 no OpenAL device; any other value is the failing audio call's status. Main thread, except
// SoundEngine_SetBackgroundMusicVolume, which any thread may call. The queue's callbacks run
// when the main thread calls platform::AudioQueuePump() (platform/audio_queue.h).

/// Deletes any manager and OpenAL hold, then takes OpenAL anew (mixer output rate in Hz) and
/// makes an empty manager. Returns OpenAL's status.
int SoundEngine_Initialize( float mixerOutputRate );

/// Adds the music file at path (an absolute path) to the manager, made when absent: addToQueue
/// false starts a new list; loadAtOnce reads the whole file into one buffer. Returns the status.
int SoundEngine_LoadBackgroundMusicTrack( const char* path, bool addToQueue, bool loadAtOnce );

/// Deletes the manager, stopping its music at once. Returns 0.
int SoundEngine_UnloadBackgroundMusicTrack();

/// Starts (or resumes) the music. Returns the status, or 1 without a manager.
int SoundEngine_StartBackgroundMusic();

/// stopAtEnd: the music stops after the last file instead of wrapping, returns 0; otherwise
/// it stops at once. Returns the status, or 1 without a manager.
int SoundEngine_StopBackgroundMusic( bool stopAtEnd );

/// Pauses the music. Returns the status, or 1 without a manager.
int SoundEngine_PauseBackgroundMusic();

/// Sets the music's volume (0.0 silent, 1.0 full; scaled by the master gain). Safe from any
/// thread. Returns the status, or 1 without a manager.
int SoundEngine_SetBackgroundMusicVolume( float volume );

/// Drops the OpenAL hold and deletes the manager. Returns 0.
int SoundEngine_Teardown();

#endif
