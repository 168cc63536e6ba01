#ifndef CENG_TASKS_TASK_SDL_MIXER_AUDIO_MUSIC_H
#define CENG_TASKS_TASK_SDL_MIXER_AUDIO_MUSIC_H

#include <list>
#include <string>

#include "ceng/designpatterns/autolist.h"

struct Mix_Music;

namespace ceng {

/// One cached music: a file loaded as mixer music. Listed class-wide from construction to
/// deletion; deleting it frees the music.
class CSDLMixerMusicData : public CAutoList<CSDLMixerMusicData>
{
public:
    /// Loads the gzip-packed WAV file (Mix_LoadMUS); myMusic is null when that failed.
    explicit CSDLMixerMusicData( const std::string& file );
    ~CSDLMixerMusicData() override;

    std::string myFile;
    Mix_Music* myMusic;
    /// Not freed when another music replaces it (nothing sets it yet).
    bool myKept;
};

/// The audio task's music: one current track, started with a fade-in when a fade is pending
/// (the first start, and after a faded stop) and looping otherwise, nested pauses, and a
/// playlist that takes over whenever a track ends.
class CAudioTaskMusicImpl
{
public:
    enum State
    {
        state_paused = 0,
        state_playing = 1,
        state_stopped = 2
    };

    CAudioTaskMusicImpl();
    /// Halts the music, forgets the current one, deletes every cached music and empties the
    /// playlist.
    ~CAudioTaskMusicImpl();
    CAudioTaskMusicImpl( const CAudioTaskMusicImpl& ) = delete;
    CAudioTaskMusicImpl& operator=( const CAudioTaskMusicImpl& ) = delete;

    /// Plays the music file: with a fade-in of the fade time, once, when a fade is pending
    /// (the fade is then used up); looping otherwise. A file that does not load plays nothing
    /// and is tried again next time. The previous track, unless kept, is freed.
    void Play( const std::string& file );
    /// Stops playing music, fading out when a fade is pending (the fade stays pending).
    /// The state is stopped afterwards in any case.
    void Stop();
    /// Pauses playing music; pausing paused music only deepens the pause.
    void Pause();
    /// Undoes one pause; the last one resumes the music.
    void Resume();
    /// When music should be playing but the track has ended: plays the next track.
    void Update();
    /// Appends a file to the playlist.
    void AddToPlaylist( const std::string& file );

    /// Makes the next start fade in, and a stop fade out, over ms milliseconds.
    void SetFade( unsigned int ms );
    /// Records the volume (1.0 = full) and gives the current music volume × scale × 128,
    /// truncated. Returns the mixer's answer.
    int SetVolume( float volume );

    State GetState() const { return myState; }
    bool GetFade() const { return myFade; }
    /// The fade time, in ms.
    unsigned int GetFadeTime() const { return myFadeTime; }
    int GetPauseDepth() const { return myPauseDepth; }
    const std::list<std::string>& GetPlaylist() const { return myPlaylist; }
    /// The file of the current music, "" when there is none.
    std::string GetCurrentFile() const;

private:
    std::string NextFile();

    CSDLMixerMusicData* myCurrentMusic;
    State myState;
    unsigned int myFadeTime;
    bool myFade;
    float myVolume;
    float myVolumeScale;
    int myPauseDepth;
    std::list<std::string> myPlaylist;
};

} // namespace ceng

#endif
