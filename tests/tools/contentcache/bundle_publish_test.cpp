/*
 * Tests that IsSafeBundleName accepts only plain relative names, and that PublishIntoBundle copies
 * a source file to a name inside a bundle folder, replacing an earlier copy. It must refuse names
 * that climb out, links that lead elsewhere, a bundle folder that does not exist and a source that
 * is missing. Each temporary folder is removed when its test ends.
 */
#include "bundle_publish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using contentcache::IsSafeBundleName;
using contentcache::PublishIntoBundle;

// Gives an empty string when the file cannot be read.
std::string Read( const fs::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A leading dot in a file name is allowed. Empty, absolute, "..", ".", doubled-slash,
// trailing-slash, backslash and newline names are refused.
TEST( BundlePublish, NameTable )
{
    const struct
    {
        const char* name;
        bool safe;
    } cases[] = {
        { "cache/level01_small_thumb.png", true },
        { "data/map/map_data.xml", true },
        { "cache/._dd.xml", true },
        { "", false },
        { "/etc/passwd", false },
        { "../outside.png", false },
        { "cache/../../outside.png", false },
        { "cache/./x.png", false },
        { "cache//x.png", false },
        { "cache/", false },
        { "cache\\..\\x.png", false },
        { "cache/x\n.png", false },
    };
    for( const auto& c : cases )
        EXPECT_EQ( IsSafeBundleName( c.name ), c.safe ) << c.name;
}

TEST( BundlePublish, CopiesIntoTheBundleAndNowhereElse )
{
    testsupport::CTempFolder bundle;
    testsupport::CTempFolder outside;
    const std::string from = outside.Write( "made.png", "picture" ).string();
    std::string problem;

    ASSERT_TRUE( PublishIntoBundle( bundle.Path().string(), "cache/a_small_thumb.png", from, problem ) ) << problem;
    EXPECT_EQ( Read( bundle.Path() / "cache/a_small_thumb.png" ), "picture" );
    outside.Write( "made.png", "newer" );
    // The second publish reads the source again, so the copy takes its new contents.
    ASSERT_TRUE( PublishIntoBundle( bundle.Path().string(), "cache/a_small_thumb.png", from, problem ) );
    EXPECT_EQ( Read( bundle.Path() / "cache/a_small_thumb.png" ), "newer" ) << "replaced";

    EXPECT_FALSE( PublishIntoBundle( bundle.Path().string(), "../escaped.png", from, problem ) );
    // The bundle's parent is where "../escaped.png" would have landed.
    EXPECT_FALSE( fs::exists( bundle.Path().parent_path() / "escaped.png" ) );

    // A folder or a file of the bundle that is a link to elsewhere is not written through.
    fs::create_symlink( outside.Path(), bundle.Path() / "linked" );
    EXPECT_FALSE( PublishIntoBundle( bundle.Path().string(), "linked/x.png", from, problem ) );
    EXPECT_NE( problem.find( "outside the bundle" ), std::string::npos ) << problem;
    EXPECT_FALSE( fs::exists( outside.Path() / "x.png" ) );
    fs::create_symlink( outside.Path() / "made.png", bundle.Path() / "cache/link.png" );
    // The link points back at the source itself, and the source must keep its contents.
    EXPECT_FALSE( PublishIntoBundle( bundle.Path().string(), "cache/link.png", from, problem ) );
    EXPECT_EQ( Read( from ), "newer" );

    EXPECT_FALSE( PublishIntoBundle( ( bundle.Path() / "none" ).string(), "cache/x.png", from, problem ) );
    // A missing source fails without leaving a file behind.
    EXPECT_FALSE( PublishIntoBundle( bundle.Path().string(), "cache/y.png", from + ".missing", problem ) );
    EXPECT_FALSE( fs::exists( bundle.Path() / "cache/y.png" ) );
}

} // namespace
