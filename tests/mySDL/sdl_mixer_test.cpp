#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mq/mq_sound_loopback.h"
#include "mq/mq_sound_object.h"
#include "mq/quillo_sound.h"
#include "mySDL/sdl_mixer.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/own_process.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"

using testsupport::Bytes;
using testsupport::CLogCapture;
using testsupport::Rms;

namespace {

Bytes Tone( unsigned ms )
{
    return testsupport::WavFile( testsupport::SineSamples16( 22050u * ms / 1000u ) );
}

std::string Text( const Bytes& bytes )
{
    return std::string( bytes.begin(), bytes.end() );
}

// A bundle with a short (50 ms) and a long (500 ms) effect, and music files beside it, on
// a loopback device with audio up.
class SdlMixer : public ::testing::Test
{
protected:
    SdlMixer() : myBundle( "QUILLO_BUNDLE", myFolder.Path().c_str() )
    {
        myFolder.Write( "data/sfx/short.wav", Text( Tone( 50 ) ) );
        myFolder.Write( "data/sfx/long.wav", Text( Tone( 500 ) ) );
        myMusic = myFolder.Write( "music/tune.wav.gz", Text( testsupport::GzipMember( Tone( 200 ) ) ) ).string();
        myPlainMusic = myFolder.Write( "music/plain.wav", Text( Tone( 200 ) ) ).string();
    }
    void SetUp() override
    {
        ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
        myShort = Mix_LoadWAV2( "data/sfx/short.wav" );
        myLong = Mix_LoadWAV2( "data/sfx/long.wav" );
    }
    void TearDown() override
    {
        Mix_FreeChunk( myShort );
        Mix_FreeChunk( myLong );
        SDL_QuitSubSystem( SDL_INIT_AUDIO );
    }

    // Levels of the mix, 10 ms .. 90 ms of the next 100 ms.
    double LevelOfNext100ms() const { return Rms( mySound.Advance( 100 ), 2 * 441, 2 * 3969 ); }

