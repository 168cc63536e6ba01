#include "mySDL/sdl_mixer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "mq/mq_sound_object.h"
#include "mq/mq_wav_data.h"

struct Mix_Chunk
{
    std::unique_ptr<MqWavData> data;
};

struct Mix_Music
{
    std::unique_ptr<MqSoundObject> object;
};

namespace {

const int effect_channels_at_start = 8;
const unsigned int music_slot = 0;
const float music_gain_per_volume_step = 1.0f / 128.0f;

struct CMixer
{
    bool audioInitialised = false;
    // Audio is up but the sound device not yet taken: the effect channels are made at the
    // first sound (its open may still run on the sound system's worker until then).
    bool devicePending = false;
    int channelsWanted = 0;
    std::unique_ptr<MqSoundObject> effects;
    // Channels that Mix_Pause(-1) paused, so that Mix_Resume(-1) wakes those and no others.
    std::vector<bool> pausedByPauseAll;
    Mix_Music* currentMusic = nullptr;

    bool specOpened = false;
    int frequency = 0;
    unsigned short format = 0;
    int channels = 0;
};

// Made on first use, after the sound system's own state, so it is released before it.
CMixer& Mixer()
{
    static CMixer mixer;
    return mixer;
}

// The effect object when effects can play.
MqSoundObject* Effects()
{
    MqSoundObject* effects = Mixer().effects.get();
    return effects && !effects->isError() ? effects : nullptr;
}

void SetEffects( std::unique_ptr<MqSoundObject> effects, int channels )
{
    Mixer().effects = std::move( effects );
    Mixer().pausedByPauseAll.assign( size_t( channels ), false );
}

// Takes the sound device and makes the effect channels when audio is up and they are not
// made yet, waiting for a background open when one runs. A device or channels that cannot be
// had take audio down: every later call is silent.
void TakePendingDevice()
{
    CMixer& mixer = Mixer();
    if( !mixer.devicePending )
        return;
    mixer.devicePending = false;
    if( !MqSoundObject::beginSound() )
    {
        mixer.audioInitialised = false;
        return;
    }
    std::unique_ptr<MqSoundObject> effects = MqSoundObject::initWithSoundNum( unsigned( mixer.channelsWanted ) );
    if( effects->isError() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The effect channels cannot be made: effects are off.\n" );
        mixer.audioInitialised = false;
        return;
    }
    SetEffects( std::move( effects ), mixer.channelsWanted );
}

// The channel's slot in the effect object; false for -1, other negatives and channels past
// the last.
bool ChannelSlot( int channel, unsigned int& slot )
{
    if( channel < 0 || size_t( channel ) >= Mixer().pausedByPauseAll.size() )
        return false;
    slot = unsigned( channel );
    return true;
}

// Calls action( effects, slot, wholeSet ) for the channel's slot, or for every slot when the
// channel is -1 (wholeSet true); nothing when effects are off or the channel is no slot.
template <class Action>
void ForChannel( int channel, Action action )
{
    MqSoundObject* effects = Effects();
    if( !effects )
        return;
    unsigned int slot = 0;
    if( channel != -1 )
    {
        if( ChannelSlot( channel, slot ) )
            action( *effects, slot, false );
        return;
    }
    for( slot = 0; slot < Mixer().pausedByPauseAll.size(); ++slot )
        action( *effects, slot, true );
}

// The current music's sound object, when there is one.
MqSoundObject* MusicObject()
{
    Mix_Music* music = Mixer().currentMusic;
    return music ? music->object.get() : nullptr;
}

} // namespace

int SDL_InitSubSystem( unsigned int flags )
{
    CMixer& mixer = Mixer();
    if( !( flags & SDL_INIT_AUDIO ) || mixer.audioInitialised )
        return 0;
    mixer.currentMusic = nullptr;
    // Another application's audio keeps sound off from the start (said once, nothing opened).
    if( MqSoundObject::isPlayingOtherSound() && !MqSoundObject::beginSound() )
        return -1;
    // The device is taken at the first sound; until then nothing can be playing.
    mixer.devicePending = true;
    mixer.channelsWanted = effect_channels_at_start;
    mixer.audioInitialised = true;
    return 0;
}

