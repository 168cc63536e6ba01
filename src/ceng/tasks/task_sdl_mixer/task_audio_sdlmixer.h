#ifndef CENG_TASKS_TASK_SDL_MIXER_TASK_AUDIO_SDLMIXER_H
#define CENG_TASKS_TASK_SDL_MIXER_TASK_AUDIO_SDLMIXER_H

#include <string>

#include "ceng/tasks/task.h"

namespace ceng {

class CAudioConsoleImpl;
class CAudioTaskEffectImpl;
class CAudioTaskMusicImpl;
class CParameterList;

/// The engine's one owner of sound effects and mixer music: the kernel task of type "audio"
/// (task set "sdl_mixer"), started as "Audio". Start opens the mixer-style audio; afterwards
/// console lines addressed to it ("Audio::PlayEffect( \"data/sfx/pop.wav\" )") play effects
/// and music. Effects and music are cached by file name; effects heard once are unloaded when
/// every channel has gone quiet. Music loops, or follows a playlist when one is given.
///
/// Commands (all answer "", whatever happens; missing or mistyped arguments do nothing):
/// AddToPlaylist(file), PlayMusic(file), PlayMusicFadeIn(file [, ms = 1000]), StopMusic,
/// StopMusicFadeOut(ms), ToggleMusic, PlayEffect(file), PreloadEffect(file),
/// SetMusicVolume(volume, 1.0 = full). File names containing a double quote are refused.
/// Engine thread only.
class CTaskAudioSDLMixer : public CTask
{
public:
    /// A task with the default audio parameters: 22050 Hz, S16LSB, 2 channels, chunks of 1024,
    /// 8 effect channels.
    CTaskAudioSDLMixer();
    /// Deletes the parts as Stop() does, without closing the mixer or the audio subsystem.
    ~CTaskAudioSDLMixer() override;

    /// Reads the start parameters, then Start(). Positions: 0 frequency (Hz), 1 format name
    /// ("U8", "S8", "U16LSB", "S16LSB", "U16MSB", "S16MSB", any case), 2 output channels,
    /// 3 chunk size, 4 effect channels; numbers truncated; absent or mistyped ones keep the
    /// default.
    bool Start( CParameterList* params ) override;
    /// Opens the audio and makes the music, effect and console parts. False, leaving the task
    /// silent (every command and update does nothing), when audio cannot be opened.
    bool Start() override;
    /// Music part update (the next track when one ended), then the effect sweep.
    void Update() override;
    /// Deletes the parts (music halted, effects halted, every cached sound freed), closes the
    /// mixer and quits the audio subsystem.
    void Stop() override;
    /// Pauses the music and every playing effect channel.
    void OnSuspend() override;
    /// Resumes the music and the effect channels paused by OnSuspend.
    void OnResume() override;
    /// Runs a command line in the task's own console, dropping the answer. Always true.
    bool Execute( const std::string& line ) override;
    /// True: sound pauses while the application has lost the focus.
    bool SuspendIfAppLosesFocus() const override;

    /// Appends a music file to the playlist.
    void AddToPlaylist( const std::string& file );
    /// Plays a music file (the first play after start fades in; see CAudioTaskMusicImpl).
    void PlayMusic( const std::string& file );
    /// Plays a music file after a fade-in of ms milliseconds.
    void PlayMusicFadeIn( const std::string& file, unsigned int ms );
    /// Stops the music (fading out when a fade is pending).
    void StopMusic();
    /// Stops the music with a fade-out of ms milliseconds.
    void StopMusicFadeOut( unsigned int ms );
    /// Pauses playing music, resumes paused music; stopped music stays stopped.
    void ToggleMusic();
    /// Plays an effect file once on a free channel (none free: not at all).
    void PlayEffect( const std::string& file );
    /// Sets the music volume (1.0 = full); returns the mixer's answer (0).
    int SetMusicVolume( float volume );

    /// The music part, null before Start() succeeded and after Stop().
    const CAudioTaskMusicImpl* GetMusicPart() const { return myMusic; }
    /// The audio parameters Start() uses.
    int GetFrequency() const { return myFrequency; }
    unsigned short GetFormat() const { return myFormat; }
    int GetChannels() const { return myChannels; }
    int GetChunkSize() const { return myChunkSize; }
    int GetMixingChannels() const { return myMixingChannels; }

private:
    void ParseParameters( CParameterList* params );
    void DeleteParts();

    CAudioTaskMusicImpl* myMusic;
    CAudioTaskEffectImpl* myEffects;
    CAudioConsoleImpl* myConsole;
    bool mySuspendIfAppLosesFocus;
    int myFrequency;
    unsigned short myFormat;
    int myChannels;
    int myChunkSize;
    int myMixingChannels;
};

/// The console line that asks the audio task to play an effect:
/// Audio::PlayEffect( "file" );. False, with a warning in the log and line unchanged, when
/// the file name holds a double quote, which would end the quoted name early.
bool MakePlayEffectLine( const std::string& file, std::string& line );

/// The longest sound file name used, in bytes: as long as any path.
constexpr size_t max_sound_name_bytes = 4096;

/// True when the sound file name can go into a console line (no double quote, at most
/// max_sound_name_bytes); otherwise false with a warning in the log.
bool IsUsableSoundName( const std::string& file );

} // namespace ceng

#endif
