/*
 * Keeps one OpenAL device and context for the whole process, handed out as shared CAudioDevice
 * objects. Acquire returns the live share from a weak pointer or opens a new device and context
 * and makes it current, all under a process-wide mutex; the last share's destructor tears them
 * down under the same mutex.
 */
#include "platform/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>

namespace platform {

namespace {

struct DeviceCloser
{
    void operator()( ALCdevice* device ) const { alcCloseDevice( device ); }
};

struct ContextDestroyer
{
    void operator()( ALCcontext* context ) const
    {
        // A newer device may have made its own context current meanwhile: leave that one be.
        if( alcGetCurrentContext() == context )
            alcMakeContextCurrent( nullptr );
        alcDestroyContext( context );
    }
};

// Never destroyed: music may still be torn down by static destructors at exit.
std::mutex& DeviceMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::weak_ptr<CAudioDevice>& CurrentShare()
{
    // Weak, so it expires as soon as the last share is dropped and the next Acquire opens afresh.
    static auto* share = new std::weak_ptr<CAudioDevice>;
    return *share;
}

} // namespace

struct CAudioDevice::Impl
{
    // Declared device first: the context goes before its device.
    std::unique_ptr<ALCdevice, DeviceCloser> myDevice;
    std::unique_ptr<ALCcontext, ContextDestroyer> myContext;
};

CAudioDevice::CAudioDevice( std::unique_ptr<Impl> impl ) : myImpl( std::move( impl ) ) {}

CAudioDevice::~CAudioDevice()
{
    std::lock_guard<std::mutex> lock( DeviceMutex() );
    // Teardown runs under the mutex, so it never overlaps an Acquire's opening steps.
    myImpl.reset();
}

CAudioDevice::Share CAudioDevice::Acquire( int mixRateHz, SAudioDeviceError* error )
{
    std::lock_guard<std::mutex> lock( DeviceMutex() );
    if( Share existing = CurrentShare().lock() )
        return existing;

    // Any early return drops impl, which destroys whatever context and device were made so far.
    auto fail = [ error ]( EAudioDeviceStep step, ALCdevice* device ) {
        if( error )
        {
            error->step = step;
            error->alcError = static_cast<unsigned int>( alcGetError( device ) );
        }
        return Share();
    };

    // Clears pending ALC errors so fail reads only this call's.
    alcGetError( nullptr );
    auto impl = std::make_unique<Impl>();
    impl->myDevice.reset( alcOpenDevice( nullptr ) );
    if( !impl->myDevice )
        return fail( EAudioDeviceStep::open_device, nullptr );

    // Zero-terminated attribute list; passed only when a positive rate was asked for.
    const ALCint attributes[] = { ALC_FREQUENCY, mixRateHz, 0 };
    alcGetError( impl->myDevice.get() );
    impl->myContext.reset( alcCreateContext( impl->myDevice.get(), mixRateHz > 0 ? attributes : nullptr ) );
    if( !impl->myContext )
        return fail( EAudioDeviceStep::create_context, impl->myDevice.get() );
    if( alcMakeContextCurrent( impl->myContext.get() ) != ALC_TRUE )
        return fail( EAudioDeviceStep::make_current, impl->myDevice.get() );

    Share share( new CAudioDevice( std::move( impl ) ) );
    CurrentShare() = share;
    return share;
}

} // namespace platform
