#include "mq/openal_object.h"

#include <cmath>

#include "ceng/utils/logger/logger.h"

namespace {

// The engine's own status for a missing output device.
constexpr int status_no_device = 5;

} // namespace

OpenALObject::OpenALObject( float mixerOutputRate ) : myMixerOutputRate( mixerOutputRate ) {}

int OpenALObject::Initialize()
{
    platform::SAudioDeviceError error;
    myDevice = platform::CAudioDevice::Acquire( static_cast<int>( std::lround( myMixerOutputRate ) ), &error );
    if( myDevice )
        return 0;
    const char* what = error.step == platform::EAudioDeviceStep::open_device      ? "Error opening output device"
                       : error.step == platform::EAudioDeviceStep::create_context ? "Error creating OpenAL context"
                                                                                  : "Error setting current OpenAL context";
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %x\n", ceng::error_prefix, what, error.alcError );
    if( error.step == platform::EAudioDeviceStep::open_device )
        return status_no_device;
    return error.alcError ? static_cast<int>( error.alcError ) : status_no_device;
}

void OpenALObject::Teardown()
{
    myDevice.reset();
}
