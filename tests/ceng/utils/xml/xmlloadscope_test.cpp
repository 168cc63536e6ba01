/*
 * Tests how parsed XML trees are shared within a load. While a CXmlLoadScope is open, every
 * spelling of one file gives a single shared tree, read once. That includes extra slashes, "."
 * components, symbolic links and hard links. Changes to the file are not seen until the next load,
 * and outside any load each naming reads the file again. A load also keeps what callers remember
 * for a name, counts the names and bytes it holds against the bound of its outermost scope, and
 * refuses new files past that bound with one warning. Files of the game's data cost only their
 * names. Work meters and load budgets opened alongside are charged for each look and for each
 * file's size and parts.
 */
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
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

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
        // The parent folders are made first so that names such as "data/x.xml" work. The temporary
        // stream closes at the end of its statement, so the file is complete on disk before the
        // path is returned.
        const std::string path = documents + "/" + name;
        std::filesystem::create_directories( std::filesystem::path( path ).parent_path() );
        std::ofstream( path, std::ios::binary ) << contents;
        return path;
    }

    const std::string documents;
    // Collects the log lines written during the test; several tests require exactly one warning.
    testsupport::CLogCapture log;
};

TEST_F( XmlLoad, InALoadEveryNameOfOneFileReadsItOnceAndGivesTheSameTree )
{
    const std::string full = Write( "rock.xml", "<Rock size=\"3\"/>" );
    std::filesystem::create_directory( documents + "/sub" );
    std::filesystem::create_symlink( full, documents + "/link.xml" );
    std::filesystem::create_directory_symlink( documents, documents + "/sub/up" );
    // link makes a hard link and returns 0 on success. It is a second directory entry for the same
    // file, with nothing in the name to show it.
    ASSERT_EQ( ::link( full.c_str(), ( documents + "/hard.xml" ).c_str() ), 0 );
    // The player's folder runs a name's components together: "r/ock.xml" is "rock.xml".
    const std::vector<std::string> names = { "rock.xml",          "r/ock.xml",       "ro//ck.xml",
                                             full,                documents + "//rock.xml", documents + "/./rock.xml",
                                             documents + "/sub/up/rock.xml", "link.xml", "hard.xml" };

    // XmlFilesRead is a running count, so each test compares differences from a value taken at its
    // start.
    const size_t before = XmlFilesRead();
    std::shared_ptr<ceng::CXmlNode> first;
    {
        const CXmlLoadScope load( "Level \"a\"" );
        first = XmlLoadSharedTree( names.front() );
        ASSERT_NE( first, nullptr );
        for( const std::string& name : names )
            EXPECT_EQ( XmlLoadSharedTree( name ), first ) << name;
    }
    // Nine names and one read: inside the load every spelling maps to the tree read for the first.
    EXPECT_EQ( XmlFilesRead() - before, 1u ) << "one read for " << names.size() << " names";
    EXPECT_EQ( first->GetName(), "Rock" ) << "the tree outlives the load while held";

    // Outside a load, and in the next load, the file is read again.
    EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), first );
    {
        const CXmlLoadScope load( "Level \"b\"" );
        EXPECT_NE( XmlLoadSharedTree( "link.xml" ), first );
    }
    // Three reads in all: one in the first load, one outside any load and one in the second load.
    EXPECT_EQ( XmlFilesRead() - before, 3u );
    // gtest builds the streamed message only when the expectation fails, which happens only when
    // lines is non-empty, so front() is never called on an empty list.
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

