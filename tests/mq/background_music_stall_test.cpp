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
    const size_t firstMs = own.from * 1000 / size_t( mix.rateHz ) + 100;
    own.level = testsupport::UsualLevel( testsupport::MillisecondPeaks( mix ), firstMs, firstMs + 400 );
    return own;
}

class BackgroundMusicStall : public ::testing::Test
{
protected:
    // Plays the tone loop at full volume for 1.5 s with pumps, holds the pumping thread up for
    // stallMs, pumps for 1.5 s more and stops the music; keeps what the device mixed.
    void PlayThroughAStall( int stallMs )
    {
        testsupport::CWaveCapture capture;
        // 441 whole periods: the tone runs on through its loop point as if it had none.
        const std::string tone = ( capture.Folder().Path() / "tone.m4a" ).string();
        ASSERT_TRUE( testsupport::WriteSineM4a( tone, 441.0, 1.0 ) );
        ASSERT_TRUE( MqSoundObject::beginSound() );
        ASSERT_TRUE( QuilloSound::beginSound() );
        {
            QuilloSound sound;
            sound.addFile( tone );
            sound.setBGMVolume( 1.0f );
            sound.play();
            PumpFor( 1500 );
            myStallFrom = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
            std::this_thread::sleep_for( std::chrono::milliseconds( stallMs ) );
            PumpFor( 1500 );
            myStopFrom = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
            sound.stop();
            PumpFor( 200 );
        }
        QuilloSound::endSound();
        SoundEngine_UnloadBackgroundMusicTrack();
        MqSoundObject::endSound(); // closes the device, which finishes the file
        ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), myMix ) );
        myOwn = OwnMeasures( myMix );
        ASSERT_LT( myOwn.from + size_t( 1.2 * myMix.rateHz ), myStallFrom ) << "the music was heard before the hold-up";
        ASSERT_LE( myStopFrom, myMix.samples.size() );
        ASSERT_GT( myOwn.largestStep, 100 );
    }

    SCapturedSound myMix;
    SOwnMeasures myOwn;
    size_t myStallFrom = 0;   // samples the writer had put in its file when the hold-up began
    size_t myStopFrom = 0;    // and when the music was stopped
};

// Held up for a second, the main thread finds the music as it left it: the queue had that much
// decoded ahead, and decodes on meanwhile on its own thread.
TEST_F( BackgroundMusicStall, AMainThreadHeldUpForASecondLeavesTheMusicWhole )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NO_FATAL_FAILURE( PlayThroughAStall( 1000 ) );
    const SCapturedSound& mix = myMix;

    // From the music's start until it was stopped, across the hold-up and every loop point.
    const size_t from = myOwn.from + size_t( 0.1 * mix.rateHz );
    const size_t silence = testsupport::LongestSilence( mix, from, myStopFrom, testsupport::digital_silence );
    EXPECT_LE( silence, size_t( mix.rateHz / 1000 ) ) << "no silence: the longest quiet was " << silence << " samples";
    const int largest = testsupport::LargestStep( mix, from, myStopFrom );
    EXPECT_LE( largest, myOwn.largestStep + myOwn.largestStep / 4 ) << "no step above the tone's own";
    const std::vector<int> ramps = testsupport::RampLengthsMs( testsupport::MillisecondPeaks( mix ), myOwn.level );
    EXPECT_EQ( ramps.size(), 2u ) << "only the start and the stop";
    std::cout << "[ MEASURED ] 1 s hold-up: longest quiet " << silence << " samples, largest step " << largest
              << " (the tone's own " << myOwn.largestStep << ")\n";
}

// Held up for three seconds, longer than the queue decodes ahead, the music runs out: it falls
// silent before it does, and rises again once the main thread is back, as a pause and a
// start do; nowhere does it jump.
TEST_F( BackgroundMusicStall, AMainThreadHeldUpForThreeSecondsLetsTheMusicFallAndRiseAgain )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NO_FATAL_FAILURE( PlayThroughAStall( 3000 ) );
    const SCapturedSound& mix = myMix;

    const size_t silence = testsupport::LongestSilence( mix, myStallFrom, mix.samples.size(), testsupport::digital_silence );
    EXPECT_GT( silence, size_t( mix.rateHz / 10 ) ) << "the music ran out during the hold-up";
    const int largest = testsupport::LargestStep( mix, 0, mix.samples.size() );
    EXPECT_LE( largest, myOwn.largestStep + myOwn.largestStep / 4 ) << "no cut: no step above the tone's own";
    const std::vector<int> ramps = testsupport::RampLengthsMs( testsupport::MillisecondPeaks( mix ), myOwn.level );
    ASSERT_EQ( ramps.size(), 4u ) << "the start, the fall before it ran out, the rise after and the stop";
    for( size_t i = 0; i < ramps.size(); ++i )
        EXPECT_GE( ramps[ i ], 3 ) << "change " << i << " ramps over milliseconds";
    std::cout << "[ MEASURED ] 3 s hold-up: silent for " << silence * 1000 / size_t( mix.rateHz ) << " ms, fall "
              << ramps[ 1 ] << " ms, rise " << ramps[ 2 ] << " ms, largest step " << largest << " (the tone's own "
              << myOwn.largestStep << ")\n";
}

} // namespace
