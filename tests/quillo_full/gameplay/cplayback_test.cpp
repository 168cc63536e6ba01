/*
 * Tests the recording and replay of play. A recorder keeps a list of actions in memory and, once
 * it has a level, writes a running text file in the player's folder: the level on the first line,
 * then one "action|step|x|y|stroke" line per action, with each stroke saved to a numbered file of
 * its own. A player reads either that format or an XML recording, checks every field and file,
 * queues the records, and performs them on each Update through a mouse controller. The fixture
 * gives each test its own folder and logs pointer events and script calls into one list, so each
 * replayed update reads as a trace string.
 */
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"

namespace {

using quillo::CPlaybackPlayer;
using quillo::CPlaybackRecorder;
// Events as strings in the order they happened, compared as whole vectors in the expectations.
typedef std::vector<std::string> Calls;
typedef ceng::math::CVector2<float> Vec;

// The recorder's running file, named relative to the player's folder; LinesOf and XmlSavePath
// resolve it inside the folder the fixture sets up.
const char* const tmp_name = "data/recordings/temp/current_recording.tmp";

// The lines of a file of the player's folder.
Calls LinesOf( const std::string& name )
{
    // If the file is missing, the first getline fails and the result is an empty vector rather
    // than an error.
    std::ifstream file( ceng::XmlSavePath( name ) );
    Calls lines;
    for( std::string line; std::getline( file, line ); )
        lines.push_back( line );
    return lines;
}

void WriteText( const std::string& name, const std::string& text )
{
    // The temporary stream is flushed and closed at the end of the statement, so the player that
    // reads the file next sees all of the text.
    std::ofstream( ceng::XmlSavePath( name ), std::ios::trunc ) << text;
}

// A controller that writes down the pointer events it gets and, through its listener, the
// strokes it is handed.
class CLoggingController : public quillo::CMouseController
{
public:
    // Holds the fixture's list by reference, so the list must outlive the controller; the fixture
    // declares calls before controller for that reason.
    explicit CLoggingController( Calls& calls ) : myCalls( calls ) {}
    // The overrides only log the event and do not call the base class, so replayed taps have no
    // effect on the physics. Positions are cut to int, so 7.9 logs as 7.
    void MouseMove( const Vec& p ) override
    {
        myCalls.push_back( "move " + std::to_string( static_cast<int>( p.x ) ) + "," + std::to_string( static_cast<int>( p.y ) ) );
    }
    void MouseButtonDown( unsigned int button ) override { myCalls.push_back( "down " + std::to_string( button ) ); }
    void MouseButtonUp( unsigned int button ) override { myCalls.push_back( "up " + std::to_string( button ) ); }

private:
    Calls& myCalls;
};

class PlaybackTest : public ::testing::Test
{
protected:
    PlaybackTest() : controller( calls )
    {
        controller.SetPhysicsTask( &task );
        controller.SetListener( &heard );
        scripttest::StartGameTaskStandIn();
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) { calls.push_back( "game " + line ); };
    }
    // Clears the static hook, whose lambda captures this fixture, so that no later test calls into
    // a destroyed object.
    ~PlaybackTest() override { scripttest::CGameTaskStandIn::target = nullptr; }

    // A player loaded from text of the temporary format, attached to the controller.
    void LoadTmp( CPlaybackPlayer& player, const std::string& text )
    {
        // Every load reuses the name "fixture.tmp", overwriting the previous text; the warnings
        // checked further down name this file.
        WriteText( "fixture.tmp", text );
        player.LoadFromFile( "fixture.tmp" );
        // The controller is attached after loading. Without a controller, Update drops records
        // without performing them, as the reset test shows.
        player.SetMouseController( &controller );
    }

    // Runs updates, returning what each performed ("|" between updates).
    std::string Run( CPlaybackPlayer& player, int updates )
    {
        std::string trace;
        for( int i = 0; i < updates; ++i )
        {
            // The list is cleared before each update so that the trace holds only that update's
            // calls. "|" closes every update, even an empty one, so "||" means two updates that
            // performed nothing.
            calls.clear();
            player.Update();
            for( const std::string& call : calls )
                trace += call + ";";
            trace += "|";
        }
        return trace;
    }

    // The stroke a recorder hears.
    static quillo::CMousePath Stroke( const Vec& from, const Vec& to )
    {
        // Builds a stroke from the points LineStroke lays along the segment, as the controller
        // would pass it to the recorder's listener.
        quillo::CMousePath path;
        for( const Vec& p : testsupport::LineStroke( from, to, 6.0f ) )
            path.AddPoint( p );
        return path;
    }