TEST_F( XmlLoad, AFileChangedInALoadIsNotReadAgainThereButIsInTheNextLoad )
{
    Write( "rock.xml", "<Rock/>" );
    std::filesystem::create_symlink( documents + "/rock.xml", documents + "/link.xml" );
    const size_t before = XmlFilesRead();
    {
        const CXmlLoadScope load( "Level" );
        const std::shared_ptr<ceng::CXmlNode> rock = XmlLoadSharedTree( "rock.xml" );
        ASSERT_NE( rock, nullptr );
        // Rewritten in place, and replaced as a save replaces a file.
        Write( "rock.xml", "<Pebble/>" );
        // Inside the open load, the tree read first keeps answering for the file under either
        // name, after a rewrite in place and after a rename over it.
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), rock ) << "rewritten in place";
        EXPECT_EQ( XmlLoadSharedTree( "link.xml" ), rock ) << "rewritten in place, by another name";
        Write( "rock.new", "<Stone/>" );
        std::filesystem::rename( documents + "/rock.new", documents + "/rock.xml" );
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), rock ) << "replaced";
    }
    EXPECT_EQ( XmlFilesRead() - before, 1u );
    const CXmlLoadScope load( "Level" );
    // The new load reads the file as it now stands, which is the version renamed over it.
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
        // XmlLoadForget drops level.xml's tree from the load, so the kept load reads that file
        // again later while rock.xml stays kept.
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
            // A scope made from an empty load pointer opens no load, so calls inside it behave as
            // they do outside one; closing it brings the kept load back.
            const CXmlLoadScope aside{ std::shared_ptr<ceng::CXmlLoad>() };
            EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), rock ) << "no load open: read anew";
        }
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), rock ) << "the kept load is back";
        EXPECT_NE( XmlLoadSharedTree( "level.xml" ), nullptr );
        // Two reads: rock.xml while the load was set aside, and the forgotten level.xml.
        EXPECT_EQ( XmlFilesRead() - before, 2u ) << "the forgotten file is read again";
    }
    EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), rock ) << "closed: outside a load";
    kept.reset();
    // With the scope closed and the kept pointer reset, the test's own pointer is the tree's only
    // owner.
    EXPECT_EQ( rock.use_count(), 1 ) << "dropping the kept load frees its trees";
}

TEST_F( XmlLoad, AFileItsCallerReadsIsReadAgainInALoadOnlyOnceItHasChanged )
{
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "outside a load, always";
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    // A name costs its 11 bytes and its entry, each version read its size.
    const size_t name = 11 + ceng::xml_name_bytes;
    // The bound covers two names at 11 + xml_name_bytes each, then versions of 10 bytes
    // ("<Options/>"), 16 and 16 (the changed file read under both names), plus 4 spare bytes. The
    // last version is 17 bytes, more than the 4 left.
    const size_t bound = 2 * name + 10 + 16 + 16 + 4;
    const CXmlLoadScope load( "Level", bound );
    testsupport::CFakeWorkMeter meter;
    // XmlLoadReadsAnew tells its caller whether to read the file itself. A missing file still
    // answers true the first time it is named in the load.
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "missing, named first";
    const size_t firstCalls = meter.charged[ ceng::EWork::file_call ];
    EXPECT_GT( firstCalls, 1u ) << "its look and the caller's read";
    for( int i = 0; i < 3; ++i )
        EXPECT_FALSE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "still missing: unchanged";
    // Each check of the unchanged, still-missing file costs exactly two file calls and reads
    // nothing.
    EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], firstCalls + 3 * 2 ) << "a look at the player's folder and one at the file, no read";
    Write( "options.xml", "<Options/>" );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "made";
    EXPECT_FALSE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    Write( "options.xml", "<Options a=\"1\"/>" );
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "options.xml" ) ) << "changed";
    EXPECT_TRUE( ceng::XmlLoadReadsAnew( "o/ptions.xml" ) ) << "a new name, a new reader";
    EXPECT_TRUE( log.lines.empty() );
    // Two names and 10 + 16 + 16 bytes read so far: the next version passes the bound.
    Write( "options.xml", "<Options a=\"12\"/>" );
    for( int i = 0; i < 3; ++i )
        EXPECT_FALSE( ceng::XmlLoadReadsAnew( "options.xml" ) );
    // Three refused checks give one warning, and each refusal answers false, telling the caller
    // not to read.
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level: the file \"options.xml\" is not read: the names and files it reads "
                               "come to more than " +
                                   std::to_string( bound ) + " bytes.\n" );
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

