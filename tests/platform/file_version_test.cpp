/*
 * Checks FileVersionOf, which fills a CFileVersion for the file a path names. When there is no
 * such file it returns false and leaves the version as it was. Every way of naming one file must
 * give an equal version: extra separators, dot parts, symbolic links and hard links. A second file
 * with the same bytes gives a version that differs from it and orders strictly before or after it.
 * The version also changes when a file is rewritten in place at the same size, or when another
 * file is renamed over it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_version.h"
#include "support/temp_folder.h"

using platform::CFileVersion;
using platform::FileVersionOf;

namespace {

// A failed lookup is recorded as a test failure, and the default version is returned so the caller
// can go on comparing.
CFileVersion VersionOf( const std::string& path )
{
    CFileVersion version;
    EXPECT_TRUE( FileVersionOf( path, version ) ) << path;
    return version;
}

TEST( FileVersion, EveryNameOfOneFileGivesOneVersionAndAnotherFileAnother )
{
    testsupport::CTempFolder folder;
    const std::string dir = folder.Path().string();
    const std::string file = folder.Write( "b/rush.xml", "<Brush/>" ).string();
    std::filesystem::create_symlink( file, dir + "/link.xml" );
    std::filesystem::create_directory_symlink( dir + "/b", dir + "/folder" );
    // ::link returns 0 when the hard link is made.
    ASSERT_EQ( ::link( file.c_str(), ( dir + "/hard.xml" ).c_str() ), 0 );
    // Made after the hard link, which changes the file's status time.
    const CFileVersion version = VersionOf( file );
    EXPECT_EQ( version.size, 8u );

    for( const std::string& name : { dir + "/b//rush.xml", dir + "/./b/rush.xml", dir + "/b/../b/rush.xml",
                                     dir + "/link.xml", dir + "/folder/rush.xml", dir + "/hard.xml" } )
        EXPECT_EQ( VersionOf( name ), version ) << name;

    const CFileVersion twin = VersionOf( folder.Write( "twin.xml", "<Brush/>" ).string() );
    EXPECT_FALSE( twin == version ) << "same bytes, another file";
    // Two distinct versions must compare one way or the other.
    EXPECT_TRUE( twin < version || version < twin );

    CFileVersion untouched = version;
    // Both failed lookups must leave the version passed in unchanged.
    EXPECT_FALSE( FileVersionOf( dir + "/absent.xml", untouched ) );
    EXPECT_FALSE( FileVersionOf( "", untouched ) );
    EXPECT_EQ( untouched, version );
}

TEST( FileVersion, AFileWrittenAgainOrReplacedGetsANewVersion )
{
    testsupport::CTempFolder folder;
    const std::string file = folder.Write( "rush.xml", "<Brush/>" ).string();
    const CFileVersion first = VersionOf( file );

    // Rewritten in place with as many bytes: the status time moves (at the kernel's clock
    // tick, a few milliseconds).
    std::this_thread::sleep_for( std::chrono::milliseconds( 30 ) );
    // A temporary stream truncates the file and writes the same eight bytes. The size stays the
    // same, so only the rewrite itself can change the version.
    std::ofstream( file, std::ios::binary | std::ios::trunc ) << "<Brash/>";
    const CFileVersion rewritten = VersionOf( file );
    EXPECT_EQ( rewritten.inode, first.inode );
    EXPECT_FALSE( rewritten == first );

    // Replaced by a new file, as a save replaces it.
    const std::string fresh = folder.Write( "rush.new", "<Brush/>" ).string();
    // The rename puts a different file under the same name.
    std::filesystem::rename( fresh, file );
    EXPECT_FALSE( VersionOf( file ) == rewritten );
}

} // namespace