    testsupport::CDrawingBed bed;
    // A folder of its own, as tests run in parallel and every recorder writes the same names.
    testsupport::CScopedEnv documents{ "QUILLO_DOCUMENTS", bed.folder.Path().c_str() };
    quillo::CPhysicsTask task;
    Calls calls;
    CLoggingController controller;
    testsupport::CControllerLog heard;
};

TEST_F( PlaybackTest, RecorderWritesOneLinePerActionInTheOrderRecorded )
{
    // Worked trace: 120 updates put the tick at 120. OnReset writes "5|120|0|0|", a left click
    // writes "4|…" and a right click writes "1|…". One more Update makes the tick 121 for the last
    // click, giving four action lines below the level line.
    CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level07.xml" );
    for( int i = 0; i < 120; ++i )
        recorder.Update();
    recorder.OnReset();
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 30, -4 ) );
    recorder.OnMouseRightClick( ceng::CPoint<int>( 7, 8 ) );
    recorder.Update();
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 1, 2 ) );
    EXPECT_EQ( LinesOf( tmp_name ),
               ( Calls{ "data/levels/level07.xml", "5|120|0|0|", "4|120|30|-4|", "1|120|7|8|", "4|121|1|2|" } ) );
    EXPECT_EQ( recorder.GetActions().size(), 4u );
}

TEST_F( PlaybackTest, AfterResetOnlyTheLevelLineRemainsAndTheListIsEmpty )
{
    CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level02.xml" );
    recorder.Update();
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 1, 1 ) );
    // Reset, unlike OnReset, clears the list and the tick and starts the running file over with
    // only the level line, so the earlier action lines are gone.
    recorder.Reset();
    EXPECT_EQ( LinesOf( tmp_name ), Calls{ "data/levels/level02.xml" } ) << "the level change line is overwritten";
    EXPECT_TRUE( recorder.GetActions().empty() );
    EXPECT_EQ( recorder.GetTick(), 0u );
}

TEST_F( PlaybackTest, WithoutALevelNothingIsWrittenAndResetRecordsNoLevelChange )
{
    CPlaybackRecorder recorder;
    // With no level set, an action is kept in memory but no running file is created.
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 1, 1 ) );
    EXPECT_FALSE( std::filesystem::exists( ceng::XmlSavePath( tmp_name ) ) );
    EXPECT_EQ( recorder.GetActions().size(), 1u ) << "kept in memory";
    recorder.Reset();
    // After Reset the file exists and its first line is empty; no line with action 5 is written.
    EXPECT_EQ( LinesOf( tmp_name ), Calls{ "" } ) << "a fresh file for the (empty) level, no level change";
    EXPECT_TRUE( recorder.GetActions().empty() );
}

TEST_F( PlaybackTest, RecorderListensToTheControllerWhileItLives )
{
    {
        CPlaybackRecorder recorder;
        // Attaching the controller makes the recorder its listener; the recorder's destructor
        // detaches it, so the controller never keeps a pointer to a dead recorder.
        recorder.SetMouseController( &controller );
        EXPECT_EQ( controller.GetListener(), &recorder );
    }
    EXPECT_EQ( controller.GetListener(), nullptr );
}

TEST_F( PlaybackTest, StrokesAreNumberedFilesReadBackFromTheSamePlace )
{
    CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level03.xml" );
    quillo::CMousePath first = Stroke( Vec( 10, 10 ), Vec( 100, 10 ) );
    quillo::CMousePath second = Stroke( Vec( 10, 50 ), Vec( 10, 200 ) );
    // The first stroke uses mouse_path_1.xml. Reset empties the list but not the stroke counter,
    // so the second stroke, drawn at tick 1 after one Update, is written as action 2 naming
    // mouse_path_2.xml.
    recorder.OnMouseDrawing( &first );
    recorder.Reset();
    recorder.Update();
    recorder.OnMouseDrawing( &second );
    EXPECT_EQ( LinesOf( tmp_name ),
               ( Calls{ "data/levels/level03.xml", "2|1|0|0|data/recordings/temp/mouse_path_2.xml" } ) )
        << "the counter goes on after Reset";

    CPlaybackPlayer player;
    // Reading the running file back loads the stroke from the file its line names, so the points
    // match the second stroke.
    player.LoadFromFile( tmp_name );
    EXPECT_EQ( player.GetLevel(), "data/levels/level03.xml" );
    ASSERT_EQ( player.GetQueue().size(), 1u );
    const CPlaybackPlayer::PlaybackData& record = player.GetQueue().front();
    ASSERT_NE( record.stroke, nullptr ) << "the stroke is read from where it was saved";
    EXPECT_EQ( record.stroke->GetPathPoints(), second.GetPathPoints() );
}

