#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <AL/al.h>

#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mq/sound_engine.h"
#include "platform/audio_queue.h"
#include "platform/platform_files.h"
#include "support/loopback_sound.h"
#include "support/music_files.h"
#include "support/music_measures.h"
#include "support/temp_folder.h"
#include "support/wave_capture.h"

using testsupport::CTempFolder;
using testsupport::FirstLoud;
using testsupport::LargestStep;
using testsupport::Loud;
using testsupport::MillisecondPeaks;
using testsupport::RampLengthsMs;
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

    // Writes a 440 Hz tone of seconds as an M4A file and begins the sound system and the music
    // engine; the file's path.
    std::string BeginWithTone( double seconds )
    {
        const std::string tone = ( myTemp.Path() / "tone.m4a" ).string();
        EXPECT_TRUE( testsupport::WriteSineM4a( tone, 440.0, seconds ) );
        EXPECT_TRUE( MqSoundObject::beginSound() );
        EXPECT_TRUE( QuilloSound::beginSound() );
        return tone;
    }

    // Ends the music and the sound system.
    static void EndSound()
    {
        QuilloSound::endSound();
        SoundEngine_UnloadBackgroundMusicTrack();
        MqSoundObject::endSound();
    }

    testsupport::CLoopbackSound mySound;
    CTempFolder myTemp;
    SCapturedSound myMix;
};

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

