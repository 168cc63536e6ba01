// The process-wide sound system of the device layer: one OpenAL device and its context,
// opened at the first sound or on a worker thread ahead of it.

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <mutex>
#include <thread>

#include "ceng/utils/logger/logger.h"
#include "mq/mq_al_handles.h"
#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"
#include "platform/audio_queue.h"
#include "platform/audio_session.h"

namespace {

// A device name no OpenAL back-end offers.
const char* const missing_device_name = "quillo: no such sound device";

// What one attempt to open the device made, or why it made nothing (reason null: opened).
struct COpened
{
    CAlDevicePtr device;
    CAlContextPtr context;   // declared after the device, so destroyed before it
    bool loopback = false;
    const char* reason = nullptr;
    const char* alcLabel = nullptr;
    ALCenum alcError = ALC_NO_ERROR;
};

struct CSoundSystem
{
    // Every member below is read and written under this lock, apart from openerResult, which
    // only the worker writes until it is joined.
    std::mutex mutex;
    COpened open;   // the open device while begun
    bool begun = false;
    bool useLoopback = false;
    bool useMissing = false;
    bool saidSoundIsOff = false;
    // An open of the chosen device failed: it is not tried again, since each try costs the
    // device's start and its back-end's own error lines.
    bool deviceFailed = false;
    unsigned int openAttempts = 0;
    std::thread opener;
    COpened openerResult;

    // A worker still opening at exit is waited for: a joinable thread must not be destroyed.
    ~CSoundSystem()
    {
        if( opener.joinable() )
            opener.join();
    }
};

// Built before main, so it is destroyed after every sound object that a function-level
// static of the layers above may still hold at exit.
CSoundSystem sound_system;

using Lock = std::lock_guard<std::mutex>;

// The sound system is the one place that knows sound is off; say it once per process, with
// the OpenAL error when there is one, whatever the caller retries. The log is not
// thread-safe: only callers of the public calls write it, never the worker.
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

// Opens the device, makes its context and makes that current. Touches no shared state and
// writes no log, so the worker may run it. The device's own start (its mixer, its back-end's
// libraries) is what takes tens of ms.
COpened OpenDevice( bool loopback, bool missing )
{
    COpened opened;
    opened.loopback = loopback && !missing;
    alcGetError( nullptr );
    if( missing )
        opened.device.reset( alcOpenDevice( missing_device_name ) );
    else
        opened.device.reset( loopback ? alcLoopbackOpenDeviceSOFT( nullptr ) : alcOpenDevice( nullptr ) );
    const ALCenum openError = alcGetError( nullptr );
    if( !opened.device )
    {
        opened.reason = "No sound device can be opened";
        opened.alcLabel = "alcOpenDevice :";
        opened.alcError = openError;
        return opened;
    }

    // The mix rate is left to the device (44.1 or 48 kHz); a loopback device must be told its
    // output format.
    const ALCint loopbackAttributes[] = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                          ALC_FLOAT_SOFT, ALC_FREQUENCY, mq_loopback_rate, 0 };
    opened.context.reset( alcCreateContext( opened.device.get(), opened.loopback ? loopbackAttributes : nullptr ) );
    const ALCenum contextError = alcGetError( opened.device.get() );
    if( !opened.context || contextError != ALC_NO_ERROR )
    {
        opened.reason = "No sound context can be made";
        opened.alcLabel = "alcCreateContext :";
        opened.alcError = contextError;
        opened.context.reset();
        opened.device.reset();
        return opened;
    }
    if( !alcMakeContextCurrent( opened.context.get() ) )
    {
        opened.reason = "The sound context cannot be made current";
        opened.alcLabel = "alGetError :";
        opened.alcError = alcGetError( opened.device.get() );
        opened.context.reset();
        opened.device.reset();
    }
    return opened;
}

// Takes what an attempt made: the device becomes the open one, or the failure is said and
// remembered. Caller holds the lock.
bool TakeOpened( COpened&& opened )
{
    if( opened.reason != nullptr )
    {
        sound_system.deviceFailed = true;
        SoundIsOff( opened.reason, opened.alcLabel, opened.alcError );
        return false;
    }
    sound_system.open = std::move( opened );
    sound_system.begun = true;
    return true;
}

// Waits for the worker, if one was begun, and takes what it made. Caller holds the lock.
void TakeWorkerResult()
{
    if( !sound_system.opener.joinable() )
        return;
    sound_system.opener.join();
    TakeOpened( std::move( sound_system.openerResult ) );
    sound_system.openerResult = COpened();
}

} // namespace

bool MqSoundObject::beginSound()
{
    Lock lock( sound_system.mutex );
    TakeWorkerResult();
    if( sound_system.begun )
        return true;
    if( sound_system.deviceFailed )
        return false;
    if( isPlayingOtherSound() )
    {
        SoundIsOff( "Another application is playing audio" );
        return false;
    }
    ++sound_system.openAttempts;
    return TakeOpened( OpenDevice( sound_system.useLoopback, sound_system.useMissing ) );
}

void MqSoundObject::beginSoundInBackground()
{
    Lock lock( sound_system.mutex );
    if( sound_system.begun || sound_system.opener.joinable() || sound_system.deviceFailed )
        return;
    if( isPlayingOtherSound() )
    {
        SoundIsOff( "Another application is playing audio" );
        return;
    }
    ++sound_system.openAttempts;
    const bool loopback = sound_system.useLoopback;
    const bool missing = sound_system.useMissing;
    sound_system.opener =
        std::thread( [ loopback, missing ] { sound_system.openerResult = OpenDevice( loopback, missing ); } );
}

void MqSoundObject::endSound()
{
    // Every way out of the game closes the device here: the music falls silent first, while
    // the device still mixes. Unlocked meanwhile: a loopback device is mixed under the lock.
    platform::AudioQueuesEndSound();
    Lock lock( sound_system.mutex );
    TakeWorkerResult();
    if( !sound_system.begun )
        return;
    sound_system.open.context.reset();
    sound_system.open.device.reset();
    sound_system.begun = false;
}

bool MqSoundObject::isPlayingOtherSound()
{
    return platform::IsOtherAudioPlaying();
}

void MqUseLoopbackSoundDevice( bool on )
{
    Lock lock( sound_system.mutex );
    sound_system.useLoopback = on;
    sound_system.deviceFailed = false;
}

void MqUseMissingSoundDevice( bool on )
{
    Lock lock( sound_system.mutex );
    sound_system.useMissing = on;
    sound_system.deviceFailed = false;
}

unsigned int MqSoundDeviceOpenAttempts()
{
    Lock lock( sound_system.mutex );
    return sound_system.openAttempts;
}

std::vector<float> MqRenderSoundFrames( unsigned int frames )
{
    Lock lock( sound_system.mutex );
    std::vector<float> samples;
    if( !sound_system.begun || !sound_system.open.loopback )
        return samples;
    samples.resize( size_t( frames ) * 2 );
    alcRenderSamplesSOFT( sound_system.open.device.get(), samples.data(), ALCsizei( frames ) );
    return samples;
}
