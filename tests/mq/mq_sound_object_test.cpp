/*
 * Drives MqSoundObject and the process-wide sound system through a loopback mix, so that what is
 * heard can be measured and not assumed. Each fixture test opens sound in SetUp, builds an object
 * with some number of slots, loads a 100 ms tone into a slot and steers it by index, checking the
 * reported state and the RMS level of the samples that CLoopbackSound::Advance mixes for a span of
 * milliseconds. Other tests cover loading by file name, whether plain, gzip-packed or found
 * through the QUILLO_BUNDLE folder. They also cover the exact log line for each unusable file, the
 * latched error state, and opening and closing the device in the foreground or on a worker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mq/mq_sound_object.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_wav_data.h"
#include "platform/audio_session.h"
#include "support/log_capture.h"
#include "support/loopback_sound.h"
#include "support/own_process.h"
#include "support/sound_bytes.h"
#include "support/temp_folder.h"

using testsupport::Bytes;
using testsupport::CLogCapture;
using testsupport::Rms;

namespace {

// 100 ms of a 440 Hz tone at 22050 Hz.
std::unique_ptr<MqWavData> Tone100ms()
{
    // 2205 samples at 22050 Hz last 2205 / 22050 = 0.1 s; the bytes form a complete WAV file,
    // header included, which initWithData parses.
    const Bytes file = testsupport::WavFile( testsupport::SineSamples16( 2205 ) );
    return MqWavData::initWithData( &file );
}

class MqSoundObjectTest : public ::testing::Test
{
protected:
    // Sound objects made without an open device latch an error, as
    // GeneratingSlotsWithoutSoundLatchesTheError shows, so every fixture test needs this to
    // succeed first.
    void SetUp() override { ASSERT_TRUE( MqSoundObject::beginSound() ); }

    // Advance( ms ) returns interleaved stereo floats, 2 × 441 per 10 ms at 44100 Hz as the size
    // checks below show, and an empty vector while no device is open.
    testsupport::CLoopbackSound mySound;
};

TEST_F( MqSoundObjectTest, SlotsPlayPauseResumeAndStop )
{
    auto sound = MqSoundObject::initWithSoundNum( 2 );
    ASSERT_FALSE( sound->isError() );
    sound->updataWithSoundData( *Tone100ms(), 0 );
    ASSERT_FALSE( sound->isError() );
    // A loaded slot that has never played reports state_initial, not state_stopped.
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_initial );
    EXPECT_EQ( sound->getStateForIdx( 2 ), MqSoundObject::state_none );   // one past the last slot

    sound->playForIdx( 0 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_playing );
    // 40 ms into a 100 ms tone, so it must still be audible.
    EXPECT_GT( Rms( mySound.Advance( 40 ) ), 0.05 );

    sound->pauseForIdx( 0 );
    sound->pauseForIdx( 0 );   // a second pause changes nothing
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_paused );
    EXPECT_EQ( Rms( mySound.Advance( 300 ) ), 0.0 );   // paused time does not count
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_paused );

    sound->resumeForIdx( 0 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_playing );
    mySound.Advance( 30 );
    sound->resumeForIdx( 0 );   // playing: not restarted, so it ends on time
    // Timeline: 40 ms before the pause plus 30 ms gives 70 ms played, and 80 ms more makes 150 ms,
    // past the tone's end. Had the second resume restarted the slot, only 80 ms of a fresh 100 ms
    // run would have passed and it would still be playing.
    mySound.Advance( 80 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_stopped );

    sound->resumeForIdx( 0 );   // stopped: plays again from the beginning
    // 60 ms into the fresh run, short of 100 ms, so state_playing is expected; a resume that did
    // nothing would have left state_stopped.
    mySound.Advance( 60 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_playing );
    sound->stopForIdx( 0 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_stopped );

    EXPECT_EQ( sound->getStateForIdx( 1 ), MqSoundObject::state_initial );
    sound->resumeForIdx( 1 );   // never played: nothing to resume
    EXPECT_EQ( sound->getStateForIdx( 1 ), MqSoundObject::state_initial );
}

TEST_F( MqSoundObjectTest, LoopingSlotsPlayOnUntilLoopingEnds )
{
    auto sound = MqSoundObject::initWithSoundNum( 1 );
    sound->updataWithSoundData( *Tone100ms(), 0 );
    sound->setLoop( 1, 0 );
    sound->playForIdx( 0 );
    // The offset 2 × 441 × 30 floats skips the first 300 ms, so only the last 50 ms, inside the
    // fourth 100 ms round, is measured.
    EXPECT_GT( Rms( mySound.Advance( 350 ), 2 * 441 * 30 ), 0.05 );   // still sounding in its fourth round
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_playing );
    sound->setLoop( 0, 0 );
    // With looping off, the current round still finishes; at most 100 ms of it remains, so 150 ms
    // is enough for the slot to stop.
    mySound.Advance( 150 );
    EXPECT_EQ( sound->getStateForIdx( 0 ), MqSoundObject::state_stopped );
}

TEST_F( MqSoundObjectTest, VolumeIsALinearGain )
{
    auto sound = MqSoundObject::initWithSoundNum( 1 );
    auto tone = Tone100ms();
    double level[ 2 ] = {};
    const float gains[ 2 ] = { 1.0f, 0.5f };
    for( int i = 0; i < 2; ++i )
    {
        // Each round reloads the tone into slot 0 and plays it from the start with the next gain.
        sound->updataWithSoundData( *tone, 0 );
        sound->setVolume( gains[ i ], 0 );
        sound->playForIdx( 0 );
        const std::vector<float> mix = mySound.Advance( 120 );
        level[ i ] = Rms( mix, 2 * 441, 2 * 3969 );   // 10 ms .. 90 ms, past any gain ramp
    }
    ASSERT_GT( level[ 0 ], 0.05 );
    // RMS scales in proportion to a constant gain, so half volume must give half the level; a
    // tolerance of 0.001 leaves no room for a power or decibel curve.
    EXPECT_NEAR( level[ 1 ] / level[ 0 ], 0.5, 0.001 );
}

TEST_F( MqSoundObjectTest, AFailedLoadLatchesTheObjectUntilItIsGone )
{
    auto sound = MqSoundObject::initWithSoundNum( 2 );
    // Slot 1 holds good data before slot 0 fails, so the checks below show that the failure also
    // silences a slot that had loaded fine.
    sound->updataWithSoundData( *Tone100ms(), 1 );
    CLogCapture log;
    sound->updataWithResName( "/nonexistent/effect.wav", MqSoundObject::data_wav, 0 );
    EXPECT_TRUE( sound->isError() );
    EXPECT_TRUE( log.Contains( "[ERROR] The sound file \"/nonexistent/effect.wav\" cannot be read" ) );
    EXPECT_TRUE( log.Contains( "[ERROR] Sound slot 0 is left silent: there is no data.\n" ) );

    // Every slot refuses now, the good one too; a reload still runs but clears nothing.
    sound->playForIdx( 1 );
    // A latched object reports state_none, the value used for slots that do not exist, even for
    // its loaded slot.
    EXPECT_EQ( sound->getStateForIdx( 1 ), MqSoundObject::state_none );
    EXPECT_EQ( Rms( mySound.Advance( 50 ) ), 0.0 );
    sound->updataWithSoundData( *Tone100ms(), 0 );
    // Good data loaded after the failure still leaves isError set; only a new object starts clean.
    EXPECT_TRUE( sound->isError() );

    // A fresh object plays again.
    auto fresh = MqSoundObject::initWithSoundNum( 1 );
    fresh->updataWithSoundData( *Tone100ms(), 0 );
    fresh->playForIdx( 0 );
    EXPECT_EQ( fresh->getStateForIdx( 0 ), MqSoundObject::state_playing );
}

TEST_F( MqSoundObjectTest, CallsOnSlotsThatDoNotExistDoNothing )
{
    // Zero slots make a valid object, not an error.
    auto none = MqSoundObject::initWithSoundNum( 0 );
    EXPECT_FALSE( none->isError() );
    auto one = MqSoundObject::initWithSoundNum( 1 );
    for( MqSoundObject* sound : { none.get(), one.get() } )
    {
        // Every index past the end must be refused, including the largest unsigned value, where
        // idx + 1 would wrap to 0.
        for( unsigned int idx : { 1u, 7u, 0xFFFFFFFFu } )
        {
            // An object with no slots has index 0 out of range already, so its first pass tries 0
            // in place of 1.
            if( sound == none.get() && idx == 1u )
                idx = 0u;
            sound->updataWithSoundData( *Tone100ms(), idx );
            sound->playForIdx( idx );
            sound->pauseForIdx( idx );
            sound->resumeForIdx( idx );
            sound->setLoop( 1, idx );
            sound->setVolume( 0.5f, idx );
            sound->stopForIdx( idx );
            EXPECT_EQ( sound->getStateForIdx( idx ), MqSoundObject::state_none ) << idx;
            // setBufferData reports false for a slot that does not exist.
            EXPECT_FALSE( sound->setBufferData( *Tone100ms(), idx ) ) << idx;
        }
        // Calls on missing slots are ignored; they do not latch the object's error.
        EXPECT_FALSE( sound->isError() );
    }
    EXPECT_EQ( Rms( mySound.Advance( 50 ) ), 0.0 );
}

TEST_F( MqSoundObjectTest, ObjectsLoadFromFileNames )
{
    testsupport::CTempFolder folder;
    const Bytes wav = testsupport::WavFile( testsupport::SineSamples16( 2205 ) );
    const Bytes packed = testsupport::GzipMember( wav );
    // Write returns the created file's path; the .gz file holds the same WAV bytes packed as one
    // gzip member.
    const std::string plain = folder.Write( "data/sfx/tone.wav", std::string( wav.begin(), wav.end() ) ).string();
    const std::string gzipped = folder.Write( "data/sfx/tone.wav.gz", std::string( packed.begin(), packed.end() ) ).string();

    auto fromWav = MqSoundObject::initWithResNames( { plain, plain }, MqSoundObject::data_wav );
    auto fromGzip = MqSoundObject::initWithResNames( { gzipped }, MqSoundObject::data_gzip_wav );
    // The second name is gzip-packed but declared data_wav, so its bytes fail the WAV parse, and
    // the whole object reports an error although its first slot loaded.
    auto gzipAsWav = MqSoundObject::initWithResNames( { plain, gzipped }, MqSoundObject::data_wav );
    EXPECT_FALSE( fromWav->isError() );
    EXPECT_FALSE( fromGzip->isError() );
    EXPECT_TRUE( gzipAsWav->isError() );

    // With QUILLO_BUNDLE pointing at the temporary folder, a relative name plus a separately given
    // extension, "data/sfx/tone" and "wav", is looked up there.
    testsupport::CScopedEnv bundle( "QUILLO_BUNDLE", folder.Path().c_str() );
    auto fromBundle = MqSoundObject::initWithResNames( { "data/sfx/tone" }, { "wav" } );
    // One missing file out of two is enough to set the object's error.
    auto missing = MqSoundObject::initWithResNames( { "data/sfx/tone", "data/sfx/none" }, { "wav", "wav" } );
    EXPECT_FALSE( fromBundle->isError() );
    EXPECT_TRUE( missing->isError() );

    // Every slot comes loaded and attached: it plays at once.
    fromGzip->playForIdx( 0 );
    fromBundle->playForIdx( 0 );
    fromWav->playForIdx( 1 );
    EXPECT_EQ( fromGzip->getStateForIdx( 0 ), MqSoundObject::state_playing );
    EXPECT_EQ( fromBundle->getStateForIdx( 0 ), MqSoundObject::state_playing );
    EXPECT_EQ( fromWav->getStateForIdx( 1 ), MqSoundObject::state_playing );
    EXPECT_GT( Rms( mySound.Advance( 50 ) ), 0.05 );
}

TEST( MqSoundData, AFileThatCannotBeUsedIsNamedWithWhereItWasLookedFor )
{
    testsupport::CTempFolder folder;
    // 100 samples make a valid file; its only use below is the case that must fail for being plain
    // WAV read as gzip.
    const Bytes wav = testsupport::WavFile( testsupport::SineSamples16( 100 ) );
    folder.Write( "data/sfx/plain.wav", std::string( wav.begin(), wav.end() ) );
    testsupport::CScopedEnv bundle( "QUILLO_BUNDLE", folder.Path().c_str() );
    const std::string bundleFolder = folder.Path().string();
    struct Case
    {
        const char* name;
        unsigned int type;
        std::string error;
    };
    // A missing relative name is reported with the bundle folder it was looked for in; a missing
    // absolute path is reported without one.
    const Case cases[] = {
        { "data/sfx/music.wav.gz", MqSoundObject::data_gzip_wav,
          "[ERROR] The sound file \"data/sfx/music.wav.gz\" cannot be read (not in the bundle folder " +
              ceng::QuotedFileName( bundleFolder ) + ").\n" },
        { "data/sfx/effect.wav", MqSoundObject::data_wav,
          "[ERROR] The sound file \"data/sfx/effect.wav\" cannot be read (not in the bundle folder " +
              ceng::QuotedFileName( bundleFolder ) + ").\n" },
        { "/nonexistent/music.wav.gz", MqSoundObject::data_gzip_wav,
          "[ERROR] The sound file \"/nonexistent/music.wav.gz\" cannot be read.\n" },
        { "data/sfx/plain.wav", MqSoundObject::data_gzip_wav,
          "[ERROR] The sound file \"data/sfx/plain.wav\" is not gzip-packed sound data.\n" },
        { "data/sfx/huge.wav", MqSoundObject::data_wav,
          "[ERROR] The sound file \"data/sfx/huge.wav\" cannot be read: it holds 73400320 bytes, more than the 64 MiB "
          "a sound file may.\n" },
        { "data/sfx/text.wav", MqSoundObject::data_wav,
          "[ERROR] The sound file \"data/sfx/text.wav\" cannot be played: it is not a RIFF/WAVE file with a \"fmt \" "
          "chunk followed directly by a \"data\" chunk.\n" },
    };
    folder.Write( "data/sfx/text.wav", "not a sound at all, but long enough to be looked at as one" );
    // 70 << 20 is 73400320 bytes, above the 64 MiB limit of 67108864; resize_file pads the real
    // WAV with zeros, so only its size is wrong.
    std::filesystem::resize_file( folder.Write( "data/sfx/huge.wav", std::string( wav.begin(), wav.end() ) ),
                                  std::uintmax_t( 70 ) << 20 );
    for( const Case& c : cases )
    {
        CLogCapture log;
        EXPECT_TRUE( MqSoundObject::createSoundData( c.name, c.type )->isError() ) << c.name;
        ASSERT_FALSE( log.lines.empty() ) << c.name;
        // Only the last log line is compared, so lines logged earlier during the same load do not
        // matter.
        EXPECT_EQ( log.lines.back(), c.error ) << c.name;
    }
}

TEST_F( MqSoundObjectTest, GeneratingSlotsWithoutSoundLatchesTheError )
{
    // Closing the device that SetUp opened makes buffer generation through OpenAL's alGenBuffers
    // fail.
    MqSoundObject::endSound();
    CLogCapture log;
    auto sound = MqSoundObject::initWithSoundNum( 2 );
    EXPECT_TRUE( sound->isError() );
    // The OpenAL error code is kept on the object as well as logged.
    EXPECT_NE( sound->getLastALError(), 0u );
    EXPECT_TRUE( log.Contains( "[ERROR] alGenBuffers :" ) );
}

TEST( MqSoundSystem, StaysClosedWhileAnotherApplicationPlaysAudio )
{
    if( testsupport::RanInOwnProcess() )
        return;   // "sound is off" is said once per process
    testsupport::CLoopbackSound sound;
    CLogCapture log;
    platform::SetOtherAudioPlaying( true );
    EXPECT_TRUE( MqSoundObject::isPlayingOtherSound() );
    EXPECT_FALSE( MqSoundObject::beginSound() );
    // The repeated refusal must not log again: the count below requires exactly one "sound is off"
    // line.
    EXPECT_FALSE( MqSoundObject::beginSound() );
    EXPECT_TRUE( sound.Advance( 10 ).empty() );   // no device was opened
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "sound is off" ) != std::string::npos; } ),
               1 );

    platform::SetOtherAudioPlaying( false );
    EXPECT_TRUE( MqSoundObject::beginSound() );
    EXPECT_TRUE( MqSoundObject::beginSound() );   // already open
    // 2 × 441 floats is 10 ms of stereo at 44100 Hz, so the device is open and mixing.
    EXPECT_EQ( sound.Advance( 10 ).size(), 2u * 441u );
    MqSoundObject::endSound();
    EXPECT_TRUE( sound.Advance( 10 ).empty() );
    MqSoundObject::endSound();   // closing twice is harmless
}

TEST( MqSoundSystem, ABackgroundOpenIsTakenByTheNextBeginOrEnd )
{
    testsupport::CLoopbackSound sound;
    MqSoundObject::beginSoundInBackground();
    // While the first worker still runs, a second request starts no second one.
    MqSoundObject::beginSoundInBackground();   // one worker at a time
    // beginSound takes the device the worker opened; it does not open another.
    EXPECT_TRUE( MqSoundObject::beginSound() );
    EXPECT_EQ( sound.Advance( 10 ).size(), 2u * 441u ) << "the worker's device is the open one";
    MqSoundObject::beginSoundInBackground();   // already open: nothing to begin
    EXPECT_EQ( sound.Advance( 10 ).size(), 2u * 441u );

    // Closing while a worker still opens waits for it and closes what it made.
    MqSoundObject::endSound();
    MqSoundObject::beginSoundInBackground();
    // The end right after a background begin has to wait for the worker; otherwise a device opened
    // afterwards would stay open and Advance would not come back empty.
    MqSoundObject::endSound();
    EXPECT_TRUE( sound.Advance( 10 ).empty() );
    EXPECT_TRUE( MqSoundObject::beginSound() ) << "opens again on demand";
    EXPECT_EQ( sound.Advance( 10 ).size(), 2u * 441u );
}

TEST( MqSoundSystem, ADeviceThatCannotBeOpenedLeavesSoundOffAndSaysSoOnce )
{
    if( testsupport::RanInOwnProcess() )
        return;   // "sound is off" is said once per process
    testsupport::CLoopbackSound sound;
    MqUseMissingSoundDevice( true );
    CLogCapture log;
    MqSoundObject::beginSoundInBackground();
    // The log is written only by the callers' thread: the worker's failure is said when taken.
    EXPECT_FALSE( MqSoundObject::beginSound() );
    // The worker's failure is logged once when taken; a repeated beginSound adds no second line,
    // as the size check shows.
    EXPECT_FALSE( MqSoundObject::beginSound() );
    EXPECT_TRUE( sound.Advance( 10 ).empty() );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ].rfind( "[WARNING] No sound device can be opened (alcOpenDevice :[", 0 ), 0u ) << log.lines[ 0 ];
    EXPECT_NE( log.lines[ 0 ].find( "]): sound is off." ), std::string::npos ) << log.lines[ 0 ];
    // Without a device, creating slots fails and latches the error, as in the foreground case.
    auto objects = MqSoundObject::initWithSoundNum( 1 );
    EXPECT_TRUE( objects->isError() ) << "nothing plays without a device";

    MqUseMissingSoundDevice( false );
    // Once a device can be opened, beginSound succeeds again: a failed open leaves nothing
    // latched.
    EXPECT_TRUE( MqSoundObject::beginSound() );
    EXPECT_EQ( sound.Advance( 10 ).size(), 2u * 441u );
}

} // namespace
