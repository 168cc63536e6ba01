#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hgrd/src/hgrd.h"
#include "support/hgrd_outlines.h"

namespace fs = std::filesystem;

namespace {

// Fails with "Recovery problem": no triangle around the first point is crossed by the side.
const testsupport::Outline two_points = { { 3, 2 }, { 3, 3 } };
// Fails with "Flat triangle": every point on one line.
const testsupport::Outline collinear = { { 0, 0 }, { 0, 6 }, { 0, 1 } };

std::string ReadFile( const fs::path& path )
{
    std::ifstream in( path );
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points the Documents folder at a fresh temporary folder; dumps are off again afterwards.
class HgrdMeshDump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillo-hgrd-XXXXXX";
        ASSERT_NE( mkdtemp( pattern ), nullptr );
        myFolder = pattern;
        setenv( "QUILLO_DOCUMENTS", myFolder.c_str(), 1 );
    }

    void TearDown() override
    {
        HGRD_SetMeshDumps( false );
        fs::remove_all( myFolder );
    }

    bool Empty( const fs::path& folder ) const { return fs::is_empty( folder ); }

    fs::path myFolder;
};

} // namespace

TEST_F( HgrdMeshDump, NothingIsWrittenUnlessAsked )
{
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( two_points ) ).count, 0 );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( collinear ) ).count, 0 );
    EXPECT_TRUE( Empty( myFolder ) );
}

TEST_F( HgrdMeshDump, RecoveryFailureDumpsTheCandidatesAndTheMesh )
{
    HGRD_SetMeshDumps( true );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( two_points ) ).count, 0 );

    // The flat box leaves the first point in no triangle: no candidate zones, but the file.
    EXPECT_TRUE( fs::exists( myFolder / "lstcell.plt" ) );
    const std::string mesh = ReadFile( myFolder / "recovery.plt" );
    EXPECT_EQ( mesh.rfind( "TITLE = \"surface\"\nVARIABLES = \"X\", \"Y\"\nZONE T=\"TRIANGLES\", N= 6, ", 0 ), 0u )
        << mesh;
}

TEST_F( HgrdMeshDump, FlatTriangleDumpsTheMeshAndTheCavity )
{
    HGRD_SetMeshDumps( true );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( collinear ) ).count, 0 );

    EXPECT_EQ( ReadFile( myFolder / "cavity.plt" ).rfind( "TITLE = \"surface\"\n", 0 ), 0u );
    const std::string front = ReadFile( myFolder / "cavity_front.plt" );
    EXPECT_EQ( front.rfind( "VARIABLES = \"X\", \"Y\"\nZONE I=", 0 ), 0u ) << front;
    // One line per segment plus the start point, after the two header lines.
    std::istringstream lines( front );
    std::string line;
    std::getline( lines, line );
    std::getline( lines, line );
    const long expected = std::stol( line.substr( std::string( "ZONE I=" ).size() ) );
    long count = 0;
    while( std::getline( lines, line ) )
        ++count;
    EXPECT_EQ( count, expected );
}

TEST_F( HgrdMeshDump, DumpsGoOnlyIntoTheDocumentsFolder )
{
    HGRD_SetMeshDumps( true );
    const fs::path elsewhere = myFolder / "working";
    fs::create_directory( elsewhere );
    const fs::path before = fs::current_path();
    fs::current_path( elsewhere );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( two_points ) ).count, 0 );
    fs::current_path( before );
    EXPECT_TRUE( Empty( elsewhere ) ) << "nothing in the working directory";
    EXPECT_TRUE( fs::exists( myFolder / "recovery.plt" ) );
}

TEST_F( HgrdMeshDump, AFolderThatCannotBeMadeSkipsTheDump )
{
    // The Documents folder would have to be made below a plain file.
    std::ofstream( myFolder / "plain" ) << "x";
    setenv( "QUILLO_DOCUMENTS", ( myFolder / "plain" / "documents" ).c_str(), 1 );
    HGRD_SetMeshDumps( true );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( two_points ) ).count, 0 );
    EXPECT_EQ( HGRD_Triangulate( testsupport::Closed( { { 0, 0 }, { 1, 0 }, { 0, 1 } } ) ).count, 1 );
}