    testsupport::CLoopbackSound mySound;
    testsupport::CTempFolder myFolder;
    testsupport::CScopedEnv myBundle;
    std::string myMusic;
    std::string myPlainMusic;
    Mix_Chunk* myShort = nullptr;
    Mix_Chunk* myLong = nullptr;
};

TEST_F( SdlMixer, NinePlaysOnEightChannelsDropTheNinthAndReuseAFinishedChannel )
{
    for( int play = 0; play < 9; ++play )
        EXPECT_EQ( Mix_PlayChannelTimed( -1, play == 3 ? myShort : myLong, 0, -1 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 8 );

    // Only channel 3 got the short effect: had the ninth play taken a channel, it would still
    // hold the long one or have restarted one.
    mySound.Advance( 100 );
    EXPECT_EQ( Mix_Playing( 3 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 7 );

    Mix_PlayChannelTimed( -1, myShort, 0, -1 );
    EXPECT_EQ( Mix_Playing( 3 ), 1 );
    EXPECT_EQ( Mix_Playing( -1 ), 8 );
}

TEST_F( SdlMixer, ChannelsOutsideTheRangePlayNothing )
{
    for( int channel : { 8, -2, 1000 } )
    {
        EXPECT_EQ( Mix_PlayChannelTimed( channel, myLong, 0, -1 ), 0 ) << channel;
        EXPECT_EQ( Mix_Playing( channel ), 0 ) << channel;
        Mix_Pause( channel );
        Mix_Resume( channel );
        EXPECT_EQ( Mix_HaltChannel( channel ), 0 ) << channel;
    }
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_EQ( Rms( mySound.Advance( 50 ) ), 0.0 );

    Mix_PlayChannelTimed( 7, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( 7 ), 1 );
    Mix_HaltChannel( 7 );
    EXPECT_EQ( Mix_Playing( 7 ), 0 );
}

TEST_F( SdlMixer, PausedChannelsAreNeitherCountedNorTaken )
{
    for( int channel : { 0, 1, 2 } )
        Mix_PlayChannelTimed( channel, myLong, 0, -1 );
    Mix_Pause( 1 );
    EXPECT_EQ( Mix_Playing( -1 ), 2 );
    EXPECT_EQ( Mix_Playing( 1 ), 0 );

    Mix_PlayChannelTimed( -1, myShort, 0, -1 );
    EXPECT_EQ( Mix_Playing( 1 ), 0 );   // still paused: the effect went past it
    EXPECT_EQ( Mix_Playing( 3 ), 1 );
    mySound.Advance( 100 );
    EXPECT_EQ( Mix_Playing( 3 ), 0 );

    Mix_Resume( 1 );
    EXPECT_EQ( Mix_Playing( -1 ), 3 );
    Mix_HaltChannel( -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
}

TEST_F( SdlMixer, PausingEveryChannelResumesOnlyWhatWasPlaying )
{
    Mix_PlayChannelTimed( 0, myShort, 0, -1 );
    Mix_PlayChannelTimed( 1, myLong, 0, -1 );
    Mix_PlayChannelTimed( 2, myLong, 0, -1 );
    mySound.Advance( 100 );   // channel 0 has finished
    Mix_Pause( 2 );            // paused on its own, not by the pause-all

    Mix_Pause( -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_EQ( LevelOfNext100ms(), 0.0 );

    Mix_Resume( -1 );
    EXPECT_EQ( Mix_Playing( 0 ), 0 );   // a finished effect is not played again
    EXPECT_EQ( Mix_Playing( 1 ), 1 );
    EXPECT_EQ( Mix_Playing( 2 ), 0 );
    Mix_Resume( 2 );
    EXPECT_EQ( Mix_Playing( 2 ), 1 );
}

TEST_F( SdlMixer, AMissingEffectIsSkippedAndSilencesNothingElse )
{
    CLogCapture log;
    Mix_Chunk* missing = Mix_LoadWAV2( "data/sfx/missing.wav" );
    ASSERT_NE( missing, nullptr );
    EXPECT_TRUE( log.Contains( "[ERROR] The effect \"data/sfx/missing.wav\" cannot be played" ) );
    Mix_Chunk* outside = Mix_LoadWAV2( myPlainMusic.c_str() );   // not a bundle name
    ASSERT_NE( outside, nullptr );

    for( Mix_Chunk* chunk : { missing, outside, static_cast<Mix_Chunk*>( nullptr ) } )
        EXPECT_EQ( Mix_PlayChannelTimed( -1, chunk, 0, -1 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );

    Mix_PlayChannelTimed( -1, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( 0 ), 1 );
    EXPECT_GT( LevelOfNext100ms(), 0.05 );
    Mix_FreeChunk( missing );
    Mix_FreeChunk( outside );
    Mix_FreeChunk( nullptr );
}

TEST_F( SdlMixer, AllocatingChannelsReplacesTheEffectChannels )
{
    Mix_PlayChannelTimed( 0, myLong, 0, -1 );
    EXPECT_EQ( Mix_AllocateChannels( 3 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );   // the old channels are gone with their sound
    for( int play = 0; play < 4; ++play )
        Mix_PlayChannelTimed( -1, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 3 );
    Mix_PlayChannelTimed( 3, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( 3 ), 0 );

    EXPECT_EQ( Mix_AllocateChannels( -1 ), 0 );   // not a count: nothing changes
    EXPECT_EQ( Mix_Playing( -1 ), 3 );
}

TEST_F( SdlMixer, MusicLoopsOnlyWhenAskedAndKeepsLooping )
{
    struct Case { const char* why; int loops; bool fadeIn; bool playingAfter500ms; };
    const Case cases[] = {
        { "loops -1", -1, false, true },
        { "loops 0", 0, false, false },
        { "fade-in with loops 0: no fade, once", 0, true, false },
    };
    for( const Case& c : cases )
    {
        Mix_Music* music = Mix_LoadMUS( myMusic.c_str() );
        ASSERT_NE( music, nullptr ) << c.why;
        EXPECT_EQ( c.fadeIn ? Mix_FadeInMusicPos( music, c.loops, 3000, 0.0 ) : Mix_PlayMusic( music, c.loops ), 0 );
        EXPECT_EQ( Mix_PlayingMusic(), 1 ) << c.why;
        EXPECT_GT( LevelOfNext100ms(), 0.1 ) << c.why;   // at full level at once
        mySound.Advance( 50 );
        EXPECT_EQ( Mix_PlayingMusic(), 1 ) << c.why;      // and for its whole length
        mySound.Advance( 350 );
        EXPECT_EQ( Mix_PlayingMusic(), c.playingAfter500ms ? 1 : 0 ) << c.why;
        Mix_FreeMusic( music );
    }

    Mix_Music* music = Mix_LoadMUS( myMusic.c_str() );
    Mix_PlayMusic( music, -1 );
    Mix_HaltMusic();
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    Mix_PlayMusic( music, 0 );   // once looping, always looping
    mySound.Advance( 500 );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    Mix_FreeMusic( music );
}

TEST_F( SdlMixer, MusicVolumeIsAFractionOf128 )
{
    EXPECT_EQ( Mix_VolumeMusic( 64 ), 0 );   // no current music: nothing happens, nothing is kept
    Mix_Music* music = Mix_LoadMUS( myMusic.c_str() );
    // Each level is measured over the same stretch of the music, from its start.
    double levels[ 3 ] = {};
    const int volumes[ 3 ] = { -1, 64, 0 };
    for( int i = 0; i < 3; ++i )
    {
        Mix_PlayMusic( music, -1 );
        if( volumes[ i ] >= 0 )
        {
            EXPECT_EQ( Mix_VolumeMusic( volumes[ i ] ), 0 );
        }
        levels[ i ] = LevelOfNext100ms();
        Mix_HaltMusic();
    }
    ASSERT_GT( levels[ 0 ], 0.1 );
    EXPECT_NEAR( levels[ 1 ] / levels[ 0 ], 0.5, 0.001 );
    EXPECT_LT( levels[ 2 ], 0.001 );
    Mix_FreeMusic( music );
}

TEST_F( SdlMixer, MusicPausesResumesAndStops )
{
    Mix_Music* music = Mix_LoadMUS( myMusic.c_str() );
    Mix_PlayMusic( music, 0 );
    Mix_PauseMusic();
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    mySound.Advance( 500 );
    Mix_ResumeMusic();
    EXPECT_EQ( Mix_PlayingMusic(), 1 );   // paused time did not count
    EXPECT_EQ( Mix_FadeOutMusic( 2000 ), 0 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );   // stopped at once: no fade
    Mix_ResumeMusic();                    // a stopped music starts again
    EXPECT_EQ( Mix_PlayingMusic(), 1 );

    Mix_FreeMusic( music );   // the current music
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    Mix_PauseMusic();
    Mix_ResumeMusic();
    EXPECT_EQ( Mix_HaltMusic(), 0 );
    EXPECT_EQ( Mix_PlayMusic( nullptr, -1 ), 0 );
    Mix_FreeMusic( nullptr );
}

TEST_F( SdlMixer, MusicThatCannotBePlayedIsNotLoaded )
{
    for( const std::string& file : { myPlainMusic, myFolder.Path().string() + "/music/none.wav.gz", std::string() } )
    {
        CLogCapture log;
        EXPECT_EQ( Mix_LoadMUS( file.c_str() ), nullptr ) << file;
        EXPECT_TRUE( log.Contains( "[ERROR] The music" ) ) << file;
    }
    EXPECT_EQ( Mix_LoadMUS( nullptr ), nullptr );
}

TEST_F( SdlMixer, AudioComesUpOnceAndGoesDownOnce )
{
    Mix_PlayChannelTimed( 0, myLong, 0, -1 );
    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    EXPECT_EQ( Mix_Playing( 0 ), 1 );   // the same effect channels
    EXPECT_EQ( SDL_InitSubSystem( 0x20 ), 0 );   // not audio

    SDL_QuitSubSystem( 0x20 );
    EXPECT_EQ( Mix_Playing( 0 ), 1 );
    SDL_QuitSubSystem( SDL_INIT_AUDIO );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_TRUE( mySound.Advance( 10 ).empty() );   // the sound device is closed
    Mix_PlayChannelTimed( -1, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    SDL_QuitSubSystem( SDL_INIT_AUDIO );

    EXPECT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    Mix_PlayChannelTimed( -1, myLong, 0, -1 );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
}

TEST_F( SdlMixer, TheDeviceIsTakenAtTheFirstSoundWhichThenPlays )
{
    // Audio comes up without the device (its open costs tens of ms before the first frame);
    // a sound asked for before the device is ready waits for it and plays.
    for( const bool openedInBackground : { false, true } )
    {
        SCOPED_TRACE( openedInBackground ? "opened on the worker" : "opened at the first sound" );
        SDL_QuitSubSystem( SDL_INIT_AUDIO );
        ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
        EXPECT_TRUE( mySound.Advance( 10 ).empty() ) << "no device yet";
        EXPECT_EQ( Mix_Playing( -1 ), 0 );
        Mix_Pause( -1 );
        Mix_Resume( -1 );
        EXPECT_EQ( Mix_HaltChannel( -1 ), 0 );
        EXPECT_EQ( Mix_PlayChannelTimed( -1, nullptr, 0, -1 ), 0 );
        EXPECT_TRUE( mySound.Advance( 10 ).empty() ) << "nothing that plays takes the device";
        EXPECT_EQ( Mix_AllocateChannels( 2 ), 0 );   // kept for when the channels are made

        if( openedInBackground )
            MqSoundObject::beginSoundInBackground();
        Mix_PlayChannelTimed( -1, myLong, 0, -1 );
        EXPECT_EQ( Mix_Playing( -1 ), 1 );
        EXPECT_GT( LevelOfNext100ms(), 0.1 );
        Mix_PlayChannelTimed( -1, myLong, 0, -1 );
        Mix_PlayChannelTimed( -1, myLong, 0, -1 );
        EXPECT_EQ( Mix_Playing( -1 ), 2 ) << "the two channels asked for before the device";
    }
}

TEST_F( SdlMixer, WithoutADeviceEveryCallIsSilentAndSoundIsOffIsSaidOnce )
{
    if( testsupport::RanInOwnProcess() )
        return;   // "sound is off" is said once per process
    SDL_QuitSubSystem( SDL_INIT_AUDIO );
    MqUseMissingSoundDevice( true );
    ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    CLogCapture log;
    MqSoundObject::beginSoundInBackground();
    for( int play = 0; play < 3; ++play )
        EXPECT_EQ( Mix_PlayChannelTimed( -1, myLong, 0, -1 ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_EQ( Mix_LoadMUS( myMusic.c_str() ), nullptr );
    EXPECT_TRUE( mySound.Advance( 10 ).empty() );
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "sound is off" ) != std::string::npos; } ),
               1 );
    EXPECT_TRUE( log.Contains( "[WARNING] No sound device can be opened" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] The music \"" + myMusic + "\" is not loaded: audio is off." ) );
    MqUseMissingSoundDevice( false );
}

// Every way the game asks for the device (the worker begun at start, the first effect, music,
// audio brought up again) after one failed open: the device is tried that once and the log
// says so once. OpenAL's back-end writes its own error lines on each try.
TEST_F( SdlMixer, ADeviceThatFailedToOpenIsNotTriedAgain )
{
    if( testsupport::RanInOwnProcess() )
        return;   // "sound is off" is said once per process
    SDL_QuitSubSystem( SDL_INIT_AUDIO );
    MqUseMissingSoundDevice( true );
    const unsigned int attemptsBefore = MqSoundDeviceOpenAttempts();
    CLogCapture log;
    ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 );
    MqSoundObject::beginSoundInBackground();
    EXPECT_EQ( Mix_PlayChannelTimed( -1, myShort, 0, -1 ), 0 );
    EXPECT_EQ( MqSoundDeviceOpenAttempts(), attemptsBefore + 1 ) << "the worker's open, taken by the first effect";

    for( int round = 0; round < 2; ++round )
    {
        MqSoundObject::beginSoundInBackground();
        EXPECT_FALSE( MqSoundObject::beginSound() );
        EXPECT_FALSE( QuilloSound::beginSound() ) << "music";
        EXPECT_EQ( Mix_LoadMUS( myMusic.c_str() ), nullptr );
        SDL_QuitSubSystem( SDL_INIT_AUDIO );
        SDL_InitSubSystem( SDL_INIT_AUDIO );
        EXPECT_EQ( Mix_PlayChannelTimed( -1, myLong, 0, -1 ), 0 );
    }
    EXPECT_EQ( MqSoundDeviceOpenAttempts(), attemptsBefore + 1 );
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "sound is off" ) != std::string::npos; } ),
               1 );