TEST_F( PlaybackTest, TmpRecordsReplayInTimeOrderAndEqualTimesKeepTheirOrder )
{
    CPlaybackPlayer player;
    // Worked example: the records are sorted by step and records with equal steps keep their file
    // order, giving 1@2, 3@2, 4@3, 5@3. Update 1 performs nothing, update 2 performs action 1
    // (right tap, button 4) and action 3 (LoadNextLevel), and update 3 performs action 4 (left
    // tap, button 1) and action 5 (Reset).
    LoadTmp( player, "level.xml\n4|3|5|6|\n1|2|7|8|\n5|3|0|0|\n3|2|0|0|\n" );
    EXPECT_EQ( player.GetLevel(), "level.xml" );
    EXPECT_EQ( Run( player, 3 ), "|move 7,8;down 4;up 4;game LoadNextLevel();|"
                                 "move 5,6;down 1;up 1;game Reset();|" );
}

TEST_F( PlaybackTest, TimesZeroAndOneBothRunInTheFirstUpdate )
{
    CPlaybackPlayer player;
    LoadTmp( player, "level.xml\n4|0|1|1|\n4|1|2|2|\n4|2|3|3|\n" );
    // The first update performs every record up to step 1, so steps 0 and 1 both run in it and
    // step 2 runs in the second update.
    EXPECT_EQ( Run( player, 2 ), "move 1,1;down 1;up 1;move 2,2;down 1;up 1;|move 3,3;down 1;up 1;|" );
}

TEST_F( PlaybackTest, BrokenTmpFiles )
{
    struct
    {
        const char* text;
        size_t records;
        const char* level;
        const char* why;
    } cases[] = {
        { "\n4|1|1|1|\n", 0, "", "an empty first line loads nothing" },
        { "lvl\n4|5|1|1|\n4|2|1|1|\n4|7|1\n4|1|1|1|\n", 2, "lvl", "a short line ends the reading, keeping what came before" },
        { "lvl\n5|120|0|0|\n", 1, "lvl", "an action without text has four pieces" },
        { "lvl\n4|1|1|1|\n\n  \n4|2|1|1|\n", 2, "lvl", "blank lines are skipped, not the end" },
        { "lvl\n4|x|1|1|\n4|2|1|1|\n", 1, "lvl", "a step that is no number is skipped, the next is read" },
        { "lvl\n4|99999999999999999999|1|1|\n", 0, "lvl", "a step too large for any counter" },
        { "lvl\n4|4294967296|1|1|\n", 0, "lvl", "a step one past the largest" },
        { "lvl\n4|nan|1|1|\n", 0, "lvl", "nan is no step" },
        { "lvl\n4|-1|1|1|\n", 0, "lvl", "no step is negative" },
        { "lvl\n4|24.9e3|1|1|\n", 0, "lvl", "a step is whole" },
        { "lvl\nx|2|1|1|\n4|2|1|y|\n", 0, "lvl", "the action and the position are whole numbers too" },
        { "lvl\n2|2|0|0|/etc/passwd\n2|3|0|0|../x.xml\n", 0, "lvl", "a stroke file outside both folders" },
        { "/home/someone/level.xml\n4|1|1|1|\n", 0, "", "a level outside both folders" },
    };
    // Each case gets a fresh player. No case may yield a stroke, since none of the texts names a
    // file the player accepts.
    for( const auto& c : cases )
    {
        CPlaybackPlayer player;
        LoadTmp( player, c.text );
        EXPECT_EQ( player.GetQueue().size(), c.records ) << c.why;
        EXPECT_EQ( player.GetLevel(), c.level ) << c.why;
        for( const CPlaybackPlayer::PlaybackData& record : player.GetQueue() )
            EXPECT_EQ( record.stroke, nullptr ) << c.why;
    }
    // Case 1 keeps the records at steps 5 and 2, read in that order; sorting puts step 2 at the
    // front.
    CPlaybackPlayer sorted;
    LoadTmp( sorted, cases[ 1 ].text );
    EXPECT_EQ( sorted.GetQueue().front().time, 2u ) << "sorted";
}

