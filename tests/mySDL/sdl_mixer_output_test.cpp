// The mixer on real OpenAL output devices rather than the loopback device. OpenAL reads its
// driver settings once per process, at its first call, so each of these tests needs a process
// of its own (as CTest runs them).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "mySDL/sdl_mixer.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

uint32_t U32( const std::vector<unsigned char>& bytes, size_t at )
{
    return uint32_t( bytes[ at ] ) | uint32_t( bytes[ at + 1 ] ) << 8 | uint32_t( bytes[ at + 2 ] ) << 16 |
           uint32_t( bytes[ at + 3 ] ) << 24;
}

// The 16-bit mono samples of the WAV file OpenAL's wave writer made (an extensible format
// chunk, so the chunks are walked), and its rate.
bool ReadCapture( const std::string& path, std::vector<int16_t>& samples, uint32_t& rate )
{
    std::ifstream file( path, std::ios::binary );
    const std::vector<unsigned char> bytes( ( std::istreambuf_iterator<char>( file ) ), std::istreambuf_iterator<char>() );
    if( bytes.size() < 12 || std::memcmp( bytes.data(), "RIFF", 4 ) != 0 )
        return false;
    size_t at = 12;
    while( at + 8 <= bytes.size() )
    {
        const uint32_t size = U32( bytes, at + 4 );
        if( std::memcmp( bytes.data() + at, "fmt ", 4 ) == 0 )
            rate = U32( bytes, at + 12 );
        if( std::memcmp( bytes.data() + at, "data", 4 ) == 0 )
        {
            const size_t count = std::min<size_t>( size, bytes.size() - at - 8 ) / 2;
            samples.resize( count );
            std::memcpy( samples.data(), bytes.data() + at + 8, count * 2 );
            return true;
        }
        at += 8 + size + ( size & 1 );
    }
    return false;
}

double WindowLevel( const std::vector<int16_t>& samples, size_t from, size_t count )
{
    double sum = 0.0;
    const size_t to = std::min( samples.size(), from + count );
    for( size_t i = from; i < to; ++i )
        sum += double( samples[ i ] ) * samples[ i ];
    return to > from ? std::sqrt( sum / double( to - from ) ) / 32768.0 : 0.0;
}

TEST( SdlMixerOutput, AnEffectRaisesTheLevelOfTheMixAtTheTimeItPlays )
{
    CTempFolder folder;
    const std::string capture = ( folder.Path() / "mix.wav" ).string();
    const std::string config = folder.Write( "alsoft.conf", "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\n"
                                                            "[wave]\nfile=" + capture + "\n" ).string();
    CScopedEnv drivers( "ALSOFT_DRIVERS", nullptr );
    CScopedEnv conf( "ALSOFT_CONF", config.c_str() );
    CLogCapture log;

    ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    const auto opened = std::chrono::steady_clock::now();
    Mix_Chunk* chime = Mix_LoadWAV2( "data/sfx/chime.wav" );   // one of our own effects
    std::this_thread::sleep_for( std::chrono::milliseconds( 400 ) );
    const double playedAtSeconds = std::chrono::duration<double>( std::chrono::steady_clock::now() - opened ).count();
    Mix_PlayChannelTimed( -1, chime, 0, -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
    // The writer mixes in real time; wait for the effect to end (it lasts 0.4 s).
    for( int wait = 0; wait < 500 && Mix_Playing( -1 ) > 0; ++wait )
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    Mix_FreeChunk( chime );
    SDL_QuitSubSystem( SDL_INIT_AUDIO );   // closes the device, which finishes the file
    EXPECT_FALSE( log.Contains( "[ERROR]" ) );

    std::vector<int16_t> samples;
    uint32_t rate = 0;
    ASSERT_TRUE( ReadCapture( capture, samples, rate ) );
    ASSERT_GT( rate, 0u );
    const size_t window = rate / 50;   // 20 ms
    size_t firstLoud = samples.size();
    double loudest = 0.0;
    for( size_t at = 0; at + window <= samples.size(); at += window )
    {
        const double level = WindowLevel( samples, at, window );
        loudest = std::max( loudest, level );
        if( level > 0.01 && firstLoud == samples.size() )
            firstLoud = at;
    }
    EXPECT_GT( loudest, 0.05 );
    ASSERT_LT( firstLoud, samples.size() );
    // Silence until the effect was played, then sound (the writer may start a little late).
    const double loudAtSeconds = double( firstLoud ) / rate;
    EXPECT_LT( WindowLevel( samples, 0, firstLoud ), 0.001 );
    EXPECT_GT( loudAtSeconds, playedAtSeconds - 0.2 );
    EXPECT_LT( loudAtSeconds, playedAtSeconds + 0.2 );
}

TEST( SdlMixerOutput, WithoutASoundDeviceEverythingIsSilentAndSaidOnce )
{
    CScopedEnv drivers( "ALSOFT_DRIVERS", "no-such-driver" );
    CLogCapture log;

    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), -1 );
    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), -1 );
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
