// The music through OpenAL's wave writer, in real time, while the thread that pumps its queue
// (the main thread's frame timer, in the game) is held up. The track is a one-second tone
// loop, so a loop point falls within every hold-up: there the queue hands its buffer back and
// waits for the pump to enqueue it again. OpenAL reads its driver settings once per process,
// at its first call, so each test runs in a process of its own.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <iterator>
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

// How long the device's mixer thread is held up.
constexpr auto mixer_hold_up = std::chrono::milliseconds( 1200 );

// Holds up the thread the signal came to (the mixer) for mixer_hold_up.
void HoldUpThisThread( int )
{
    const int saved = errno;
    timespec left = { 1, 200000000 };
    while( nanosleep( &left, &left ) == -1 && errno == EINTR )
    {
    }
    errno = saved;
}

// The ids of this process's threads.
std::vector<pid_t> Threads()
{
    std::vector<pid_t> threads;
    DIR* tasks = opendir( "/proc/self/task" );
    if( tasks == nullptr )
        return threads;
    while( const dirent* entry = readdir( tasks ) )
        if( entry->d_name[ 0 ] != '.' )
            threads.push_back( pid_t( std::atoi( entry->d_name ) ) );
    closedir( tasks );
    std::sort( threads.begin(), threads.end() );
    return threads;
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

namespace {

// The game quits while OpenAL's mixer thread (with every other thread OpenAL started) is held
// up for 1.2 s, from 0.8 s before the quit until 0.4 s after: the music's fall cannot be mixed
// until the mixer comes back. The sound's end waits for it (within the second a quit may
// take), so the device closes on silence: its last 20 ms are no louder than the tone's
// quietest step.
TEST_F( BackgroundMusicStall, AQuitWithTheMixerHeldUpClosesTheDeviceOnSilence )
{
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CWaveCapture capture;
    const std::string tone = ( capture.Folder().Path() / "tone.m4a" ).string();
    ASSERT_TRUE( testsupport::WriteSineM4a( tone, 441.0, 1.0 ) );
    // The threads OpenAL starts with the device: its mixer among them.
    const std::vector<pid_t> before = Threads();
    ASSERT_TRUE( MqSoundObject::beginSound() );
    std::vector<pid_t> openAl;
    const std::vector<pid_t> after = Threads();
    std::set_difference( after.begin(), after.end(), before.begin(), before.end(), std::back_inserter( openAl ) );
    ASSERT_FALSE( openAl.empty() ) << "OpenAL mixes on no thread of its own";
    ASSERT_TRUE( QuilloSound::beginSound() );
    struct sigaction holdUp = {};
    holdUp.sa_handler = HoldUpThisThread;
    sigemptyset( &holdUp.sa_mask );
    struct sigaction otherHandler = {};
    ASSERT_EQ( sigaction( SIGUSR2, &holdUp, &otherHandler ), 0 );
    long tookMs = 0;
    {
        QuilloSound sound;
        sound.addFile( tone );
        sound.setBGMVolume( 1.0f );
        sound.play();
        PumpFor( 1500 );
        for( const pid_t thread : openAl )
            ASSERT_EQ( syscall( SYS_tgkill, getpid(), thread, SIGUSR2 ), 0 );
        PumpFor( int( mixer_hold_up.count() ) - 400 );
        // The quit, as the game ends its sound.
        const auto asked = std::chrono::steady_clock::now();
        QuilloSound::endSound();
        MqSoundObject::endSound();
        tookMs = long( std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now() - asked ).count() );
    }
    SoundEngine_UnloadBackgroundMusicTrack();
    sigaction( SIGUSR2, &otherHandler, nullptr );

    SCapturedSound mix;
    ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), mix ) );
    const size_t begin = testsupport::FirstLoud( mix );
    ASSERT_LT( begin + size_t( mix.rateHz ), mix.samples.size() ) << "the music was heard";
    const int quietest = testsupport::QuietestStep( mix, begin + size_t( mix.rateHz ) / 10, begin + size_t( mix.rateHz ) / 2 );
    ASSERT_GT( quietest, 0 );
    const size_t tail = size_t( mix.rateHz ) / 50;
    int tailPeak = 0;
    for( size_t i = mix.samples.size() - tail; i < mix.samples.size(); ++i )
        tailPeak = std::max( tailPeak, std::abs( int( mix.samples[ i ] ) ) );
    EXPECT_LE( tailPeak, quietest ) << "the device closed on sound";
    EXPECT_LT( tookMs, 1000 ) << "the sound's end took longer than a quit may";
    std::cout << "[ MEASURED ] mixer held up around the quit: last 20 ms peak " << tailPeak << " (the tone's quietest step "
              << quietest << "), the sound's end took " << tookMs << " ms\n";
}

} // namespace