// The root mean square of samples [from, to), relative to full scale.
double MixRms( const SCapturedSound& sound, size_t from, size_t to )
{
    double sum = 0.0;
    for( size_t i = from; i < to && i < sound.samples.size(); ++i )
        sum += double( sound.samples[ i ] ) * sound.samples[ i ] / ( 32768.0 * 32768.0 );
    return std::sqrt( sum / double( std::max<size_t>( to - from, 1 ) ) );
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
    const size_t begin = FirstLoud( mix );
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
    EndSound();

    const SCapturedSound& mix = myMix;
    const size_t begin = FirstLoud( mix );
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

// Each shipped track is played as the game plays it, past its first loop: the sound runs on
// through the loop point without a gap, and the second time round is the first again, sample
// for sample (the encoder's priming and padding are not played).
TEST_F( BackgroundMusicCapture, TheShippedTracksLoopWithoutAGap )
{
    struct Case { const char* file; double seconds; };
    const Case cases[] = {
        { "quillo_BGM1.m4a", 6.4 },   // 32 steps of 0.2 s
        { "quillo_BGM2.m4a", 8.0 },   // 32 steps of 0.25 s
    };
    ASSERT_TRUE( MqSoundObject::beginSound() );
    ASSERT_TRUE( QuilloSound::beginSound() );
    for( const Case& c : cases )
    {
        myMix.samples.clear();
        QuilloSound sound;
        sound.addFile( platform::BundleFolder() + "/data/sfx/" + c.file );
        const size_t start = Now();
        sound.play();
        sound.setBGMVolume( 1.0f );
        PumpUntil( start, int( c.seconds * 1000 ) + 700 );
        sound.stop();

        const SCapturedSound& mix = myMix;
        const size_t begin = FirstLoud( mix );
        const size_t length = size_t( c.seconds * mix.rateHz );
        const size_t seam = begin + length;
        ASSERT_LT( seam + size_t( 0.5 * mix.rateHz ), mix.samples.size() ) << c.file;

        // Digital silence: within a few steps of zero on a 16-bit scale.
        const size_t longestSilence = testsupport::LongestSilence(
            mix, seam - size_t( 0.2 * mix.rateHz ), seam + size_t( 0.2 * mix.rateHz ), testsupport::digital_silence );
        EXPECT_LE( longestSilence, size_t( mix.rateHz / 1000 ) ) << c.file << ": no silence over 1 ms at the loop point";

        const size_t from = begin + size_t( 0.1 * mix.rateHz );
        const size_t to = begin + size_t( 0.5 * mix.rateHz );
        SCapturedSound difference;
        difference.rateHz = mix.rateHz;
        for( size_t i = from; i < to; ++i )
            difference.samples.push_back( int16_t( mix.samples[ i + length ] - mix.samples[ i ] ) );
        EXPECT_GT( MixRms( mix, from, to ), 0.02 ) << c.file << ": the track is heard";
        EXPECT_LT( MixRms( difference, 0, difference.samples.size() ), 0.05 * MixRms( mix, from, to ) )
            << c.file << ": the second time round repeats the first after exactly the track's length";
    }
    EndSound();
}

// Starting, stopping, pausing and resuming ease the tone in and out over milliseconds:
// nowhere does the sound jump by more than the tone's own largest step.
TEST_F( BackgroundMusicCapture, StartsStopsAndPausesEaseInAndOut )
{
    const std::string tone = BeginWithTone( 4.0 );
    QuilloSound sound;
    sound.addFile( tone );

    const size_t start = Now();
    sound.setBGMVolume( 1.0f );
    sound.play();
    PumpUntil( start, 500 );
    sound.stop();
    PumpUntil( start, 800 );
    sound.play();   // loads the track again
    PumpUntil( start, 1300 );
    sound.pause();
    PumpUntil( start, 1600 );
    sound.play();   // resumes
    PumpUntil( start, 2100 );
    EndSound();

    const SCapturedSound& mix = myMix;
    const size_t begin = FirstLoud( mix );
    ASSERT_LT( begin, mix.samples.size() ) << "the music was heard";
    const int ownStep = LargestStep( mix, begin + size_t( 0.2 * mix.rateHz ), begin + size_t( 0.4 * mix.rateHz ) );
    ASSERT_GT( ownStep, 100 );
    EXPECT_LE( LargestStep( mix, start, mix.samples.size() ), ownStep + ownStep / 4 ) << "no cut anywhere";

    const std::vector<double> peaks = MillisecondPeaks( mix );
    const double full = *std::max_element( peaks.begin(), peaks.end() );
    const std::vector<int> ramps = RampLengthsMs( peaks, full );
    ASSERT_EQ( ramps.size(), 5u ) << "start, stop, start, pause, resume";
    for( size_t i = 0; i < ramps.size(); ++i )
        EXPECT_GE( ramps[ i ], 3 ) << "change " << i << " ramps over milliseconds";
}

// Quitting stops the music, tears the engine down at once and ends the sound, as the game
// does: the sound device mixes on meanwhile (on a thread here, as a real device does), and the
// music has fallen silent before the device may close.
TEST_F( BackgroundMusicCapture, QuittingEasesTheMusicOutBeforeTheDeviceMayClose )
{
    const std::string tone = BeginWithTone( 2.0 );
    {
        QuilloSound sound;
        sound.addFile( tone );
        const size_t start = Now();
        sound.setBGMVolume( 1.0f );
        sound.play();
        PumpUntil( start, 400 );

        std::atomic<bool> quit{ false };
        std::vector<float> mixed;
        std::thread device( [ & ] {
            while( !quit )
            {
                const std::vector<float> frames = mySound.Advance( step_ms );
                mixed.insert( mixed.end(), frames.begin(), frames.end() );
                std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
            }
        } );
        sound.stop();
        QuilloSound::endSound();
        // What the sound system's end does before it closes the device.
        platform::AudioQueuesEndSound();
        quit = true;
        device.join();
        for( size_t i = 0; i < mixed.size(); i += 2 )
            myMix.samples.push_back( int16_t( std::clamp( mixed[ i ], -1.0f, 1.0f ) * 32767.0f ) );
    }
    SoundEngine_UnloadBackgroundMusicTrack();
    MqSoundObject::endSound();

    const SCapturedSound& mix = myMix;
    const size_t begin = FirstLoud( mix );
    ASSERT_LT( begin, mix.samples.size() ) << "the music was heard";
    const int ownStep = LargestStep( mix, begin + size_t( 0.1 * mix.rateHz ), begin + size_t( 0.3 * mix.rateHz ) );
    EXPECT_LE( LargestStep( mix, begin, mix.samples.size() ), ownStep + ownStep / 4 ) << "no cut at quit";
    const std::vector<double> peaks = MillisecondPeaks( mix );
    const std::vector<int> ramps = RampLengthsMs( peaks, *std::max_element( peaks.begin(), peaks.end() ) );
    ASSERT_EQ( ramps.size(), 2u ) << "the start and the end";
    EXPECT_GE( ramps.back(), 3 ) << "the music falls silent over milliseconds";
}

// Started with the music off, the player turns it on: the track is loaded only then, and
// plays at the volume kept all along, not at a fresh track's quiet start.
TEST_F( BackgroundMusicCapture, MusicTurnedOnAfterAStartWithItOffPlaysAtTheKeptVolume )
{
    static bool musicOn = false;
    QuilloSound::setPlayOnStartOption( [] { return musicOn; } );
    const std::string tone = BeginWithTone( 2.0 );
    QuilloSound sound;
    sound.addFile( tone );

    // The start with the music off: the track is only chosen, the volume only kept.
    sound.selectForIdx( 0 );
    sound.setBGMVolume( 0.6f );
    // "ON": the option first, then the volume (no track is loaded yet), then the track.
    musicOn = true;
    SoundEngine_SetBackgroundMusicVolume( 0.6f );
    const size_t start = Now();
    sound.play();
    PumpUntil( start, 700 );
    const size_t from = start + size_t( 0.3 * myMix.rateHz );
    const double heard = MixRms( myMix, from, from + size_t( 0.3 * myMix.rateHz ) );

    // The slider moves on: the playing track follows, to the end of the slider.
    sound.setBGMVolume( 0.3f );
    PumpUntil( start, 1100 );
    const size_t later = start + size_t( 0.8 * myMix.rateHz );
    const double heardLater = MixRms( myMix, later, later + size_t( 0.3 * myMix.rateHz ) );
    sound.setBGMVolume( 1.0f );
    PumpUntil( start, 1500 );
    const size_t last = start + size_t( 1.2 * myMix.rateHz );
    const double heardFull = MixRms( myMix, last, last + size_t( 0.3 * myMix.rateHz ) );
    sound.stop();
    EndSound();
    QuilloSound::setPlayOnStartOption( nullptr );

    ASSERT_GT( heardFull, 0.05 );
    EXPECT_NEAR( heard / heardFull, 0.6, 0.03 ) << "the kept volume, not a fresh track's 0.1";
    EXPECT_NEAR( heardLater / heardFull, 0.3, 0.02 );
}

} // namespace
