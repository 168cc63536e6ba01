// The audio task in a running engine, started by a script and played through console lines
// addressed to "Audio", with the game's own sounds from the bundle.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/ceng.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/console/console.h"
#include "mq/mq_sound_object.h"
#include "mySDL/sdl_mixer.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/own_process.h"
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

// A wall pin's picture pops when the game sets the pin (its "normal" animation plays the
// effect through a sound frame), and not when the picture merely loads.
TEST( AudioInTheEngine, AWallPinPopsAsItIsSetAndNotAsItsPictureLoads )
{
    testsupport::CLoopbackSound sound;
    CScriptedEngine engine;
    ASSERT_TRUE( engine.Pass() );
    ceng::CAnimationUpdator* updator = ceng::CAnimationUpdator::GetSingletonPtr();
    unsigned int now = 1000;
    for( const char* file : { "data/gfx/pin_02.xml", "data/gfx/pin_03.xml", "data/gfx/pin_04.xml", "data/gfx/pin_05.xml" } )
    {
        ceng::CSmartPtr<ceng::CSprite> pin( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
        ASSERT_NE( pin.Get(), nullptr ) << file;
        updator->Update( now += 100 );
        EXPECT_EQ( Mix_Playing( -1 ), 0 ) << file << ": loading makes no sound";

        // As a pin is set: picked up and put down in one go.
        pin->PlayAnimation( "on_drag" );
        pin->PlayAnimation( "normal" );
        updator->Update( now += 100 );
        EXPECT_EQ( Mix_Playing( -1 ), 1 ) << file;
        EXPECT_GT( testsupport::Rms( sound.Advance( 50 ) ), 0.02 ) << file << ": the pop is heard";
        updator->Update( now += 100 );
        sound.Advance( 200 );
        ASSERT_TRUE( engine.Pass() );
        EXPECT_EQ( Mix_Playing( -1 ), 0 ) << file << ": it pops once";
    }
    RunLine( "quit" );
    EXPECT_FALSE( engine.Pass() );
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

// The writer mixes in real time only as far as the machine lets it, so on a busy machine its
// file runs behind the clock: the test's steps are timed by the samples in the file.
TEST( AudioInTheEngine, AnEffectPlayedByConsoleLineRaisesTheCapturedMixAtThatTime )
{
    if( testsupport::RanInOwnProcess() )
        return;   // OpenAL reads its driver settings once per process
    testsupport::CWaveCapture capture;
    CLogCapture log;
    {
        CScriptedEngine engine;
        // The device opens on the sound system's worker, as a windowed start has it open it,
        // so the writer's file holds the silence before the effect.
        MqSoundObject::beginSoundInBackground();
        const auto written = [ & ] { return testsupport::CaptureProgressSoFar( capture.Path() ); };
        // Runs passes until the writer's file holds ms of sound (or the writer seems stuck).
        const auto passUntil = [ & ]( unsigned int ms ) {
            for( int pass = 0; pass < 6000; ++pass )
            {
                const testsupport::SCaptureProgress progress = written();
                if( progress.rateHz > 0 && progress.samples >= size_t( progress.rateHz ) * ms / 1000 )
                    return true;
                if( !engine.Pass() )
                    return false;
                std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
            }
            return false;
        };
        // 0.5 s of silence, the effect (0.1 s), then sound until 1.2 s.
        ASSERT_TRUE( passUntil( 500 ) );
        const size_t writtenBefore = written().samples;
        RunLine( "Audio::PlayEffect( \"data/sfx/pop.wav\" )" );
        const size_t writtenAfter = written().samples;
        EXPECT_EQ( Mix_Playing( -1 ), 1 );
        ASSERT_TRUE( passUntil( 1200 ) );
        RunLine( "quit" );
        EXPECT_FALSE( engine.Pass() );   // the audio task stops and closes the device: the file is done

        testsupport::SCapturedSound sound;
        ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), sound ) );
        ASSERT_GT( sound.rateHz, 0 );
        double window = 0.0;
        const std::vector<double> levels = CapturedLevels( capture.Path(), window );
        const size_t windowSamples = size_t( sound.rateHz ) / 50;
        ASSERT_GT( levels.size(), 40u );
        size_t firstLoud = levels.size();
        for( size_t i = 0; i < levels.size() && firstLoud == levels.size(); ++i )
            if( levels[ i ] > 0.01 )
                firstLoud = i;
        ASSERT_LT( firstLoud, levels.size() ) << "the effect was not heard";
        // Silent in what the file held before the line ran; loud from the window the line fell
        // in, at most the writer's period and file buffer (well under 0.2 s) after it.
        EXPECT_GE( ( firstLoud + 1 ) * windowSamples, writtenBefore );
        EXPECT_LT( firstLoud * windowSamples, writtenAfter + size_t( sound.rateHz ) / 5 );
        for( size_t i = 0; ( i + 1 ) * windowSamples <= writtenBefore; ++i )
            EXPECT_LT( levels[ i ], 0.001 ) << i;
        EXPECT_GT( *std::max_element( levels.begin(), levels.end() ), 0.05 );
    }
    EXPECT_FALSE( log.Contains( "[ERROR]" ) );
}

} // namespace
