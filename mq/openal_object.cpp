#include "mq/openal_object.h"

#include "mq/mq_sound_object.h"

namespace {

// The engine's own status for a missing output device.
constexpr int status_no_device = 5;

} // namespace

OpenALObject::OpenALObject( float mixerOutputRate ) : myMixerOutputRate( mixerOutputRate ) {}

int OpenALObject::Initialize()
{
    // The shared device mixes at its own rate; myMixerOutputRate only names the one asked for.
    (void)myMixerOutputRate;
    return MqSoundObject::beginSound() ? 0 : status_no_device;
}

void OpenALObject::Teardown() {}
