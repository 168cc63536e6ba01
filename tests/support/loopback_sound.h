#ifndef QUILLO_TESTS_SUPPORT_LOOPBACK_SOUND_H
#define QUILLO_TESTS_SUPPORT_LOOPBACK_SOUND_H

#include <vector>

#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"

namespace testsupport {

/// Makes the sound system open a loopback device while it lives, so sound time passes only
/// through Advance. Does not begin sound itself; closes it and restores the default device
/// at the end.
class CLoopbackSound
{
public:
    CLoopbackSound() { MqUseLoopbackSoundDevice( true ); }
    ~CLoopbackSound()
    {
        MqSoundObject::endSound();
        MqUseLoopbackSoundDevice( false );
    }
    CLoopbackSound( const CLoopbackSound& ) = delete;
    CLoopbackSound& operator=( const CLoopbackSound& ) = delete;

    /// Lets ms milliseconds of sound play; returns the mix (interleaved stereo floats).
    std::vector<float> Advance( unsigned int ms ) const
    {
        return MqRenderSoundFrames( unsigned( mq_loopback_rate ) * ms / 1000u );
    }
};

} // namespace testsupport

#endif