TEST_F( XmlLoad, EachNewNameAndEachFileReadCountAgainstTheBoundOfTheOutermostLoadAndPastItNothingNewIsRead )
{
    // 40 bytes.
    Write( "rock.xml", "<Rock>" + std::string( 27, ' ' ) + "</Rock>" );
    Write( "pebble.xml", "<P/>" );
    // What a new name costs the load: its key ("tree", a separator, the name) and its entry.
    const auto name = []( const std::string& spelt ) { return 5 + spelt.size() + ceng::xml_name_bytes; };
    // rock.xml's file is 6 + 27 + 7 = 40 bytes. The bound is rock.xml's name, those 40 bytes, the
    // name "r/ock.xml" and pebble.xml's name, less one byte, so the first three fit and
    // pebble.xml's name goes one byte over.
    const size_t bound = name( "rock.xml" ) + 40 + name( "r/ock.xml" ) + name( "pebble.xml" ) - 1;
    const CXmlLoadScope load( "Level \"cave\"", bound );
    {
        // A load inside joins the outer one: its bound and name do not count.
        const CXmlLoadScope inner( "Sprite file \"x\"", 1000 );
        EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), nullptr );
    }
    for( int i = 0; i < 1000; ++i )
        ASSERT_NE( XmlLoadSharedTree( "rock.xml" ), nullptr ) << "a name known costs nothing more";
    EXPECT_NE( XmlLoadSharedTree( "r/ock.xml" ), nullptr ) << "another name of the same file: only the name";
    EXPECT_TRUE( log.lines.empty() );
    const size_t before = XmlFilesRead();
    testsupport::CFakeWorkMeter meter;
    EXPECT_EQ( XmlLoadSharedTree( "pebble.xml" ), nullptr ) << "its name would pass the bound by a byte";
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Level \"cave\": the file \"pebble.xml\" is not read: the names and files it "
                               "reads come to more than " +
                                   std::to_string( bound ) + " bytes.\n" );
    // The meter opens after the earlier reads, so a count of zero shows the refusal came before
    // any look at the file.
    EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], 0u ) << "refused before any look at the file system";
    // "p" would cost 6 + xml_name_bytes, within the 14 + xml_name_bytes still free, yet it is
    // refused: once the bound has been passed, nothing new is read.
    EXPECT_EQ( XmlLoadSharedTree( "p" ), nullptr ) << "past the bound, nothing new is read";
    EXPECT_NE( XmlLoadSharedTree( "r/ock.xml" ), nullptr ) << "what is known still answers";
    EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], 0u );
    EXPECT_EQ( XmlFilesRead(), before );
    EXPECT_EQ( log.lines.size(), 1u ) << "said once a load";
}

TEST_F( XmlLoad, AFileOfTheGamesDataCostsTheLoadOnlyItsNameAndIsNeverRefused )
{
    testsupport::CTempFolder bundle;
    // Points the game's data lookup at the temporary bundle for the length of this test.
    const testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    // 6 KB of the game's, more than the whole bound.
    const std::string bars = bundle.Write( "data/gfx/bars.xml", "<Bars>" + std::string( 6000, ' ' ) + "</Bars>" );
    Write( "mine.xml", "<Mine/>" );
    const std::string plain = "data/gfx/bars.xml";
    const auto name = []( const std::string& spelt ) { return 5 + spelt.size() + ceng::xml_name_bytes; };
    // The room is both names less one byte. The bundle file's 6,000-plus bytes are not counted, so
    // its name fits and mine.xml's name goes one byte over.
    const CXmlLoadScope load( "Level", name( plain ) + name( "mine.xml" ) - 1 );
    const size_t before = XmlFilesRead();
    const std::shared_ptr<ceng::CXmlNode> tree = XmlLoadSharedTree( plain );
    ASSERT_NE( tree, nullptr ) << "only its name counts";
    EXPECT_TRUE( log.lines.empty() );
    EXPECT_EQ( XmlLoadSharedTree( "mine.xml" ), nullptr ) << "the level's own file passes the bound";
    EXPECT_EQ( log.lines.size(), 1u );
    // The game's own loaders name it by its full path, spelt their ways.
    for( const std::string& full : { bars, bundle.Path().string() + "/data//gfx/./bars.xml" } )
        for( int i = 0; i < 100; ++i )
            ASSERT_EQ( XmlLoadSharedTree( full ), tree ) << full << ": the game's file is never refused";
    EXPECT_EQ( XmlLoadSharedTree( plain ), tree );
    EXPECT_EQ( XmlFilesRead() - before, 1u );
    EXPECT_EQ( log.lines.size(), 1u );
}

