#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/tester/scenarios/xml_scenarios.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlparser.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CXmlNode;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

using CSample = ceng::test::CXmlSample;

CSample Filled()
{
    return ceng::test::FilledXmlSample();
}

std::string ReadAll( const std::filesystem::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test gets its own player's folder and bundle.
class XmlFile : public ::testing::Test
{
protected:
    XmlFile()
        : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ),
          myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() )
    {}

    CTempFolder myDocuments;
    CTempFolder myBundle;
    CScopedEnv myDocumentsEnv;
    CScopedEnv myBundleEnv;
};

} // namespace

TEST_F( XmlFile, ObjectSavedToTheDocumentsFolderLoadsBackEqual )
{
    CSample saved = Filled();
    ceng::XmlSaveToFile( saved, "temp/sample.xml", "Sample" );

    const std::filesystem::path file = myDocuments.Path() / "tempsample.xml";
    ASSERT_TRUE( std::filesystem::exists( file ) ) << "components are run together in the player's folder";
    const std::string text = ReadAll( file );
    EXPECT_EQ( text.substr( 0, 18 ), "<Sample>\n<Number>\n" );
    EXPECT_NE( text.find( "<Rect h=\"4\" w=\"3\" x=\"1\" y=\"2\" >\n</Rect>\n" ), std::string::npos );
    EXPECT_EQ( std::distance( std::filesystem::directory_iterator( myDocuments.Path() ),
                              std::filesystem::directory_iterator() ),
               1 )
        << "no temporary file is left behind";

    CSample loaded;
    ceng::XmlLoadFromFile( loaded, "temp/sample.xml", "Sample" );
    EXPECT_EQ( loaded, saved );
}

TEST_F( XmlFile, SampleSavedUnderOneRootLoadsBackUnderAnyRootName )
{
    EXPECT_EQ( ceng::test::XmlFileRoundTripScenario(), "" );
    EXPECT_TRUE( std::filesystem::exists( myDocuments.Path() / "temptest_xml.xml" ) );
}

TEST_F( XmlFile, MissingOrIncompleteFileLeavesTheObjectUnchanged )
{
    myDocuments.Write( "empty.xml", "" );
    myDocuments.Write( "text.xml", "no tags at all\n" );
    myDocuments.Write( "cut.xml", "<Sample>\n<Number>\n7\n</Number>\n<Text>\nx\n" );
    myDocuments.Write( "declared.xml", "<?xml version=\"1.0\"?>\n<Sample>\n<Number>\n7\n</Number>\n</Sample>\n" );
    myDocuments.Write( "twice.xml", "<Sample>\n</Sample>\n<Sample>\n<Number>\n7\n</Number>\n</Sample>\n" );

    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        { "missing.xml", "the file cannot be opened (it is missing or may not be read)" }, // not "no element"
        { "empty.xml", "no element" },
        { "text.xml", "no element" },
        { "cut.xml", "element <Text> is not closed" },
        { "declared.xml", "element <" },
        { "twice.xml", "a second top-level element <Sample>" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        CSample sample = Filled();
        ceng::XmlLoadFromFile( sample, c.name, "Sample" );
        EXPECT_EQ( sample, Filled() ) << c.name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << c.name;
        EXPECT_TRUE( log.Contains( c.name ) ) << c.name;
        EXPECT_TRUE( log.Contains( "\": " + std::string( c.reason ) ) ) << c.name << " says why";
    }
}

TEST_F( XmlFile, DevicesPipesAndFoldersAreNotRead )
{
    const std::filesystem::path pipe = myDocuments.Path() / "pipe.xml";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    for( const std::string& name : { std::string( "/dev/zero" ), pipe.string(), myBundle.Path().string() } )
    {
        testsupport::CLogCapture log;
        CSample sample = Filled();
        ceng::XmlLoadFromFile( sample, name, "Sample" );
        EXPECT_EQ( sample, Filled() ) << name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) && log.Contains( name ) ) << name;
    }
}

