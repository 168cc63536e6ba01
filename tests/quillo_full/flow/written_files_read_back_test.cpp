// Every file the game writes for itself it reads back: each is written here at the worst its
// inputs allow (the longest names, of the characters whose escaped form is longest, every
// record at its bound) by the game's own writer, and is either read back equal or refused
// before anything on disk is touched, the file there kept as it was and never set aside.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlentities.h"
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/player_files_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/log_capture.h"
#include "vo/services/local_game_service.h"

namespace {

using platform::CLocalGameService;

void WriteBytes( const std::filesystem::path& path, const std::string& bytes )
{
    std::ofstream( path, std::ios::binary ) << bytes;
}

// A name of length bytes, the i-th of its kind: its first ten characters spell i in quotes and
// ampersands, the rest are quotes ("&quot;", six bytes written, the most of any character).
std::string WorstName( int i, size_t length )
{
    std::string name( length, '"' );
    for( int bit = 0; bit < 10; ++bit )
        if( ( i >> bit ) & 1 )
            name[ bit ] = '&';
    return name;
}

// The game's first level with each body's id replaced by id and its start-up script by script,
// both as they stand in the file (a lone "&" is read as it is).
std::string FirstLevelWith( const std::string& id, const std::string& script )
{
    std::string level = flowtest::FileBytes( ceng::XmlLoadPath( "data/levels/level01.xml" ) );
    const auto replace = [ &level ]( const std::string& open, const std::string& close, const std::string& text ) {
        for( size_t at = level.find( open ); at != std::string::npos; at = level.find( open, at ) )
        {
            at += open.size();
            level.replace( at, level.find( close, at ) - at, text );
            at += text.size();
        }
    };
    replace( "<GameSpecificData>", "</GameSpecificData>", id );
    replace( "<ExecuteScript>", "</ExecuteScript>", script );
    return level;
}

// The last level, and every level's results and stars, of the progress as text (the list's
// placeholder, record 0, is never read).
std::string Progress( const quillo::CQuilloLevelList& list )
{
    std::string text = list.lastPlayedLevel + "\n";
    for( int i = 1; i < list.GetNumberOfLevels(); ++i )
    {
        text += list.GetLevelFile( i ) + " " + std::to_string( list.IsLevelCompleted( i ) ) +
                std::to_string( list.GetLevelHasCompleted( i ) ) + std::to_string( list.GetLevelHasCompletedElegant( i ) ) +
                std::to_string( list.GetLevelDidntKick( i ) ) + " " + std::to_string( list.GetLevelClearTime( i ) ) + " " +
                std::to_string( list.GetLevelObjectCount( i ) ) + " " + std::to_string( list.GetLevelKickingCount( i ) ) + " ";
        for( int star = 0; star < quillo::stars_per_level; ++star )
            text += std::to_string( list.stars.IsCollected( list.GetLevelFile( i ), star ) );
        text += "\n";
    }
    return text;
}

class WrittenFilesReadBack : public flowtest::PlayerFilesFixture
{
protected:
    static std::filesystem::path Path( const std::string& name ) { return flowtest::Documents() / name; }
    static quillo::options::COptionsGameplay& Options() { return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay; }

    // Opens the level file in the editor and saves it to the first slot as the player does.
    bool EditAndSave( const std::string& level )
    {
        WriteBytes( Path( "edited.xml" ), level );
        editor.reset( new quillo::CLevelEditor( "edited.xml" ) );
        const bool saved = quillo::SaveForThePlayer( *editor, "myLevel01.xml" );
        editor.reset();
        return saved;
    }

