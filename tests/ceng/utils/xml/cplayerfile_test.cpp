#include "ceng/utils/xml/cplayerfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using ceng::CPlayerFile;
using testsupport::CLogCapture;

// The test store's bound: the reader's own, so that only the cases below about a bound meet it.
const size_t store_bytes = ceng::xml_max_file_bytes;

std::string ReadAll( const std::filesystem::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountContaining( const CLogCapture& log, const std::string& text )
{
    int count = 0;
    for( const std::string& line : log.lines )
        count += line.find( text ) != std::string::npos ? 1 : 0;
    return count;
}

// A player's folder of its own and a tree to save ("<Store><Value>n</Value></Store>").
class PlayerFile : public ::testing::Test
{
protected:
    std::filesystem::path Path() const { return myDocuments.Path() / "store.xml"; }
    std::filesystem::path Kept() const { return myDocuments.Path() / "store.xml.unreadable"; }
    static std::unique_ptr<ceng::CXmlNode> Tree( const std::string& value )
    {
        std::string problem;
        return ceng::XmlParseText( "<Store>\n<Value>\n" + value + "\n</Value>\n</Store>\n", problem );
    }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( PlayerFile, AMissingFileLoadsNothingQuietlyAndTheFirstSaveMakesIt )
{
    CPlayerFile file( "store.xml", "test store", store_bytes );
    CLogCapture log;
    EXPECT_EQ( file.Load( "Store" ), nullptr );
    EXPECT_TRUE( log.lines.empty() );
    ASSERT_TRUE( file.Save( Tree( "1" ).get() ) );
    EXPECT_NE( ReadAll( Path() ).find( "<Store>" ), std::string::npos );
    EXPECT_FALSE( std::filesystem::exists( Kept() ) );
    ASSERT_NE( CPlayerFile( "store.xml", "test store", store_bytes ).Load( "Store" ), nullptr );
}

TEST_F( PlayerFile, AnUnreadableFileIsKeptOnceBeforeTheFirstSaveReplacesIt )
{
    const struct
    {
        const char* contents;
        const char* why;
    } cases[] = {
        { "<Store>\n<Value>\n1\n", "cut off" },
        { "", "empty" },
        { "<Other>\n</Other>\n", "another root" },
        { "\x89PNG\r\n", "not XML at all" },
    };
    for( const auto& c : cases )
    {
        std::filesystem::remove( Kept() );
        myDocuments.Write( "store.xml", c.contents );
        CPlayerFile file( "store.xml", "test store", store_bytes );
        CLogCapture log;
        EXPECT_EQ( file.Load( "Store" ), nullptr ) << c.why;
        EXPECT_TRUE( log.Contains( "[WARNING] The test store \"store.xml\" could not be read" ) ) << c.why;
        EXPECT_EQ( ReadAll( Path() ), c.contents ) << c.why << ": reading leaves it as it was";

        ASSERT_TRUE( file.Save( Tree( "2" ).get() ) ) << c.why;
        EXPECT_EQ( ReadAll( Kept() ), c.contents ) << c.why;
        ASSERT_TRUE( file.Save( Tree( "3" ).get() ) ) << c.why;
        EXPECT_EQ( ReadAll( Kept() ), c.contents ) << c.why << ": a later save does not copy its own file over";
        EXPECT_NE( ReadAll( Path() ).find( "3" ), std::string::npos ) << c.why;
    }
}

// A file refused for its size is kept whole without a second copy of it on the disk: it is
// moved aside, also when the disk has no room left for a copy.
TEST_F( PlayerFile, AFileTooLargeToReadIsMovedAsideWholeNotCopied )
{
    const std::uintmax_t huge = ceng::xml_max_file_bytes + ( std::uintmax_t( 6 ) << 20 );
    for( const bool fullDisk : { false, true } )
    {
        std::filesystem::remove( Kept() );
        myDocuments.Write( "store.xml", "<Store>\n<Value>\n1\n</Value>\n" );
        // Sparse: the file's size without its room on the disk.
        std::filesystem::resize_file( Path(), huge );
        struct stat before{};
        ASSERT_EQ( stat( Path().c_str(), &before ), 0 );
        CPlayerFile file( "store.xml", "test store", store_bytes );
        CLogCapture log;
        EXPECT_EQ( file.Load( "Store" ), nullptr ) << fullDisk;
        bool saved = false;
        {
            std::unique_ptr<testsupport::CFileSizeLimit> limit;
            if( fullDisk )
                limit = std::make_unique<testsupport::CFileSizeLimit>( 4096 );
            saved = file.Save( Tree( "2" ).get() );
        }
        EXPECT_TRUE( saved ) << fullDisk;
        struct stat kept{};
        ASSERT_EQ( stat( Kept().c_str(), &kept ), 0 ) << fullDisk;
        EXPECT_EQ( kept.st_ino, before.st_ino ) << fullDisk << ": the player's file itself, not a copy";
        EXPECT_EQ( static_cast<std::uintmax_t>( kept.st_size ), huge ) << fullDisk;
        EXPECT_EQ( ReadAll( Kept() ).substr( 0, 8 ), "<Store>\n" ) << fullDisk;
        EXPECT_TRUE(
            log.Contains( "[WARNING] The unreadable file \"store.xml\" is kept as \"" + Kept().string() + "\"" ) );
        EXPECT_NE( ReadAll( Path() ).find( "2" ), std::string::npos ) << fullDisk << ": the save is written";
    }
}

TEST_F( PlayerFile, AnUnreadableFileThatCannotBeKeptIsNotSavedOver )
{
    myDocuments.Write( "store.xml", "<Store" );
    // Every name a copy may take is in use.
    std::filesystem::create_directory( Kept() );
    for( int number = 2; number <= 1001; ++number )
        myDocuments.Write( "store.xml.unreadable." + std::to_string( number ) );
    CPlayerFile file( "store.xml", "test store", store_bytes );
    file.Load( "Store" );
    CLogCapture log;
    EXPECT_FALSE( file.Save( Tree( "1" ).get() ) );
    EXPECT_TRUE( log.Contains( "[ERROR] Could not keep a copy of the unreadable file \"store.xml\": all its copy "
                               "names are in use" ) );
    EXPECT_EQ( ReadAll( Path() ), "<Store" );
}

TEST_F( PlayerFile, EveryUnreadableFileKeepsACopyOfItsOwnAndNoLinkIsWrittenThrough )
{
    testsupport::CTempFolder elsewhere;
    const std::filesystem::path victim = elsewhere.Write( "victim.txt", "victim" );
    std::filesystem::create_symlink( victim, Kept() );
    // The copies in order: the link's name is taken, so the first goes to ".2".
    const char* broken[] = { "<Store", "<Options>\n</Options>\n", "\x89PNG\r\n" };
    int number = 2;
    for( const char* contents : broken )
    {
        myDocuments.Write( "store.xml", contents );
        CPlayerFile file( "store.xml", "test store", store_bytes );
        CLogCapture log;
        EXPECT_EQ( file.Load( "Store" ), nullptr ) << contents;
        ASSERT_TRUE( file.Save( Tree( "1" ).get() ) ) << contents;
        const std::filesystem::path kept = Kept().string() + "." + std::to_string( number++ );
        EXPECT_EQ( ReadAll( kept ), contents );
        EXPECT_TRUE( log.Contains( "[WARNING] The unreadable file \"store.xml\" is kept as \"" + kept.string() + "\"" ) );
    }
    EXPECT_EQ( ReadAll( victim ), "victim" );
    EXPECT_TRUE( std::filesystem::is_symlink( Kept() ) );
}

TEST_F( PlayerFile, ADocumentOfAnotherKindIsNamedAndKept )
{
    myDocuments.Write( "store.xml", "<GameplayOptions>\n</GameplayOptions>\n" );
    CPlayerFile file( "store.xml", "test store", store_bytes );
    CLogCapture log;
    EXPECT_EQ( file.Load( "Store" ), nullptr );
    EXPECT_TRUE( log.Contains( "could not be read: it holds a <GameplayOptions> document, not <Store>" ) )
        << log.lines.back();
    ASSERT_TRUE( file.Save( Tree( "1" ).get() ) );
    EXPECT_EQ( ReadAll( Kept() ), "<GameplayOptions>\n</GameplayOptions>\n" );
}

TEST_F( PlayerFile, ALinkToAFileElsewhereIsNotReadAndTheSaveReplacesTheLink )
{
    testsupport::CTempFolder elsewhere;
    const std::filesystem::path victim = elsewhere.Write( "victim.xml", "<Store>\n<Value>\n7\n</Value>\n</Store>\n" );
    std::filesystem::create_symlink( victim, Path() );
    CPlayerFile file( "store.xml", "test store", store_bytes );
    CLogCapture log;
    EXPECT_EQ( file.Load( "Store" ), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING] The test store \"store.xml\" is a link to a file outside the player's "
                               "folder; it is not read" ) );
    ASSERT_TRUE( file.Save( Tree( "1" ).get() ) );
    EXPECT_FALSE( std::filesystem::is_symlink( Path() ) );
    EXPECT_NE( ReadAll( Path() ).find( "1" ), std::string::npos );
    EXPECT_EQ( ReadAll( victim ), "<Store>\n<Value>\n7\n</Value>\n</Store>\n" );
    EXPECT_FALSE( std::filesystem::exists( Kept() ) ) << "nothing of the player's was lost, so nothing is kept";
}

