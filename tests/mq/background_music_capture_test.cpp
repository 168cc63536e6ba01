#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <AL/al.h>

#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mq/sound_engine.h"
#include "platform/audio_queue.h"
#include "support/loopback_sound.h"
#include "support/music_files.h"
#include "support/temp_folder.h"
#include "support/wave_capture.h"

using testsupport::CTempFolder;
using testsupport::SCapturedSound;

namespace {

// Music played through the real engine on a loopback device: sound time passes only as the
// test mixes it, so every step lands at the same place in the mix however busy the machine
// is. The queue callbacks are pumped after every short mix, as the frame timer would.
class BackgroundMusicCapture : public ::testing::Test
{
protected:
    static constexpr int step_ms = 10;

    BackgroundMusicCapture() { myMix.rateHz = mq_loopback_rate; myMix.channels = 1; }

    // The samples mixed so far: the start of a test's timeline.
    size_t Now() const { return myMix.samples.size(); }

    // Mixes and pumps until the mix holds ms of sound past start; keeps the mix's left channel
    // as 16-bit samples.
    void PumpUntil( size_t start, int ms )
    {
        const size_t until = start + size_t( ms ) * size_t( mq_loopback_rate ) / 1000;
        while( Now() < until )
        {
            const std::vector<float> frames = mySound.Advance( step_ms );
            if( frames.empty() )
            {
                ADD_FAILURE() << "the sound system mixes nothing: no loopback device";
                return;
            }
            for( size_t i = 0; i < frames.size(); i += 2 )
                myMix.samples.push_back( int16_t( std::clamp( frames[ i ], -1.0f, 1.0f ) * 32767.0f ) );
            platform::AudioQueuePump();
        }
    }