void SDL_QuitSubSystem( unsigned int flags )
{
    CMixer& mixer = Mixer();
    if( !( flags & SDL_INIT_AUDIO ) || !mixer.audioInitialised )
        return;
    SetEffects( nullptr, 0 );
    MqSoundObject::endSound();
    mixer.devicePending = false;
    mixer.audioInitialised = false;
}

char* SDL_AudioDriverName( char* buf, int maxlen )
{
    static const char driver_name[] = "dummy audio driver";
    if( !buf || maxlen < 1 )
        return buf;
    const size_t length = std::min( sizeof( driver_name ) - 1, size_t( maxlen ) - 1 );
    std::memcpy( buf, driver_name, length );
    buf[ length ] = '\0';
    return buf;
}

const SDL_version* Mix_Linked_Version()
{
    static const SDL_version linked = { 1, 2, 8 };
    return &linked;
}

int Mix_OpenAudio( int frequency, unsigned short format, int channels, int /*chunksize*/ )
{
    CMixer& mixer = Mixer();
    mixer.frequency = frequency;
    mixer.format = format;
    mixer.channels = channels;
    mixer.specOpened = true;
    return 0;
}

int Mix_QuerySpec( int* frequency, unsigned short* format, int* channels )
{
    const CMixer& mixer = Mixer();
    if( !mixer.specOpened )
        return 0;
    if( frequency )
        *frequency = mixer.frequency;
    if( format )
        *format = mixer.format;
    if( channels )
        *channels = mixer.channels;
    return 1;
}

void Mix_CloseAudio()
{
    Mixer().specOpened = false;
}

int Mix_AllocateChannels( int n )
{
    if( n < 0 )
        return 0;
    if( Mixer().devicePending )
    {
        Mixer().channelsWanted = n;
        return 0;
    }
    if( !Effects() )
        return 0;
    // The old object goes first, so its sources are free for the new one.
    SetEffects( nullptr, 0 );
    SetEffects( MqSoundObject::initWithSoundNum( unsigned( n ) ), n );
    return 0;
}

const char* Mix_GetError()
{
    return "mix dummy error message.";
}

Mix_Chunk* Mix_LoadWAV2( const char* file )
{
    // A bundle resource only: a name the bundle does not hold is a missing file.
    const std::string name = file ? file : "";
    const char* resolved = relativePathToFullResourcePath( name.c_str() );
    const std::string path = resolved && name != resolved ? resolved : "";
    Mix_Chunk* chunk = new Mix_Chunk;
    chunk->data = MqWavData::initWithFilePath( path.empty() ? nullptr : path.c_str() );
    if( chunk->data->isError() )
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The effect %s cannot be played: %s.\n",
                                              ceng::QuotedFileName( name ).c_str(),
                                              MqWavErrorText( chunk->data->getError() ) );
    return chunk;
}

bool Mix_ChunkIsPlayable( const Mix_Chunk* chunk )
{
    return chunk != nullptr && !chunk->data->isError();
}

void Mix_FreeChunk( Mix_Chunk* chunk )
{
    delete chunk;
}

int Mix_PlayChannelTimed( int channel, Mix_Chunk* chunk, int /*loops*/, int /*ticks*/ )
{
    if( chunk && !chunk->data->isError() )
        TakePendingDevice();
    MqSoundObject* effects = Effects();
    // A chunk whose file failed is skipped here; loading it into a slot would put the shared
    // effect object in error and silence every effect.
    if( !effects || !chunk || chunk->data->isError() )
        return 0;
    unsigned int slot = 0;
    if( channel == -1 )
    {
        const unsigned int count = unsigned( Mixer().pausedByPauseAll.size() );
        for( slot = 0; slot < count; ++slot )
        {
            const unsigned int state = effects->getStateForIdx( slot );
            if( state != MqSoundObject::state_playing && state != MqSoundObject::state_paused )
                break;
        }
        if( slot == count )
            return 0;
    }
    else if( !ChannelSlot( channel, slot ) )
    {
        return 0;
    }
    Mixer().pausedByPauseAll[ slot ] = false;
    effects->updataWithSoundData( *chunk->data, slot );
    effects->playForIdx( slot );
    return 0;
}

