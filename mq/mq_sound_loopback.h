#ifndef MQ_MQ_SOUND_LOOPBACK_H
#define MQ_MQ_SOUND_LOOPBACK_H

#include <vector>

// A sound device that mixes only when asked, so that tests decide how much time passes for
// the sound objects: sources play, finish and loop exactly as far as the frames rendered; and
// a device that cannot be opened, for the silent path.

/// Mix rate of the loopback device, in Hz.
constexpr int mq_loopback_rate = 44100;

/// From the next beginSound on (while the sound system is closed), opens a loopback device
/// (on = true) or the default device (on = false, the start-up setting). A device chosen
/// anew is tried again even when the last one failed to open.
void MqUseLoopbackSoundDevice( bool on );

/// From the next beginSound on (while the sound system is closed), asks OpenAL for a device
/// no back-end has (on = true), so the sound system fails to open as on a machine without
/// sound; on = false goes back to the device MqUseLoopbackSoundDevice chose.
void MqUseMissingSoundDevice( bool on );

/// How many times the process has tried to open a sound device (on the caller's thread or
/// the worker's).
unsigned int MqSoundDeviceOpenAttempts();

/// Mixes the next frames of the open loopback device (frames / mq_loopback_rate seconds) and
/// returns them as interleaved stereo float samples (2 per frame). Empty when the open
/// device is not a loopback device.
std::vector<float> MqRenderSoundFrames( unsigned int frames );

#endif
