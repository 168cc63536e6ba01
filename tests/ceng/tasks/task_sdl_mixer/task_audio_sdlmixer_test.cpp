/*
 * Exercises the SDL mixer audio task on a loopback sound device. It plays a temporary bundle of
 * generated tones found through QUILLO_BUNDLE. The fixture starts the task before each test and
 * stops it after. Tests let time pass with the loopback's Advance, then call Update, which unloads
 * finished effects and restarts ended music or replaces it from the playlist. Checks cover Start's
 * parameters, the effect and music caches, fade, loop, playlist and pause states, volume, refused
 * arguments and what Stop frees.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "ceng/tasks/task_sdl_mixer/audio_cache.h"
#include "ceng/tasks/task_sdl_mixer/audio_console.h"
#include "ceng/tasks/task_sdl_mixer/audio_effects.h"
#include "ceng/tasks/task_sdl_mixer/audio_music.h"
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "mySDL/sdl_mixer.h"
#include "platform/audio_session.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"

using ceng::CAudioTaskMusicImpl;
using ceng::CSDLMixerEffectData;
using ceng::CSDLMixerMusicData;
using ceng::CTaskAudioSDLMixer;
using testsupport::Bytes;
using testsupport::CLogCapture;
using testsupport::Rms;

namespace {

std::string Tone( unsigned ms, double hz = 440.0 )
{
    // Samples are 22050 per second of ms, multiplied before dividing: 50 ms gives 22050 * 50 /
    // 1000 = 1102 samples, at half amplitude.
    const Bytes wav = testsupport::WavFile( testsupport::SineSamples16( 22050u * ms / 1000u, 0.5, hz ) );
    return std::string( wav.begin(), wav.end() );
}

std::string PackedTone( unsigned ms, double hz = 440.0 )
{
    const std::string wav = Tone( ms, hz );
    // Music names end in .gz, so music tones are stored as a gzip member of the same WAV bytes.
    const Bytes packed = testsupport::GzipMember( Bytes( wav.begin(), wav.end() ) );
    return std::string( packed.begin(), packed.end() );
}

size_t CachedEffects()
{
    // Tests read this count to see effects load and unload.
    return ceng::CachedEntryCount<CSDLMixerEffectData>();
}

size_t CachedMusic()
{
    return ceng::CachedEntryCount<CSDLMixerMusicData>();
}

const char* const short_effect = "data/sfx/short.wav";   // 50 ms
const char* const long_effect = "data/sfx/long.wav";     // 500 ms
const char* const music_a = "data/music/a.wav.gz";       // 200 ms each
const char* const music_b = "data/music/b.wav.gz";
const char* const music_c = "data/music/c.wav.gz";

// An audio task started on a loopback device, over a bundle of short sounds.
class AudioTask : public ::testing::Test
{
protected:
    // The variable is set in the initializer list, before SetUp starts the task; myBundle is
    // declared before myBundleEnv, so its path exists when read.
    AudioTask() : myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() )
    {
        myBundle.Write( short_effect, Tone( 50 ) );
        myBundle.Write( long_effect, Tone( 500 ) );
        myBundle.Write( music_a, PackedTone( 200, 330 ) );
        myBundle.Write( music_b, PackedTone( 200, 550 ) );
        myBundle.Write( music_c, PackedTone( 200, 660 ) );
    }
    // A failed start ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE( myTask.Start( nullptr ) ); }
    void TearDown() override { myTask.Stop(); }

    // Valid only between Start and Stop; after Stop the music part is null.
    const CAudioTaskMusicImpl& Music() const { return *myTask.GetMusicPart(); }

    // Lets ms of sound play, then runs one task update.
    void PlayFor( unsigned int ms )
    {
        // Sound advances first so the update sees what finished meanwhile.
        mySound.Advance( ms );
        myTask.Update();
    }

    // Members start in declaration order, so the loopback device exists before the task opens the
    // mixer and outlives it.
    testsupport::CLoopbackSound mySound;
    testsupport::CTempFolder myBundle;
    testsupport::CScopedEnv myBundleEnv;
    CTaskAudioSDLMixer myTask;
};

// Start reads up to five parameters by position: frequency, format name, channels, chunk size,
// mixing channels. A wrong type or unknown format name keeps the default, numbers are truncated
// (4.7 gives 4) and format names ignore case.
TEST( AudioTaskParameters, AreReadByPositionAndType )
{
    struct Case
    {
        const char* why;
        std::vector<ceng::CVariable*> params;
        int frequency;
        unsigned short format;
        int channels;
        int chunkSize;
        int mixingChannels;
    };
    const Case cases[] = {
        { "no parameters", {}, 22050, 0x8010, 2, 1024, 8 },
        { "lower-case format name",
          { new ceng::CVariableNumber( 44100 ), new ceng::CVariableString( "s16msb" ), new ceng::CVariableNumber( 1 ) },
          44100, 0x9010, 1, 1024, 8 },
        { "a text first changes nothing", { new ceng::CVariableString( "S8" ) }, 22050, 0x8010, 2, 1024, 8 },
        { "all five, numbers truncated",
          { new ceng::CVariableNumber( 11025.9 ), new ceng::CVariableString( "U8" ), new ceng::CVariableNumber( 1 ),
            new ceng::CVariableNumber( 512 ), new ceng::CVariableNumber( 4.7 ) },
          11025, 0x0008, 1, 512, 4 },
        { "unknown format name and mistyped counts",
          { new ceng::CVariableNumber( 8000 ), new ceng::CVariableString( "S24" ), new ceng::CVariableString( "two" ),
            new ceng::CVariableNumber( 256 ), new ceng::CVariableString( "8" ) },
          8000, 0x8010, 2, 256, 8 },
    };
    for( const Case& c : cases )
    {
        ceng::CParameterList params;
        for( ceng::CVariable* value : c.params )
            params.Add( value );
        // With other audio playing, Start fails after reading its parameters, so the getters show
        // what was read without opening the mixer; the flag is reset for the next case.
        platform::SetOtherAudioPlaying( true );   // Start fails, after reading the parameters
        CTaskAudioSDLMixer task;
        EXPECT_FALSE( task.Start( &params ) ) << c.why;
        EXPECT_EQ( task.GetFrequency(), c.frequency ) << c.why;
        EXPECT_EQ( task.GetFormat(), c.format ) << c.why;
        EXPECT_EQ( task.GetChannels(), c.channels ) << c.why;
        EXPECT_EQ( task.GetChunkSize(), c.chunkSize ) << c.why;
        EXPECT_EQ( task.GetMixingChannels(), c.mixingChannels ) << c.why;
        platform::SetOtherAudioPlaying( false );
    }
}

TEST( AudioTaskStart, OpensTheMixerWithItsParameters )
{
    testsupport::CLoopbackSound sound;
    testsupport::CTempFolder bundle;
    testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    bundle.Write( long_effect, Tone( 500 ) );
    ceng::CParameterList params;
    params.Add( 11025.0 );
    params.Add( std::string( "U16MSB" ) );
    params.Add( 1.0 );
    params.Add( 256.0 );
    params.Add( 3.0 );

    CTaskAudioSDLMixer task;
    ASSERT_TRUE( task.Start( &params ) );
    int frequency = 0;
    unsigned short format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 1 only while the mixer is open, and reports the spec it opened with.
    ASSERT_EQ( Mix_QuerySpec( &frequency, &format, &channels ), 1 );
    EXPECT_EQ( frequency, 11025 );
    EXPECT_EQ( format, 0x1010 );
    EXPECT_EQ( channels, 1 );
    for( int play = 0; play < 5; ++play )
        task.PlayEffect( long_effect );
    // Five plays of the 500 ms effect fill only the three mixing channels asked for.
    EXPECT_EQ( Mix_Playing( -1 ), 3 );   // three effect channels

    task.Stop();
    EXPECT_EQ( Mix_QuerySpec( &frequency, &format, &channels ), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_EQ( CachedEffects(), 0u );
    EXPECT_EQ( task.GetMusicPart(), nullptr );
}

TEST( AudioTaskStart, WithoutAudioTheTaskStaysSilent )
{
    testsupport::CLoopbackSound sound;
    platform::SetOtherAudioPlaying( true );
    CTaskAudioSDLMixer task;
    // Start fails while other audio plays; the task still accepts these lines and calls, but
    // loads, plays and caches nothing, and SetMusicVolume gives 0.
    EXPECT_FALSE( task.Start( nullptr ) );
    platform::SetOtherAudioPlaying( false );

    for( const char* line : { "PlayEffect( \"data/sfx/pop.wav\" )", "PlayMusic( \"data/sfx/loop.wav.gz\" )",
                              "PreloadEffect( \"data/sfx/pop.wav\" )", "ToggleMusic" } )
        EXPECT_TRUE( task.Execute( line ) ) << line;
    task.PlayEffect( "data/sfx/pop.wav" );
    task.PlayMusic( "data/sfx/loop.wav.gz" );
    EXPECT_EQ( task.SetMusicVolume( 0.5f ), 0 );
    task.Update();
    task.OnSuspend();
    task.OnResume();
    EXPECT_EQ( task.GetMusicPart(), nullptr );
    EXPECT_EQ( CachedEffects(), 0u );
    EXPECT_EQ( CachedMusic(), 0u );
    EXPECT_TRUE( task.SuspendIfAppLosesFocus() );
    task.Stop();
}

TEST_F( AudioTask, AnEffectPlayedTwiceIsLoadedOnceAndUnloadedWhenQuiet )
{
    // Two plays of one file share one cache entry but take two channels.
    myTask.Execute( "PlayEffect( \"data/sfx/short.wav\" )" );
    myTask.Execute( "PlayEffect( \"data/sfx/short.wav\" )" );
    EXPECT_EQ( CachedEffects(), 1u );
    EXPECT_EQ( Mix_Playing( -1 ), 2 );

    PlayFor( 20 );   // still sounding: nothing is unloaded
    EXPECT_EQ( CachedEffects(), 1u );
    // By 120 ms the 50 ms effect has ended on both channels, so the update unloads it.
    PlayFor( 100 );
    EXPECT_EQ( CachedEffects(), 0u );

    myTask.PlayEffect( short_effect );   // loaded again on demand
    EXPECT_EQ( CachedEffects(), 1u );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
}

TEST_F( AudioTask, PreloadedEffectsStayLoaded )
{
    myTask.Execute( "PreloadEffect( \"data/sfx/short.wav\" )" );
    EXPECT_EQ( CachedEffects(), 1u );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );   // preloading plays nothing

    myTask.PlayEffect( short_effect );
    myTask.PlayEffect( long_effect );
    EXPECT_EQ( CachedEffects(), 2u );   // the preloaded one was reused
    // After 600 ms both effects are quiet; the update unloads the 500 ms one but keeps the
    // preloaded one.
    PlayFor( 600 );
    ASSERT_EQ( CachedEffects(), 1u );
    EXPECT_EQ( CSDLMixerEffectData::GetList().front()->myFile, short_effect );
}

TEST_F( AudioTask, AnEffectThatDoesNotLoadSilencesNothingElse )
{
    CLogCapture log;
    // A missing file logs an error and plays nothing; the next effect still gets a channel.
    myTask.PlayEffect( "data/sfx/missing.wav" );
    EXPECT_TRUE( log.Contains( "[ERROR] The effect \"data/sfx/missing.wav\" cannot be played" ) );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    myTask.PlayEffect( short_effect );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );
}

TEST_F( AudioTask, InALoadAnEffectThatDoesNotLoadIsLookedForAndToldOnceItsLooksCharged )
{
    CLogCapture log;
    {
        // Inside a load scope a missing effect is looked for, its file calls charged to the meter,
        // then remembered: later plays in the scope charge and log nothing more.
        const ceng::CXmlLoadScope level( "Level" );
        testsupport::CFakeWorkMeter meter;
        for( int step = 0; step < 100; ++step )
        {
            myTask.PlayEffect( "data/sfx/missing.wav" );
            myTask.Update();
        }
        EXPECT_GT( meter.charged[ ceng::EWork::file_call ], 0u );
        const size_t looked = meter.charged[ ceng::EWork::file_call ];
        myTask.PlayEffect( "data/sfx/missing.wav" );
        EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], looked ) << "not looked for again";
        EXPECT_EQ( CachedEffects(), 0u );
        myTask.PlayEffect( short_effect );
        EXPECT_EQ( Mix_Playing( -1 ), 1 );
        EXPECT_GT( meter.charged[ ceng::EWork::file_call ], looked ) << "a new effect's load is charged";
    }
    // All 101 plays of the missing effect inside the scope left a single log line.
    EXPECT_EQ( log.lines.size(), 1u );
    // Outside a load each play looks again, as the menus' do.
    myTask.PlayEffect( "data/sfx/missing.wav" );
    EXPECT_EQ( log.lines.size(), 2u );
    // Preloaded, an effect that does not load is dropped.
    myTask.Execute( "PreloadEffect( \"data/sfx/missing.wav\" )" );
    EXPECT_EQ( CachedEffects(), 1u ) << "the short effect only";
}

TEST_F( AudioTask, TheFirstMusicFadesInOnceThenTheTrackLoops )
{
    // Before any music a 3000 ms fade is pending; the first PlayMusic uses it up.
    EXPECT_TRUE( Music().GetFade() );
    EXPECT_EQ( Music().GetFadeTime(), 3000u );
    myTask.Execute( "PlayMusic( \"data/music/a.wav.gz\" )" );
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_playing );
    EXPECT_FALSE( Music().GetFade() );   // used up
    EXPECT_EQ( Mix_PlayingMusic(), 1 );

    // The 200 ms track fades in once and has ended by 250 ms; the update restarts it looping,
    // still playing 700 ms later from one cache entry.
    mySound.Advance( 250 );   // a faded start plays the track once
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    myTask.Update();          // the same track again, now looping
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    EXPECT_EQ( Music().GetCurrentFile(), music_a );
    PlayFor( 700 );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    EXPECT_EQ( CachedMusic(), 1u );

    myTask.Execute( "StopMusic" );   // no fade pending: halts at once
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_stopped );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    PlayFor( 300 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );   // stopped music is not restarted by the update
}

TEST_F( AudioTask, AFadedStopMakesTheNextStartFadeIn )
{
    myTask.PlayMusic( music_a );
    PlayFor( 250 );
    myTask.Execute( "StopMusicFadeOut( 2000 )" );
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_stopped );
    EXPECT_TRUE( Music().GetFade() );   // a stop leaves the fade pending
    EXPECT_EQ( Music().GetFadeTime(), 2000u );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );

    myTask.PlayMusic( music_b );   // starts with the 2000 ms fade: once
    EXPECT_FALSE( Music().GetFade() );
    EXPECT_EQ( CachedMusic(), 1u );   // the previous track was freed
    // A faded start plays the 200 ms track once, so it has ended by 250 ms.
    mySound.Advance( 250 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
}

TEST_F( AudioTask, FadeInCommandDefaultsTo1000ms )
{
    // A different track each time: a track once set looping keeps looping.
    struct Case { const char* line; unsigned int fadeMs; };
    const Case cases[] = {
        { "PlayMusicFadeIn( \"data/music/a.wav.gz\" )", 1000 },
        { "PlayMusicFadeIn( \"data/music/b.wav.gz\", \"soon\" )", 1000 },
        { "PlayMusicFadeIn( \"data/music/c.wav.gz\", 2500.9 )", 2500 },
    };
    for( const Case& c : cases )
    {
        // Each case starts from stopped music, so the fade-in line makes the start.
        myTask.StopMusic();
        myTask.Execute( c.line );
        EXPECT_FALSE( Music().GetFade() ) << c.line;
        // A missing or non-number fade gives 1000 ms; 2500.9 is truncated to 2500.
        EXPECT_EQ( Music().GetFadeTime(), c.fadeMs ) << c.line;
        EXPECT_EQ( Mix_PlayingMusic(), 1 ) << c.line;
        mySound.Advance( 250 );
        EXPECT_EQ( Mix_PlayingMusic(), 0 ) << c.line;   // played once
        myTask.Update();
        PlayFor( 500 );
        EXPECT_EQ( Mix_PlayingMusic(), 1 ) << c.line;   // then the same track, looping
    }
}

TEST_F( AudioTask, ThePlaylistTakesOverWhenATrackEndsAndGoesRound )
{
    // Playlist tracks wait until the current track ends.
    myTask.Execute( "AddToPlaylist( \"data/music/a.wav.gz\" )" );
    myTask.Execute( "AddToPlaylist( \"data/music/b.wav.gz\" )" );
    myTask.PlayMusic( music_c );   // faded: ends by itself
    PlayFor( 250 );
    // When c ends, the update plays the list's front and moves it to the back: { a, b } becomes
    // current a with { b, a }.
    EXPECT_EQ( Music().GetCurrentFile(), music_a );
    EXPECT_EQ( Music().GetPlaylist(), ( std::list<std::string>{ music_b, music_a } ) );
    EXPECT_EQ( CachedMusic(), 1u );

    // A halt counts as an ending: the next update plays b and the list becomes { a, b }.
    Mix_HaltMusic();   // the track ends
    myTask.Update();
    EXPECT_EQ( Music().GetCurrentFile(), music_b );
    EXPECT_EQ( Music().GetPlaylist(), ( std::list<std::string>{ music_a, music_b } ) );
    Mix_HaltMusic();
    myTask.Update();
    EXPECT_EQ( Music().GetCurrentFile(), music_a );
}

TEST_F( AudioTask, MusicThatDoesNotLoadIsTriedAgainNextTime )
{
    CLogCapture log;
    // A missing track leaves the music stopped, caches nothing and keeps the fade pending; nothing
    // is remembered, so once the file exists the same name plays.
    myTask.PlayMusic( "data/music/missing.wav.gz" );
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_stopped );
    EXPECT_EQ( CachedMusic(), 0u );
    EXPECT_TRUE( Music().GetFade() );   // nothing started, so the fade is still pending
    myBundle.Write( "data/music/missing.wav.gz", PackedTone( 200 ) );
    myTask.PlayMusic( "data/music/missing.wav.gz" );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
}

TEST_F( AudioTask, PausesNestAndToggleFlipsOnlyPlayingAndPaused )
{
    // Toggle only flips between playing and paused.
    myTask.ToggleMusic();
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_stopped );   // stopped stays stopped

    myTask.PlayMusic( music_a );
    myTask.PlayEffect( long_effect );
    // Suspends nest: music and effects pause at the first, and only the second resume lets them
    // play.
    myTask.OnSuspend();
    myTask.OnSuspend();
    EXPECT_EQ( Music().GetPauseDepth(), 2 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    myTask.OnResume();
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_paused );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    myTask.OnResume();
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_playing );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
    EXPECT_EQ( Mix_Playing( -1 ), 1 );

    myTask.Execute( "ToggleMusic" );
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_paused );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    myTask.Execute( "ToggleMusic( 1, 2 )" );   // arguments are ignored
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_playing );
    EXPECT_EQ( Mix_PlayingMusic(), 1 );
}

TEST_F( AudioTask, MusicVolumeIsScaledTo128 )
{
    // Each level over the same first stretch of the track: a stopped track plays from its start.
    myTask.PlayMusic( music_a );
    // Both levels use the same window of the first 100 ms; a stopped track restarts from its
    // start, so only volume differs: 0.5 scales to 64 of 128 and halves the level.
    const double full = Rms( mySound.Advance( 100 ), 2 * 441, 2 * 3969 );
    myTask.StopMusic();
    myTask.Execute( "SetMusicVolume( 0.5 )" );
    myTask.PlayMusic( music_a );
    const double half = Rms( mySound.Advance( 100 ), 2 * 441, 2 * 3969 );
    ASSERT_GT( full, 0.05 );
    EXPECT_NEAR( half / full, 0.5, 0.001 );
}

TEST_F( AudioTask, CommandsWithMissingOrMistypedArgumentsDoNothing )
{
    // The console part is driven alone as well as through the task's Execute; each bad line must
    // answer empty and be accepted.
    ceng::CAudioConsoleImpl console( myTask );
    for( const char* line : { "PlayEffect( 5 )", "PlayEffect", "PlayEffect()", "PreloadEffect( 2 )",
                              "PlayMusic()", "PlayMusic( 1 )", "PlayMusicFadeIn( 7 )", "AddToPlaylist( 3 )",
                              "StopMusicFadeOut( \"x\" )", "StopMusicFadeOut", "SetMusicVolume( \"loud\" )",
                              "SetMusicVolume" } )
    {
        EXPECT_EQ( console.Execute( line ), "" ) << line;
        EXPECT_TRUE( myTask.Execute( line ) ) << line;
    }
    // No bad line changed anything: music stopped, 3000 ms fade pending, empty playlist and
    // caches, no channel playing.
    EXPECT_EQ( Music().GetState(), CAudioTaskMusicImpl::state_stopped );
    EXPECT_TRUE( Music().GetFade() );
    EXPECT_EQ( Music().GetFadeTime(), 3000u );
    EXPECT_TRUE( Music().GetPlaylist().empty() );
    EXPECT_EQ( CachedEffects(), 0u );
    EXPECT_EQ( CachedMusic(), 0u );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
}

TEST_F( AudioTask, NamesWithADoubleQuoteAreRefused )
{
    CLogCapture log;
    // The name goes between quotes in a console line, so a name holding a double quote is refused
    // with a warning, neither loaded nor added to the playlist.
    myTask.PlayEffect( "data/sfx/short.wav\" ); quit(); //" );
    myTask.AddToPlaylist( "a\"b" );
    EXPECT_TRUE( log.Contains( "[WARNING] The sound file name" ) );
    EXPECT_EQ( CachedEffects(), 0u );
    EXPECT_TRUE( Music().GetPlaylist().empty() );

    std::string line = "unchanged";
    // On refusal MakePlayEffectLine returns false and leaves its output untouched; otherwise it
    // writes an Audio::PlayEffect line for the name.
    EXPECT_FALSE( ceng::MakePlayEffectLine( "x\"y", line ) );
    EXPECT_EQ( line, "unchanged" );
    EXPECT_TRUE( ceng::MakePlayEffectLine( "data/sfx/pop.wav", line ) );
    EXPECT_EQ( line, "Audio::PlayEffect( \"data/sfx/pop.wav\" );" );
}

TEST_F( AudioTask, StopFreesEverythingAndClosesTheMixer )
{
    myTask.PlayMusic( music_a );
    myTask.AddToPlaylist( music_b );
    myTask.PlayEffect( long_effect );
    myTask.Execute( "PreloadEffect( \"data/sfx/short.wav\" )" );
    // Stop frees both caches, the music part with its playlist, and closes the sound system.
    myTask.Stop();
    EXPECT_EQ( myTask.GetMusicPart(), nullptr );
    EXPECT_EQ( CachedEffects(), 0u );
    EXPECT_EQ( CachedMusic(), 0u );
    EXPECT_EQ( Mix_Playing( -1 ), 0 );
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    EXPECT_TRUE( mySound.Advance( 10 ).empty() );   // the sound system is closed

    // With no parts left, even an accepted line loads nothing.
    myTask.Execute( "PlayEffect( \"data/sfx/short.wav\" )" );   // no parts: nothing
    EXPECT_EQ( CachedEffects(), 0u );
}

} // namespace