int Mix_Playing( int channel )
{
    int playing = 0;
    ForChannel( channel, [ &playing ]( MqSoundObject& effects, unsigned int slot, bool ) {
        playing += effects.getStateForIdx( slot ) == MqSoundObject::state_playing ? 1 : 0;
    } );
    return playing;
}

int Mix_HaltChannel( int channel )
{
    ForChannel( channel, []( MqSoundObject& effects, unsigned int slot, bool ) {
        effects.stopForIdx( slot );
        Mixer().pausedByPauseAll[ slot ] = false;
    } );
    return 0;
}

void Mix_Pause( int channel )
{
    ForChannel( channel, []( MqSoundObject& effects, unsigned int slot, bool wholeSet ) {
        if( wholeSet && effects.getStateForIdx( slot ) != MqSoundObject::state_playing )
            return;
        effects.pauseForIdx( slot );
        if( wholeSet )
            Mixer().pausedByPauseAll[ slot ] = true;
    } );
}

void Mix_Resume( int channel )
{
    // Resume-all wakes only what the pause-all paused: a channel that had finished stays silent.
    ForChannel( channel, []( MqSoundObject& effects, unsigned int slot, bool wholeSet ) {
        std::vector<bool>::reference marked = Mixer().pausedByPauseAll[ slot ];
        if( !wholeSet || ( marked && effects.getStateForIdx( slot ) == MqSoundObject::state_paused ) )
            effects.resumeForIdx( slot );
        marked = false;
    } );
}

Mix_Music* Mix_LoadMUS( const char* file )
{
    TakePendingDevice();
    if( !Mixer().audioInitialised )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] The music %s is not loaded: audio is off.\n",
                                              ceng::QuotedFileName( file ? file : "" ).c_str() );
        return nullptr;
    }
    std::unique_ptr<Mix_Music> music( new Mix_Music );
    music->object = MqSoundObject::initWithSoundNum( 1 );
    music->object->updataWithResName( file, MqSoundObject::data_gzip_wav, music_slot );
    if( music->object->isError() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The music %s cannot be played.\n",
                                              ceng::QuotedFileName( file ? file : "" ).c_str() );
        return nullptr;
    }
    return music.release();
}

void Mix_FreeMusic( Mix_Music* music )
{
    if( !music )
        return;
    if( Mixer().currentMusic == music )
        Mixer().currentMusic = nullptr;
    if( music->object )
        music->object->stopForIdx( music_slot );
    delete music;
}

int Mix_PlayMusic( Mix_Music* music, int loops )
{
    Mixer().currentMusic = music;
    MqSoundObject* object = MusicObject();
    if( !object || object->isError() )
        return 0;
    object->playForIdx( music_slot );
    if( loops < 0 )
        object->setLoop( 1, music_slot );
    return 0;
}

int Mix_FadeInMusicPos( Mix_Music* music, int loops, int /*ms*/, double /*position*/ )
{
    return Mix_PlayMusic( music, loops );
}

int Mix_VolumeMusic( int volume )
{
    if( MqSoundObject* object = MusicObject() )
        object->setVolume( float( volume ) * music_gain_per_volume_step, music_slot );
    return 0;
}

int Mix_PlayingMusic()
{
    MqSoundObject* object = MusicObject();
    return object && object->getStateForIdx( music_slot ) == MqSoundObject::state_playing ? 1 : 0;
}

void Mix_PauseMusic()
{
    if( MqSoundObject* object = MusicObject() )
        object->pauseForIdx( music_slot );
}

void Mix_ResumeMusic()
{
    if( MqSoundObject* object = MusicObject() )
        object->resumeForIdx( music_slot );
}

int Mix_HaltMusic()
{
    if( MqSoundObject* object = MusicObject() )
        object->stopForIdx( music_slot );
    return 0;
}

int Mix_FadeOutMusic( int /*ms*/ )
{
    return Mix_HaltMusic();
}