TEST_F( XmlFile, AFileLargerThanItsBoundIsNotRead )
{
    // Sparse: the size is claimed, not written.
    const std::filesystem::path huge = myDocuments.Write( "huge.xml", "<Sample>\n" );
    std::filesystem::resize_file( huge, ceng::xml_max_file_bytes + 1 );
    myDocuments.Write( "brush.xml", "<Sample>\n<Number>\n7\n</Number>\n</Sample>\n" );
    const struct
    {
        const char* name;
        size_t bound;
    } cases[] = { { "huge.xml", ceng::xml_max_file_bytes }, { "brush.xml", 20 } };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( ceng::XmlLoadTree( c.name, c.bound ), nullptr ) << c.name;
        EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from \"" + std::string( c.name ) + "\": the file is more "
                                   "than " + std::to_string( c.bound ) + " bytes" ) )
            << c.name;
    }
    EXPECT_NE( ceng::XmlLoadTree( "brush.xml", 100 ), nullptr );
}

TEST_F( XmlFile, ElementsMissingFromAWholeFileKeepTheirValues )
{
    myDocuments.Write( "partial.xml", "<Other>\n<Text>\nonly this\n</Text>\n<Unknown>\n1\n</Unknown>\n</Other>\n" );
    CSample sample = Filled();
    ceng::XmlLoadFromFile( sample, "partial.xml", "Sample" );
    CSample expected = Filled();
    expected.text = "only this";
    EXPECT_EQ( sample, expected ) << "the root's name is not compared";
}

TEST_F( XmlFile, DataNamesLoadFromTheBundleButSaveToTheDocumentsFolder )
{
    myBundle.Write( "data/levels/one.xml", "<Sample>\n<Number>\n11\n</Number>\n</Sample>\n" );
    CSample sample;
    ceng::XmlLoadFromFile( sample, "data/levels/one.xml", "Sample" );
    EXPECT_EQ( sample.number, 11 );

    sample.number = 12;
    ceng::XmlSaveToFile( sample, "data/levels/one.xml", "Sample" );
    EXPECT_TRUE( std::filesystem::exists( myDocuments.Path() / "datalevelsone.xml" ) );
    EXPECT_EQ( ReadAll( myBundle.Path() / "data/levels/one.xml" ), "<Sample>\n<Number>\n11\n</Number>\n</Sample>\n" )
        << "the bundle is never written";

    CSample again;
    ceng::XmlLoadFromFile( again, "data/levels/one.xml", "Sample" );
    EXPECT_EQ( again.number, 11 );
    ceng::XmlLoadFromFile( again, "datalevelsone.xml", "Sample" );
    EXPECT_EQ( again.number, 12 );
}

TEST_F( XmlFile, FullPathsLoadUnchangedAndBundleNamesStayInside )
{
    const std::filesystem::path elsewhere = myBundle.Write( "elsewhere.xml", "<S>\n<Number>\n5\n</Number>\n</S>\n" );
    CSample sample;
    ceng::XmlLoadFromFile( sample, elsewhere.string(), "S" );
    EXPECT_EQ( sample.number, 5 );

    myDocuments.Write( "secret.xml", "<S>\n<Number>\n6\n</Number>\n</S>\n" );
    testsupport::CLogCapture log;
    ceng::XmlLoadFromFile( sample, "data/../../secret.xml", "S" );
    EXPECT_EQ( sample.number, 5 );

    // A name the bundle lacks is missing there, though the working folder holds it (the test's
    // folder is put back after it).
    testsupport::CTempFolder work;
    work.Write( "data/levels/two.xml", "<S>\n<Number>\n7\n</Number>\n</S>\n" );
    std::filesystem::current_path( work.Path() );
    ceng::XmlLoadFromFile( sample, "data/levels/two.xml", "S" );
    EXPECT_EQ( sample.number, 5 );
    EXPECT_EQ( ceng::XmlLoadPath( "data/levels/two.xml" ), myBundle.Path().string() + "/data/levels/two.xml" );
}

