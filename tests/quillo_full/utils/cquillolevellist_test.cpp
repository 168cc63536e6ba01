/*
 * Checks the level list singleton, which joins the game's bundled list of levels with the player's
 * saved file of results, checks each saved record against its hash, saves through a temporary file
 * and reports failed reads and saves. Each fixture test points two environment variables at fresh
 * temporary folders, writes the game's list and sometimes a player's file, then calls Start, which
 * deletes the singleton and builds it again from those files. Finish acts as the gameplay driver:
 * it names the loaded level, sets the run values and asks for the next level, and that request is
 * what saves. Results are read back through the getters after a restart, through SavedAttribute,
 * or from the raw text of the saved file.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "platform/platform_files.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/levelstars.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/recording_view.h"
#include "support/temp_folder.h"

using quillo::CQuilloLevelList;
using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

// Used both to write the player's file into the documents folder and, as a bare name, to load it
// in SavedAttribute; the expected log lines also quote it as it stands.
const char* const player_file = "dataplayer_level_list.xml";

std::string LevelName( int level )
{
    // %02d pads to at least two digits: 1 gives "data/levels/level01.xml", 9 gives "level09.xml"
    // and 100 gives "level100.xml".
    return ceng::FormatString( "data/levels/level%02d.xml", level );
}

std::string LevelElement( int position, const std::string& filename )
{
    // The filename is put in unescaped, so a caller wanting XML special characters must pass them
    // already escaped; for example (2, "x.xml") yields a Level element with filename "x.xml" and
    // position "2" and an empty body.
    return ceng::FormatString( "<Level filename=\"%s\" position=\"%d\" >\n</Level>\n", filename.c_str(), position );
}

std::string ReadAll( const std::filesystem::path& path )
{
    // Binary mode keeps the bytes exactly, so whole-file comparisons before and after a save are
    // byte for byte; a file that cannot be opened reads as an empty string.
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// md5sum's digest of the text, as an independent check of the checksum.
std::string Md5sum( const std::string& text )
{
    // The text goes to a file first, so md5sum hashes exactly these bytes. Locals are destroyed in
    // reverse order, so the pipe is closed by pclose before the temporary folder holding the file
    // goes away.
    CTempFolder folder;
    const std::filesystem::path file = folder.Write( "text", text );
    std::unique_ptr<FILE, int ( * )( FILE* )> pipe( popen( ( "md5sum '" + file.string() + "'" ).c_str(), "r" ), pclose );
    // md5sum prints the 32 hex digits first; the 33rd, zeroed byte ends the string. A failed popen
    // or a short read returns a text that no 32-digit digest can equal, so the comparison fails
    // instead of passing by chance.
    char digest[ 33 ] = {};
    if( pipe == nullptr || std::fread( digest, 1, 32, pipe.get() ) != 32 )
        return "md5sum failed";
    return digest;
}

// Each test has its own bundle and player's folder; the list singleton starts anew in both.
class LevelList : public ::testing::Test
{
protected:
    // The folders are declared before the environment members, so they exist and have their paths
    // when the variables are set; deleting the singleton here drops any list a previous test built
    // on other folders.
    LevelList()
        : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ),
          myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() )
    {
        ceng::CSingleton<CQuilloLevelList>::Delete();
    }
    // Deleted again so that no list built on this test's folders is left for the next one.
    ~LevelList() override { ceng::CSingleton<CQuilloLevelList>::Delete(); }

    /// The game's list: levels 1 .. count named by LevelName, then extra elements.
    void WriteGameList( int count, const std::string& extra = "" )
    {
        // For count 3 the list holds positions 1 to 3 named level01 to level03; extra goes in just
        // before the closing tag, which is how tests add a StarManager or further Level elements.
        std::string text = "<LevelList>\n";
        for( int level = 1; level <= count; ++level )
            text += LevelElement( level, LevelName( level ) );
        myBundle.Write( "data/level_list.xml", text + extra + "</LevelList>\n" );
    }

    void WritePlayerFile( const std::string& body )
    {
        // Whatever body is given is wrapped in a LevelList root; an empty body gives a valid file
        // with no records.
        myDocuments.Write( player_file, "<LevelList>\n" + body + "</LevelList>\n" );
    }

    std::filesystem::path PlayerPath() const { return myDocuments.Path() / player_file; }

    /// A new start of the game: the list is built again from the files.
    CQuilloLevelList* Start()
    {
        // Any pointer taken from an earlier Start points at the deleted list afterwards, which is
        // why the tests assign the result of each Start before using it again.
        ceng::CSingleton<CQuilloLevelList>::Delete();
        return ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
    }

    /// Plays level to its end with the run values the gameplay driver would write.
    static std::string Finish( CQuilloLevelList* list, int level, float seconds, int objects, int kicks )
    {
        // The level is named first so the run values are booked against it; GetNextLevel then
        // records the results, saves and returns the next file name, or "" after the last level.
        list->LoadedThisFile( LevelName( level ) );
        list->runClearTime = seconds;
        list->runObjectCount = objects;
        list->runKickingCount = kicks;
        return list->GetNextLevel();
    }

    /// The saved attribute of the player's file's "Level" element at position.
    std::string SavedAttribute( int position, const std::string& name ) const
    {
        // Looks through the saved file, not the list in memory, so it shows what a save actually
        // wrote. A file that cannot be parsed and a position no Level element has both return "no
        // such level".
        std::unique_ptr<ceng::CXmlNode> root = ceng::XmlLoadTree( player_file );
        for( int i = 0; root != nullptr && i < root->GetChildCount(); ++i )
        {
            ceng::CXmlNode* child = root->GetChild( i );
            // The position is compared as text, so an element saved as "01" would not match
            // position 1.
            if( child->GetName() == "Level" && child->GetAttributeValue( "position" ).GetValue() == std::to_string( position ) )
                return child->GetAttributeValue( name ).GetValue();
        }
        return "no such level";
    }

    CTempFolder myDocuments;
    CTempFolder myBundle;
    CScopedEnv myDocumentsEnv;
    CScopedEnv myBundleEnv;
};

TEST_F( LevelList, FinishingALevelSavesItsRecordWithTheMd5OfTheChecksumText )
{
    WriteGameList( 3 );
    CQuilloLevelList* list = Start();
    // Position 0 is a placeholder with an empty filename, so three levels count as four.
    EXPECT_EQ( list->GetNumberOfLevels(), 4 ) << "the placeholder and three levels";

    // Set before the finish so the save carries it; the restart below reads it back.
    list->lastPlayedLevel = LevelName( 1 );
    EXPECT_EQ( Finish( list, 1, 12.5f, 1, 0 ), LevelName( 2 ) );
    EXPECT_EQ( list->GetCurrentLevel(), 2 );

    // The hash covers this one line: the fields in a fixed order, the clear time printed with six
    // decimals and a closing newline, while the attribute itself is stored shortened to "12.5".
    const std::string text = "CQuilloLevelFile::Serialize{filename:data/levels/level01.xml,completed:1,hasCompleted:1,"
                             "hasCompletedElegant:1,didntKick:1,clearTime:12.500000,kickingCount:0,objectCount:1}\n";
    const std::string hash = SavedAttribute( 1, "hash" );
    EXPECT_EQ( hash, Md5sum( text ) );
    EXPECT_EQ( hash.size(), 32u );
    EXPECT_EQ( SavedAttribute( 1, "clearTime" ), "12.5" );
    EXPECT_EQ( SavedAttribute( 1, "objectCount" ), "1" );
    EXPECT_EQ( SavedAttribute( 1, "kickingCount" ), "0" );
    EXPECT_EQ( SavedAttribute( 0, "filename" ), "" ) << "the placeholder is saved too";

    const std::string saved = ReadAll( PlayerPath() );
    // rfind with start 0 only matches at the beginning, so this checks that the file opens with
    // the root and then the LastPlayedLevel element.
    EXPECT_EQ( saved.rfind( "<LevelList>\n<LastPlayedLevel>\n", 0 ), 0u ) << saved;
    EXPECT_NE( saved.find( "<StarManager>" ), std::string::npos );

    CQuilloLevelList* again = Start();
    EXPECT_TRUE( again->IsLevelCompleted( 1 ) );
    EXPECT_TRUE( again->GetLevelHasCompletedElegant( 1 ) );
    EXPECT_FLOAT_EQ( again->GetLevelClearTime( 1 ), 12.5f );
    EXPECT_EQ( again->lastPlayedLevel, LevelName( 1 ) );
    EXPECT_EQ( again->GetCurrentLevel(), 0 ) << "the current level is not saved";
    EXPECT_EQ( again->GetNumberOfLevels(), 4 ) << "the saved placeholder is skipped when read back";
}

TEST_F( LevelList, AHandEditedResultResetsItsRecordButKeepsTheNoKickFlag )
{
    WriteGameList( 3 );
    CQuilloLevelList* list = Start();
    Finish( list, 1, 12.5f, 1, 0 );
    // Two finished levels, so the edit of one record can be told apart from the untouched other.
    Finish( list, 2, 30.0f, 2, 3 );

    std::string saved = ReadAll( PlayerPath() );
    // Only level 1 was finished in 12.5 seconds, so the first match is its record.
    const std::string edit = "clearTime=\"12.5\"";
    ASSERT_NE( saved.find( edit ), std::string::npos );
    saved.replace( saved.find( edit ), edit.size(), "clearTime=\"10\"" );
    // The unnamed stream is closed at the end of the statement, so the edited text is on disk
    // before the next Start reads it.
    std::ofstream( PlayerPath(), std::ios::binary | std::ios::trunc ) << saved;

    CLogCapture log;
    list = Start();
    EXPECT_TRUE( log.Contains( "[WARNING] The results of level 1 (\"data/levels/level01.xml\") fail their checksum" ) );
    EXPECT_FALSE( list->IsLevelCompleted( 1 ) );
    EXPECT_FALSE( list->GetLevelHasCompleted( 1 ) );
    EXPECT_FALSE( list->GetLevelHasCompletedElegant( 1 ) );
    EXPECT_EQ( list->GetLevelClearTime( 1 ), 0.0f );
    EXPECT_EQ( list->GetLevelObjectCount( 1 ), -1 );
    EXPECT_EQ( list->GetLevelKickingCount( 1 ), -1 );
    EXPECT_TRUE( list->GetLevelDidntKick( 1 ) ) << "survives the reset";
    EXPECT_EQ( list->GetLevelFile( 1 ), LevelName( 1 ) );

    EXPECT_TRUE( list->IsLevelCompleted( 2 ) ) << "the untouched record stays";
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 2 ), 30.0f );
    // Exactly one line is logged: the warning for level 1, nothing for level 2 or for the game's
    // own records.
    EXPECT_EQ( log.lines.size(), 1u ) << "records of the game's list carry no results to report";
}

TEST_F( LevelList, AKillBetweenWriteAndRenameLeavesThePreviousFileIntact )
{
    WriteGameList( 3 );
    Finish( Start(), 1, 12.5f, 1, 0 );
    const std::string before = ReadAll( PlayerPath() );

    // The fast style forks and runs the statement in the child without starting the program again,
    // so the child keeps the environment variables, the temporary folders and the live singleton.
    GTEST_FLAG_SET( death_test_style, "fast" ); // the child must share this test's folders
    // The hook raises SIGKILL just before the temporary file would be renamed over the player's
    // file, so the child dies with both files present.
    EXPECT_EXIT(
        {
            ceng::XmlSetBeforeRenameHook( []( const std::string& ) { std::raise( SIGKILL ); } );
            Finish( ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr(), 2, 20.0f, 2, 0 );
        },
        ::testing::KilledBySignal( SIGKILL ), "" );

    EXPECT_EQ( ReadAll( PlayerPath() ), before );
    // The save writes to the player's path with ".tmp" appended, which is what the checks below
    // inspect.
    const std::filesystem::path temporary = PlayerPath().string() + ".tmp";
    ASSERT_TRUE( std::filesystem::exists( temporary ) ) << "the kill came after the write";
    EXPECT_NE( ReadAll( temporary ).find( "filename=\"data/levels/level02.xml\" hasCompleted=\"1\"" ), std::string::npos );

    // The restart reads only the old file, so level 2, which sits solely in the temporary file,
    // counts as not completed.
    CQuilloLevelList* list = Start();
    EXPECT_TRUE( list->IsLevelCompleted( 1 ) );
    EXPECT_FALSE( list->IsLevelCompleted( 2 ) );

    Finish( list, 2, 20.0f, 2, 0 ); // the leftover temporary file does not stand in the way
    EXPECT_TRUE( Start()->IsLevelCompleted( 2 ) );
    EXPECT_FALSE( std::filesystem::exists( temporary ) );
}

TEST_F( LevelList, ReadingAppliesLevelElementsOverTheGameList )
{
    // Each case holds the player's file body, the expected level count and position-to-file pairs
    // to check afterwards.
    struct Case
    {
        const char* why;
        std::string playerLevels;
        int count;
        std::vector<std::pair<int, std::string> > files;
    };
    const std::string x = "x.xml";
    // The count stays 4 in every case: the player's file never adds, removes or renames levels of
    // the game's list, and a position past the list, such as 6, reads as "" through the
    // out-of-range getter.
    const Case cases[] = {
        { "no position", "<Level filename=\"x.xml\" >\n</Level>\n", 4, { { 1, LevelName( 1 ) }, { 2, LevelName( 2 ) } } },
        { "no filename", "<Level position=\"2\" >\n</Level>\n", 4, { { 2, LevelName( 2 ) } } },
        { "position 0 is the placeholder", LevelElement( 0, x ), 4, { { 0, "" } } },
        { "position 10000 is out of range", LevelElement( 10000, x ), 4, { { 3, LevelName( 3 ) } } },
        { "another element name", "<Record filename=\"x.xml\" position=\"2\" >\n</Record>\n", 4, { { 2, LevelName( 2 ) } } },
        { "a record naming another file changes no level", LevelElement( 2, x ), 4,
          { { 1, LevelName( 1 ) }, { 2, LevelName( 2 ) } } },
        { "a shorter player's file keeps the later levels", LevelElement( 1, LevelName( 1 ) ), 4, { { 3, LevelName( 3 ) } } },
        { "positions beyond the game's list add no levels", LevelElement( 6, LevelName( 6 ) ) + LevelElement( 2, x ), 4,
          { { 2, LevelName( 2 ) }, { 3, LevelName( 3 ) }, { 6, "" } } },
        { "position 9999 adds no level", LevelElement( 9999, x ), 4, { { 3, LevelName( 3 ) } } },
    };
    // One game list of three levels serves all cases; each case writes its own player's file and
    // restarts.
    WriteGameList( 3 );
    for( const Case& c : cases )
    {
        WritePlayerFile( c.playerLevels );
        CQuilloLevelList* list = Start();
        EXPECT_EQ( list->GetNumberOfLevels(), c.count ) << c.why;
        for( const auto& file : c.files )
            EXPECT_EQ( list->GetLevelFile( file.first ), file.second ) << c.why << ", level " << file.first;
    }
}

TEST_F( LevelList, EachFinishImprovesTheResultsAndFollowsTheLatestKick )
{
    // One finish of level 2 and the bests expected after it; clear time, object count and kick
    // count each keep their own best, so a slower run can still lower the counts.
    struct Run
    {
        const char* why;
        float seconds;
        int objects, kicks;
        float bestSeconds;
        int bestObjects, bestKicks;
        bool elegant, didntKick;
    };
    // Traced: the second run takes objects 1 and kicks 0 but keeps 20 seconds; the third takes 15
    // seconds and keeps 1 and 0; the elegant flag stays once set, while the no-kick flag follows
    // the latest run, false after two kicks and true again for kicks -1.
    const Run runs[] = {
        { "first finish", 20.0f, 2, 1, 20.0f, 2, 1, false, false },
        { "slower, one object, no kick: elegant", 25.0f, 1, 0, 20.0f, 1, 0, true, true },
        { "faster with more objects and kicks", 15.0f, 3, 2, 15.0f, 1, 0, true, false },
        { "no run values: nothing is lost", 0.0f, -1, -1, 15.0f, 1, 0, true, true },
    };
    WriteGameList( 3 );
    CQuilloLevelList* list = Start();
    for( const Run& run : runs )
    {
        // Level 2's next is always level 3 and the current level becomes 3, whatever the run
        // values.
        EXPECT_EQ( Finish( list, 2, run.seconds, run.objects, run.kicks ), LevelName( 3 ) ) << run.why;
        EXPECT_EQ( list->GetCurrentLevel(), 3 ) << run.why;
        EXPECT_TRUE( list->IsLevelCompleted( 2 ) ) << run.why;
        EXPECT_TRUE( list->GetLevelHasCompleted( 2 ) ) << run.why;
        EXPECT_FLOAT_EQ( list->GetLevelClearTime( 2 ), run.bestSeconds ) << run.why;
        EXPECT_EQ( list->GetLevelObjectCount( 2 ), run.bestObjects ) << run.why;
        EXPECT_EQ( list->GetLevelKickingCount( 2 ), run.bestKicks ) << run.why;
        EXPECT_EQ( list->GetLevelHasCompletedElegant( 2 ), run.elegant ) << run.why;
        EXPECT_EQ( list->GetLevelDidntKick( 2 ), run.didntKick ) << run.why;
    }

    list = Start(); // every saved hash matches its record
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 2 ), 15.0f );
    EXPECT_TRUE( list->GetLevelHasCompletedElegant( 2 ) );
    EXPECT_FALSE( list->IsLevelCompleted( 1 ) );
}

TEST_F( LevelList, TheLastLevelSavesAndLeadsNowhere )
{
    WriteGameList( 2 );
    CQuilloLevelList* list = Start();
    // The last level returns "" as its next name while the current level moves one past it, to the
    // level count.
    EXPECT_EQ( Finish( list, 2, 9.0f, 1, 0 ), "" );
    EXPECT_EQ( list->GetCurrentLevel(), 3 );
    EXPECT_EQ( list->GetCurrentLevel(), list->GetNumberOfLevels() );
    ASSERT_TRUE( std::filesystem::exists( PlayerPath() ) );

    // The file is removed so the check below can see that a request past the end still writes it
    // again.
    std::filesystem::remove( PlayerPath() );
    EXPECT_EQ( list->GetNextLevel(), "" ) << "past the end";
    EXPECT_EQ( list->GetCurrentLevel(), 3 );
    EXPECT_TRUE( std::filesystem::exists( PlayerPath() ) ) << "saved all the same";
}

TEST_F( LevelList, ImproveSettersReportWhetherTheyChangedTheValue )
{
    WriteGameList( 1 );
    CQuilloLevelList* list = Start();
    // Each IfNever setter only reports true when it turns the flag from false to true; setting
    // false or setting true a second time changes nothing.
    EXPECT_FALSE( list->SetLevelHasCompletedIfNever( 1, false ) );
    EXPECT_TRUE( list->SetLevelHasCompletedIfNever( 1, true ) );
    EXPECT_FALSE( list->SetLevelHasCompletedIfNever( 1, true ) );
    EXPECT_TRUE( list->SetLevelHasCompletedElegantIfNever( 1, true ) );
    EXPECT_FALSE( list->SetLevelHasCompletedElegantIfNever( 1, true ) );

    // Traced: 30 replaces the stored 0.0, 30 again is not faster, 29.5 is, and 0.0 is not taken as
    // a faster time, so 29.5 stays.
    EXPECT_TRUE( list->SetLevelClearTimeIfFaster( 1, 30.0f ) ); // a stored 0.0 is always replaced
    EXPECT_FALSE( list->SetLevelClearTimeIfFaster( 1, 30.0f ) );
    EXPECT_TRUE( list->SetLevelClearTimeIfFaster( 1, 29.5f ) );
    EXPECT_FALSE( list->SetLevelClearTimeIfFaster( 1, 0.0f ) );
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 1 ), 29.5f );

    // A stored -1 counts as no value, so 0 replaces it; a -1 offered afterwards never replaces a
    // real count. Kicks go 4 then 3, each lower than the last.
    EXPECT_TRUE( list->SetLevelObjectCountIfLess( 1, 0 ) ); // a stored -1 is none
    EXPECT_FALSE( list->SetLevelObjectCountIfLess( 1, 0 ) );
    EXPECT_FALSE( list->SetLevelObjectCountIfLess( 1, -1 ) );
    EXPECT_TRUE( list->SetLevelKickingCountIfLess( 1, 4 ) );
    EXPECT_TRUE( list->SetLevelKickingCountIfLess( 1, 3 ) );
    EXPECT_EQ( list->GetLevelKickingCount( 1 ), 3 );
}

TEST_F( LevelList, OutOfRangeLevelsReadAsDefaultsAndIgnoreSetters )
{
    WriteGameList( 1 );
    CQuilloLevelList* list = Start();
    // With one level the valid positions are 0 and 1, so -1, 2 and 1000 all fall outside.
    for( int level : { -1, 2, 1000 } )
    {
        list->SetLevelHasCompleted( level, true );
        list->SetLevelClearTime( level, 5.0f );
        list->SetLevelObjectCount( level, 2 );
        EXPECT_EQ( list->GetLevelFile( level ), "" ) << level;
        EXPECT_FALSE( list->IsLevelCompleted( level ) ) << level;
        EXPECT_FALSE( list->GetLevelHasCompleted( level ) ) << level;
        EXPECT_EQ( list->GetLevelClearTime( level ), 0.0f ) << level;
        EXPECT_EQ( list->GetLevelObjectCount( level ), -1 ) << level;
        EXPECT_EQ( list->GetLevelKickingCount( level ), -1 ) << level;
        // The IfLess setter compares against the default -1 that the getter returns and so reports
        // a change, though nothing is stored.
        EXPECT_TRUE( list->SetLevelObjectCountIfLess( level, 3 ) ) << "reads -1, so it reports a change";
        EXPECT_EQ( list->GetLevelObjectCount( level ), -1 ) << level;
    }
    // The ignored setters added no level, so the count stays 2.
    EXPECT_EQ( list->GetNumberOfLevels(), 2 );
}

TEST_F( LevelList, LookUpsByFileName )
{
    WriteGameList( 3 );
    CQuilloLevelList* list = Start();
    EXPECT_EQ( list->FindFirstLevelNotCompleted(), LevelName( 1 ) );
    EXPECT_EQ( list->GetLevelNum( LevelName( 3 ) ), 3 );
    // A file the list does not hold maps to level 1, not to an error value.
    EXPECT_EQ( list->GetLevelNum( "data/levels/none.xml" ), 1 );

    list->LoadedThisFile( LevelName( 3 ) );
    // The unknown name leaves the current level at 3, set by the known name before it.
    list->LoadedThisFile( "data/levels/none.xml" );
    EXPECT_EQ( list->GetCurrentLevel(), 3 ) << "an unknown file leaves the current level";

    Finish( list, 1, 10.0f, 1, 0 );
    EXPECT_EQ( list->FindFirstLevelNotCompleted(), LevelName( 2 ) );
    EXPECT_TRUE( list->IsLevelCompleted( LevelName( 1 ) ) );
    EXPECT_FALSE( list->IsLevelCompleted( "DATA/levels/level01.xml" ) ) << "names compare case-sensitively";

    Finish( list, 2, 10.0f, 1, 0 );
    Finish( list, 3, 10.0f, 1, 0 );
    // With every level completed the search falls back to the last level rather than "".
    EXPECT_EQ( list->FindFirstLevelNotCompleted(), LevelName( 3 ) ) << "all completed: the last one";
}

TEST_F( LevelList, WithoutTheGameListTheListIsEmptyAndANewLevelBecomesLevelOne )
{
    CQuilloLevelList* list = Start();
    // Without the game's list there is not even a placeholder, so the count is 0 and the search
    // returns "".
    EXPECT_EQ( list->GetNumberOfLevels(), 0 );
    EXPECT_EQ( list->FindFirstLevelNotCompleted(), "" );

    // The first addition also creates the placeholder, so one new level gives a count of 2; the
    // repeated name adds nothing.
    list->AddNewLevel( "data/levels/new.xml" );
    list->AddNewLevel( "data/levels/new.xml" ); // already there
    EXPECT_EQ( list->GetNumberOfLevels(), 2 );
    EXPECT_EQ( list->GetLevelNum( "data/levels/new.xml" ), 1 );

    list->GetNextLevel(); // saves
    // The added level lives only in memory: the restart sees the game list missing again and the
    // saved file does not bring it back.
    EXPECT_EQ( Start()->GetNumberOfLevels(), 0 ) << "the player's file names no levels of its own";
    const std::string saved = ReadAll( PlayerPath() );
    // This start has no game list and an empty list in memory, yet saving writes the same bytes as
    // before.
    Start()->GetNextLevel();
    EXPECT_EQ( ReadAll( PlayerPath() ), saved ) << "and is kept for a start with the game's list";
}

// A "Level" element with results and the checksum that makes them count.
std::string ResultElement( int position, const std::string& filename, float seconds )
{
    // The record is built and hashed with the list's own code, so the element carries a hash the
    // loader accepts. The attributes are written in alphabetical order, the clear time through
    // CastToString, and the filename unescaped, so callers pass plain names.
    CQuilloLevelList::CQuilloLevelFile record( filename, true );
    record.hasCompleted = true;
    record.clearTime = seconds;
    record.objectCount = 1;
    record.kickingCount = 0;
    record.UpdateHash();
    return ceng::FormatString( "<Level clearTime=\"%s\" completed=\"1\" filename=\"%s\" hasCompleted=\"1\" hash=\"%s\" "
                               "kickingCount=\"0\" objectCount=\"1\" position=\"%d\" >\n</Level>\n",
                               ceng::CastToString( seconds ).c_str(), filename.c_str(), record.hash.c_str(), position );
}

TEST_F( LevelList, ThePlayersFileHoldsResultsOfTheGamesLevelsOnly )
{
    WriteGameList( 3 );
    // Three records: one at position 2 names a file the game lacks, one at position 9999 names
    // level 9 of a three-level list, and one at position 3 names level 1.
    WritePlayerFile( ResultElement( 2, "data/levels/elsewhere.xml", 5.0f ) + ResultElement( 9999, LevelName( 9 ), 5.0f ) +
                     ResultElement( 3, LevelName( 1 ), 7.0f ) );
    CLogCapture log;
    CQuilloLevelList* list = Start();
    EXPECT_EQ( list->GetNumberOfLevels(), 4 );
    EXPECT_EQ( list->GetLevelFile( 2 ), LevelName( 2 ) ) << "a valid checksum does not make the record a level";
    EXPECT_FALSE( list->IsLevelCompleted( 2 ) );
    EXPECT_TRUE( log.Contains( "results name no level of the game; they are not read" ) );
    // The record stored at position 3 is matched to level 1 by its filename, so the position in
    // the player's file does not decide where results go.
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 1 ), 7.0f ) << "a level the game moved keeps its results by name";
    EXPECT_EQ( list->GetLevelFile( 3 ), LevelName( 3 ) );

    Finish( list, 1, 6.0f, 1, 0 );
    // After the save no element sits at 9999, so the file keeps only the game's positions.
    EXPECT_EQ( SavedAttribute( 9999, "filename" ), "no such level" ) << "the saved file stays the game's size";
}

// A file of thousands of records the game has no level for costs the log a few lines at each
// start, not one a record: each distinct line once, its repeats counted in one line.
TEST_F( LevelList, ThousandsOfUnknownRecordsGiveAFewLinesWithTheirCount )
{
    WriteGameList( 3 );
    const int records = 13300;
    std::string body;
    // Position i % 9999 + 1 cycles over 1 to 9999, so most records sit beyond the three levels and
    // every filename is unknown.
    for( int i = 0; i < records; ++i )
        body += ceng::FormatString( "<Level filename=\"data/levels/gone%05d.xml\" position=\"%d\"/>\n", i, i % 9999 + 1 );
    WritePlayerFile( body );
    // The file must stay under the list's size bound, otherwise it would not be read at all and
    // nothing would be logged for its records.
    ASSERT_LT( std::filesystem::file_size( PlayerPath() ), quillo::player_list_max_bytes ) << "read whole";

    CLogCapture log;
    CQuilloLevelList* list = Start();
    EXPECT_EQ( list->GetNumberOfLevels(), 4 );
    // At most three lines, with one carrying the count of all 13300 repeats.
    EXPECT_LE( log.lines.size(), 3u );
    std::vector<std::string> counted;
    for( const std::string& line : log.lines )
        if( line.find( "(" + std::to_string( records ) + " times)" ) != std::string::npos )
            counted.push_back( line );
    ASSERT_EQ( counted.size(), 1u ) << ( log.lines.empty() ? "" : log.lines.back() );
    EXPECT_NE( counted[ 0 ].find( "results name no level of the game" ), std::string::npos ) << counted[ 0 ];
}

TEST_F( LevelList, BestTimesOutsideZeroToADayAreNotKeptOrShown )
{
    // Each case writes one valid record whose only odd value is its clear time; kept says whether
    // that time survives the load.
    struct Case { float seconds; bool kept; const char* why; };
    // The bounds run from 0 to 86400 seconds inclusive, so 86400 is kept and 90000 or -3600 are
    // not; a dropped time reads back as 0.0 and shows as "--:--".
    const Case cases[] = {
        { 61.0f, true, "a minute" },
        { 86400.0f, true, "a whole day" },
        { 1e30f, false, "showed \"record -35791394:-8\"" },
        { 90000.0f, false, "more than a day" },
        { -3600.0f, false, "showed \"-60:00\"" },
    };
    WriteGameList( 1 );
    for( const Case& c : cases )
    {
        WritePlayerFile( ResultElement( 1, LevelName( 1 ), c.seconds ) );
        CLogCapture log;
        CQuilloLevelList* list = Start();
        list->LoadedThisFile( LevelName( 1 ) );
        EXPECT_EQ( list->GetLevelClearTime( 1 ), c.kept ? c.seconds : 0.0f ) << c.why;
        EXPECT_EQ( list->GetCurrentLevelRecordString() == "--:--", !c.kept ) << c.why;
        EXPECT_EQ( log.Contains( "is not a time between 0 and a day" ), !c.kept ) << c.why;
        EXPECT_TRUE( list->IsLevelCompleted( 1 ) ) << c.why << ": the other results stay";
    }
    // A NaN or huge time is formatted as "--:--" by the static helper directly, not only after a
    // load.
    EXPECT_EQ( CQuilloLevelList::GetTimeString( std::numeric_limits<float>::quiet_NaN() ), "--:--" );
    EXPECT_EQ( CQuilloLevelList::GetTimeString( 1e30f ), "--:--" );

    CQuilloLevelList* list = Start();
    // Even against a stored 0.0, which any real time replaces, a time past a day is refused.
    EXPECT_FALSE( list->SetLevelClearTimeIfFaster( 1, 1e30f ) ) << "a run clock past a day is no record";
}

TEST_F( LevelList, TimeStrings )
{
    struct Case { float seconds; const char* text; };
    // Minutes and seconds are both cut, not rounded, and minutes do not wrap into hours: 75.9
    // gives 1 minute 15.9 seconds, shown "01:15"; 6000.5 gives "100:00".
    const Case cases[] = {
        { 0.0f, "00:00" }, { 59.99f, "00:59" }, { 75.9f, "01:15" }, { 3600.0f, "60:00" }, { 6000.5f, "100:00" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( CQuilloLevelList::GetTimeString( c.seconds ), c.text ) << c.seconds;

    WriteGameList( 2 );
    CQuilloLevelList* list = Start();
    // The gameplay string formats the run value directly, with no level loaded.
    list->runClearTime = 59.99f;
    EXPECT_EQ( list->GetGameplayTimeString(), "00:59" );
    list->LoadedThisFile( LevelName( 1 ) );
    EXPECT_EQ( list->GetCurrentLevelRecordString(), "--:--" ) << "never finished";
    Finish( list, 1, 75.9f, 2, 0 );
    list->LoadedThisFile( LevelName( 1 ) );
    EXPECT_EQ( list->GetCurrentLevelRecordString(), "01:15" );
}

TEST_F( LevelList, StarsAreSavedWithTheListAndANewGameClearsThem )
{
    // The game's own list carries one star with id bonus_s0, which belongs to no level file.
    WriteGameList( 3, "<StarManager>\n<StarData id=\"bonus_s0\" value=\"1\" >\n</StarData>\n</StarManager>\n" );
    WritePlayerFile( "" ); // no "StarManager": the stars of the game's list stay
    CQuilloLevelList* list = Start();
    EXPECT_EQ( list->stars.GetStarCount(), 1 );

    list->CollectAllStars();
    // Traced: three levels of five stars each give 15, plus bonus_s0 from the game's list, 16.
    EXPECT_EQ( list->stars.GetStarCount(), 16 ) << "five per level, none for the placeholder";
    Finish( list, 1, 8.0f, 1, 0 );

    list = Start();
    // The stars come back from the player's file after the restart, and level 3, never finished,
    // now reads as completed.
    EXPECT_EQ( list->stars.GetStarCount(), 16 );
    EXPECT_TRUE( list->stars.IsCollected( LevelName( 3 ), 4 ) );
    EXPECT_TRUE( list->IsLevelCompleted( 3 ) );

    // Clears the stars and every completed flag, while the results of earlier finishes stay.
    list->NullAllCompletes();
    EXPECT_EQ( list->stars.GetStarCount(), 0 );
    for( int level = 0; level < list->GetNumberOfLevels(); ++level )
        EXPECT_FALSE( list->IsLevelCompleted( level ) ) << level;
    EXPECT_TRUE( list->GetLevelHasCompleted( 1 ) ) << "results stay";
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 1 ), 8.0f );
}

TEST_F( LevelList, StarsOfLevelsTheGameDoesNotHaveAreNotKept )
{
    WriteGameList( 2 );
    std::string stars = "<StarManager>\n";
    // 5000 ids name a file the game has no level for; they and the s5 id below make 5001 stars to
    // drop.
    for( int star = 0; star < 5000; ++star )
        stars += "<StarData id=\"nowhere" + std::to_string( star ) + ".xml_s1\" value=\"1\" >\n</StarData>\n";
    const std::string kept[] = { LevelName( 1 ) + "_s0", LevelName( 2 ) + "_s4" };
    for( const std::string& id : kept )
        stars += "<StarData id=\"" + id + "\" value=\"1\" >\n</StarData>\n";
    stars += "<StarData id=\"" + LevelName( 2 ) + "_s5\" value=\"1\" >\n</StarData>\n"; // five a level: 0 to 4
    WritePlayerFile( stars + "</StarManager>\n" );

    CLogCapture log;
    CQuilloLevelList* list = Start();
    // Only the two ids naming a level of the game with an index from 0 to 4 are kept.
    EXPECT_EQ( list->stars.GetStarCount(), 2 );
    EXPECT_TRUE( list->stars.IsCollected( LevelName( 1 ), 0 ) );
    EXPECT_TRUE( list->stars.IsCollected( LevelName( 2 ), 4 ) );
    EXPECT_TRUE( log.Contains( "[WARNING] The player's level list \"dataplayer_level_list.xml\": 5001 stars name no "
                               "star of the game's levels; they are not kept." ) );

    Finish( list, 1, 5.0f, 1, 0 );
    const std::string saved = ReadAll( PlayerPath() );
    // The dropped stars are gone from memory, so the next save no longer writes them.
    EXPECT_EQ( saved.find( "nowhere" ), std::string::npos ) << "the save carries them no more";
    EXPECT_NE( saved.find( LevelName( 2 ) + "_s4" ), std::string::npos );
}

TEST_F( LevelList, AnotherKindOfDocumentInPlaceOfThePlayersFileIsKeptBeforeTheFirstSave )
{
    WriteGameList( 2 );
    const std::string options = "<GameplayOptions>\n<Level>\n1\n</Level>\n</GameplayOptions>\n";
    // A well-formed document with another root, written raw instead of through WritePlayerFile.
    myDocuments.Write( player_file, options );
    CLogCapture log;
    CQuilloLevelList* list = Start();
    EXPECT_TRUE( log.Contains( "could not be read: it holds a <GameplayOptions> document, not <LevelList>" ) );
    Finish( list, 1, 5.0f, 1, 0 );
    // The first save moves the foreign document to ".unreadable" before writing its own file, so
    // nothing of it is lost.
    EXPECT_EQ( ReadAll( PlayerPath().string() + ".unreadable" ), options );
    EXPECT_TRUE( Start()->IsLevelCompleted( 1 ) );
}

TEST_F( LevelList, LongTimesAndOddFileNamesPassTheirChecksumAfterASave )
{
    // The name as the list holds it; the game's list below carries the same name escaped for XML,
    // so loading must unescape it for this name to match level 2.
    const std::string longName = "data/levels/" + std::string( 1500, 'a' ) + "&\"<%s>.xml";
    WriteGameList( 1, LevelElement( 2, "data/levels/" + std::string( 1500, 'a' ) + "&amp;&quot;&lt;%s&gt;.xml" ) );
    CQuilloLevelList* list = Start();
    // 1234.567 is stored with fewer digits; the hash must be taken over the value as stored, or
    // the record would fail on the next read.
    Finish( list, 1, 1234.567f, 3, 1 ); // more digits than the file keeps
    list->LoadedThisFile( longName );
    list->runClearTime = 99.25f;
    list->GetNextLevel();

    CLogCapture log;
    list = Start();
    // No line logged on the restart, so both records passed their checksums.
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
    EXPECT_NEAR( list->GetLevelClearTime( 1 ), 1234.57f, 0.001f );
    EXPECT_TRUE( list->IsLevelCompleted( 2 ) );
    EXPECT_FLOAT_EQ( list->GetLevelClearTime( 2 ), 99.25f );
}

TEST_F( LevelList, AnUnreadablePlayersFileIsReportedAndKeptBeforeTheFirstSave )
{
    WriteGameList( 2 );
    // Cut off inside an element's start tag, so it does not parse.
    const std::string broken = "<LevelList>\n<Level filename=\"data/levels/level01.xml\" completed=\"1\" position=\"1\"";
    // Writes an empty valid file first only to create the path; the broken text then replaces it.
    WritePlayerFile( "" );
    std::ofstream( PlayerPath(), std::ios::binary | std::ios::trunc ) << broken;

    CLogCapture log;
    CQuilloLevelList* list = Start();
    EXPECT_TRUE( log.Contains( "[WARNING] The player's level list \"dataplayer_level_list.xml\" could not be read" ) );
    // The unreadable file changes nothing: the game's two levels and the placeholder make 3, with
    // no results.
    EXPECT_EQ( list->GetNumberOfLevels(), 3 ) << "the game goes on with the game's list";
    EXPECT_FALSE( list->IsLevelCompleted( 1 ) );
    EXPECT_EQ( ReadAll( PlayerPath() ), broken ) << "reading leaves it as it was";

    Finish( list, 1, 5.0f, 1, 0 );
    // The broken text survives in the copy, and the new save is readable on the next start.
    EXPECT_EQ( ReadAll( PlayerPath().string() + ".unreadable" ), broken );
    EXPECT_TRUE( Start()->IsLevelCompleted( 1 ) );
}

TEST_F( LevelList, AnUnreadablePlayersFileThatCannotBeKeptIsNotSavedOver )
{
    WriteGameList( 2 );
    WritePlayerFile( "" );
    std::ofstream( PlayerPath(), std::ios::binary | std::ios::trunc ) << "<LevelList";
    // Every name a copy may take is in use.
    std::filesystem::create_directory( PlayerPath().string() + ".unreadable" );
    for( int number = 2; number <= 1001; ++number )
        myDocuments.Write( std::string( player_file ) + ".unreadable." + std::to_string( number ) );

    CLogCapture log;
    Finish( Start(), 1, 5.0f, 1, 0 );
    EXPECT_TRUE( log.Contains( "[ERROR] Could not keep a copy of the unreadable file \"dataplayer_level_list.xml\"" ) );
    // Without a place for the copy the save is refused and the unreadable text stays as it was.
    EXPECT_EQ( ReadAll( PlayerPath() ), "<LevelList" );
}

TEST_F( LevelList, AFolderInPlaceOfThePlayersFileIsReportedOnceAndTheResultsAreSavedOnceItHasGone )
{
    WriteGameList( 3 );
    // A directory at the file's path makes every save fail until it is removed.
    std::filesystem::create_directory( PlayerPath() );
    CQuilloLevelList* list = Start();

    CLogCapture log;
    Finish( list, 1, 5.0f, 1, 0 );
    Finish( list, 2, 7.0f, 2, 0 );
    int reports = 0;
    for( const std::string& line : log.lines )
        reports += line.find( "[ERROR] The player's level list cannot be saved" ) != std::string::npos ? 1 : 0;
    EXPECT_EQ( reports, 1 ) << "one clear report for the session";
    EXPECT_TRUE( log.Contains( "is a folder, not a file" ) );
    EXPECT_FALSE( log.Contains( "Could not keep a copy" ) );

    std::filesystem::remove( PlayerPath() );
    // The results of levels 1 and 2, kept in memory through the failed saves, are written with
    // level 3.
    Finish( list, 3, 9.0f, 1, 1 );
    CQuilloLevelList* restarted = Start();
    for( int level = 1; level <= 3; ++level )
        EXPECT_TRUE( restarted->IsLevelCompleted( level ) ) << "level " << level << " of the session is saved";
    EXPECT_FLOAT_EQ( restarted->GetLevelClearTime( 1 ), 5.0f );
}

// A save at a level's end that cannot be written: the file-size limit (the game, not the
// test, keeps the process from ending there), then no permission. The old file stays, no
// temporary file is left, play goes on with the results in memory, and the next save with room
// writes them all. The player is shown each failure once for its reason.
TEST_F( LevelList, AFailedSaveKeepsTheOldFileGoesOnAndIsShownOnceAReason )
{
    // Forty records make a file of some kilobytes, well over the 1024-byte limit used below.
    WriteGameList( 40 ); // a list of some kilobytes
    // The strings file is copied from the source tree's bundle into the test's bundle folder.
    myBundle.Write( "data/localizable.strings",
                    ReadAll( std::filesystem::path( __FILE__ ).parent_path() / "../../../bundle/data/localizable.strings" ) );
    // The first save runs without faults so every step has an earlier file to keep.
    CQuilloLevelList* list = Start();
    Finish( list, 1, 5.0f, 1, 0 );
    ASSERT_TRUE( std::filesystem::is_regular_file( PlayerPath() ) );

    enum class EFault { none, sizeLimit, readOnly };
    const std::string sizeLimitNotice = "Notice Progress not saved: the file-size limit is reached";
    const std::string readOnlyNotice = "Notice Progress not saved: no permission to write";
    const struct
    {
        EFault fault;
        const char* notice; // the notice shown, or none
        const char* why;
    } steps[] = {
        { EFault::sizeLimit, sizeLimitNotice.c_str(), "the first failure is shown" },
        { EFault::sizeLimit, nullptr, "the same reason again is not" },
        { EFault::readOnly, readOnlyNotice.c_str(), "a new reason is" },
        { EFault::sizeLimit, sizeLimitNotice.c_str(), "and the earlier one, once it is new again" },
        { EFault::none, nullptr, "a save with room is made" },
        { EFault::sizeLimit, sizeLimitNotice.c_str(), "a failure after a good save is news" },
    };
    // Each step finishes the next level, from 2 to 7, so every step's save has a new result.
    int level = 2;
    for( const auto& step : steps )
    {
        const std::string before = ReadAll( PlayerPath() );
        // A fresh view and log each step, so the notices and errors checked belong to that step
        // alone.
        testsupport::CRecordingView view;
        const testsupport::CAttachedView attached( view );
        CLogCapture log;
        if( step.fault == EFault::readOnly )
            std::filesystem::permissions( PlayerPath(), std::filesystem::perms::owner_read );
        {
            // The limit lives only for the finish, so the checks after it run without it.
            std::unique_ptr<testsupport::CFileSizeLimit> limit;
            if( step.fault == EFault::sizeLimit )
                limit = std::make_unique<testsupport::CFileSizeLimit>( 1024 );
            Finish( list, level, 5.0f, 1, 0 );
        }
        // Restored after every step so later steps without that fault can write again.
        std::filesystem::permissions( PlayerPath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write );
        ++level;

        EXPECT_EQ( list->GetCurrentLevel(), level ) << step.why << ": play goes on";
        EXPECT_TRUE( list->IsLevelCompleted( level - 1 ) ) << step.why;
        const bool failed = step.fault != EFault::none;
        EXPECT_EQ( ReadAll( PlayerPath() ) == before, failed ) << step.why;
        // The reason text expected next to the write error depends on the fault.
        const char* reason = step.fault == EFault::sizeLimit ? "(File too large)" : "it is read-only";
        EXPECT_EQ( log.Contains( "[ERROR] Could not write the XML file \"" + PlayerPath().string() + "\"" ) &&
                       log.Contains( reason ),
                   failed )
            << step.why;
        EXPECT_EQ( view.calls, step.notice ? std::vector<std::string>{ step.notice } : std::vector<std::string>() )
            << step.why;
        // Exactly one entry in the documents folder: the player's file, with no ".tmp" left by a
        // failed save.
        EXPECT_EQ( std::distance( std::filesystem::directory_iterator( myDocuments.Path() ),
                                  std::filesystem::directory_iterator() ),
                   1 )
            << step.why << ": the player's file alone, no temporary file";
    }

    // The good save wrote every result of the session, those of the failed saves before it too.
    CQuilloLevelList* restarted = Start();
    // Traced: level 1 saved first, levels 2 to 5 failed, then level 6 saved with all of them;
    // level 7's save failed again.
    for( int finished = 1; finished <= 6; ++finished )
        EXPECT_TRUE( restarted->IsLevelCompleted( finished ) ) << "level " << finished;
    EXPECT_FALSE( restarted->IsLevelCompleted( 7 ) ) << "the last save failed";
}

TEST_F( LevelList, TheStarsOfItsLevelsAreCountedInTheirFiles )
{
    WriteGameList( 3 );
    // A level file with the given number of Collectable elements under Collectables.
    const auto level = []( int stars ) {
        std::string text = "<Level version=\"1.6.1\">\n<Collectables>\n";
        for( int i = 0; i < stars; ++i )
            text += "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"0\" y=\"0\"/>\n"
                    "<Radius>1</Radius>\n</Collectable>\n";
        return text + "</Collectables>\n</Level>\n";
    };
    myBundle.Write( LevelName( 1 ), level( 2 ) );
    myBundle.Write( LevelName( 2 ), level( 0 ) );
    myBundle.Write( LevelName( 3 ), level( 3 ) );
    CQuilloLevelList* list = Start();
    // Traced: 2 + 0 + 3 = 5, one per Collectable element across the three files.
    EXPECT_EQ( quillo::CountStarTotal( *list ), 5 );
    list->AddNewLevel( "data/levels/added.xml" );
    // The file is written after the level is added, so the count reads the level files when it is
    // called.
    myBundle.Write( "data/levels/added.xml", level( 4 ) );
    // 5 + 4 = 9.
    EXPECT_EQ( quillo::CountStarTotal( *list ), 9 ) << "a level the list gains counts";
}

// The player's folder given as a link whose target is removed while the game runs: the next
// level's end makes the folder anew where the link points and saves there. Where it cannot be
// made (the disk the link leads to is gone), each save fails with an error, the player is shown
// why, no folder is made anywhere else, and the first save after the folder is back writes
// every result of the session.
TEST_F( LevelList, ThePlayersFolderGivenAsALinkWhoseTargetIsRemovedGetsTheProgressWhereItPoints )
{
    WriteGameList( 5 );
    myBundle.Write( "data/localizable.strings",
                    ReadAll( std::filesystem::path( __FILE__ ).parent_path() / "../../../bundle/data/localizable.strings" ) );
    const std::string goneNotice = "Notice Progress not saved: the folder for your saves is gone";
    const struct
    {
        const char* why;
        const char* target;  // where the player's link points, in the test's folder
        const char* removed; // what is removed while the game runs
        // Whether removing the path leaves the link's target creatable: removing only "saves"
        // does, removing "disk" above it does not.
        bool madeAnew;       // whether the next save can make the target anew
    } cases[] = {
        { "the target removed", "saves", "saves", true },
        { "the target's disk taken away", "disk/saves", "disk", false },
    };
    for( const auto& c : cases )
    {
        const std::filesystem::path target = myDocuments.Path() / c.target;
        // Each case gets its own link, named after what it removes, so the first case's link does
        // not get in the second's way.
        const std::filesystem::path link = myDocuments.Path() / ( std::string( "link-" ) + c.removed );
        std::filesystem::create_directories( target );
        std::filesystem::create_symlink( target, link );
        // Overrides the fixture's documents variable for this case only, so the player's folder is
        // reached through the link.
        const CScopedEnv documents( "QUILLO_DOCUMENTS", link.c_str() );
        CQuilloLevelList* list = Start();
        Finish( list, 1, 5.0f, 1, 0 );
        ASSERT_TRUE( std::filesystem::is_regular_file( target / player_file ) ) << c.why;

        // Removed after the first save, while the list is alive, so the next saves find the folder
        // gone.
        std::filesystem::remove_all( myDocuments.Path() / c.removed );
        testsupport::CRecordingView view;
        const testsupport::CAttachedView attached( view );
        CLogCapture log;
        Finish( list, 2, 6.0f, 1, 0 );
        Finish( list, 3, 7.0f, 1, 0 );
        if( c.madeAnew )
        {
            EXPECT_TRUE( view.calls.empty() ) << c.why << ": " << view.calls.front();
            EXPECT_FALSE( log.Contains( "[ERROR]" ) ) << c.why;
        }
        else
        {
            // Two failed saves, yet the notice is shown once, since both fail for the same reason.
            EXPECT_EQ( view.calls, std::vector<std::string>{ goneNotice } )
                << c.why << ": shown once for its reason, as every failed save";
            int errors = 0;
            for( const std::string& line : log.lines )
                errors += line.find( "[ERROR] Could not write the XML file" ) != std::string::npos &&
                                  line.find( "is gone and cannot be made anew where its link points, \"" +
                                             target.string() + "\"" ) != std::string::npos
                              ? 1
                              : 0;
            EXPECT_EQ( errors, 2 ) << c.why << ": each failed save says why";
            EXPECT_FALSE( std::filesystem::exists( myDocuments.Path() / c.removed ) )
                << c.why << ": no folder is made but where the link points";
            EXPECT_TRUE( std::filesystem::is_symlink( link ) );

            // The target is made again by hand, so the next save, level 4's, succeeds.
            std::filesystem::create_directories( target );
            Finish( list, 4, 8.0f, 1, 0 );
        }
        EXPECT_TRUE( std::filesystem::is_symlink( link ) ) << c.why << ": the player's link stays";
        CQuilloLevelList* restarted = Start();
        // The first case saved at levels 2 and 3; the second lost those saves and wrote all four
        // results at level 4.
        const int finished = c.madeAnew ? 3 : 4;
        for( int level = 1; level <= finished; ++level )
            EXPECT_TRUE( restarted->IsLevelCompleted( level ) ) << c.why << ": level " << level << " is saved";
        EXPECT_FLOAT_EQ( restarted->GetLevelClearTime( 2 ), 6.0f ) << c.why;
        // No temporary file is left in the target after the failures and the later good save.
        EXPECT_FALSE( std::filesystem::exists( target / ( std::string( player_file ) + ".tmp" ) ) ) << c.why;
    }
}

TEST( LevelListBundle, TheGameListNamesLevelsFromOneOn )
{
    // No bundle variable is set here, so the list is read from the program's own bundle.
    CTempFolder documents; // the bundle is the program's own
    CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    ceng::CSingleton<CQuilloLevelList>::Delete();
    CLogCapture log;
    CQuilloLevelList* list = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
    // A clean load of the real lists logs nothing; front is only read for the message when a line
    // exists.
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
    ASSERT_GE( list->GetNumberOfLevels(), 2 );
    EXPECT_EQ( list->GetLevelFile( 0 ), "" );
    for( int level = 1; level < list->GetNumberOfLevels(); ++level )
        EXPECT_EQ( list->GetLevelFile( level ).rfind( "data/levels/", 0 ), 0u ) << level;
    ceng::CSingleton<CQuilloLevelList>::Delete();
}

// The star count of the whole game follows its levels' files: a plain look for the stars'
// start tags in each of them finds as many.
TEST( LevelListBundle, TheGamesStarsAreThoseItsLevelFilesHold )
{
    CTempFolder documents;
    CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    ceng::CSingleton<CQuilloLevelList>::Delete();
    CQuilloLevelList* list = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
    int tags = 0;
    for( int level = 1; level < list->GetNumberOfLevels(); ++level )
    {
        // Each level's file is read from the real bundle by the name the list holds.
        const std::string text = ReadAll( std::filesystem::path( platform::BundleFolder() ) / list->GetLevelFile( level ) );
        ASSERT_FALSE( text.empty() ) << list->GetLevelFile( level );
        // The search text ends in a space, so the Collectables container tag is not counted, only
        // the single Collectable elements.
        for( size_t at = text.find( "<Collectable " ); at != std::string::npos; at = text.find( "<Collectable ", at + 1 ) )
            ++tags;
    }
    // More tags than levels means more than one star a level on average.
    EXPECT_GT( tags, list->GetNumberOfLevels() - 1 ) << "a star or more a level";
    EXPECT_EQ( quillo::CountStarTotal( *list ), tags );
    ceng::CSingleton<CQuilloLevelList>::Delete();
}

} // namespace
