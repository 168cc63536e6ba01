#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/regular_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class RegularFile : public ::testing::Test
{
protected:
    testsupport::CTempFolder myFolder;
};

TEST_F( RegularFile, ReadsOnlyARegularFileWithinItsBoundAndNeverWaitsOnAPipe )
{
    const fs::path small = myFolder.Write( "small.txt", "twelve bytes" );
    const fs::path large = myFolder.Write( "large.txt", std::string( 13, 'x' ) );
    // A sparse file that claims far more than it holds on disk.
    const fs::path huge = myFolder.Write( "huge.txt" );
    fs::resize_file( huge, std::uintmax_t( 3 ) << 30 );
    const fs::path pipe = myFolder.Path() / "pipe";
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const struct
    {
        std::string path;
        const char* problem; // "" for a file that is read
    } cases[] = {
        { small.string(), "" },
        { large.string(), "it is more than 12 bytes" },
        { huge.string(), "it is more than 12 bytes" },
        { pipe.string(), "it is not a regular file" }, // returns at once: no writer is waited for
        { "/dev/zero", "it is not a regular file" },
        { myFolder.Path().string(), "it is not a regular file" },
        { ( myFolder.Path() / "missing" ).string(), "it cannot be opened" },
        { "", "it cannot be opened" },
    };
    for( const auto& c : cases )
    {
        std::string text = "left over";
        std::string problem;
        const bool read = platform::ReadRegularFile( c.path, 12, text, problem );
        EXPECT_EQ( read, std::string( c.problem ).empty() ) << c.path;
        EXPECT_EQ( problem.rfind( c.problem, 0 ), 0u ) << c.path << ": " << problem;
        EXPECT_EQ( text, read ? "twelve bytes" : "" ) << c.path;
    }

    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE( platform::ReadRegularFile( small.string(), 100, bytes, problem ) ) << problem;
    EXPECT_EQ( std::string( bytes.begin(), bytes.end() ), "twelve bytes" );
}

// Asked of each path alone (LiesInFolder) and of one check made once for many paths
// (CFolderCheck, the folder's links followed once), spelled through the folder as written, a
// link to it, and its links followed: a name directly in the folder costs one look at the
// file itself, so a link there must still be followed.
TEST_F( RegularFile, AFileLiesInAFolderOnlyWhenItsLinksLeadThere )
{
    const fs::path inside = myFolder.Write( "player/save.xml", "x" );
    const fs::path outside = myFolder.Write( "elsewhere/secret.txt", "x" );
    const fs::path player = myFolder.Path() / "player";
    fs::create_symlink( outside, player / "link.txt" );
    fs::create_symlink( inside, myFolder.Path() / "elsewhere/back.txt" );
    fs::create_symlink( myFolder.Path() / "elsewhere", player / "away" );
    fs::create_symlink( inside, player / "same.xml" );
    fs::create_symlink( "../elsewhere/secret.txt", player / "relative.txt" );
    fs::create_symlink( player, myFolder.Path() / "linked_player" );
    const fs::path linked = myFolder.Path() / "linked_player";
    const struct
    {
        fs::path path;
        bool inside;
    } cases[] = {
        { inside, true },
        { player / "not_there_yet.xml", true },
        { player / "../player/save.xml", true },
        { player / ".", true },
        { player / "..", false },
        { outside, false },
        { player / "link.txt", false },
        { player / "relative.txt", false },
        { player / "away", false },
        { player / "away/secret.txt", false },
        { player / "same.xml", true },
        { myFolder.Path() / "elsewhere/back.txt", true },
        { player / "../elsewhere/secret.txt", false },
        { myFolder.Path() / "playerish/save.xml", false }, // a folder whose name only begins alike
        { linked / "save.xml", true },
        { linked / "link.txt", false },
        { linked / "away/secret.txt", false },
        { linked / "..", false },
        { "/etc/passwd", false },
        { "", false },
    };
    for( const fs::path& folder : { player, linked, player / "sub/.." } )
    {
        const platform::CFolderCheck once( folder.string() );
        for( const auto& c : cases )
        {
            EXPECT_EQ( platform::LiesInFolder( c.path.string(), folder.string() ), c.inside ) << c.path << " in " << folder;
            EXPECT_EQ( once.Holds( c.path.string() ), c.inside ) << c.path << " in " << folder;
        }
    }
    EXPECT_FALSE( platform::LiesInFolder( inside.string(), "" ) );
    EXPECT_FALSE( platform::CFolderCheck( "" ).Holds( inside.string() ) );
}

} // namespace
