#include "ceng/tasks/task_sdl_mixer/audio_effects.h"

#include <list>

#include "ceng/tasks/task_sdl_mixer/audio_cache.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "mySDL/sdl_mixer.h"

namespace ceng {

namespace {

// The kind of the names a load remembers for effects that cannot be played.
const char* const failed_effect_kind = "failed effect";
// Loading an effect: its name looked up in the bundle, then its file opened and read.
const size_t effect_file_calls = 2;

} // namespace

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
    CSDLMixerEffectData* entry = FindCachedEntry<CSDLMixerEffectData>( file );
    if( entry == nullptr )
    {
        // A level may play an effect at every step: one that cannot be played is remembered
        // by its load, looked for and told once a load. The look is charged to the level.
        std::string failed;
        if( XmlLoadRecalls( failed_effect_kind, file, failed ) || !WorkAllows( EWork::file_call, effect_file_calls ) )
            return;
        entry = new CSDLMixerEffectData( file );
    }
    if( !Mix_ChunkIsPlayable( entry->myChunk ) )
    {
        XmlLoadRemember( failed_effect_kind, file, std::string() );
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
    if( Mix_ChunkIsPlayable( entry->myChunk ) )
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
