#ifndef CENG_TASKS_TASK_SDL_MIXER_AUDIO_EFFECTS_H
#define CENG_TASKS_TASK_SDL_MIXER_AUDIO_EFFECTS_H

#include <string>

#include "ceng/designpatterns/autolist.h"

struct Mix_Chunk;

namespace ceng {

/// One cached effect: a file loaded as a mixer chunk. Listed class-wide from construction to
/// deletion; deleting it frees the chunk.
class CSDLMixerEffectData : public CAutoList<CSDLMixerEffectData>
{
public:
    /// Loads the bundle's effect file (Mix_LoadWAV2).
    explicit CSDLMixerEffectData( const std::string& file );
    ~CSDLMixerEffectData() override;

    std::string myFile;
    Mix_Chunk* myChunk;
    /// Kept by the sweep until shutdown.
    bool myPreloaded;
};

/// The audio task's effects: plays cached effects and unloads those heard once as soon as
/// every channel is quiet.
class CAudioTaskEffectImpl
{
public:
    CAudioTaskEffectImpl();

    /// Plays the effect file once on the lowest free channel; loads it into the cache first
    /// when needed, the load's file-system calls charged to the open work meter first
    /// (ceng::WorkAllows; refused, nothing is played). In an open load (ceng::CXmlLoadScope:
    /// a level's) a file that cannot be played is remembered: it is not looked for, nor its
    /// "[ERROR]" written, again that load.
    void Play( const std::string& file );
    /// The sweep: when an effect was played since the last sweep and no channel plays any
    /// more, deletes every cached effect that was not preloaded.
    void Update();

    /// True when an effect was played since the last sweep.
    bool PlayedSinceLastSweep() const { return myPlayedSinceLastSweep; }

private:
    bool myPlayedSinceLastSweep;
};

/// Loads the effect file into the cache (when not there yet) and keeps it until shutdown; a
/// file that does not load is dropped. Needs no audio task.
void PreloadEffect( const std::string& file );

/// Stops every effect channel and deletes every cached effect.
void HaltAndDestroyEffects();

} // namespace ceng

#endif