// Each refused record is named with its line or record, the field and what it should be.
TEST_F( PlaybackTest, ABadFieldIsNamedWithWhatItShouldBe )
{
    struct Case
    {
        std::string tmp;
        std::string xmlRecord;
        std::string warning;
    };
    // Each bad field is given once as a temporary line and once as an XML record. The warning text
    // is shared, but only the temporary form names the file and the line number.
    const std::vector<Case> cases = {
        { "4|-1|1|1|", "<PlaybackData time=\"-1\" action=\"4\"/>", "step \"-1\" is not a whole number of steps from 0 up" },
        { "4|1.5|1|1|", "<PlaybackData time=\"1.5\" action=\"4\"/>", "step \"1.5\" is not a whole number of steps from 0 up" },
        { "x|2|1|1|", "<PlaybackData time=\"2\" action=\"x\"/>", "action \"x\" is not a whole number" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        CPlaybackPlayer tmp;
        LoadTmp( tmp, "lvl\n" + c.tmp + "\n" );
        EXPECT_TRUE( tmp.GetQueue().empty() ) << c.tmp;
        EXPECT_TRUE( log.Contains( "[WARNING] Recording \"fixture.tmp\": line 2: the " + c.warning + "; the action is skipped" ) )
            << c.tmp;
        CPlaybackPlayer xml;
        // The last argument names the root element the loader expects.
        ceng::XmlLoadFromMemory( xml, "<Playback><Level>lvl</Level>" + c.xmlRecord + "</Playback>", "Playback" );
        EXPECT_TRUE( xml.GetQueue().empty() ) << c.xmlRecord;
        EXPECT_TRUE( log.Contains( "[WARNING] Recording: the " + c.warning + "; the action is skipped" ) ) << c.xmlRecord;
    }
    testsupport::CLogCapture log;
    CPlaybackPlayer position;
    LoadTmp( position, "lvl\n4|2|1|y|\n" );
    // x and y are checked as one field, so the warning quotes them together as "1|y".
    EXPECT_TRUE( log.Contains( "line 2: the position \"1|y\" is not a pair of whole numbers" ) );
}

// A recording that would name no level is not written, and says why.
TEST_F( PlaybackTest, ARecordingOfALevelOutsideBothFoldersIsNotWritten )
{
    testsupport::CLogCapture log;
    // The name given to the recorder becomes the prefix of the recordings that Finalize writes, as
    // the last test checks with "data/recordings/unit_".
    CPlaybackRecorder recorder( "unit" );
    recorder.SetLevel( "/somewhere/else/level.xml" );
    recorder.OnMouseRightClick( ceng::CPoint<int>( 3, 4 ) );
    const std::string path = ( bed.folder.Path() / "outside.xml" ).string();
    // SaveRecording returns false and creates no file when the level lies outside both the game's
    // data and the player's folder.
    EXPECT_FALSE( recorder.SaveRecording( path ) );
    EXPECT_FALSE( std::filesystem::exists( path ) );
    EXPECT_TRUE( log.Contains( "[ERROR] No recording written to \"" + path + "\": it would name no level (the level "
                               "\"/somewhere/else/level.xml\" is not one of the game's data or the player's folder)." ) );
}

TEST_F( PlaybackTest, TheRunningFileIsNeverWrittenThroughALinkNorReadFromOutsideThePlayersFolder )
{
    testsupport::CTempFolder elsewhere;
    const std::filesystem::path victim = elsewhere.Write( "victim.txt", "victim\n4|1|1|1|\n" );
    const std::filesystem::path running = ceng::XmlSavePath( tmp_name );
    // The running file is made into a link to a file outside the player's folder before any
    // recorder or player touches it.
    std::filesystem::create_symlink( victim, running );
    {
        testsupport::CLogCapture log;
        CPlaybackPlayer player;
        // The player refuses to follow a link that leads out of the folder, so the level stays
        // empty and nothing is queued.
        player.LoadFromFile( tmp_name );
        EXPECT_EQ( player.GetLevel(), "" );
        EXPECT_TRUE( log.Contains( "[WARNING] The recording \"" + std::string( tmp_name ) +
                                   "\" is a link to a file outside the player's folder; it is not read, and nothing "
                                   "is played from it." ) );
    }

    // Made anew at the level's start: the link is replaced, its file left as it was.
    CPlaybackRecorder recorder;
    // SetLevel creates the running file anew, replacing the link instead of writing through it, so
    // the linked file keeps its contents.
    recorder.SetLevel( "data/levels/level02.xml" );
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 1, 2 ) );
    EXPECT_FALSE( std::filesystem::is_symlink( running ) );
    EXPECT_EQ( LinesOf( tmp_name ), ( Calls{ "data/levels/level02.xml", "4|0|1|2|" } ) );
    EXPECT_EQ( testsupport::ReadText( victim ), "victim\n4|1|1|1|\n" );

    // A link planted during the level stops the writing, with a warning.
    std::filesystem::remove( running );
    // A link planted in the middle of a level makes the next write fail with a warning. The action
    // is still added to the list in memory, giving two.
    std::filesystem::create_symlink( victim, running );
    testsupport::CLogCapture log;
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 3, 4 ) );
    EXPECT_TRUE( log.Contains( "[WARNING] The recording's running file \"" + std::string( tmp_name ) +
                               "\" cannot be written (it is a symbolic link)" ) );
    EXPECT_EQ( testsupport::ReadText( victim ), "victim\n4|1|1|1|\n" );
    EXPECT_EQ( recorder.GetActions().size(), 2u ) << "the list in memory goes on";

    // Nor is a recording then written from it: the error says so, with the running file's reason.
    const std::string path = ( bed.folder.Path() / "stopped.xml" ).string();
    // Once the running file has failed, SaveRecording refuses to write, and its error repeats the
    // reason the running file failed.
    EXPECT_FALSE( recorder.SaveRecording( path ) );
    EXPECT_FALSE( std::filesystem::exists( path ) );
    EXPECT_TRUE( log.Contains( "[ERROR] No recording written to \"" + path + "\": its running file \"" +
                               std::string( tmp_name ) + "\" could not be written during the play (it is a symbolic "
                               "link)." ) );
}

