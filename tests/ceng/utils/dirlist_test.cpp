/*
 * Tests CDirList, which splits a path into a folder pattern and a file pattern, reads the matching
 * entries of that folder, and hands them out one at a time through Next until End. GetPattern
 * gives the file part; ParsePattern gives the folder part with forward slashes and "*.*". Read
 * lists matching folders before files, each group sorted with capitals first, leaves out symbolic
 * links, and on a missing or non-folder path logs a warning and leaves the list empty. Init
 * restarts the walk and ClearData empties it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ceng/utils/dirlist/dirlist.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CDirList;

namespace fs = std::filesystem;

namespace {

struct PatternCase
{
    const char* path;
    const char* filePattern;
    const char* folderPattern;
};

// Prints a case as its quoted path so that failures of the parameterised test name the input.
std::ostream& operator<<( std::ostream& out, const PatternCase& c )
{
    return out << "\"" << c.path << "\"";
}

class DirListPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P( DirListPattern, SplitsPathIntoFolderAndFilePatterns )
{
    CDirList list;
    EXPECT_EQ( list.GetPattern( GetParam().path ), GetParam().filePattern ) << GetParam().path;
    EXPECT_EQ( list.ParsePattern( GetParam().path ), GetParam().folderPattern )
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P( Cases, DirListPattern, ::testing::Values(
    PatternCase{ "data\\levels\\intro.xml", "intro.xml", "data/levels/*.*" },
    PatternCase{ "data/levels/intro.xml", "intro.xml", "data/levels/*.*" },
    PatternCase{ "data/levels/*.xml", "*.xml", "data/levels/*.*" },
    PatternCase{ "data/levels/", "*.*", "data/levels/*.*" },
    PatternCase{ "data\\levels\\", "*.*", "data/levels/*.*" },
    // A last component without a dot is taken as a folder-less "all names".
    PatternCase{ "data/levels", "*.*", "data/*.*" },
    PatternCase{ "data//a.xml", "a.xml", "data/*.*" },
    PatternCase{ "/a.xml", "a.xml", "/*.*" },
    PatternCase{ "a.xml", "a.xml", "./*.*" },
    PatternCase{ ".", "*.*", "./*.*" },
    // "." is only recognised before the blanks are trimmed.
    PatternCase{ " . ", ".", "./*.*" },
    PatternCase{ " \tdata/levels/*.xml\t ", "*.xml", "data/levels/*.*" },
    PatternCase{ "", "", "./*.*" } ) );

TEST( DirListTest, ConvertDosPathTurnsBackslashesAndTheLoneDot )
{
    CDirList list;
    EXPECT_EQ( list.ConvertDosPath( "." ), "./*.*" );
    EXPECT_EQ( list.ConvertDosPath( "a\\b\\c.txt" ), "a/b/c.txt" );
    EXPECT_EQ( list.ConvertDosPath( " . " ), " . " );
}

// A scratch folder with a known set of entries, and a folder beside it to link to.
class DirListFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myRoot = myFolder.Path();
        ASSERT_FALSE( myRoot.empty() );
        // A folder whose name matches *.xml shows that folders are filtered by the same pattern
        // and listed ahead of files.
        fs::create_directories( myRoot / "sub.xml" );
        fs::create_directories( myRoot / "plain" );
        // The names are written out of order and in mixed case so that the sort of the listing is
        // exercised.
        for( const char* name : { "b.xml", "a.xml", "notes.txt", "README", "c.xml.bak", "D.XML" } )
            myFolder.Write( name, "x" );
        // This file outside the scratch folder serves as a target for links planted inside it.
        myOutside.Write( "secret.xml", "x" );
    }

    std::vector<std::string> Walk( CDirList& list )
    {
        std::vector<std::string> names;
        // Next is called until End turns true, so an empty list yields an empty vector.
        while( !list.End() )
            names.push_back( list.Next() );
        return names;
    }

    testsupport::CTempFolder myFolder;
    testsupport::CTempFolder myOutside;
    fs::path myRoot;
};

TEST_F( DirListFolder, ListsMatchingFoldersThenFilesInNameOrder )
{
    CDirList list;
    list.Read( myRoot.string() + "/*.xml" );
    EXPECT_EQ( Walk( list ), ( std::vector<std::string>{ "sub.xml", "a.xml", "b.xml" } ) );
    // Past the end, Next keeps returning "" and End stays true.
    EXPECT_EQ( list.Next(), "" );
    EXPECT_TRUE( list.End() );

    list.Read( myRoot.string() + "/" );
    EXPECT_EQ( Walk( list ), ( std::vector<std::string>{
        "plain", "sub.xml", "D.XML", "README", "a.xml", "b.xml", "c.xml.bak", "notes.txt" } ) );

    // "?" matches exactly one character, so only a.xml and b.xml match; sub.xml is too long and
    // D.XML differs in case.
    list.Read( myRoot.string() + "\\?.xml" );
    EXPECT_EQ( Walk( list ), ( std::vector<std::string>{ "a.xml", "b.xml" } ) );
}

TEST_F( DirListFolder, InitRestartsTheWalkAndReadReplacesTheList )
{
    CDirList list;
    list.Read( myRoot.string() + "/notes.txt" );
    EXPECT_EQ( Walk( list ), std::vector<std::string>{ "notes.txt" } );
    // Init moves back to the first entry of the list already read, without reading the folder
    // again.
    list.Init();
    EXPECT_EQ( list.Next(), "notes.txt" );
    list.Read( myRoot.string() + "/a.xml" );
    EXPECT_EQ( Walk( list ), std::vector<std::string>{ "a.xml" } );
    list.ClearData();
    EXPECT_TRUE( list.End() );
}

TEST_F( DirListFolder, SymbolicLinksAreNotFollowedOutOfTheFolder )
{
    // Both a link to a folder outside and a link named like a matching file must be left out of
    // the listing.
    fs::create_directory_symlink( myOutside.Path(), myRoot / "link" );
    fs::create_symlink( myOutside.Path() / "secret.xml", myRoot / "secret.xml" );
    CDirList list;
    list.Read( myRoot.string() + "/" );
    for( const std::string& name : Walk( list ) )
    {
        EXPECT_NE( name, "link" );
        EXPECT_NE( name, "secret.xml" );
    }
}

TEST_F( DirListFolder, MissingFolderGivesAnEmptyWalkAndAWarning )
{
    testsupport::CLogCapture capture;
    CDirList list;
    list.Read( ( myRoot / "missing" / "*.xml" ).string() );
    EXPECT_TRUE( list.End() );
    EXPECT_EQ( list.Next(), "" );
    ASSERT_FALSE( capture.lines.empty() );
    // The first captured line must begin with "[WARNING]", and the log must name the missing path.
    EXPECT_EQ( capture.lines[ 0 ].rfind( "[WARNING]", 0 ), 0u );
    EXPECT_TRUE( capture.Contains( "missing" ) );
}

TEST_F( DirListFolder, AFileNamedAsTheFolderIsNotListed )
{
    testsupport::CLogCapture capture;
    CDirList list;
    // A file used as the folder part is not listed, and a warning is logged.
    list.Read( ( myRoot / "notes.txt" / "*.*" ).string() );
    EXPECT_TRUE( list.End() );
    EXPECT_TRUE( capture.Contains( "[WARNING]" ) );
}

TEST( DirListTest, NewListIsEmpty )
{
    CDirList list;
    EXPECT_TRUE( list.End() );
    EXPECT_EQ( list.Next(), "" );
    EXPECT_TRUE( list.End() );
}

} // namespace
