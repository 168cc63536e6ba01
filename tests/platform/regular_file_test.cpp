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

TEST_F( RegularFile, AFileLiesInAFolderOnlyWhenItsLinksLeadThere )
{
    const fs::path inside = myFolder.Write( "player/save.xml", "x" );
    const fs::path outside = myFolder.Write( "elsewhere/secret.txt", "x" );
    fs::create_symlink( outside, myFolder.Path() / "player/link.txt" );
    fs::create_symlink( inside, myFolder.Path() / "elsewhere/back.txt" );
    fs::create_symlink( myFolder.Path() / "elsewhere", myFolder.Path() / "player/away" );
    const std::string player = ( myFolder.Path() / "player" ).string();
    const struct
    {
        fs::path path;
        bool inside;
    } cases[] = {
        { inside, true },
        { myFolder.Path() / "player/not_there_yet.xml", true },
        { myFolder.Path() / "player/../player/save.xml", true },
        { outside, false },
        { myFolder.Path() / "player/link.txt", false },
        { myFolder.Path() / "player/away/secret.txt", false },
        { myFolder.Path() / "elsewhere/back.txt", true },
        { myFolder.Path() / "player/../elsewhere/secret.txt", false },
        { myFolder.Path() / "playerish/save.xml", false }, // a folder whose name only begins alike
        { "/etc/passwd", false },
        { "", false },
    };
    for( const auto& c : cases )
        EXPECT_EQ( platform::LiesInFolder( c.path.string(), player ), c.inside ) << c.path;
    EXPECT_FALSE( platform::LiesInFolder( inside.string(), "" ) );
}

} // namespace