TEST_F( XmlLoad, AMissingFileIsLookedForAndToldOnceALoadAndOutsideOneEachTime )
{
    {
        const CXmlLoadScope load( "Level" );
        testsupport::CFakeWorkMeter meter;
        EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
        // The first lookup of the missing file charges at least one file call; the next hundred
        // charge none, because the load remembers the failure.
        const size_t looked = meter.charged[ ceng::EWork::file_call ];
        EXPECT_GT( looked, 0u );
        for( int i = 0; i < 100; ++i )
            EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
        EXPECT_EQ( meter.charged[ ceng::EWork::file_call ], looked ) << "not looked for again";
        // Made meanwhile: not read until the next load.
        Write( "absent.xml", "<Here/>" );
        // Created after the failed look, the file still reads as missing for the rest of this
        // load.
        EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
    }
    EXPECT_EQ( log.lines.size(), 1u );
    EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from \"absent.xml\": the file cannot be opened" ) );
    // With the file removed, each of the two lookups outside a load fails on its own and logs its
    // own warning, which brings the count to three.
    std::filesystem::remove( documents + "/absent.xml" );
    for( int i = 0; i < 2; ++i )
        EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
    EXPECT_EQ( log.lines.size(), 3u ) << "outside a load, each naming is a read";
}

TEST_F( XmlLoad, EachLookIsChargedAndALookTheMeterRefusesReadsNothingAndIsNotRemembered )
{
    Write( "rock.xml", "<Rock/>" );
    const CXmlLoadScope load( "Level" );
    const size_t before = XmlFilesRead();
    {
        // This meter refuses file calls, so every look inside this block fails without a warning.
        testsupport::CFakeWorkMeter meter( 0, testsupport::CFakeWorkMeter::unbounded, { ceng::EWork::file_call } );
        EXPECT_EQ( XmlLoadSharedTree( "rock.xml" ), nullptr );
        EXPECT_EQ( XmlLoadSharedTree( "absent.xml" ), nullptr );
        std::string answer;
        // Remembering also goes through the refused meter, and the answer is not kept.
        ceng::XmlLoadRemember( "picture", "rock.png", "" );
        EXPECT_FALSE( ceng::XmlLoadRecalls( "picture", "rock.png", answer ) ) << "nothing kept once refused";
    }
    EXPECT_EQ( XmlFilesRead(), before );
    EXPECT_TRUE( log.lines.empty() ) << "a refused look says nothing";
    testsupport::CFakeWorkMeter meter;
    EXPECT_NE( XmlLoadSharedTree( "rock.xml" ), nullptr ) << "looked up anew once the meter allows";
    EXPECT_GT( meter.charged[ ceng::EWork::file_call ], 3u ) << "the look at the file, its links, its open and read";
    EXPECT_EQ( XmlFilesRead() - before, 1u );
}