TEST_F( PlayerFile, ABrokenFileMovedAwayBeforeTheSaveLeavesNothingToKeep )
{
    myDocuments.Write( "store.xml", "<Store" );
    CPlayerFile file( "store.xml", "test store", store_bytes );
    file.Load( "Store" );
    std::filesystem::remove( Path() );
    EXPECT_TRUE( file.Save( Tree( "1" ).get() ) );
    EXPECT_FALSE( std::filesystem::exists( Kept() ) );
}

TEST_F( PlayerFile, AFolderInThePlaceIsReportedOnceAndTheFirstSaveAfterItHasGoneWrites )
{
    std::filesystem::create_directory( Path() );
    CPlayerFile file( "store.xml", "test store", store_bytes );
    CLogCapture log;
    EXPECT_EQ( file.Load( "Store" ), nullptr );
    EXPECT_TRUE( log.lines.empty() ) << "nothing to read, nothing lost yet";

    EXPECT_FALSE( file.Save( Tree( "1" ).get() ) );
    EXPECT_FALSE( file.Save( Tree( "2" ).get() ) );
    EXPECT_EQ( CountContaining( log, "[ERROR] The test store cannot be saved" ), 1 );
    EXPECT_TRUE( log.Contains( "is a folder, not a file" ) );
    EXPECT_FALSE( log.Contains( "Could not keep a copy" ) ) << "a folder is no unreadable file";
    EXPECT_EQ( log.lines.size(), 1u ) << "reported once: " << log.lines.back();
    EXPECT_TRUE( std::filesystem::is_directory( Path() ) ) << "the folder is left alone";

    std::filesystem::remove( Path() );
    ASSERT_TRUE( file.Save( Tree( "3" ).get() ) );
    EXPECT_NE( ReadAll( Path() ).find( "3" ), std::string::npos );
    EXPECT_FALSE( std::filesystem::exists( Kept() ) );
}

} // namespace
