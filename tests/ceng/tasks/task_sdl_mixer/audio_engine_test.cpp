// The audio task in a running engine, started by a script and played through console lines
// addressed to "Audio", with the game's own sounds from the bundle. The capture test needs a
// process of its own (OpenAL reads its driver settings once), as CTest runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/ceng.h"
#include "ceng/utils/console/console.h"
#include "mySDL/sdl_mixer.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"
#include "support/wave_capture.h"

using testsupport::CLogCapture;
using testsupport::CTempFolder;

namespace {

const char* const start_script = "taskload( \"sdl_mixer\" )\nstarttask( \"audio\", \"Audio\" )\n";

std::string RunLine( const std::string& line )
{
    return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

// Runs the engine on a script file outside the bundle; the sounds come from the bundle.
class CScriptedEngine
{
public:
    CScriptedEngine()
        : myScript( myFolder.Write( "script.txt", start_script ).string() ),
          myArgs{ const_cast<char*>( "quillo" ), const_cast<char*>( myScript.c_str() ), nullptr },
          myEngine( 2, myArgs )
    {
    }
    bool Pass() { return myEngine.SingleLoop(); }

private:
    CTempFolder myFolder;
    std::string myScript;
    char* myArgs[ 3 ];
    ceng::Ceng myEngine;
};

TEST( AudioInTheEngine, ScriptStartsAudioAndConsoleLinesPlayEffectsAndLoopingMusic )
{
    testsupport::CLoopbackSound sound;
    CLogCapture log;
    CScriptedEngine engine;
    ASSERT_TRUE( engine.Pass() );

    RunLine( "Audio::PlayEffect( \"data/sfx/pop.wav\" )" );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
    EXPECT_GT( testsupport::Rms( sound.Advance( 50 ) ), 0.02 );

    // Our packed music lasts 2 s: the first start fades in and plays it once, then the task
    // starts it again, looping.
    RunLine( "Audio::PlayMusic( \"data/sfx/loop.wav.gz\" )" );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    sound.Advance( 2100 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    ASSERT_TRUE( engine.Pass() );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    for( int round = 0; round < 3; ++round )
    {
        sound.Advance( 1500 );
        EXPECT_EQ( Mix_PlayingMusic(), 1 ) << round;   // between passes: it loops by itself
        ASSERT_TRUE( engine.Pass() );
    }

    RunLine( "quit" );
    EXPECT_FALSE( engine.Pass() );
    EXPECT_TRUE( sound.Advance( 10 ).empty() );   // the task's stop closed the sound system
    EXPECT_FALSE( log.Contains( "[ERROR]" ) );
    EXPECT_FALSE( log.Contains( "[WARNING]" ) );
}

// Levels (RMS, 0..1) of consecutive 20 ms windows of the wave writer's capture.
std::vector<double> CapturedLevels( const std::string& path, double& windowSeconds )
{
    testsupport::SCapturedSound sound;
    std::vector<double> levels;
    if( !testsupport::ReadCapturedWav( path, sound ) || sound.rateHz <= 0 )
        return levels;
    const size_t window = size_t( sound.rateHz ) / 50;
    windowSeconds = double( window ) / sound.rateHz;
    for( size_t from = 0; from + window <= sound.samples.size(); from += window )
        levels.push_back( testsupport::Rms( sound.samples, from, from + window ) );
    return levels;
}

TEST( AudioInTheEngine, AnEffectPlayedByConsoleLineRaisesTheCapturedMixAtThatTime )
{
    testsupport::CWaveCapture capture;
    CLogCapture log;
    {
        CScriptedEngine engine;
        const auto started = std::chrono::steady_clock::now();
        const auto elapsed = [ & ] { return std::chrono::duration<double>( std::chrono::steady_clock::now() - started ).count(); };
        double playedAt = 0.0;
        // The writer mixes in real time: run passes for 1.2 s, the effect (0.4 s) at 0.5 s.
        while( elapsed() < 1.2 )
        {
            if( playedAt == 0.0 && elapsed() >= 0.5 )
            {
                playedAt = elapsed();
                RunLine( "Audio::PlayEffect( \"data/sfx/chime.wav\" )" );
                EXPECT_EQ( Mix_Playing( -1 ), 1 );
            }
            ASSERT_TRUE( engine.Pass() );
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        RunLine( "quit" );
        EXPECT_FALSE( engine.Pass() );   // the audio task stops and closes the device: the file is done

        double window = 0.0;
        const std::vector<double> levels = CapturedLevels( capture.Path(), window );
        ASSERT_GT( levels.size(), 40u );
        size_t firstLoud = levels.size();
        for( size_t i = 0; i < levels.size() && firstLoud == levels.size(); ++i )
            if( levels[ i ] > 0.01 )
                firstLoud = i;
        ASSERT_LT( firstLoud, levels.size() ) << "the effect was not heard";
        // Silent before, loud at the time the line ran (the writer may start a little early).
        EXPECT_NEAR( firstLoud * window, playedAt, 0.2 );
        for( size_t i = 0; i < firstLoud; ++i )
            EXPECT_LT( levels[ i ], 0.001 ) << i;
        EXPECT_GT( *std::max_element( levels.begin(), levels.end() ), 0.05 );
    }
    EXPECT_FALSE( log.Contains( "[ERROR]" ) );
}

} // namespace
