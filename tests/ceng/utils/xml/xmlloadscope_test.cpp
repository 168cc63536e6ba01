#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlparser.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"

using ceng::CXmlLoadScope;
using ceng::XmlFilesRead;
using ceng::XmlLoadSharedTree;

namespace {

// The player's folder (set for each test) with files and links to them.
class XmlLoad : public ::testing::Test
{
protected:
    XmlLoad() : documents( platform::DocumentsFolder() ) {}

    std::string Write( const std::string& name, const std::string& contents )
    {
        const std::string path = documents + "/" + name;
        std::filesystem::create_directories( std::filesystem::path( path ).parent_path() );
        std::ofstream( path, std::ios::binary ) << contents;
        return path;
    }

    const std::string documents;
    testsupport::CLogCapture log;
};

TEST_F( XmlLoad, InALoadEveryNameOfOneFileReadsItOnceAndGivesTheSameTree )
{
    const std::string full = Write( "rock.xml", "<Rock size=\"3\"/>" );
    std::filesystem::create_directory( documents + "/sub" );
    std::filesystem::create_symlink( full, documents + "/link.xml" );
    std::filesystem::create_directory_symlink( documents, documents + "/sub/up" );
    ASSERT_EQ( ::link( full.c_str(), ( documents + "/hard.xml" ).c_str() ), 0 );
    // The player's folder runs a name's components together: "r/ock.xml" is "rock.xml".
    const std::vector<std::string> names = { "rock.xml",          "r/ock.xml",       "ro//ck.xml",
                                             full,                documents + "//rock.xml", documents + "/./rock.xml",
                                             documents + "/sub/up/rock.xml", "link.xml", "hard.xml" };

    const size_t before = XmlFilesRead();
    std::shared_ptr<ceng::CXmlNode> first;
    {
        const CXmlLoadScope load( "Level \"a\"" );
        first = XmlLoadSharedTree( names.front() );
        ASSERT_NE( first, nullptr );
        for( const std::string& name : names )
            EXPECT_EQ( XmlLoadSharedTree( name ), first ) << name;
    }
    EXPECT_EQ( XmlFilesRead() - before, 1u ) << "one read for " << names.size() << " names";
    EXPECT_EQ( first->GetName(), "Rock" ) << "the tree outlives the load while held";

    // Outside a load, and in the next load, the file is read again.
    EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), first );
    {
        const CXmlLoadScope load( "Level \"b\"" );
        EXPECT_NE( XmlLoadSharedTree( "link.xml" ), first );
    }
    EXPECT_EQ( XmlFilesRead() - before, 3u );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

TEST_F( XmlLoad, AFileChangedBetweenLoadsIsReadAgain )
{
    Write( "rock.xml", "<Rock/>" );
    {
        const CXmlLoadScope load( "Level" );
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" )->GetName(), "Rock" );
    }
    // Replaced as a save replaces a file: a new file under the old name.
    Write( "rock.new", "<Stone/>" );
    std::filesystem::rename( documents + "/rock.new", documents + "/rock.xml" );
    const CXmlLoadScope load( "Level" );
    EXPECT_EQ( XmlLoadSharedTree( "rock.xml" )->GetName(), "Stone" );
}

TEST_F( XmlLoad, AKeptLoadGivesItsTreesAgainUnreadUntilItIsDroppedAndANullScopeSetsItAside )
{
    Write( "rock.xml", "<Rock/>" );
    Write( "level.xml", "<Level/>" );
    std::shared_ptr<ceng::CXmlLoad> kept;
    std::shared_ptr<ceng::CXmlNode> rock;
    {
        const CXmlLoadScope load( "Level" );
        rock = XmlLoadSharedTree( "rock.xml" );
        ceng::XmlLoadForget( XmlLoadSharedTree( "level.xml" ) );
        kept = load.Keep();
    }
    ASSERT_NE( rock, nullptr );
    const size_t before = XmlFilesRead();
    {
        const CXmlLoadScope again( kept );
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), rock );
        EXPECT_EQ( XmlFilesRead() - before, 0u ) << "kept, not read again";
        {
            const CXmlLoadScope aside{ std::shared_ptr<ceng::CXmlLoad>() };
            EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), rock ) << "no load open: read anew";
        }
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), rock ) << "the kept load is back";
        EXPECT_NE( XmlLoadSharedTree( "level.xml" ), nullptr );
        EXPECT_EQ( XmlFilesRead() - before, 2u ) << "the forgotten file is read again";
    }
    EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), rock ) << "closed: outside a load";
    kept.reset();
    EXPECT_EQ( rock.use_count(), 1 ) << "dropping the kept load frees its trees";
}