    // A device chosen anew is tried again.
    MqUseMissingSoundDevice( false );
    EXPECT_TRUE( MqSoundObject::beginSound() );
    EXPECT_EQ( MqSoundDeviceOpenAttempts(), attemptsBefore + 2 );
}

TEST_F( SdlMixer, SpecVersionDriverAndErrorText )
{
    int frequency = 0;
    unsigned short format = 0;
    int channels = 0;
    EXPECT_EQ( Mix_QuerySpec( &frequency, &format, &channels ), 0 );
    EXPECT_EQ( Mix_OpenAudio( 22050, AUDIO_S16LSB, 2, 1024 ), 0 );
    EXPECT_EQ( Mix_QuerySpec( &frequency, &format, &channels ), 1 );
    EXPECT_EQ( frequency, 22050 );
    EXPECT_EQ( format, AUDIO_S16LSB );
    EXPECT_EQ( channels, 2 );
    Mix_CloseAudio();
    frequency = 0;
    EXPECT_EQ( Mix_QuerySpec( &frequency, &format, &channels ), 0 );
    EXPECT_EQ( frequency, 0 );

    const SDL_version* version = Mix_Linked_Version();
    EXPECT_EQ( version->major, 1 );
    EXPECT_EQ( version->minor, 2 );
    EXPECT_EQ( version->patch, 8 );
    EXPECT_STREQ( Mix_GetError(), "mix dummy error message." );

    char name[ 256 ];
    EXPECT_EQ( SDL_AudioDriverName( name, sizeof( name ) ), name );
    EXPECT_STREQ( name, "dummy audio driver" );
    char small[ 10 ];
    std::memset( small, 'x', sizeof( small ) );
    SDL_AudioDriverName( small, 8 );
    EXPECT_STREQ( small, "dummy a" );   // cut to the length given
    EXPECT_EQ( small[ 8 ], 'x' );
    EXPECT_EQ( SDL_AudioDriverName( nullptr, 8 ), nullptr );
}

} // namespace