TEST_F( XmlFile, FailedSaveKeepsTheOldFileAndIsReported )
{
    const std::filesystem::path kept = myDocuments.Write( "kept.xml", "<S>\n</S>\n" );
    std::filesystem::permissions( kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read );

    testsupport::CLogCapture log;
    CSample sample = Filled();
    ceng::XmlSaveToFile( sample, "kept.xml", "S" );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Could not write the XML file \"" + kept.string()
                                                    + "\": it is read-only\n" } );
    EXPECT_EQ( ReadAll( kept ), "<S>\n</S>\n" );
}

// What is written is what the reader takes back: escaping may make a text up to six times
// longer ("&quot;"), so a tree is checked in the form it is written, against the reader's
// bounds, before the file there is touched.
TEST_F( XmlFile, ASaveTheReaderWouldRefuseIsNotWrittenAndTheOldFileStays )
{
    // A root holding one text and one attribute; parts more children of one attribute each.
    const auto tree = []( const std::string& text, const std::string& value, int parts ) {
        std::unique_ptr<CXmlNode> root( new CXmlNode );
        root->SetName( "S" );
        root->SetContent( text );
        root->AddAttribute( "v", ceng::CAnyContainer( value ) );
        for( int i = 0; i < parts; ++i )
        {
            CXmlNode* child = new CXmlNode;
            child->SetName( "p" );
            child->AddAttribute( "a", ceng::CAnyContainer( std::string( "1" ) ) );
            root->AddChild( child );
        }
        return root;
    };
    // The indentation around a text is part of it as read.
    const size_t text_quotes = ( ceng::max_xml_text_bytes - 64 ) / 6;
    const struct
    {
        const char* why;
        std::unique_ptr<CXmlNode> root;
        size_t maxBytes;
        std::string problem; // "" when it is written
    } cases[] = {
        { "a text of quotes written at the longest text read", tree( std::string( text_quotes, '"' ), "", 0 ),
          ceng::xml_max_file_bytes, "" },
        { "a text whose escaped form passes the longest text",
          tree( std::string( ceng::max_xml_text_bytes / 6 + 1, '"' ), "", 0 ), ceng::xml_max_file_bytes,
          "a text of more than 2097152 bytes, the longest a file may hold" },
        { "an attribute of ampersands past the longest tag", tree( "", std::string( 13108, '&' ), 0 ),
          ceng::xml_max_file_bytes, "a tag of more than 65536 bytes, the longest a file may hold" },
        { "more elements and attributes than a file may hold", tree( "", "", ceng::max_xml_parts / 2 ),
          ceng::xml_max_file_bytes, "more than 130000 elements and attributes, the most a file may hold" },
        { "a file larger than its reader reads", tree( std::string( 100, '<' ), "", 0 ), 400,
          "bytes, more than the 400 its reader reads" },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        const std::filesystem::path old = myDocuments.Write( "old.xml", "<S>\nold\n</S>\n" );
        testsupport::CLogCapture log;
        const bool written = ceng::XmlWriteFile( c.root.get(), old.string(), c.maxBytes );
        EXPECT_EQ( written, c.problem.empty() );
        if( !written )
        {
            ASSERT_EQ( log.lines.size(), 1u );
            EXPECT_EQ( log.lines[ 0 ].rfind( "[ERROR] Not saved \"" + old.string() + "\": the game could not read it "
                                             "back (", 0 ), 0u ) << log.lines[ 0 ];
            EXPECT_NE( log.lines[ 0 ].find( c.problem + "); the file there is kept as it was\n" ), std::string::npos )
                << log.lines[ 0 ];
            EXPECT_EQ( ReadAll( old ), "<S>\nold\n</S>\n" );
            continue;
        }
        std::string problem;
        const std::unique_ptr<CXmlNode> back = ceng::XmlParseFile( old.string(), problem, c.maxBytes );
        ASSERT_NE( back, nullptr ) << problem;
        EXPECT_EQ( back->GetContent(), c.root->GetContent() ) << "read back equal";
        EXPECT_EQ( back->GetChildCount(), c.root->GetChildCount() );
    }
}