// A recording or a stroke file that is a pipe with no writer or a folder is refused at once,
// with a warning: opening the pipe to read it would wait for a writer for ever.
TEST_F( PlaybackTest, ARecordingOrStrokeThatIsNoRegularFileIsRefusedAtOnce )
{
    // mkfifo creates named pipes that no process writes to, so opening one for reading would
    // block; the player must reject it before opening it.
    for( const char* name : { "pipe.tmp", "pipe.xml", "pipe_stroke.xml" } )
        ASSERT_EQ( mkfifo( ceng::XmlSavePath( name ).c_str(), 0600 ), 0 ) << name;
    for( const char* name : { "folder.tmp", "folder.xml", "folder_stroke.xml" } )
        ASSERT_TRUE( std::filesystem::create_directory( ceng::XmlSavePath( name ) ) ) << name;
    for( const char* name : { "pipe.tmp", "folder.tmp", "pipe.xml", "folder.xml" } )
    {
        testsupport::CLogCapture log;
        CPlaybackPlayer player;
        player.LoadFromFile( name );
        EXPECT_EQ( player.GetLevel(), "" ) << name;
        EXPECT_TRUE( player.GetQueue().empty() ) << name;
        EXPECT_TRUE( log.Contains( "is not a regular file" ) ) << name;
    }
    testsupport::CLogCapture log;
    CPlaybackPlayer player;
    // Records that name a pipe or a folder as their stroke file are still queued, both of them,
    // but they carry no usable stroke.
    LoadTmp( player, "lvl\n2|1|0|0|pipe_stroke.xml\n2|2|0|0|folder_stroke.xml\n" );
    ASSERT_EQ( player.GetQueue().size(), 2u );
    for( const CPlaybackPlayer::PlaybackData& record : player.GetQueue() )
        EXPECT_TRUE( record.stroke == nullptr || record.stroke->IsEmpty() ) << "no stroke is read";
    for( const char* name : { "pipe_stroke.xml", "folder_stroke.xml" } )
        EXPECT_TRUE( log.Contains( name ) ) << name;
    EXPECT_TRUE( log.Contains( "is not a regular file" ) );
}

TEST_F( PlaybackTest, AStrokeWhoseFileCannotBeWrittenStopsTheRecording )
{
    CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level03.xml" );
    // A folder where the first stroke's file goes.
    std::filesystem::create_directory( ceng::XmlSavePath( "data/recordings/temp/mouse_path_1.xml" ) );
    quillo::CMousePath stroke = Stroke( Vec( 10, 10 ), Vec( 100, 10 ) );
    testsupport::CLogCapture log;
    recorder.OnMouseDrawing( &stroke );
    EXPECT_TRUE( log.Contains( "[WARNING] The recording's running file \"" + std::string( tmp_name ) +
                               "\" cannot be written (the stroke file \"data/recordings/temp/mouse_path_1.xml\" it "
                               "names could not be written)" ) );
    // A second stroke after the failure does not bring the recording back: SaveRecording still
    // refuses.
    recorder.OnMouseDrawing( &stroke );
    const std::string path = ( bed.folder.Path() / "without_stroke.xml" ).string();
    EXPECT_FALSE( recorder.SaveRecording( path ) ) << "a replay would lack the stroke";
    EXPECT_FALSE( std::filesystem::exists( path ) );
    EXPECT_TRUE( log.Contains( "[ERROR] No recording written to \"" + path + "\"" ) );
}

