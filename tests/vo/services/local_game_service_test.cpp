/*
 * Checks CLocalGameService, a singleton that keeps best scores and achievement percentages in an
 * XML store file in the Documents folder. Sign-in lasts only for the process, and reports before
 * it are refused. A board keeps its lowest score and an achievement its highest percentage,
 * bounded to 0 to 100. A store that cannot be parsed is logged and left untouched until the first
 * change, which sets its contents aside in an .unreadable file. Store sizes are capped, and a
 * failed write returns an error while the change waits for the next write.
 */
#include "vo/services/local_game_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using platform::CLocalGameService;

// A file that cannot be opened gives an empty string.
std::string ReadText( const std::filesystem::path& path )
{
    std::ifstream in( path );
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets an empty Documents folder; Restart() reads the store again, as a new process.
class LocalGameServiceTest : public ::testing::Test
{
protected:
    // Deleting the singleton after each test keeps the next test's service from reading this
    // folder.
    void TearDown() override { ceng::CSingletonPtr<CLocalGameService>::Delete(); }

    CLocalGameService* Service() { return CLocalGameService::GetSingletonPtr(); }
    // Deleting and recreating the singleton drops everything in memory, so the new service knows
    // only what the store file holds.
    CLocalGameService* Restart()
    {
        ceng::CSingletonPtr<CLocalGameService>::Delete();
        return Service();
    }
    std::filesystem::path StoreFile() const { return myDocuments.Path() / CLocalGameService::store_file; }

    testsupport::CTempFolder myDocuments;
    // Initialised after myDocuments, since members are built in declaration order, so the folder
    // path already exists.
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( LocalGameServiceTest, NothingIsRecordedBeforeSigningInAndSigningInLastsOnlyThisProcess )
{
    EXPECT_FALSE( Service()->IsSignedIn() );
    // Both refusals return error_not_signed_in and touch no file.
    EXPECT_EQ( Service()->ReportScore( "board", 90 ), CLocalGameService::error_not_signed_in );
    EXPECT_EQ( Service()->SubmitAchievement( "ache", 50.0 ), CLocalGameService::error_not_signed_in );
    EXPECT_FALSE( std::filesystem::exists( StoreFile() ) );

    Service()->SignIn();
    EXPECT_TRUE( Service()->IsSignedIn() );
    EXPECT_EQ( Service()->ReportScore( "board", 90 ), 0 );
    // The restarted service reads the store but comes up signed out.
    EXPECT_FALSE( Restart()->IsSignedIn() ) << "no credential is kept";
    // The store holds no credential text.
    EXPECT_EQ( ReadText( StoreFile() ).find( "password" ), std::string::npos );
}

TEST_F( LocalGameServiceTest, TheLowestScoreOfABoardIsKeptAndReadBackAfterARestart )
{
    Service()->SignIn();
    const struct
    {
        const char* board;
        int score;
        int best;
    } reports[] = {
        { "a", 120, 120 }, // the first score
        { "a", 130, 120 }, // slower: kept out
        { "a", 95, 95 },   // faster: replaces
        { "b", 300, 300 }, // another board stands alone
        { "a", 95, 95 },   // the same again
    };
    // Each row checks the board's best right after the report: the lowest score seen so far for
    // that board.
    for( const auto& report : reports )
    {
        EXPECT_EQ( Service()->ReportScore( report.board, report.score ), 0 );
        int best = 0;
        // GetBestScore returns false for a board never reported; here every board has been.
        ASSERT_TRUE( Service()->GetBestScore( report.board, best ) );
        EXPECT_EQ( best, report.best ) << report.board << " " << report.score;
    }

    // The restart reads back each board's lowest value, and a board never reported still answers
    // false.
    CLocalGameService* restarted = Restart();
    int best = 0;
    ASSERT_TRUE( restarted->GetBestScore( "a", best ) );
    EXPECT_EQ( best, 95 );
    ASSERT_TRUE( restarted->GetBestScore( "b", best ) );
    EXPECT_EQ( best, 300 );
    EXPECT_FALSE( restarted->GetBestScore( "c", best ) );
}

TEST_F( LocalGameServiceTest, APercentageIsNeverLoweredNotEvenAfterARestart )
{
    Service()->SignIn();
    const struct
    {
        double submitted;
        double kept;
    } steps[] = {
        { 24.0, 24.0 },  // first
        { 10.0, 24.0 },  // lower: ignored
        { 50.0, 50.0 },  // higher: raised
        { 250.0, 100.0 }, // above the whole: the whole
        { -5.0, 100.0 },
    };
    // A higher percentage raises the kept one, a lower one is ignored, and a value above 100 is
    // stored as 100; -5 is then just another lower value.
    for( const auto& step : steps )
    {
        EXPECT_EQ( Service()->SubmitAchievement( "ache.allclear", step.submitted ), 0 );
        EXPECT_DOUBLE_EQ( Service()->GetAchievements().at( "ache.allclear" ), step.kept ) << step.submitted;
    }

    CLocalGameService* restarted = Restart();
    // Sign-in does not survive the restart, so it is repeated before submitting.
    restarted->SignIn();
    EXPECT_EQ( restarted->SubmitAchievement( "ache.allclear", 30.0 ), 0 );
    // The restored 100 is not lowered by the smaller 30.
    EXPECT_DOUBLE_EQ( restarted->GetAchievements().at( "ache.allclear" ), 100.0 );

    // ResetAchievements clears them, and the cleared store survives a restart.
    EXPECT_EQ( restarted->ResetAchievements(), 0 );
    EXPECT_TRUE( Restart()->GetAchievements().empty() ) << "a reset is the one way down";
}

TEST_F( LocalGameServiceTest, ABrokenStoreIsReportedAndTheServiceStartsEmpty )
{
    // The store is cut off before its closing tag, so it cannot be parsed.
    const std::string broken = "<GameService>\n<Score category=\"a\" value=\"12\"/>\n";
    myDocuments.Write( CLocalGameService::store_file, broken );
    testsupport::CLogCapture log;
    int best = 0;
    // The service starts with no scores rather than the partial one.
    EXPECT_FALSE( Service()->GetBestScore( "a", best ) );
    EXPECT_TRUE( log.Contains( "[WARNING] The score store" ) );
    // Only reading happened, so the file bytes stay as written.
    EXPECT_EQ( ReadText( StoreFile() ), broken ) << "left as it was until something changes";
}

TEST_F( LocalGameServiceTest, AnUnreadableStoreIsKeptBeforeTheFirstChangeReplacesIt )
{
    const struct
    {
        const char* contents;
        const char* why;
    } cases[] = {
        { "<GameService>\n<Score category=\"a\" value=\"12\"/>\n", "cut off" },
        { "<Playback>\n<Level>\ndata/levels/level01.xml\n</Level>\n</Playback>\n", "another root" },
    };
    for( const auto& c : cases )
    {
        // Removing any earlier copy lets each case compare the set-aside file with its own
        // contents.
        std::filesystem::remove( StoreFile().string() + ".unreadable" );
        myDocuments.Write( CLocalGameService::store_file, c.contents );
        CLocalGameService* service = Restart();
        service->SignIn();
        // The first change succeeds, puts the unreadable text in the .unreadable file and writes a
        // new store.
        EXPECT_EQ( service->ReportScore( "b", 60 ), 0 ) << c.why;
        EXPECT_EQ( ReadText( StoreFile().string() + ".unreadable" ), c.contents ) << c.why;
        int best = 0;
        // The new store parses after a restart and holds the report.
        EXPECT_TRUE( Restart()->GetBestScore( "b", best ) ) << c.why;
        EXPECT_EQ( best, 60 ) << c.why;
    }
}

TEST_F( LocalGameServiceTest, AHandEditedStoreCannotHoldWhatAReportCouldNot )
{
    // Duplicate boards, an empty board name and percentages outside 0 to 100, none of which
    // ReportScore or SubmitAchievement could produce.
    myDocuments.Write( CLocalGameService::store_file, "<GameService>\n"
                                                      "<Score category=\"a\" value=\"80\"/>\n"
                                                      "<Score category=\"a\" value=\"70\"/>\n"
                                                      "<Score category=\"\" value=\"5\"/>\n"
                                                      "<Achievement identifier=\"x\" percent=\"140\"/>\n"
                                                      "<Achievement identifier=\"y\" percent=\"-3\"/>\n"
                                                      "</GameService>\n" );
    int best = 0;
    ASSERT_TRUE( Service()->GetBestScore( "a", best ) );
    // Of the two values for board a, the lower, 70, is kept.
    EXPECT_EQ( best, 70 );
    // The empty board name is dropped on reading.
    EXPECT_FALSE( Service()->GetBestScore( "", best ) );
    EXPECT_DOUBLE_EQ( Service()->GetAchievements().at( "x" ), 100.0 );
    // Out-of-range percentages are bounded to 0 and 100 on reading.
    EXPECT_DOUBLE_EQ( Service()->GetAchievements().at( "y" ), 0.0 );
}

TEST_F( LocalGameServiceTest, AStoreKeepsNoMoreBoardsAndAchievementsThanAGameHas )
{
    std::string store = "<GameService>\n";
    // 3000 achievements and 1500 boards, each above the 1000 kept, plus one board name of 201
    // characters, too long to keep.
    for( int i = 0; i < 3000; ++i )
        store += "<Achievement identifier=\"a" + std::to_string( i ) + "\" percent=\"50\"/>\n";
    for( int i = 0; i < 1500; ++i )
        store += "<Score category=\"b" + std::to_string( i ) + "\" value=\"5\"/>\n";
    store += "<Score category=\"" + std::string( 201, 'c' ) + "\" value=\"5\"/>\n";
    myDocuments.Write( CLocalGameService::store_file, store + "</GameService>\n" );

    testsupport::CLogCapture log;
    EXPECT_EQ( Service()->GetAchievements().size(), 1000u );
    int best = 0;
    // Boards are kept in file order up to 1000, so b0 to b999 remain and b1000 does not.
    EXPECT_TRUE( Service()->GetBestScore( "b999", best ) );
    EXPECT_FALSE( Service()->GetBestScore( "b1000", best ) );
    EXPECT_FALSE( Service()->GetBestScore( std::string( 201, 'c' ), best ) );
    // The warning counts every dropped entry: 2000 achievements, 500 boards and the long name make
    // 2501; the first log line is printed if the text differs.
    EXPECT_TRUE( log.Contains( "[WARNING] The score store \"gameservice.xml\": 2501 entries" ) ) << log.lines.front();

    // Reports beyond the bounds change nothing either; known ones still count.
    Service()->SignIn();
    // At the cap a new identifier is accepted with 0 but not kept.
    EXPECT_EQ( Service()->SubmitAchievement( "new", 10.0 ), 0 );
    EXPECT_EQ( Service()->GetAchievements().count( "new" ), 0u );
    // A kept identifier is still raised, from 50 to 60.
    EXPECT_EQ( Service()->SubmitAchievement( "a1", 60.0 ), 0 );
    EXPECT_DOUBLE_EQ( Service()->GetAchievements().at( "a1" ), 60.0 );
    // The change rewrote the store, so a restart reads back the 1000 kept achievements.
    EXPECT_EQ( Restart()->GetAchievements().size(), 1000u ) << "the store was rewritten with the kept ones only";
}

TEST_F( LocalGameServiceTest, AStoreThatCannotBeWrittenIsAnErrorAndTheChangeWaitsForTheNextWrite )
{
    // A folder at the store path makes the write fail.
    std::filesystem::create_directories( StoreFile() ); // a folder where the file should go
    Service()->SignIn();
    testsupport::CLogCapture log;
    // The report returns error_not_stored and logs an error, yet the score stays in memory.
    EXPECT_EQ( Service()->ReportScore( "a", 60 ), CLocalGameService::error_not_stored );
    EXPECT_TRUE( log.Contains( "[ERROR]" ) );

    std::filesystem::remove( StoreFile() );
    // Once the folder is gone, the next write stores the earlier score along with the new
    // achievement, as the restart shows.
    EXPECT_EQ( Service()->SubmitAchievement( "x", 10.0 ), 0 );
    int best = 0;
    ASSERT_TRUE( Restart()->GetBestScore( "a", best ) );
    EXPECT_EQ( best, 60 );
}

TEST_F( LocalGameServiceTest, QuilloNoScoresSwitchesTheServiceOff )
{
    const struct
    {
        const char* value;
        bool available;
    } cases[] = { { nullptr, true }, { "1", false }, { "0", true }, { "", true } };
    // Only "1" turns the service off; unset, "0" and the empty string leave it available. Each
    // CScopedEnv restores the variable at the end of its iteration.
    for( const auto& value : cases )
    {
        testsupport::CScopedEnv off( "QUILLO_NO_SCORES", value.value );
        EXPECT_EQ( CLocalGameService::IsAvailable(), value.available ) << ( value.value ? value.value : "unset" );
    }
}

} // namespace