// The check before a save is the reader itself: for a document at each bound of the reader,
// just inside and just past it, the check refuses what the reader refuses, for the same reason.
TEST_F( XmlFile, TheReadBackCheckAgreesWithTheReaderAtEachOfItsBounds )
{
    // A root with parts elements and attributes counted together, at most two a line.
    const auto parts = []( int count ) {
        std::string text = "<S>\n";
        for( int left = count - 1; left > 0; left -= 2 )
            text += left >= 2 ? "<e a=\"1\"/>\n" : "<e/>\n";
        return text + "</S>\n";
    };
    const auto elements = []( int count ) {
        std::string text = "<S>\n";
        for( int i = 1; i < count; ++i )
            text += "<e/>\n";
        return text + "</S>\n";
    };
    // "<S>", a text run of bytes, "</S>".
    const auto textRun = []( size_t bytes ) { return "<S>" + std::string( bytes, 'x' ) + "</S>\n"; };
    // A tag of bytes between its "<" and ">".
    const auto tag = []( size_t bytes ) { return "<S a=\"" + std::string( bytes - 7, 'x' ) + "\"/>\n"; };
    const size_t most = ceng::xml_max_file_bytes;
    const struct
    {
        const char* why;
        std::string text;
        size_t maxBytes;
        bool read;
    } cases[] = {
        { "as long as a file read", "<S/>\n", 5, true },
        { "a byte longer", "<S/>\n", 4, false },
        { "the most elements", elements( ceng::max_xml_elements ), most, true },
        { "an element more", elements( ceng::max_xml_elements + 1 ), most, false },
        { "the most elements and attributes", parts( ceng::max_xml_parts ), most, true },
        { "an attribute more", parts( ceng::max_xml_parts + 1 ), most, false },
        { "the longest text", textRun( ceng::max_xml_text_bytes ), most, true },
        { "a byte of text more", textRun( ceng::max_xml_text_bytes + 1 ), most, false },
        { "the longest tag", tag( ceng::max_xml_tag_bytes ), most, true },
        { "a byte of tag more", tag( ceng::max_xml_tag_bytes + 1 ), most, false },
        { "one element, comments and blanks around it", "<!-- c -->\n  <S>\n<e/>\n</S>\n\n", most, true },
        { "a second top-level element", "<S/>\n<T/>\n", most, false },
        { "an element left open", "<S>\n<e/>\n", most, false },
        { "an end tag outside every element", "<S/>\n</S>\n", most, false },
        { "no element", "text\n", most, false },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        const std::filesystem::path file = myDocuments.Write( "bound.xml", c.text );
        std::string readProblem;
        const std::unique_ptr<CXmlNode> tree = ceng::XmlParseFile( file.string(), readProblem, c.maxBytes );
        const std::string checkProblem = ceng::XmlReadBackProblem( c.text, c.maxBytes );
        EXPECT_EQ( tree != nullptr && readProblem.empty(), c.read ) << readProblem;
        EXPECT_EQ( checkProblem.empty(), c.read ) << checkProblem;
        // Past its size a file is not parsed, and the reader says so in its own words.
        if( c.text.size() <= c.maxBytes )
        {
            EXPECT_EQ( checkProblem, readProblem );
        }
    }
}