// The running file meets the file-size limit part way through a level: the recording stops
// there with a warning and play goes on (the game, not the test, keeps the signal such a write
// raises from ending it); no recording is made of the cut file, and the next level's running
// file starts anew.
TEST_F( PlaybackTest, ARunningFilePastTheFileSizeLimitStopsTheRecordingAndPlayGoesOn )
{
    CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level03.xml" );
    testsupport::CLogCapture log;
    {
        // The limit applies only inside this scope. The ten taps cross it, the write fails with
        // "File too large", and every tap is still kept in memory.
        const testsupport::CFileSizeLimit limit( 64 );
        for( int tap = 0; tap < 10; ++tap )
            recorder.OnMouseLeftClick( ceng::CPoint<int>( 100 + tap, 200 ) );
    }
    EXPECT_TRUE( log.Contains( "[WARNING] The recording's running file \"" + std::string( tmp_name ) +
                               "\" cannot be written (writing failed (File too large))" ) );
    EXPECT_EQ( recorder.GetActions().size(), 10u ) << "play goes on";
    const std::string path = ( bed.folder.Path() / "cut_off.xml" ).string();
    EXPECT_FALSE( recorder.SaveRecording( path ) );

    // Setting the level again starts a fresh running file, so recording works again and
    // SaveRecording succeeds for the new file.
    recorder.SetLevel( "data/levels/level03.xml" );
    recorder.OnMouseLeftClick( ceng::CPoint<int>( 5, 6 ) );
    EXPECT_EQ( LinesOf( tmp_name ), ( Calls{ "data/levels/level03.xml", "4|0|5|6|" } ) );
    EXPECT_TRUE( recorder.SaveRecording( path ) );
}

// A recording of the player's folder, or the player's copy of a game recording, that is a link
// is read when the link stays within that folder. One leading out is not read, with a warning
// naming it: the game's own recording is read in place of a copy, and a recording of the
// player's is missing.
TEST_F( PlaybackTest, ARecordingIsReadThroughALinkOnlyWhileItStaysInThePlayersFolder )
{
    testsupport::CTempFolder elsewhere;
    const std::filesystem::path inside =
        bed.folder.Write( "mine.xml", "<Playback>\n<Level>\nmine.xml\n</Level>\n</Playback>\n" );
    const std::filesystem::path outside =
        elsewhere.Write( "theirs.xml", "<Playback>\n<Level>\ntheirs.xml\n</Level>\n</Playback>\n" );
    const std::filesystem::path insideTmp = bed.folder.Write( "mine.tmp", "mine.xml\n" );
    const std::filesystem::path outsideTmp = elsewhere.Write( "theirs.tmp", "theirs.xml\n" );
    const std::string game_recording = "data/recordings/level01.xml";
    // Case fields: link is the name of the link in the player's folder, and leadsOut picks a
    // target outside that folder. For the game recording, the player's copy is named by the game
    // path with its slashes removed.
    struct Case
    {
        std::string name;
        std::string link;
        bool leadsOut;
        std::string level;
    };
    // When the copy of the game recording leads out, the game's own recording is read instead, so
    // its level is data/levels/level01.xml. The player's own recordings leading out are not read
    // at all, so the level is empty.
    const Case cases[] = {
        { game_recording, "datarecordingslevel01.xml", false, "mine.xml" },
        { game_recording, "datarecordingslevel01.xml", true, "data/levels/level01.xml" },
        { "solution.xml", "solution.xml", false, "mine.xml" },
        { "solution.xml", "solution.xml", true, "" },
        { "solution.tmp", "solution.tmp", false, "mine.xml" },
        { "solution.tmp", "solution.tmp", true, "" },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.name + ( c.leadsOut ? " leading out" : " within" ) );
        // Picks the temporary or the XML target from the last three letters of the name; every
        // name in the table is longer than three.
        const bool tmp = c.name.compare( c.name.size() - 3, 3, "tmp" ) == 0;
        const std::filesystem::path link = bed.folder.Path() / c.link;
        const std::filesystem::path target = c.leadsOut ? ( tmp ? outsideTmp : outside ) : ( tmp ? insideTmp : inside );
        std::filesystem::create_symlink( target, link );
        testsupport::CLogCapture log;
        CPlaybackPlayer player;
        player.LoadFromFile( c.name );
        EXPECT_EQ( player.GetLevel(), c.level );
        EXPECT_EQ( log.Contains( "\"" + c.link + "\"" ) && log.Contains( "is a link to a file outside the player's "
                                                                       "folder; it is not read" ),
                   c.leadsOut );
        // The link is removed so that a later case can create one with the same name.
        std::filesystem::remove( link );
    }
}