    // The level in the file, as the game writes it once loaded.
    std::string LoadedLevel( const std::string& file )
    {
        quillo::CPhysicsTask task;
        if( !task.LoadFromFile( file, false ) )
            return "not loaded";
        std::unique_ptr<ceng::CXmlNode> tree( task.GetAsData() );
        return ceng::XmlWriteText( tree.get() );
    }
};

TEST_F( WrittenFilesReadBack, EachFileAtItsWorstIsReadBackEqualOrRefusedWithTheOldFileKept )
{
    static const float widest = -3.40282e+38f;
    // The progress as it was saved, to compare with what the next start reads.
    std::string progress;
    const struct
    {
        const char* what;
        std::string file;
        // Writes the game's own file there first, as the old file a refused save must keep.
        std::function<void()> before;
        // Fills the game's state at its worst and saves it as the game does; true when saved.
        std::function<bool()> save;
        bool saved;
        // Reads the file back as the game does at a start; true when it reads what was saved.
        std::function<bool()> readBack;
    } cases[] = {
        { "the score store, every board and achievement named at the longest", CLocalGameService::store_file,
          [] {},
          [] {
              // Read from a store as the service wrote it, then written by the service.
              std::string store = "<GameService>\n";
              for( int i = 0; i < 1000; ++i )
              {
                  const std::string name = ceng::XmlEscape( WorstName( i, 200 ) );
                  store += "<Score category=\"" + name + "\" value=\"" + std::to_string( INT_MIN + 1 + i ) + "\"/>\n";
                  store += "<Achievement identifier=\"" + name + "\" percent=\"33.3333\"/>\n";
              }
              WriteBytes( Path( CLocalGameService::store_file ), store + "</GameService>\n" );
              CLocalGameService* service = RestartService();
              service->SignIn();
              return service->GetAchievements().size() == 1000u &&
                     service->ReportScore( WorstName( 0, 200 ), INT_MIN ) == 0;
          },
          true,
          [] {
              const std::map<std::string, double> achievements = CLocalGameService::GetSingletonPtr()->GetAchievements();
              CLocalGameService* service = RestartService();
              int best = 0;
              int last = 0;
              return service->GetAchievements() == achievements && service->GetBestScore( WorstName( 0, 200 ), best ) &&
                     best == INT_MIN && service->GetBestScore( WorstName( 999, 200 ), last ) &&
                     last == INT_MIN + 1000;
          } },
        { "the progress at its largest: its last level named at the longest, every result at its widest, "
          "every star a play can collect",
          "dataplayer_level_list.xml", [] {},
          [ &progress ] {
              quillo::CQuilloLevelList* list = flowtest::Levels();
              for( int i = 1; i < list->GetNumberOfLevels(); ++i )
              {
                  list->SetLevelHasCompleted( i, true );
                  list->SetLevelHasCompletedElegant( i, true );
                  list->SetLevelDidntKick( i, true );
                  list->SetLevelClearTime( i, 86399.99f );
                  list->SetLevelObjectCount( i, INT_MIN );
                  list->SetLevelKickingCount( i, INT_MIN );
                  // Every star number a level's records could give, and stars of a level
                  // played from outside the list (the editor's): the progress keeps five a
                  // level of the game, and writes no more.
                  for( size_t star = 0; star < quillo::max_level_records; ++star )
                      list->stars.SetCollected( list->GetLevelFile( i ), static_cast<int>( star ) );
                  list->stars.SetCollected( "myLevel" + std::to_string( i ) + ".xml", 0 );
              }
              list->CollectAllStars();
              FinishFirstLevel();
              list->lastPlayedLevel = WorstName( 1, quillo::longest_level_name_bytes );
              const bool finished = FinishFirstLevel();
              progress = Progress( *list );
              return finished;
          },
          true,
          [ &progress ] {
              quillo::CQuilloLevelList* list = RestartLevelList();
              return list->lastPlayedLevel == WorstName( 1, quillo::longest_level_name_bytes ) &&
                     list->stars.GetStarCount() == quillo::stars_per_level * ( list->GetNumberOfLevels() - 1 ) &&
                     Progress( *list ) == progress;
          } },
        { "the progress, its last level named longer than a path: the name is not kept",
          "dataplayer_level_list.xml", [] {},
          [] {
              FinishFirstLevel();
              flowtest::Levels()->lastPlayedLevel = WorstName( 1, 2 << 20 );
              return FinishFirstLevel();
          },
          true, [] { return RestartLevelList()->lastPlayedLevel.empty() && flowtest::Levels()->IsLevelCompleted( 1 ); } },
        { "the options, every number at its widest", quillo::CGlobalOptions::player_file, [] {},
          [] {
              // The widest number as the writer prints it (six significant digits).
              Options().soundVolume = widest;
              Options().ropeExtents = ceng::math::CVector2<float>( widest, widest );
              return quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
          },
          true,
          [] {
              Options().soundVolume = 0.5f;
              Options().ropeExtents = ceng::math::CVector2<float>( 0.0f, 0.0f );
              quillo::CGlobalOptions::GetSingletonPtr()->Reload();
              return Options().soundVolume == widest && Options().ropeExtents.y == widest;
          } },
        { "an editor's level whose body ids are long runs of quotes", "myLevel01.xml", [] {},
          [ this ] { return EditAndSave( FirstLevelWith( ceng::XmlEscape( std::string( 300000, '"' ) ), "Game::TutorialStart()" ) ); },
          true,
          [ this ] {
              const std::string saved = flowtest::FileBytes( Path( "myLevel01.xml" ) );
              return saved.find( "&quot;&quot;" ) != std::string::npos && LoadedLevel( "myLevel01.xml" ) == saved;
          } },
        { "an editor's level of body ids of 600,000 ampersands, 9 MB written", "myLevel01.xml",
          [ this ] { EditAndSave( FirstLevelWith( "body", "Game::TutorialStart()" ) ); },
          [ this ] { return EditAndSave( FirstLevelWith( std::string( 600000, '&' ), "Game::TutorialStart()" ) ); },
          false, nullptr },
        { "an editor's level of a start-up script of 1.75 MB of ampersands", "myLevel01.xml",
          [ this ] { EditAndSave( FirstLevelWith( "body", "Game::TutorialStart()" ) ); },
          [ this ] { return EditAndSave( FirstLevelWith( "body", std::string( 1750000, '&' ) ) ); }, false, nullptr },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.what );
        c.before();
        const std::string old = flowtest::FileBytes( Path( c.file ) );
        testsupport::CLogCapture log;
        EXPECT_EQ( c.save(), c.saved );
        if( c.saved )
            EXPECT_TRUE( c.readBack() ) << "read back equal";
        else
        {
            EXPECT_FALSE( old.empty() );
            EXPECT_EQ( flowtest::FileBytes( Path( c.file ) ), old ) << "the old file is kept as it was";
            EXPECT_TRUE( log.Contains( "[ERROR] Not saved \"" + Path( c.file ).string() +
                                       "\": the game could not read it back (" ) );
        }
        for( const std::string& line : log.lines )
            EXPECT_EQ( line.find( ".unreadable" ), std::string::npos ) << line;
        EXPECT_FALSE( std::filesystem::exists( Path( c.file + ".unreadable" ) ) ) << "never set aside";
        Threads( 17 );
    }
}