TEST_F( XmlLoad, AFileItsCallerReadsIsReadAgainInALoadOnlyOnceItHasChanged )
{
    Write( "options.xml", "<Options/>" );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "outside a load, always";
    const CXmlLoadScope load( "Level", 40 );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    EXPECT_FALSE( ceng::XmlLoadReadsAnew( "o/ptions.xml" ) );
    Write( "options.xml", "<Options a=\"1\"/>" );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "changed";
    EXPECT_TRUE( log.lines.empty() );
    // 10 + 10 + 16 bytes named so far: the next naming passes the bound of 40.
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "missing.xml" ) ) << "a missing file is the reader's to report";
    for( int i = 0; i < 3; ++i )
        EXPECT_FALSE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_NE( log.lines[ 0 ].find( "[WARNING] Level: the file \"options.xml\" is not read: the files it names come "
                                    "to more than 40 bytes (each naming counted)." ),
               std::string::npos );
}

TEST_F( XmlLoad, ABrokenFileIsReadAndReportedOnceInALoad )
{
    Write( "broken.xml", "<Rock><unclosed>" );
    const size_t before = XmlFilesRead();
    {
        const CXmlLoadScope load( "Level" );
        for( int i = 0; i < 50; ++i )
            EXPECT_EQ( XmlLoadSharedTree( i % 2 ? "broken.xml" : "b/roken.xml" ), nullptr );
    }
    EXPECT_EQ( XmlFilesRead() - before, 1u );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_NE( log.lines[ 0 ].find( "[WARNING] Nothing loaded from \"b/roken.xml\"" ), std::string::npos )
        << log.lines[ 0 ];
}

TEST_F( XmlLoad, EachNamingCountsTheFilesSizeAgainstTheBoundOfTheOutermostLoad )
{
    // 40 bytes.
    Write( "rock.xml", "<Rock>" + std::string( 27, ' ' ) + "</Rock>" );
    Write( "pebble.xml", "<P/>" );
    const CXmlLoadScope load( "Level \"cave\"", 100 );
    {
        // A load inside joins the outer one: its bound and name do not count.
        const CXmlLoadScope inner( "Sprite file \"x\"", 1000 );
        EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), nullptr );
        EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), nullptr );
    }
    EXPECT_TRUE( log.lines.empty() );
    EXPECT_EQ( XmlLoadSharedTree( "r/ock.xml" ), nullptr ) << "120 bytes would pass 100";
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"cave\": the file \"r/ock.xml\" is not read: the files it names come to "
                               "more than 100 bytes (each naming counted).\n" );
    EXPECT_NE( XmlLoadSharedTree( "pebble.xml" ), nullptr ) << "84 bytes: a small file still fits";
    EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), nullptr );
    EXPECT_EQ( log.lines.size(), 1u ) << "said once a load";
}

TEST_F( XmlLoad, AMissingFileGivesTheReadersWarningEachTime )
{
    const CXmlLoadScope load( "Level" );
    for( int i = 0; i < 2; ++i )
        EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
    EXPECT_EQ( log.lines.size(), 2u );
    EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from \"absent.xml\": the file cannot be opened" ) );
}

TEST_F( XmlLoad, AnOpenLoadBudgetIsChargedEachFilesBytesAndPartsAndAFileOfTooManyIsRefusedUnbuilt )
{
    // 17 bytes and 3 parts (two elements, an attribute); 4,007 bytes and 1,001 elements.
    Write( "two.xml", "<A b=\"1\"><C/></A>" );
    std::string many = "<A>";
    for( int i = 0; i < 1000; ++i )
        many += "<C/>";
    Write( "many.xml", many + "</A>" );
    const size_t small = 17 + 3 * ceng::xml_part_bytes;
    for( const bool inLoad : { false, true } )
    {
        testsupport::CLogCapture said;
        // Room for the second file's bytes and a tenth of its elements.
        ceng::CLoadBudget budget( small + 4007 + 100 * ceng::xml_part_bytes );
        budget.Reset( "Level \"cave\"" );
        const ceng::CLoadBudgetScope charged( &budget );
        std::unique_ptr<CXmlLoadScope> load( inLoad ? new CXmlLoadScope( "Level \"cave\"" ) : nullptr );
        EXPECT_NE( XmlLoadSharedTree( "two.xml" ), nullptr ) << inLoad;
        EXPECT_EQ( budget.GetChargedBytes(), small ) << inLoad;
        EXPECT_EQ( XmlLoadSharedTree( "many.xml" ), nullptr ) << inLoad << ": its bytes fit, its elements do not";
        EXPECT_EQ( budget.GetChargedBytes(), small ) << inLoad;
        ASSERT_EQ( said.lines.size(), 1u ) << inLoad;
        EXPECT_EQ( said.lines[ 0 ], "[WARNING] Level \"cave\": the file \"many.xml\" is not loaded: the files it names "
                                    "would hold more than " +
                                        std::to_string( budget.GetMaxBytes() ) + " bytes in all.\n" )
            << inLoad;
        EXPECT_NE( XmlLoadSharedTree( "two.xml" ), nullptr ) << inLoad << ": a file charged already costs nothing more";
        EXPECT_EQ( XmlLoadSharedTree( "many.xml" ), nullptr ) << inLoad;
        EXPECT_EQ( said.lines.size(), 1u ) << inLoad;
    }
}

} // namespace