TEST_F( PlaybackTest, AnXmlRecordingReplaysInDocumentOrder )
{
    CPlaybackPlayer player;
    ceng::XmlLoadFromMemory( player,
                             "<Playback><Level>data/levels/level05.xml</Level>"
                             "<PlaybackData time=\"3\" action=\"4\"><Position x=\"9\" y=\"9\"/></PlaybackData>"
                             "<PlaybackData time=\"1\" action=\"1\"><Position x=\"2\" y=\"2\"/></PlaybackData>"
                             "<PlaybackData time=\"3\" action=\"5\"/></Playback>",
                             "Playback" );
    player.SetMouseController( &controller );
    EXPECT_EQ( player.GetLevel(), "data/levels/level05.xml" );
    // XML records keep document order and are not sorted. The first record is at step 3, and the
    // record at step 1 waits behind it, so updates 1 and 2 perform nothing and update 3 performs
    // all three records in document order.
    EXPECT_EQ( Run( player, 3 ), "||move 9,9;down 1;up 1;move 2,2;down 4;up 4;game Reset();|" );
}

TEST_F( PlaybackTest, AnXmlRecordWithAStepThatIsNoWholeNumberIsSkippedWithAWarning )
{
    testsupport::CLogCapture log;
    CPlaybackPlayer player;
    ceng::XmlLoadFromMemory( player,
                             "<Playback><Level>data/levels/level05.xml</Level>"
                             "<PlaybackData time=\"99999999999999999999\" action=\"4\"/>"
                             "<PlaybackData time=\"nan\" action=\"4\"/>"
                             "<PlaybackData time=\"24.9e3\" action=\"4\"/>"
                             "<PlaybackData time=\"2\" action=\"5x\"/>"
                             "<PlaybackData action=\"5\"/></Playback>",
                             "Playback" );
    // A record with no time attribute is read as step 0 and kept; the others fail on an oversized,
    // non-numeric or fractional step, or on a bad action.
    ASSERT_EQ( player.GetQueue().size(), 1u ) << "only the record without a time (step 0) is kept";
    EXPECT_EQ( player.GetQueue().front().action, 5 );
    EXPECT_TRUE( log.Contains( "step \"nan\" is not a whole number" ) );
    EXPECT_TRUE( log.Contains( "action \"5x\" is not a whole number" ) );

    CPlaybackPlayer outside;
    ceng::XmlLoadFromMemory( outside, "<Playback><Level>/tmp/level.xml</Level></Playback>", "Playback" );
    EXPECT_EQ( outside.GetLevel(), "" );
    // An XML level path outside both folders is refused with a warning, leaving the level empty.
    EXPECT_TRUE( log.Contains( "\"/tmp/level.xml\" is refused" ) );
}

TEST_F( PlaybackTest, ThousandsOfBadLinesPrintAFewWarnings )
{
    std::string text = "lvl\n";
    // Builds 100000 lines that each have a bad step. The log stays at 12 lines or fewer, and a
    // summary counts the warnings it did not print.
    for( int i = 0; i < 100000; ++i )
        text += "4|x|1|1|\n";
    testsupport::CLogCapture log;
    CPlaybackPlayer player;
    LoadTmp( player, text );
    EXPECT_TRUE( player.GetQueue().empty() );
    EXPECT_LE( log.lines.size(), 12u );
    EXPECT_TRUE( log.Contains( "99990 more warnings" ) );
}

