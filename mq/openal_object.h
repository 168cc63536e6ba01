#ifndef MQ_OPENAL_OBJECT_H
#define MQ_OPENAL_OBJECT_H

#include "platform/audio_device.h"

/// The music engine's hold on OpenAL: a share of the process's one device and context
/// (platform/audio_device.h), so that starting the music never changes the context the
/// sound effects play in.
class OpenALObject
{
public:
    /// No device is used until Initialize. mixerOutputRate in Hz; 0.0 leaves the rate to OpenAL.
    explicit OpenALObject( float mixerOutputRate );

    /// Takes the share, asking for the mixer output rate when the device is not yet open (an
    /// open device keeps its rate). Returns 0, 5 when no device can be opened, or the ALC error
    /// of a context that cannot be made or made current. Failures are logged.
    int Initialize();
    /// Drops the share: the device closes when nobody else holds one.
    void Teardown();

private:
    float myMixerOutputRate;
    platform::CAudioDevice::Share myDevice;
};

#endif