// The check follows the open elements without the tree: the one it names is the innermost
// open, however the elements before it nested and closed.
TEST_F( XmlFile, TheReadBackCheckNamesTheInnermostElementLeftOpen )
{
    const struct
    {
        const char* text;
        const char* problem;
    } cases[] = {
        { "<S>\n<a>\n<b/>\n</a>\n<c>\n", "element <c> is not closed" },
        { "<S>\n<a>\n<b>\n<d/>\n</b>\n</a>\n<c>\n<e/>\n</c>\n", "element <S> is not closed" },
        { "<S>\n<a>\n</a>\n</S>\n<T>\n</T>\n", "a second top-level element <T>" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( ceng::XmlReadBackProblem( c.text, ceng::xml_max_file_bytes ), c.problem ) << c.text;
}

TEST( XmlMemory, TreeFormsHandTheTreeToTheCaller )
{
    CSample saved = Filled();
    std::unique_ptr<CXmlNode> tree( ceng::XmlSaveToMemory( saved, "Sample" ) );
    ASSERT_NE( tree, nullptr );
    EXPECT_EQ( tree->GetName(), "Sample" );

    CSample loaded;
    ceng::XmlLoadFromMemory( loaded, tree.get(), "ignored" );
    EXPECT_EQ( loaded, saved );
    EXPECT_EQ( tree->GetName(), "Sample" ) << "the tree stays the caller's, unchanged";

    CSample untouched = Filled();
    ceng::XmlLoadFromMemory( untouched, static_cast<CXmlNode*>( nullptr ), "Sample" );
    EXPECT_EQ( untouched, Filled() );
}

// Running out of memory half-way through a parse leaves nothing behind: what the tree had
// grown to is freed (the sanitized build's leak check sees it), and the next parse of the same
// text reads it whole.
TEST( XmlMemory, AParseLeftByAnAllocationFailureFreesItsTreeAndTheNextReadsWhole )
{
    // The log line of a tag the reader cannot read comes half-way through the document.
    class CFailingLog : public ceng::ILogListener
    {
    public:
        CFailingLog() { ceng::CLog::GetSingletonPtr()->AddListener( this ); }
        ~CFailingLog() override { ceng::CLog::GetSingletonPtr()->RemoveListener( this ); }
        void WriteLine( const std::string&, int ) override { throw std::bad_alloc(); }
    };
    const std::string text = "<S>\n<e a=\"1\"/>\n<e/>\n<Sa=\"1\"></Sa>\n<e/>\n</S>\n";
    {
        const CFailingLog failing;
        std::string problem;
        EXPECT_THROW( ceng::XmlParseText( text, problem ), std::bad_alloc );
    }
    std::string problem;
    const std::unique_ptr<CXmlNode> tree = ceng::XmlParseText( text, problem );
    ASSERT_NE( tree, nullptr );
    EXPECT_EQ( problem, "" );
    EXPECT_EQ( tree->GetChildCount(), 4u );
}

TEST( XmlMemory, TextFormsMatchTheFileForms )
{
    CSample saved = Filled();
    std::string text = "replaced";
    ceng::XmlSaveToMemory( saved, text, "Sample" );
    std::unique_ptr<CXmlNode> tree( ceng::XmlSaveToMemory( saved, "Sample" ) );
    EXPECT_EQ( text, ceng::XmlWriteText( tree.get() ) );

    CSample loaded;
    ceng::XmlLoadFromMemory( loaded, text, "Sample" );
    EXPECT_EQ( loaded, saved );

    testsupport::CLogCapture log;
    CSample untouched = Filled();
    ceng::XmlLoadFromMemory( untouched, std::string( "<Sample>\n<Number>\n1\n</Number>\n" ), "Sample" );
    EXPECT_EQ( untouched, Filled() );
    EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from XML text: element <Sample> is not closed" ) );
}

TEST( XmlMemory, AwkwardStringsSurviveAsMembers )
{
    for( const char* awkward : { "a<b>c", "&amp;quot;", "\"'", "x=\"1\" />", "two\nlines", " padded " } )
    {
        CSample saved;
        saved.text = awkward;
        saved.inner.name = awkward;
        saved.words = { awkward };
        std::string text;
        ceng::XmlSaveToMemory( saved, text, "Sample" );

        CSample loaded;
        ceng::XmlLoadFromMemory( loaded, text, "Sample" );
        EXPECT_EQ( loaded, saved ) << awkward;
    }
}