TEST_F( PlaybackTest, AStrokeReplaysAsDrawnAndOneWithoutPointsIsSkippedWithAWarning )
{
    quillo::CMousePath stroke = Stroke( Vec( 100, 100 ), Vec( 220, 100 ) );
    std::string strokeXml;
    // The stroke is serialised as a MousePath element and placed inside the first PlaybackData
    // record.
    ceng::XmlSaveToMemory( stroke, strokeXml, "MousePath" );
    CPlaybackPlayer player;
    ceng::XmlLoadFromMemory( player,
                             "<Playback><Level>l.xml</Level>"
                             "<PlaybackData time=\"1\" action=\"2\"><Position x=\"0\" y=\"0\"/>" + strokeXml +
                                 "</PlaybackData>"
                                 "<PlaybackData time=\"2\" action=\"2\"><Position x=\"0\" y=\"0\"/><MousePath/></PlaybackData>"
                                 "<PlaybackData time=\"3\" action=\"2\"/></Playback>",
                             "Playback" );
    player.SetMouseController( &controller );
    Run( player, 1 );
    // The listener hears one "drawing" event whose count is the number of points in the stroke.
    EXPECT_EQ( heard.events, Calls{ "drawing " + std::to_string( stroke.GetPathPoints().size() ) } );
    // An empty MousePath at step 2 and a stroke record with no MousePath at step 3 are each
    // skipped with a warning, so the listener hears nothing more.
    Run( player, 2 );
    EXPECT_EQ( heard.events.size(), 1u );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] A recorded stroke at step 2 has no points" ) );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] A recorded stroke at step 3 has no points" ) );
}

TEST_F( PlaybackTest, ResetDoesNotReplayAgainAndWithoutAControllerRecordsAreDropped )
{
    CPlaybackPlayer player;
    LoadTmp( player, "level.xml\n4|1|1|1|\n4|3|3|3|\n" );
    Run( player, 1 );
    // After Reset the tick is 0, but the record at step 1, already performed, is not performed
    // again. Two updates do not reach step 3, so the trace is "||".
    player.Reset();
    EXPECT_EQ( player.GetTick(), 0u );
    EXPECT_EQ( Run( player, 2 ), "||" );
    // With no controller, the update that reaches step 3 drops the record without performing it,
    // leaving the queue empty.
    player.SetMouseController( nullptr );
    EXPECT_EQ( Run( player, 1 ), "|" );
    EXPECT_TRUE( player.GetQueue().empty() ) << "dropped unperformed";
}

TEST_F( PlaybackTest, FinalizeWritesANewRecordingEachTimeThatReadsBackAsRecorded )
{
    CPlaybackRecorder recorder( "unit" );
    recorder.SetLevel( "data/levels/level09.xml" );
    recorder.Update();
    quillo::CMousePath stroke = Stroke( Vec( 10, 10 ), Vec( 100, 40 ) );
    recorder.OnMouseDrawing( &stroke );
    recorder.OnMouseRightClick( ceng::CPoint<int>( -3, 4 ) );
    // Each Finalize writes a new file under the "unit" prefix and records its name in
    // GetLastRecording, while the recorder keeps its actions and goes on.
    recorder.Finalize();
    const std::string first = recorder.GetLastRecording();
    recorder.Finalize();
    const std::string second = recorder.GetLastRecording();
    ASSERT_FALSE( first.empty() );
    EXPECT_NE( first, second ) << "no recording is overwritten";
    EXPECT_EQ( first.compare( 0, 21, "data/recordings/unit_" ), 0 ) << first;
    EXPECT_EQ( recorder.GetActions().size(), 2u ) << "the recorder goes on";

    CPlaybackPlayer player;
    player.LoadFromFile( first );
    EXPECT_EQ( player.GetLevel(), "data/levels/level09.xml" );
    ASSERT_EQ( player.GetQueue().size(), 2u );
    const CPlaybackPlayer::PlaybackData& drawn = player.GetQueue().front();
    // The stroke, recorded after one Update, reads back at step 1 with its points, and the right
    // tap reads back with its negative x kept.
    EXPECT_EQ( drawn.action, CPlaybackPlayer::action_stroke );
    EXPECT_EQ( drawn.time, 1u );
    ASSERT_NE( drawn.stroke, nullptr );
    EXPECT_EQ( drawn.stroke->GetPathPoints(), stroke.GetPathPoints() );
    const CPlaybackPlayer::PlaybackData& tap = player.GetQueue().back();
    EXPECT_EQ( tap.action, CPlaybackPlayer::action_right_tap );
    EXPECT_EQ( tap.position.x, -3 );
    EXPECT_EQ( tap.position.y, 4 );
    EXPECT_EQ( tap.stroke, nullptr );
}

} // namespace