// A recording's running text file is read back only up to its bound: the recorder stops
// writing it before it passes, and then writes no recording that would lack what came after.
TEST_F( WrittenFilesReadBack, ARecordingsRunningFileStopsBeforeItsBoundAndNoRecordingIsMadeOfIt )
{
    quillo::CPlaybackRecorder recorder;
    recorder.SetLevel( "data/levels/level01.xml" );
    const std::string half( quillo::max_running_file_bytes / 2, 'p' );
    recorder.AddAction( quillo::CPlaybackPlayer::action_stroke, 1, ceng::CPoint<int>( 0, 0 ), half );
    const std::string running = ceng::XmlSavePath( recorder.GetTemporaryFile() );
    const size_t written = std::filesystem::file_size( running );
    testsupport::CLogCapture log;
    recorder.AddAction( quillo::CPlaybackPlayer::action_stroke, 2, ceng::CPoint<int>( 0, 0 ), half );
    EXPECT_EQ( std::filesystem::file_size( running ), written ) << "not past what the player reads";
    EXPECT_TRUE( log.Contains( "bytes a recording's running file is read back" ) );
    EXPECT_FALSE( recorder.SaveRecording( ( flowtest::Documents() / "recording.xml" ).string() ) );
    EXPECT_FALSE( std::filesystem::exists( flowtest::Documents() / "recording.xml" ) );
}

} // namespace
