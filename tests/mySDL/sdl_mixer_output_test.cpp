// The mixer on real OpenAL output devices rather than the loopback device. OpenAL reads its
// driver settings once per process, at its first call, so each of these tests runs in a
// process of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "mq/mq_sound_object.h"
#include "mySDL/sdl_mixer.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"
#include "support/wave_capture.h"

using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CWaveCapture;
using testsupport::Rms;
using testsupport::SCapturedSound;

namespace {

// Times are read from the writer's file, not from a clock: the writer mixes in real time
// only as far as the machine lets it, so on a busy machine its file runs behind the clock.
TEST( SdlMixerOutput, AnEffectRaisesTheLevelOfTheMixAtTheTimeItPlays )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CWaveCapture capture;
    CLogCapture log;

    ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    // The device opens on the sound system's worker, as a windowed start has it open it.
    MqSoundObject::beginSoundInBackground();
    Mix_Chunk* pop = Mix_LoadWAV2( "data/sfx/pop.wav" );   // one of our own effects
    // Silence first: until the writer has put 0.4 s into its file.
    for( int wait = 0; wait < 3000; ++wait )
    {
        const testsupport::SCaptureProgress progress = testsupport::CaptureProgressSoFar( capture.Path() );
        if( progress.rateHz > 0 && progress.samples >= size_t( progress.rateHz ) * 2 / 5 )
            break;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    const size_t writtenBefore = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
    Mix_PlayChannelTimed( -1, pop, 0, -1 );
    const size_t writtenAfter = testsupport::CaptureProgressSoFar( capture.Path() ).samples;
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
    // Wait for the effect to end (it lasts 0.09 s of the writer's time).
    for( int wait = 0; wait < 3000 && Mix_Playing( -1 ) > 0; ++wait )
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    Mix_FreeChunk( pop );
    SDL_QuitSubSystem( SDL_INIT_AUDIO );   // closes the device, which finishes the file
    EXPECT_FALSE( log.Contains( "[ERROR]" ) );

    SCapturedSound mix;
    ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), mix ) );
    const std::vector<int16_t>& samples = mix.samples;
    const uint32_t rate = uint32_t( mix.rateHz );
    ASSERT_GT( rate, 0u );
    ASSERT_GE( writtenBefore, size_t( rate ) * 2 / 5 );
    const size_t window = rate / 50;   // 20 ms
    size_t firstLoud = samples.size();
    double loudest = 0.0;
    for( size_t at = 0; at + window <= samples.size(); at += window )
    {
        const double level = Rms( samples, at, at + window );
        loudest = std::max( loudest, level );
        if( level > 0.01 && firstLoud == samples.size() )
            firstLoud = at;
    }
    EXPECT_GT( loudest, 0.05 );
    ASSERT_LT( firstLoud, samples.size() );
    // Silence until the effect was played, then sound. What the file held before the call was
    // mixed before it; what it held just after may lag the mix by the writer's period and
    // its file buffer (well under 0.2 s), and sound follows within one window.
    EXPECT_LT( Rms( samples, 0, writtenBefore ), 0.001 );
    EXPECT_GE( firstLoud + window, writtenBefore );
    EXPECT_LT( firstLoud, writtenAfter + rate / 5 );
}

TEST( SdlMixerOutput, WithoutASoundDeviceEverythingIsSilentAndSaidOnce )
{
    if( testsupport::RanInOwnProcess() )
        return;
    CScopedEnv drivers( "ALSOFT_DRIVERS", "no-such-driver" );
    CLogCapture log;

    // Audio comes up without the device; the first sound finds there is none.
    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    Mix_OpenAudio( 22050, AUDIO_S16LSB, 2, 1024 );
    Mix_AllocateChannels( 8 );
    Mix_Chunk* pop = Mix_LoadWAV2( "data/sfx/pop.wav" );
    EXPECT_EQ( Mix_PlayChannelTimed( -1, pop, 0, -1 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    Mix_Pause( -1 );
    Mix_Resume( -1 );
    EXPECT_EQ( Mix_HaltChannel( -1 ), 0 );
    Mix_FreeChunk( pop );
    Mix_PlayMusic( nullptr, -1 );
    EXPECT_EQ( Mix_VolumeMusic( 64 ), 0 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    Mix_CloseAudio();
    SDL_QuitSubSystem( SDL_INIT_AUDIO );

    std::string lines;
    for( const std::string& line : log.lines )
        lines += line;
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "sound is off" ) != std::string::npos; } ),
               1 ) << lines;
    EXPECT_TRUE( log.Contains( "[WARNING] No sound device can be opened" ) ) << lines;
    EXPECT_FALSE( log.Contains( "[ERROR]" ) ) << lines;
}

} // namespace