    testsupport::CLoopbackSound mySound;
    CTempFolder myTemp;
    SCapturedSound myMix;
};

bool Loud( int16_t sample )
{
    return std::abs( int( sample ) ) > 600;
}

// The pitch of samples [from, to) in Hz, from rising zero crossings (0 for silence).
double PitchHz( const SCapturedSound& sound, size_t from, size_t to )
{
    int crossings = 0;
    size_t first = 0;
    size_t last = 0;
    for( size_t i = from + 1; i < to && i < sound.samples.size(); ++i )
        if( sound.samples[ i - 1 ] < 0 && sound.samples[ i ] >= 0 )
        {
            if( crossings++ == 0 )
                first = i;
            last = i;
        }
    return crossings < 2 ? 0.0 : double( crossings - 1 ) * sound.rateHz / double( last - first );
}

// The longest run of quiet samples within [from, to), in samples.
size_t LongestQuiet( const SCapturedSound& sound, size_t from, size_t to, size_t& runStart )
{
    size_t best = 0;
    size_t run = 0;
    for( size_t i = from; i < to && i < sound.samples.size(); ++i )
    {
        run = Loud( sound.samples[ i ] ) ? 0 : run + 1;
        if( run > best )
        {
            best = run;
            runStart = i + 1 - run;
        }
    }
    return best;
}

// The strength of one frequency in samples [from, to) (Goertzel), relative to full scale.
double Strength( const SCapturedSound& sound, size_t from, size_t to, double hz )
{
    const double coefficient = 2.0 * std::cos( 6.283185307179586 * hz / sound.rateHz );
    double previous = 0.0;
    double older = 0.0;
    for( size_t i = from; i < to && i < sound.samples.size(); ++i )
    {
        const double next = sound.samples[ i ] / 32768.0 + coefficient * previous - older;
        older = previous;
        previous = next;
    }
    const double power = previous * previous + older * older - coefficient * previous * older;
    return 2.0 * std::sqrt( std::max( power, 0.0 ) ) / double( to - from );
}

TEST_F( BackgroundMusicCapture, EffectsKeepPlayingWhileMusicPlays )
{
    const std::string low = ( myTemp.Path() / "low.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( low, 440.0, 4.0 ) );

    // Effects begun first: a looping 1320 Hz tone in the sound system's context.
    ASSERT_TRUE( MqSoundObject::beginSound() );
    std::vector<int16_t> tone;
    for( float sample : testsupport::SineSamples( 1320.0, 1.0, 0.25f ) )
        tone.push_back( static_cast<int16_t>( sample * 32767.0f ) );
    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers( 1, &buffer );
    alBufferData( buffer, AL_FORMAT_MONO16, tone.data(), ALsizei( tone.size() * 2 ), testsupport::music_rate_hz );
    alGenSources( 1, &source );
    alSourcei( source, AL_BUFFER, ALint( buffer ) );
    alSourcei( source, AL_LOOPING, AL_TRUE );
    alSourcePlay( source );

    ASSERT_TRUE( QuilloSound::beginSound() );
    QuilloSound sound;
    sound.addFile( low );
    const size_t start = Now();
    sound.play();
    sound.setBGMVolume( 1.0f );
    PumpUntil( start, 1500 );

    ALint state = 0;
    alGetSourcei( source, AL_SOURCE_STATE, &state );
    EXPECT_EQ( alGetError(), AL_NO_ERROR ) << "the effect's source is still in the current context";
    EXPECT_EQ( state, AL_PLAYING );

    sound.stop();
    QuilloSound::endSound();
    SoundEngine_UnloadBackgroundMusicTrack();
    alDeleteSources( 1, &source );
    alDeleteBuffers( 1, &buffer );
    MqSoundObject::endSound();

    const SCapturedSound& mix = myMix;
    const size_t begin = size_t( std::find_if( mix.samples.begin(), mix.samples.end(), Loud ) - mix.samples.begin() );
    const size_t from = begin + size_t( 0.5 * mix.rateHz );
    const size_t to = begin + size_t( 1.2 * mix.rateHz );
    ASSERT_LT( to, mix.samples.size() );
    EXPECT_GT( Strength( mix, from, to, 440.0 ), 0.2 ) << "the music is heard";
    EXPECT_GT( Strength( mix, from, to, 1320.0 ), 0.1 ) << "the effect is heard with it";
    EXPECT_LT( Strength( mix, from, to, 1000.0 ), 0.02 ) << "and little else";
}

TEST_F( BackgroundMusicCapture, PlayNextSwitchesThePitchAndPauseLeavesAGap )
{
    const std::string low = ( myTemp.Path() / "low.m4a" ).string();
    const std::string high = ( myTemp.Path() / "high.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( low, 440.0, 4.0 ) );
    ASSERT_TRUE( testsupport::WriteSineM4a( high, 880.0, 4.0 ) );

    ASSERT_TRUE( MqSoundObject::beginSound() );
    ASSERT_TRUE( QuilloSound::beginSound() );
    QuilloSound sound;
    sound.addFile( low );
    sound.addFile( high );

    const size_t start = Now();
    sound.play();
    sound.setBGMVolume( 1.0f );
    PumpUntil( start, 1500 );
    sound.playNext();
    sound.setBGMVolume( 1.0f );
    EXPECT_EQ( sound.currentSoundNo(), 1 );
    PumpUntil( start, 2500 );
    sound.pause();
    PumpUntil( start, 3100 );
    sound.play();
    PumpUntil( start, 3800 );
    sound.stop();
    QuilloSound::endSound();
    SoundEngine_UnloadBackgroundMusicTrack();
    MqSoundObject::endSound();

    const SCapturedSound& mix = myMix;
    const size_t begin = size_t( std::find_if( mix.samples.begin(), mix.samples.end(), Loud ) - mix.samples.begin() );
    ASSERT_LT( begin, mix.samples.size() ) << "the music was heard";
    auto at = [ & ]( double seconds ) { return begin + size_t( seconds * mix.rateHz ); };

    EXPECT_NEAR( PitchHz( mix, at( 0.2 ), at( 1.3 ) ), 440.0, 15.0 ) << "the first track";
    EXPECT_NEAR( PitchHz( mix, at( 1.8 ), at( 2.3 ) ), 880.0, 30.0 ) << "the second track after playNext";

    size_t gapStart = 0;
    const size_t gap = LongestQuiet( mix, at( 2.2 ), at( 3.4 ), gapStart );
    EXPECT_GT( gap, size_t( 0.4 * mix.rateHz ) ) << "the pause is silent";
    EXPECT_NEAR( PitchHz( mix, gapStart + gap + size_t( 0.1 * mix.rateHz ), gapStart + gap + size_t( 0.5 * mix.rateHz ) ),
                 880.0, 30.0 )
        << "play resumes the same track";
}

} // namespace
