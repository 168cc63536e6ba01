/*
 * Holds the other-audio answer in one atomic flag that any thread may read or set.
 */
#include "platform/audio_session.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> other_audio_playing{ false };

} // namespace

bool IsOtherAudioPlaying()
{
    return other_audio_playing.load();
}

void SetOtherAudioPlaying( bool playing )
{
    other_audio_playing.store( playing );
}

} // namespace platform