TEST_F( XmlLoad, ALoadRemembersWhatACallerFoundForANameByKindUntilItIsDropped )
{
    std::string answer = "unchanged";
    // A false answer leaves answer as it was, as the value "unchanged" shows inside the load.
    EXPECT_FALSE( ceng::XmlLoadRecalls( "picture", "a.png", answer ) ) << "outside a load";
    // Outside a load this is dropped, so the recall inside the load finds nothing.
    ceng::XmlLoadRemember( "picture", "a.png", "" );
    std::shared_ptr<ceng::CXmlLoad> kept;
    {
        // Room for two names of 13 bytes of key and their answers.
        const CXmlLoadScope load( "Level", 2 * ( 13 + ceng::xml_name_bytes ) + 2 );
        EXPECT_FALSE( ceng::XmlLoadRecalls( "picture", "a.png", answer ) );
        EXPECT_EQ( answer, "unchanged" );
        ceng::XmlLoadRemember( "picture", "a.png", "" );
        // Repeating the same kind and name must cost nothing. Counted twice, the entries would
        // pass the bound once "sound" is added, and the log would not be empty.
        ceng::XmlLoadRemember( "picture", "a.png", "" );
        ceng::XmlLoadRemember( "sound", "a.png", "/x" );
        EXPECT_TRUE( ceng::XmlLoadRecalls( "picture", "a.png", answer ) );
        EXPECT_EQ( answer, "" );
        EXPECT_TRUE( ceng::XmlLoadRecalls( "sound", "a.png", answer ) );
        EXPECT_EQ( answer, "/x" );
        EXPECT_TRUE( log.lines.empty() );
        EXPECT_FALSE( ceng::XmlLoadRecalls( "picture", "b.png", answer ) );
        ceng::XmlLoadRemember( "picture", "b.png", "" );
        EXPECT_EQ( log.lines.size(), 1u ) << "the third name passes the bound";
        answer = "unchanged";
        // Past the bound, a new name recalls true with an empty answer, so the caller is told the
        // name is known and is not sent to look it up.
        EXPECT_TRUE( ceng::XmlLoadRecalls( "picture", "c.png", answer ) ) << "past the bound a new name is not looked up";
        EXPECT_EQ( answer, "" );
        kept = load.Keep();
    }
    const CXmlLoadScope again( kept );
    // The reopened kept load still answers what was remembered before it was kept.
    EXPECT_TRUE( ceng::XmlLoadRecalls( "sound", "a.png", answer ) );
    EXPECT_EQ( answer, "/x" );
}

TEST_F( XmlLoad, AnOpenLoadBudgetIsChargedEachFilesBytesAndPartsAndAFileOfTooManyIsRefusedUnbuilt )
{
    // 17 bytes and 3 parts (two elements, an attribute); 4,007 bytes and 1,001 elements.
    Write( "two.xml", "<A b=\"1\"><C/></A>" );
    // many.xml is 3 + 1000 × 4 + 4 = 4007 bytes and holds 1001 elements.
    std::string many = "<A>";
    for( int i = 0; i < 1000; ++i )
        many += "<C/>";
    Write( "many.xml", many + "</A>" );
    // two.xml costs its 17 bytes and 3 parts: the A and C elements and the b attribute.
    const size_t small = 17 + 3 * ceng::xml_part_bytes;
    for( const bool inLoad : { false, true } )
    {
        testsupport::CLogCapture said;
        // Room for the second file's bytes and a tenth of its elements.
        ceng::CLoadBudget budget( small + 4007 + 100 * ceng::xml_part_bytes );
        budget.Reset( "Level \"cave\"" );
        const ceng::CLoadBudgetScope charged( &budget );
        // Declared after the budget scope, the load scope is destroyed first, so the load closes
        // while the budget is still open.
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
        // Asking again, two.xml still loads and many.xml still fails, and the second refusal adds
        // no warning.
        EXPECT_NE( XmlLoadSharedTree( "two.xml" ), nullptr ) << inLoad << ": a file charged already costs nothing more";
        EXPECT_EQ( XmlLoadSharedTree( "many.xml" ), nullptr ) << inLoad;
        EXPECT_EQ( said.lines.size(), 1u ) << inLoad;
    }
}

} // namespace
