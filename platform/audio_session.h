#ifndef PLATFORM_AUDIO_SESSION_H
#define PLATFORM_AUDIO_SESSION_H

// The one question the device layer asks the host's audio session before it opens a sound
// device: is some other application playing audio right now? A Linux desktop mixes every
// application's sound, so nothing here ever has to give way, and the answer is no unless a
// test says otherwise.

namespace platform {

/// True when another application's audio is playing: false, unless a test set it.
bool IsOtherAudioPlaying();

/// Sets what IsOtherAudioPlaying answers from now on (tests: "another app plays music").
void SetOtherAudioPlaying( bool playing );

} // namespace platform

#endif
