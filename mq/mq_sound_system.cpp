// The process-wide sound system of the device layer: one OpenAL device and its context.

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include "ceng/utils/logger/logger.h"
#include "mq/mq_al_handles.h"
#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"
#include "platform/audio_session.h"

namespace {

struct CSoundSystem
{
    CAlDevicePtr device;
    CAlContextPtr context;   // declared after the device, so destroyed before it
    bool begun = false;
    bool loopback = false;
    bool useLoopback = false;
    bool saidSoundIsOff = false;
};

// Built before main, so it is destroyed after every sound object that a function-level
// static of the layers above may still hold at exit.
CSoundSystem sound_system;

// The sound system is the one place that knows sound is off; say it once per process, with
// the OpenAL error when there is one, whatever the caller retries.
void SoundIsOff( const char* reason, const char* alcLabel = nullptr, ALCenum alcError = ALC_NO_ERROR )
{
    if( sound_system.saidSoundIsOff )
        return;
    sound_system.saidSoundIsOff = true;
    if( alcError != ALC_NO_ERROR )
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] %s (%s[%d][%x]): sound is off.\n", reason, alcLabel,
                                              int( alcError ), unsigned( alcError ) );
    else
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] %s: sound is off.\n", reason );
}

} // namespace

bool MqSoundObject::beginSound()
{
    if( sound_system.begun )
        return true;
    if( isPlayingOtherSound() )
    {
        SoundIsOff( "Another application is playing audio" );
        return false;
    }

    alcGetError( nullptr );
    const bool loopback = sound_system.useLoopback;
    CAlDevicePtr device( loopback ? alcLoopbackOpenDeviceSOFT( nullptr ) : alcOpenDevice( nullptr ) );
    const ALCenum openError = alcGetError( nullptr );
    if( !device )
    {
        SoundIsOff( "No sound device can be opened", "alcOpenDevice :", openError );
        return false;
    }

    // The mix rate is left to the device (44.1 or 48 kHz); a loopback device must be told its
    // output format.
    const ALCint loopbackAttributes[] = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                          ALC_FLOAT_SOFT, ALC_FREQUENCY, mq_loopback_rate, 0 };
    CAlContextPtr context( alcCreateContext( device.get(), loopback ? loopbackAttributes : nullptr ) );
    const ALCenum contextError = alcGetError( device.get() );
    if( !context || contextError != ALC_NO_ERROR )
    {
        SoundIsOff( "No sound context can be made", "alcCreateContext :", contextError );
        return false;
    }
    if( !alcMakeContextCurrent( context.get() ) )
    {
        SoundIsOff( "The sound context cannot be made current", "alGetError :", alcGetError( device.get() ) );
        return false;
    }

    sound_system.device = std::move( device );
    sound_system.context = std::move( context );
    sound_system.loopback = loopback;
    sound_system.begun = true;
    return true;
}

void MqSoundObject::endSound()
{
    if( !sound_system.begun )
        return;
    sound_system.context.reset();
    sound_system.device.reset();
    sound_system.loopback = false;
    sound_system.begun = false;
}

bool MqSoundObject::isPlayingOtherSound()
{
    return platform::IsOtherAudioPlaying();
}

void MqUseLoopbackSoundDevice( bool on )
{
    sound_system.useLoopback = on;
}

std::vector<float> MqRenderSoundFrames( unsigned int frames )
{
    std::vector<float> samples;
    if( !sound_system.begun || !sound_system.loopback )
        return samples;
    samples.resize( size_t( frames ) * 2 );
    alcRenderSamplesSOFT( sound_system.device.get(), samples.data(), ALCsizei( frames ) );
    return samples;
}
