// The music's output queue on a loopback device: sound time passes only as the test mixes it,
// so a fall, a pause or a track's end lands at a known sample however busy the machine is.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "mq/mq_sound_object.h"
#include "mq/mq_wav_data.h"
#include "platform/audio_queue.h"
#include "platform/openal_error_lock.h"
#include "support/loopback_sound.h"
#include "support/music_measures.h"
#include "support/sound_bytes.h"
#include "support/wave_capture.h"

using platform::AudioQueueBuffer;
using platform::CAudioQueue;
using testsupport::SCapturedSound;

namespace {

constexpr int step_ms = 10;

// A 16-bit mono track at the loopback device's rate.
platform::AudioStreamBasicDescription TrackFormat()
{
    platform::AudioStreamBasicDescription format;
    format.mSampleRate = mq_loopback_rate;
    format.mFormatID = platform::audio_format_linear_pcm;
    format.mFormatFlags = platform::audio_flag_is_signed_integer | platform::audio_flag_is_packed;
    format.mBytesPerPacket = 2;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = 2;
    format.mChannelsPerFrame = 1;
    format.mBitsPerChannel = 16;
    return format;
}

std::vector<int16_t> Tone( double seconds )
{
    std::vector<int16_t> track( size_t( seconds * mq_loopback_rate ) );
    for( size_t i = 0; i < track.size(); ++i )
        track[ i ] = int16_t( 16000.0 * std::sin( 6.283185307179586 * 441.0 * double( i ) / mq_loopback_rate ) );
    return track;
}

// Noise: every stretch of it is unlike every other, so a stretch of the mix tells where in the
// track it came from.
std::vector<int16_t> Noise( double seconds )
{
    std::vector<int16_t> track( size_t( seconds * mq_loopback_rate ) );
    uint32_t state = 12345;
    for( int16_t& sample : track )
    {
        state = state * 1664525u + 1013904223u;
        sample = int16_t( int( state >> 16 & 0x3FFF ) - 0x2000 );
    }
    return track;
}

class AudioQueueOnLoopback : public ::testing::Test
{
protected:
    AudioQueueOnLoopback() { myMix.rateHz = mq_loopback_rate; myMix.channels = 1; }

    void SetUp() override { ASSERT_TRUE( MqSoundObject::beginSound() ); }

    // A stopped queue with the whole track enqueued, in buffers of a quarter of a second.
    std::unique_ptr<CAudioQueue> QueueWith( const std::vector<int16_t>& track )
    {
        std::unique_ptr<CAudioQueue> queue;
        EXPECT_EQ( CAudioQueue::NewOutput( TrackFormat(), nullptr, nullptr, queue ), 0 );
        const size_t piece = mq_loopback_rate / 4;
        for( size_t from = 0; queue && from < track.size(); from += piece )
        {
            const uint32_t bytes = uint32_t( std::min( piece, track.size() - from ) * 2 );
            AudioQueueBuffer* buffer = nullptr;
            EXPECT_EQ( queue->AllocateBuffer( bytes, buffer ), 0 );
            std::memcpy( buffer->mAudioData, track.data() + from, bytes );
            buffer->mAudioDataByteSize = bytes;
            EXPECT_EQ( queue->EnqueueBuffer( buffer, 0, nullptr ), 0 );
        }
        return queue;
    }

    size_t Now() const { return myMix.samples.size(); }

    // Mixes ms of sound in steps, pumping the queues after each as the frame timer does;
    // paced: no faster than real time, so the queue's own thread keeps up with the mix.
    void Mix( int ms, bool paced = false )
    {
        for( int done = 0; done < ms; done += step_ms )
        {
            const std::vector<float> frames = mySound.Advance( step_ms );
            ASSERT_FALSE( frames.empty() ) << "no loopback device";
            for( size_t i = 0; i < frames.size(); i += 2 )
                myMix.samples.push_back( int16_t( std::clamp( frames[ i ], -1.0f, 1.0f ) * 32767.0f ) );
            platform::AudioQueuePump();
            if( paced )
                std::this_thread::sleep_for( std::chrono::milliseconds( step_ms ) );
        }
    }

