/*
 * Tests QuilloSound's playlist and its process-wide begin and end through a fake
 * IQuilloSoundEngine that turns each engine call into a line of text. The fixture installs the
 * fake in its constructor. Its destructor ends sound and removes both the engine and the
 * play-on-start option, because that state outlives any single playlist. Each test runs playlist
 * calls, then compares the lines recorded since the last Take with the expected sequence, such as
 * the stop, unload, load, volume and start that switching tracks produces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mq/quillo_sound.h"
#include "support/own_process.h"

namespace {

// Records every engine call as text, e.g. "load b.m4a 1 1".
class CFakeEngine : public IQuilloSoundEngine
{
public:
    bool IsPlayingOtherSound() override { return otherSound; }
    // Returns initStatus so a test can make initialisation fail; the rate is recorded as an
    // integer, so 44100.0f becomes "init 44100".
    int Initialize( float rate ) override { return Record( "init " + std::to_string( int( rate ) ), initStatus ); }
    int Teardown() override { return Record( "teardown" ); }
    int LoadTrack( const char* path, bool addToQueue, bool loadAtOnce ) override
    {
        // The two flags print as 0 or 1, so "load a.m4a 1 1" means added to the queue and loaded
        // at once.
        return Record( std::string( "load " ) + path + " " + std::to_string( addToQueue ) + " " +
                       std::to_string( loadAtOnce ) );
    }
    int UnloadTrack() override { return Record( "unload" ); }
    int Start() override { return Record( "start" ); }
    int Stop( bool stopAtEnd ) override { return Record( "stop " + std::to_string( stopAtEnd ) ); }
    int Pause() override { return Record( "pause" ); }
    // std::to_string gives six decimals; keeping four characters turns 0.5 into "0.50" and 0.25
    // into "0.25".
    int SetVolume( float volume ) override { return Record( "volume " + std::to_string( volume ).substr( 0, 4 ) ); }

    // Each recorded call returns status, which is 0 unless a caller passes another.
    int Record( const std::string& call, int status = 0 )
    {
        calls.push_back( call );
        return status;
    }

    bool otherSound = false;
    int initStatus = 0;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
// A newly loaded track gets the kept volume (0.5 at first) before it starts.
const Calls switch_to_a = { "stop 0", "unload", "load a.m4a 1 1", "volume 0.50", "start" };
// Both sequences stop and unload whatever was loaded before they load the new track.
const Calls switch_to_b = { "stop 0", "unload", "load b.m4a 1 1", "volume 0.50", "start" };

// Read through MusicOption once the volume test installs it as the play-on-start option; flipping
// it turns music off or on.
bool theMusicOption = true;
bool MusicOption()
{
    return theMusicOption;
}

// A playlist on the fake engine, begun, with the files given.
class QuilloSoundTest : public ::testing::Test
{
protected:
    QuilloSoundTest() { QuilloSound::setEngine( &myEngine ); }
    ~QuilloSoundTest() override
    {
        QuilloSound::endSound();   // the playlist's begun state is process-wide
        QuilloSound::setEngine( nullptr );
        QuilloSound::setPlayOnStartOption( nullptr );
    }

    void Begin( std::initializer_list<const char*> files )
    {
        ASSERT_TRUE( QuilloSound::beginSound() );
        for( const char* file : files )
            mySound.addFile( file );
        // Calls made while adding files are dropped, so each test sees only its own steps.
        myEngine.calls.clear();
    }

    // The calls made by one step, forgotten afterwards.
    Calls Take()
    {
        Calls calls;
        // Swapping leaves the engine's list empty for the next step.
        calls.swap( myEngine.calls );
        return calls;
    }

    CFakeEngine myEngine;
    QuilloSound mySound;
};

TEST_F( QuilloSoundTest, BeginsOnceUnlessOtherAudioPlays )
{
    if( testsupport::RanInOwnProcess() )
        return;   // the engine's initialised flag outlives its teardown: a fresh process has none
    myEngine.otherSound = true;
    EXPECT_FALSE( QuilloSound::beginSound() );
    EXPECT_TRUE( Take().empty() ) << "nothing is started while other audio plays";

    // A nonzero status from Initialize means no device: beginSound fails and the engine is not
    // marked initialised.
    myEngine.initStatus = 5;
    myEngine.otherSound = false;
    EXPECT_FALSE( QuilloSound::beginSound() ) << "no device";
    EXPECT_FALSE( QuilloSound::initializedSoundEngine() );

    myEngine.initStatus = 0;
    Take();
    EXPECT_TRUE( QuilloSound::beginSound() );
    // The engine is initialised at 44100 Hz, and only once.
    EXPECT_EQ( Take(), Calls{ "init 44100" } );
    EXPECT_TRUE( QuilloSound::beginSound() );
    EXPECT_TRUE( Take().empty() ) << "already running";

    QuilloSound::endSound();
    EXPECT_EQ( Take(), Calls{ "teardown" } );
    EXPECT_TRUE( QuilloSound::initializedSoundEngine() ) << "teardown does not clear the flag";
}

TEST_F( QuilloSoundTest, DoesNothingBeforeTheEngineBegins )
{
    if( testsupport::RanInOwnProcess() )
        return;   // no earlier begin in the process
    // Without a begun engine the playlist still counts its files, but it sends nothing to the
    // engine and stays on track 0.
    mySound.addFile( "a.m4a" );
    mySound.addFile( "b.m4a" );
    mySound.play();
    mySound.playNext();
    mySound.pause();
    mySound.stop();
    EXPECT_TRUE( Take().empty() );
    EXPECT_EQ( mySound.soundCount(), 2 );
    EXPECT_EQ( mySound.currentSoundNo(), 0 );
}

TEST_F( QuilloSoundTest, PlaylistSteps )
{
    struct Step { const char* why; std::vector<const char*> files; std::vector<int> script; Calls calls; int current; };
    // Script codes: an index plays that track; -10 play, -11 playNext, -12 pause, -13 stop,
    // -14 selects track 1, -15 selects track 2.
    const int play = -10, next = -11, pause = -12, stop = -13, select1 = -14, select2 = -15;
    const Step steps[] = {
        { "the first play loads track 0", { "a.m4a", "b.m4a" }, { play }, switch_to_a, 0 },
        { "playNext with one file does nothing", { "a.m4a" }, { next }, {}, 0 },
        { "playNext with two files moves on", { "a.m4a", "b.m4a" }, { next }, switch_to_b, 1 },
        { "and wraps to the first", { "a.m4a", "b.m4a" }, { next, next }, [] {
              // From the start, playNext moves to track 1, and a second call wraps back to track
              // 0.
              Calls calls = switch_to_b;
              calls.insert( calls.end(), switch_to_a.begin(), switch_to_a.end() );
              return calls;
          }(), 0 },
        { "index -1 is ignored", { "a.m4a", "b.m4a" }, { -1 }, {}, 0 },
        { "the file count is ignored", { "a.m4a", "b.m4a" }, { 2 }, {}, 0 },
        { "the loaded track again only starts", { "a.m4a" }, { 0, 0 }, [] {
              // Playing the track that is already loaded only sends another start.
              Calls calls = switch_to_a;
              calls.push_back( "start" );
              return calls;
          }(), 0 },
        { "pause then play resumes without reloading", { "a.m4a", "b.m4a" }, { 1, pause, play }, [] {
              // Pause keeps the track loaded, so play only starts it.
              Calls calls = switch_to_b;
              calls.insert( calls.end(), { "pause", "start" } );
              return calls;
          }(), 1 },
        { "stop then play reloads", { "a.m4a", "b.m4a" }, { 1, stop, play }, [] {
              // Stop sends "stop 0", and the next play goes through a full reload of track 1.
              Calls calls = switch_to_b;
              calls.push_back( "stop 0" );
              calls.insert( calls.end(), switch_to_b.begin(), switch_to_b.end() );
              return calls;
          }(), 1 },
        { "selecting a track loads nothing", { "a.m4a", "b.m4a" }, { select1 }, {}, 1 },
        { "and play then loads it", { "a.m4a", "b.m4a" }, { select1, play }, switch_to_b, 1 },
        { "selecting past the files is ignored", { "a.m4a", "b.m4a" }, { select2, play }, switch_to_a, 0 },
        { "selecting another track than the loaded one reloads at play", { "a.m4a", "b.m4a" }, { 0, select1, play },
          [] {
              // Track 0 is loaded; selecting 1 sends nothing until play, which then switches
              // tracks.
              Calls calls = switch_to_a;
              calls.insert( calls.end(), switch_to_b.begin(), switch_to_b.end() );
              return calls;
          }(), 1 },
    };
    // One begin serves the whole table; each step gets a fresh playlist, and Take drops the calls
    // its files caused.
    ASSERT_TRUE( QuilloSound::beginSound() );
    for( const Step& step : steps )
    {
        QuilloSound sound;
        for( const char* file : step.files )
            sound.addFile( file );
        Take();
        for( int code : step.script )
        {
            if( code == play )
                sound.play();
            else if( code == next )
                sound.playNext();
            else if( code == pause )
                sound.pause();
            else if( code == stop )
                sound.stop();
            else if( code == select1 || code == select2 )
                sound.selectForIdx( code == select1 ? 1 : 2 );
            else
                sound.playForIdx( code );
        }
        EXPECT_EQ( Take(), step.calls ) << step.why;
        EXPECT_EQ( sound.currentSoundNo(), step.current ) << step.why;
    }
}

TEST_F( QuilloSoundTest, VolumeReachesTheEngineOnlyWhileMusicIsOn )
{
    Begin( { "a.m4a" } );
    // A new playlist starts at half volume.
    EXPECT_FLOAT_EQ( mySound.getBGMVolume(), 0.5f );

    mySound.setBGMVolume( 0.25f );
    EXPECT_EQ( Take(), Calls{ "volume 0.25" } ) << "the option reads as on by default";

    // With MusicOption installed and reading false, the new volume is kept but not sent to the
    // engine.
    QuilloSound::setPlayOnStartOption( &MusicOption );
    theMusicOption = false;
    mySound.setBGMVolume( 0.75f );
    EXPECT_TRUE( Take().empty() );
    EXPECT_FLOAT_EQ( mySound.getBGMVolume(), 0.75f ) << "kept all the same";

    theMusicOption = true;
    mySound.setBGMVolume( 0.5f );
    // With music on again, the next volume change reaches the engine.
    EXPECT_EQ( Take(), Calls{ "volume 0.50" } );
}

} // namespace
