// The music through OpenAL's wave writer, in real time, while the thread that pumps its queue
// (the main thread's frame timer, in the game) is held up. The track is a one-second tone
// loop, so a loop point falls within every hold-up: there the queue hands its buffer back and
// waits for the pump to enqueue it again. OpenAL reads its driver settings once per process,
// at its first call, so each test runs in a process of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mq/sound_engine.h"
#include "platform/audio_queue.h"
#include "support/music_files.h"
#include "support/music_measures.h"
#include "support/own_process.h"
#include "support/wave_capture.h"

using testsupport::SCapturedSound;

namespace {

// Pumps the queue as the frame timer does, about 60 times a second, for ms.
void PumpFor( int ms )
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds( ms );
    while( std::chrono::steady_clock::now() < until )
    {
        platform::AudioQueuePump();
        std::this_thread::sleep_for( std::chrono::milliseconds( 16 ) );
    }
}

// What a hold-up left in the capture.
struct SStalledMusic
{
    SCapturedSound mix;
    size_t stallFrom = 0;   // samples the writer had put in its file when the hold-up began
    size_t stopFrom = 0;    // and when the music was stopped
};

// Plays the tone loop at full volume for 1.5 s with pumps, holds the pumping thread up for
// stallMs, pumps for 1.5 s more and stops the music.
SStalledMusic PlayThroughAStall( int stallMs )
{
    testsupport::CWaveCapture capture;
    SStalledMusic result;
    // 441 whole periods: the tone runs on through its loop point as if it had none.
    const std::string tone = ( capture.Folder().Path() / "tone.m4a" ).string();
    EXPECT_TRUE( testsupport::WriteSineM4a( tone, 441.0, 1.0 ) );
    EXPECT_TRUE( MqSoundObject::beginSound() );
    EXPECT_TRUE( QuilloSound::beginSound() );
    {
        QuilloSound sound;
        sound.addFile( tone );
        sound.setBGMVolume( 1.0f );
        sound.play();
        PumpFor( 1500 );
        result.stallFrom = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
        std::this_thread::sleep_for( std::chrono::milliseconds( stallMs ) );
        PumpFor( 1500 );
        result.stopFrom = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
        sound.stop();
        PumpFor( 200 );
    }
    QuilloSound::endSound();
    SoundEngine_UnloadBackgroundMusicTrack();
    MqSoundObject::endSound(); // closes the device, which finishes the file
    EXPECT_TRUE( testsupport::ReadCapturedWav( capture.Path(), result.mix ) );
    return result;
}

// The tone's own measures, over its first second and a little more, its loop point among them:
// its largest step from sample to sample, and its level (the peak of a usual millisecond).
struct SOwnMeasures
{
    size_t from = 0;
    int largestStep = 0;
    double level = 0.0;
};

SOwnMeasures OwnMeasures( const SCapturedSound& mix )
{
    SOwnMeasures own;
    own.from = testsupport::FirstLoud( mix );
    own.largestStep = testsupport::LargestStep( mix, own.from, own.from + size_t( 1.2 * mix.rateHz ) );
    std::vector<double> peaks = testsupport::MillisecondPeaks( mix );
    const size_t firstMs = own.from * 1000 / size_t( mix.rateHz ) + 100;
    if( firstMs + 400 <= peaks.size() )
    {
        std::vector<double> steady( peaks.begin() + std::ptrdiff_t( firstMs ), peaks.begin() + std::ptrdiff_t( firstMs + 400 ) );
        std::nth_element( steady.begin(), steady.begin() + 200, steady.end() );
        own.level = steady[ 200 ];
    }
    return own;
}

// Held up for a second, the main thread finds the music as it left it: the queue had that much
// decoded ahead, and decodes on meanwhile on its own thread.
TEST( BackgroundMusicStall, AMainThreadHeldUpForASecondLeavesTheMusicWhole )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const SStalledMusic played = PlayThroughAStall( 1000 );
    const SCapturedSound& mix = played.mix;
    const SOwnMeasures own = OwnMeasures( mix );
    ASSERT_LT( own.from + size_t( 1.2 * mix.rateHz ), played.stallFrom ) << "the music was heard before the hold-up";
    ASSERT_LE( played.stopFrom, mix.samples.size() );
    ASSERT_GT( own.largestStep, 100 );

    // From the music's start until it was stopped, across the hold-up and every loop point.
    const size_t from = own.from + size_t( 0.1 * mix.rateHz );
    const size_t silence = testsupport::LongestSilence( mix, from, played.stopFrom, testsupport::digital_silence );
    EXPECT_LE( silence, size_t( mix.rateHz / 1000 ) ) << "no silence: the longest quiet was " << silence << " samples";
    const int largest = testsupport::LargestStep( mix, from, played.stopFrom );
    EXPECT_LE( largest, own.largestStep + own.largestStep / 4 ) << "no step above the tone's own";
    const std::vector<int> ramps = testsupport::RampLengthsMs( testsupport::MillisecondPeaks( mix ), own.level );
    EXPECT_EQ( ramps.size(), 2u ) << "only the start and the stop";
    std::cout << "[ MEASURED ] 1 s hold-up: longest quiet " << silence << " samples, largest step " << largest
              << " (the tone's own " << own.largestStep << ")\n";
}

// Held up for three seconds, longer than the queue decodes ahead, the music runs out: it falls
// silent before it does, and rises again once the main thread is back, as a pause and a
// start do; nowhere does it jump.
TEST( BackgroundMusicStall, AMainThreadHeldUpForThreeSecondsLetsTheMusicFallAndRiseAgain )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const SStalledMusic played = PlayThroughAStall( 3000 );
    const SCapturedSound& mix = played.mix;
    const SOwnMeasures own = OwnMeasures( mix );
    ASSERT_LT( own.from + size_t( 1.2 * mix.rateHz ), played.stallFrom ) << "the music was heard before the hold-up";
    ASSERT_GT( own.largestStep, 100 );

    const size_t silence =
        testsupport::LongestSilence( mix, played.stallFrom, mix.samples.size(), testsupport::digital_silence );
    EXPECT_GT( silence, size_t( mix.rateHz / 10 ) ) << "the music ran out during the hold-up";
    const int largest = testsupport::LargestStep( mix, 0, mix.samples.size() );
    EXPECT_LE( largest, own.largestStep + own.largestStep / 4 ) << "no cut: no step above the tone's own";
    const std::vector<int> ramps = testsupport::RampLengthsMs( testsupport::MillisecondPeaks( mix ), own.level );
    ASSERT_EQ( ramps.size(), 4u ) << "the start, the fall before it ran out, the rise after and the stop";
    for( size_t i = 0; i < ramps.size(); ++i )
        EXPECT_GE( ramps[ i ], 3 ) << "change " << i << " ramps over milliseconds";
    std::cout << "[ MEASURED ] 3 s hold-up: silent for " << silence * 1000 / size_t( mix.rateHz ) << " ms, fall "
              << ramps[ 1 ] << " ms, rise " << ramps[ 2 ] << " ms, largest step " << largest << " (the tone's own "
              << own.largestStep << ")\n";
}

} // namespace