    testsupport::CLoopbackSound mySound;
    SCapturedSound myMix;
};

// Where the mix's stretch [at, at + window) lies in the track: the track index the stretch's
// first sample came from (the mix is the track times a constant gain there), searched within
// [from, to).
size_t TrackIndexOf( const SCapturedSound& mix, size_t at, const std::vector<int16_t>& track, size_t from, size_t to )
{
    constexpr size_t window = 441;
    size_t best = from;
    double bestMatch = -1.0;
    for( size_t index = from; index < to && index + window <= track.size(); ++index )
    {
        double product = 0.0;
        double energy = 0.0;
        for( size_t i = 0; i < window; ++i )
        {
            product += double( mix.samples[ at + i ] ) * track[ index + i ];
            energy += double( track[ index + i ] ) * track[ index + i ];
        }
        const double match = product / std::sqrt( std::max( energy, 1.0 ) );
        if( match > bestMatch )
        {
            bestMatch = match;
            best = index;
        }
    }
    return best;
}

// OpenAL's error state is one for every thread. The queue's thread feeds a track through to
// its end while other threads raise errors: one that raises and reads them without the OpenAL
// error lock (the queue must not take them for its own, nor miss its own), and the sound
// effects' code reloading a slot beside one that raises them under the lock. Every piece of
// the track plays once: none lost (the queue would run dry and never end), none twice (the
// track would play longer); and the effects' checks never take another thread's error.
TEST_F( AudioQueueOnLoopback, EveryBufferIsAccountedForWhateverErrorsOtherThreadsRaise )
{
    struct SCase
    {
        const char* name;
        bool underTheLock; // the raising thread takes the OpenAL error lock
    };
    const SCase cases[] = { { "errors raised and read without the lock", false },
                            { "errors raised under the lock", true } };
    const double seconds = 2.5;
    for( const SCase& c : cases )
    {
        myMix.samples.clear();
        std::unique_ptr<CAudioQueue> queue = QueueWith( Tone( seconds ) );
        ASSERT_TRUE( queue );
        const testsupport::Bytes file = testsupport::WavFile( testsupport::SineSamples16( 2205 ) );
        const std::unique_ptr<MqWavData> effect = MqWavData::initWithData( &file );
        const std::unique_ptr<MqSoundObject> effects = MqSoundObject::initWithSoundNum( 1 );
        ASSERT_FALSE( effects->isError() );

        std::atomic<bool> done{ false };
        std::atomic<int> raised{ 0 };
        std::thread raiser( [ & ] {
            while( !done )
            {
                if( c.underTheLock )
                {
                    platform::COpenAlErrorLock lock;
                    alSourcef( 0xBADu, AL_GAIN, 1.0f );
                }
                else
                {
                    alSourcef( 0xBADu, AL_GAIN, 1.0f );
                    alGetError();
                }
                ++raised;
            }
        } );
        std::thread effectsThread( [ & ] {
            while( !done && !effects->isError() )
            {
                effects->updataWithSoundData( *effect, 0 );
                effects->setVolume( 0.0f, 0 );
                effects->playForIdx( 0 );
            }
        } );
        queue->SetVolume( 1.0f );
        queue->Start();
        queue->Stop( false ); // plays what is enqueued to the end, then stops
        for( int ms = 0; ms < 6000 && queue->IsRunning(); ms += step_ms )
            Mix( step_ms, true );
        done = true;
        raiser.join();
        effectsThread.join();

        EXPECT_GT( raised.load(), 100 ) << c.name;
        EXPECT_FALSE( queue->IsRunning() ) << c.name << ": the track never ended (an OpenAL buffer was lost)";
        const std::vector<double> peaks = testsupport::MillisecondPeaks( myMix );
        const double level = *std::max_element( peaks.begin(), peaks.end() );
        const auto heardMs = std::count_if( peaks.begin(), peaks.end(), [ level ]( double peak ) { return peak > 0.5 * level; } );
        // A piece played twice adds 93 ms; a rise, or the fall and rise of a late feed, take some away.
        EXPECT_GE( heardMs, seconds * 1000 - 60 ) << c.name;
        EXPECT_LE( heardMs, seconds * 1000 + 20 ) << c.name << ": a piece of the track played twice";
        if( c.underTheLock )
        {
            EXPECT_FALSE( effects->isError() ) << c.name << ": the effects took another thread's error for their own ("
                                               << effects->getLastALError() << ")";
        }
    }
}

// A track change destroys the playing queue: its fall is left to the device and the pump, so
// the call returns before a sample of the fall is mixed, and the fall is mixed afterwards, over
// milliseconds, not cut.
TEST_F( AudioQueueOnLoopback, ADestroyedQueueFallsSilentAfterItsDestroyerHasGoneOn )
{
    std::unique_ptr<CAudioQueue> queue = QueueWith( Tone( 2.0 ) );
    ASSERT_TRUE( queue );
    queue->SetVolume( 1.0f );
    queue->Start();
    Mix( 400 );
    const size_t destroyedAt = Now();
    // Nothing is mixed meanwhile: a destructor that waited for the fall would wait in vain.
    queue.reset();
    EXPECT_EQ( Now(), destroyedAt );
    Mix( 200 );

    const size_t begin = testsupport::FirstLoud( myMix );
    ASSERT_LT( begin, destroyedAt );
    const int own = testsupport::LargestStep( myMix, begin + 4410, destroyedAt );
    EXPECT_LE( testsupport::LargestStep( myMix, destroyedAt - 441, Now() ), own + own / 4 ) << "no cut";
    const std::vector<double> peaks = testsupport::MillisecondPeaks( myMix );
    const std::vector<int> ramps = testsupport::RampLengthsMs( peaks, *std::max_element( peaks.begin(), peaks.end() ) );
    ASSERT_EQ( ramps.size(), 2u ) << "the start and the fall";
    EXPECT_GE( ramps.back(), 3 ) << "the fall is mixed over milliseconds";
    EXPECT_EQ( testsupport::LongestSilence( myMix, Now() - 4410, Now(), 0 ), size_t( 4410 ) ) << "silent at the end";
}

// A pause falls silent and halts; resuming rises from the very sample where the fall began:
// nothing of the track is skipped, whatever the device mixed at gain 0 meanwhile.
TEST_F( AudioQueueOnLoopback, APauseResumesAtTheSampleWhereTheSoundFell )
{
    const std::vector<int16_t> track = Noise( 3.0 );
    std::unique_ptr<CAudioQueue> queue = QueueWith( track );
    ASSERT_TRUE( queue );
    queue->SetVolume( 1.0f );
    queue->Start();
    Mix( 500 );
    const size_t pausedAt = Now();
    queue->Pause();
    Mix( 300 );
    const size_t resumedAt = Now();
    queue->Start();
    Mix( 400 );
    queue.reset();

    // Where the mix was in the track before the pause, and after the resume's rise.
    const size_t before = pausedAt - 4410;
    const size_t beforeIndex = TrackIndexOf( myMix, before, track, 0, before + 1 );
    const size_t after = resumedAt + 8820;
    const size_t afterIndex = TrackIndexOf( myMix, after, track, 0, track.size() );
    // The track index each moment of the mix played, on either side of the pause.
    size_t riseFrom = resumedAt;
    while( riseFrom < after && myMix.samples[ riseFrom ] == 0 )
        ++riseFrom;
    const long fellAt = long( beforeIndex + ( pausedAt - before ) );
    const long roseAt = long( afterIndex ) - long( after - riseFrom );
    const long skipped = roseAt - fellAt;
    EXPECT_LE( std::abs( skipped ), mq_loopback_rate / 1000 ) << "the resume skipped " << skipped << " samples";
    std::cout << "[ MEASURED ] resumed " << skipped << " samples (" << double( skipped ) * 1000.0 / mq_loopback_rate
              << " ms) from where the sound fell\n";
}

// A queue held at volume 0 plays on, silent, when the sound's end comes. Its end treats it as
// any other (the 0 may not be mixed yet), and once the end has begun nothing raises it again:
// the volume raised after it is ignored and nothing more is heard.
TEST_F( AudioQueueOnLoopback, NoVolumeRaisesTheSoundOnceItsEndHasBegun )
{
    std::unique_ptr<CAudioQueue> queue = QueueWith( Tone( 2.0 ) );
    ASSERT_TRUE( queue );
    queue->SetVolume( 0.0f );
    queue->Start();
    Mix( 300 );
    // The device mixes on its own while the end waits, as a real one does.
    std::atomic<bool> ended{ false };
    std::thread device( [ & ] {
        while( !ended )
        {
            mySound.Advance( step_ms );
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
    } );
    platform::AudioQueuesEndSound();
    ended = true;
    device.join();

    queue->SetVolume( 1.0f );
    queue->Start();
    const size_t raisedAt = Now();
    Mix( 300 );
    EXPECT_FLOAT_EQ( queue->GetVolume(), 0.0f ) << "the volume was taken";
    EXPECT_EQ( testsupport::LongestSilence( myMix, raisedAt, Now(), 0 ), Now() - raisedAt ) << "the music was heard";
}

} // namespace
