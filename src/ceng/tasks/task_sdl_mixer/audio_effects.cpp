#include "ceng/tasks/task_sdl_mixer/audio_effects.h"

#include <list>

#include "ceng/tasks/task_sdl_mixer/audio_cache.h"
#include "mySDL/sdl_mixer.h"

namespace ceng {

CSDLMixerEffectData::CSDLMixerEffectData( const std::string& file )
    : myFile( file ), myChunk( Mix_LoadWAV2( file.c_str() ) ), myPreloaded( false )
{
}

CSDLMixerEffectData::~CSDLMixerEffectData()
{
    Mix_FreeChunk( myChunk );
}

CAudioTaskEffectImpl::CAudioTaskEffectImpl() : myPlayedSinceLastSweep( false ) {}

void CAudioTaskEffectImpl::Play( const std::string& file )
{
    CSDLMixerEffectData* entry = GetCachedEntry<CSDLMixerEffectData>( file );
    if( entry->myChunk == nullptr )
    {
        delete entry;
        return;
    }
    Mix_PlayChannelTimed( -1, entry->myChunk, 0, -1 );
    myPlayedSinceLastSweep = true;
}

void CAudioTaskEffectImpl::Update()
{
    if( !myPlayedSinceLastSweep || Mix_Playing( -1 ) != 0 )
        return;
    // One round through the entries there were: preloaded ones go to the back and stay.
    for( size_t left = CachedEntryCount<CSDLMixerEffectData>(); left > 0; --left )
    {
        std::list<CSDLMixerEffectData*>& entries = CSDLMixerEffectData::GetList();
        CSDLMixerEffectData* entry = entries.front();
        if( entry->myPreloaded )
        {
            entries.pop_front();
            entries.push_back( entry );
        }
        else
        {
            delete entry;
        }
    }
    myPlayedSinceLastSweep = false;
}

void PreloadEffect( const std::string& file )
{
    CSDLMixerEffectData* entry = GetCachedEntry<CSDLMixerEffectData>( file );
    if( entry->myChunk )
        entry->myPreloaded = true;
    else
        delete entry;
}

void HaltAndDestroyEffects()
{
    Mix_HaltChannel( -1 );
    DestroyCachedEntries<CSDLMixerEffectData>();
}

} // namespace ceng
