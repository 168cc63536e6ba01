/*
 * Tests the path and device helpers: bundle resource names, the player's documents folder, app
 * paths that name the bundle folder, file checks and creation, retina and extension lookups, the
 * per-thread pool that owns returned strings, and a few device queries. The fixture points
 * QUILLO_BUNDLE and QUILLO_DOCUMENTS at two folders in one temporary folder, fills the bundle,
 * puts outside.txt beside it for escape tests, and opens a pool so returned strings stay valid
 * until the fixture ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <new>
#include <string>
#include <thread>

#include "mq/mq_autorelease.h"
#include "mq/mq_paths.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

// A bundle folder named "bundle" and a player's folder, both temporary, inside one pool.
class MqPaths : public ::testing::Test
{
protected:
    // Members are built in declaration order: myTemp exists before the path strings that use it,
    // and the strings before the environment guards that take their c_str().
    MqPaths()
        : myBundle( ( myTemp.Path() / "bundle" ).string() ),
          myDocuments( ( myTemp.Path() / "documents" ).string() ),
          myBundleEnv( "QUILLO_BUNDLE", myBundle.c_str() ),
          myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.c_str() )
    {
        for( const char* file : { "autoexec.txt", "data/gfx/ball.png", "data/gfx/ball_retina.png", "data/gfx/box.png",
                                  "data/levels.d/x", "data/levels_retina.d/x", "data/gfx/noext" } )
            myTemp.Write( std::string( "bundle/" ) + file, "x" );
        myTemp.Write( "outside.txt", "secret" );
        makeAutoreleasePool();
    }
    ~MqPaths() override { releaseAutoreleasePool(); }

    CTempFolder myTemp;
    const std::string myBundle;
    const std::string myDocuments;
    CScopedEnv myBundleEnv;
    CScopedEnv myDocumentsEnv;
};

// Compared by address, not text: it means the call must hand back the very pointer it was given.
const char* const same_as_given = "(the name given)";

TEST_F( MqPaths, ResourceNamesResolveInsideTheBundle )
{
    struct Case { const char* name; const char* resolved; };
    const Case cases[] = {
        { "data/gfx/ball.png", "/data/gfx/ball.png" },
        { "data/gfx/ball.png\r\n", "/data/gfx/ball.png" },   // line ends around the name are dropped
        { "\n\rdata/gfx/ball.png", "/data/gfx/ball.png" },
        { "autoexec.txt", "/autoexec.txt" },
        { "data//gfx/ball.png", "/data//gfx/ball.png" },
        { "data/gfx/missing.png", same_as_given },
        { " data/gfx/ball.png", same_as_given },            // blanks are part of the name
        { "data/gfx/", same_as_given },                     // names no resource
        { "", same_as_given },
        { "\r\n", same_as_given },
        { "/etc/hostname", same_as_given },                 // a full path is not a bundle name
    };
    for( const Case& c : cases )
    {
        // Line ends at either end are dropped but blanks are kept; a name that is missing, names a
        // folder or is a full path comes back as the same pointer.
        const char* resolved = relativePathToFullResourcePath( c.name );
        if( c.resolved == same_as_given )
            EXPECT_EQ( resolved, c.name ) << '[' << c.name << ']';
        else
            EXPECT_STREQ( resolved, ( myBundle + c.resolved ).c_str() ) << '[' << c.name << ']';
    }
    EXPECT_EQ( relativePathToFullResourcePath( nullptr ), nullptr );
}

TEST_F( MqPaths, ResourceNamesNeverClimbOutOfTheBundle )
{
    for( const char* name : { "../outside.txt", "data/../../outside.txt", "data/gfx/..", "..\r\n" } )
    {
        CLogCapture log;
        // Each name holds a whole ".." component, even "data/gfx/.." which would stay inside; each
        // resolves to an empty string, does not exist, and logs a warning.
        EXPECT_STREQ( relativePathToFullResourcePath( name ), "" ) << name;
        EXPECT_FALSE( isExistFile( name, 0 ) ) << name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
    }
    // A ".." inside a longer component is an ordinary name.
    myTemp.Write( "bundle/data/a..b", "x" );
    EXPECT_STREQ( relativePathToFullResourcePath( "data/a..b" ), ( myBundle + "/data/a..b" ).c_str() );
}

TEST_F( MqPaths, PlayerNamesRunTogetherInThePlayersFolder )
{
    struct Case { const char* name; const char* file; };
    const Case cases[] = {
        { "myLevel01.xml", "/myLevel01.xml" },
        { "temp/temp_crap.xml", "/temptemp_crap.xml" },
        { "/a/b", "//ab" },                                // a leading "/" stays in place
        { "a/b/c/d.xml", "/abcd.xml" },                    // three folders and a file: one file
        { " data/gfx/ball.png", "/ datagfxball.png" },    // not a bundle name for the file rules
        { "../x", "/..x" },
        { "a//b", "/ab" },
        { "", "/" },
    };
    // Every "/" after the first character is dropped, so "a/b/c/d.xml" becomes "abcd.xml", while
    // "/a/b" keeps its leading slash and gives "//ab" after the folder's own "/".
    for( const Case& c : cases )
        EXPECT_STREQ( getDataDirectoryPassOfiPhone( c.name ), ( myDocuments + c.file ).c_str() ) << c.name;
    EXPECT_TRUE( fs::is_directory( myDocuments ) ); // made on first use
}

TEST_F( MqPaths, PlayerNamesNeverNameTheFolderAbove )
{
    for( const char* name : { "..", "/..", "../", "/../" } )
    {
        CLogCapture log;
        // A name that comes down to ".." alone gives an empty path and a warning, and createFile
        // makes nothing.
        EXPECT_STREQ( getDataDirectoryPassOfiPhone( name ), "" ) << name;
        EXPECT_FALSE( isExistFile( name, 1 ) ) << name;
        createFile( name );
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
    }
    // Nothing was made: the temporary folder still holds only the bundle and outside.txt.
    EXPECT_EQ( std::distance( fs::directory_iterator( myTemp.Path() ), fs::directory_iterator() ), 2 );
}

TEST_F( MqPaths, RootsAreReadOnEveryCall )
{
    // Read before QUILLO_DOCUMENTS changes; the next call must answer with the new folder, so no
    // root is cached.
    const std::string before = getDataDirectoryPassOfiPhone( "f.xml" );
    const std::string other = ( myTemp.Path() / "other" ).string();
    CScopedEnv documents( "QUILLO_DOCUMENTS", other.c_str() );
    EXPECT_EQ( before, myDocuments + "/f.xml" );
    EXPECT_STREQ( getDataDirectoryPassOfiPhone( "f.xml" ), ( other + "/f.xml" ).c_str() );
}

TEST_F( MqPaths, AppPathsAreFoundAgainBehindTheBundleFolder )
{
    struct Case { const char* path; const char* resolved; };
    const Case cases[] = {
        { "/old/place/bundle/data/gfx/ball.png", "/data/gfx/ball.png" },
        { "/old/place/bundle/data/gfx/ball.png\r\n", "/data/gfx/ball.png" },
        { "bundle/autoexec.txt", "/autoexec.txt" },
        { "/old/mybundle/data/gfx/ball.png", nullptr },    // the folder name must be whole
        { "/old/place/bundle/data/gfx/missing.png", nullptr },
        { "/old/place/bundle/", nullptr },
        { "/old/place/data/gfx/ball.png", nullptr },       // no bundle folder in it
        { "/x/bundle/../outside.txt", nullptr },
        { "", nullptr },
        { "\r\n", nullptr },
    };
    for( const Case& c : cases )
    {
        // What follows a whole "bundle" component is looked up in the current bundle; unlike
        // resource names, any failure gives null.
        const char* resolved = appPathToFullResourcePath( c.path );
        if( c.resolved )
            EXPECT_STREQ( resolved, ( myBundle + c.resolved ).c_str() ) << c.path;
        else
            EXPECT_EQ( resolved, nullptr ) << c.path;
    }
    EXPECT_EQ( appPathToFullResourcePath( nullptr ), nullptr );
}

TEST_F( MqPaths, FilesExistInTheBundleOrThePlayersFolder )
{
    // The second argument picks the root: 0 the bundle, 1 the player's folder.
    EXPECT_TRUE( isExistFile( "data/gfx/ball.png", 0 ) );
    EXPECT_FALSE( isExistFile( "data/gfx/missing.png", 0 ) );
    // Nor is a "data/" name the working folder's (the test's folder is put back after it).
    myTemp.Write( "work/data/gfx/missing.png", "x" );
    fs::current_path( myTemp.Path() / "work" );
    EXPECT_FALSE( isExistFile( "data/gfx/missing.png", 0 ) );
    EXPECT_FALSE( isExistFile( "data/gfx/missing.png\r\n", 0 ) );
    EXPECT_FALSE( isExistFile( "data/gfx/ball.png", 1 ) );
    EXPECT_TRUE( isExistFile( ( myTemp.Path() / "outside.txt" ).c_str(), 0 ) ); // a full path
    EXPECT_FALSE( isExistFile( nullptr, 0 ) );

    EXPECT_FALSE( isExistFile( "havePrintedINTRO", 1 ) );
    createFile( "havePrintedINTRO" );
    EXPECT_TRUE( isExistFile( "havePrintedINTRO", 1 ) );
    EXPECT_TRUE( fs::is_regular_file( myDocuments + "/havePrintedINTRO" ) );

    // An existing file is replaced by an empty one; folders in the name run together.
    std::ofstream( myDocuments + "/tempmarker" ) << "old contents";
    // Stored as "tempmarker", and its old contents are cut to zero bytes.
    createFile( "temp/marker" );
    EXPECT_EQ( fs::file_size( myDocuments + "/tempmarker" ), 0u );
    EXPECT_TRUE( isExistFile( "temp/marker", 1 ) );
}

TEST_F( MqPaths, CreatingAFileThatCannotBeMadeIsReported )
{
    fs::create_directories( myDocuments + "/adir" );
    CLogCapture log;
    // A folder already holds the name, so no file is made and a warning is logged.
    createFile( "adir" );
    EXPECT_TRUE( log.Contains( "[WARNING] Cannot create the file" ) );
}

TEST_F( MqPaths, RetinaVariantsAreUsedWhenTheBundleHasThem )
{
    struct Case { const char* path; bool found; const char* out; };
    const Case cases[] = {
        { "data/gfx/ball.png", true, "data/gfx/ball_retina.png" },
        { "data/gfx/box.png", false, "data/gfx/box.png" },
        { "data/gfx/noext", false, "data/gfx/noext" },          // no "." at all
        { "data/levels.d/x", true, "data/levels_retina.d/x" },  // the last "." is in a folder
        { "", false, "" },
    };
    for( const Case& c : cases )
    {
        std::string out = "stale";
        // "_retina" goes in before the last ".", even inside a folder name, and is used only if
        // that file exists; the output is always overwritten, with the path itself when there is
        // no variant and "" for null.
        EXPECT_EQ( getRetinaFilePathIfExists( out, c.path ), c.found ) << c.path;
        EXPECT_EQ( out, c.out ) << c.path;
    }
    std::string out = "stale";
    EXPECT_FALSE( getRetinaFilePathIfExists( out, nullptr ) );
    EXPECT_EQ( out, "" );
}

TEST( MqFileNames, ExtensionIsTheTextAfterTheLastDot )
{
    const char* name = "a.b.png";
    // Points just after the last ".": in "a.b.png" that is index 4, "png"; a trailing "." gives
    // "", no "." gives null.
    EXPECT_EQ( getExtension( name ), name + 4 );
    EXPECT_STREQ( getExtension( "data.d/file" ), "d/file" );
    EXPECT_STREQ( getExtension( "trailing." ), "" );
    EXPECT_EQ( getExtension( "noext" ), nullptr );
    EXPECT_EQ( getExtension( nullptr ), nullptr );
}

TEST( MqAutoreleasePool, StringsLiveUntilThePoolEnds )
{
    CTempFolder temp;
    CScopedEnv documents( "QUILLO_DOCUMENTS", temp.Path().c_str() );
    makeAutoreleasePool();
    releaseAutoreleasePool();
    ASSERT_EQ( MqAutoreleaseStringCount(), 0u );

    makeAutoreleasePool();
    const char* first = getDataDirectoryPassOfiPhone( "a.xml" );
    // A second make adds no level, so the single release below frees both strings.
    makeAutoreleasePool(); // pools do not nest
    const char* second = getDataDirectoryPassOfiPhone( "b.xml" );
    EXPECT_EQ( MqAutoreleaseStringCount(), 2u );
    EXPECT_STREQ( first, ( temp.Path() / "a.xml" ).c_str() ); // still valid after more strings
    EXPECT_STREQ( second, ( temp.Path() / "b.xml" ).c_str() );
    releaseAutoreleasePool(); // the first release ends the one pool
    EXPECT_EQ( MqAutoreleaseStringCount(), 0u );

    // Strings made with no pool open wait for the next pool to end.
    releaseAutoreleasePool();
    getDataDirectoryPassOfiPhone( "c.xml" );
    releaseAutoreleasePool();
    EXPECT_EQ( MqAutoreleaseStringCount(), 1u );
    makeAutoreleasePool();
    releaseAutoreleasePool();
    EXPECT_EQ( MqAutoreleaseStringCount(), 0u );
}

TEST( MqAutoreleasePool, AScopeEndsItsPoolHoweverItsWorkEnds )
{
    CTempFolder temp;
    CScopedEnv documents( "QUILLO_DOCUMENTS", temp.Path().c_str() );
    releaseAutoreleasePool();
    ASSERT_EQ( MqAutoreleaseStringCount(), 0u );
    {
        // The scope's destructor releases the pool, so the count returns to zero whether the block
        // ends normally or by an exception.
        const CAutoreleasePoolScope pool;
        EXPECT_STREQ( getDataDirectoryPassOfiPhone( "a.xml" ), ( temp.Path() / "a.xml" ).c_str() );
        EXPECT_EQ( MqAutoreleaseStringCount(), 1u );
    }
    EXPECT_EQ( MqAutoreleaseStringCount(), 0u );

    // Left by an exception, the pool is ended all the same.
    EXPECT_THROW(
        {
            const CAutoreleasePoolScope pool;
            getDataDirectoryPassOfiPhone( "b.xml" );
            throw std::bad_alloc();
        },
        std::bad_alloc );
    EXPECT_EQ( MqAutoreleaseStringCount(), 0u );
}

TEST( MqAutoreleasePool, AReleaseFreesOnlyTheCallingThreadsStrings )
{
    CTempFolder temp;
    CScopedEnv documents( "QUILLO_DOCUMENTS", temp.Path().c_str() );
    // The promises order the threads: the other makes its string, the main thread makes and
    // releases its own pool, and only then does the other read its string.
    std::promise<void> made;
    std::promise<void> released;
    std::string seen;
    std::thread other( [ & ] {
        makeAutoreleasePool();
        const char* path = getDataDirectoryPassOfiPhone( "music.m4a" );
        made.set_value();
        released.get_future().wait();
        seen = path; // still valid: the main thread's release did not touch this pool
        releaseAutoreleasePool();
    } );
    made.get_future().wait();
    makeAutoreleasePool();
    getDataDirectoryPassOfiPhone( "level.xml" );
    releaseAutoreleasePool();
    released.set_value();
    other.join();
    EXPECT_EQ( seen, ( temp.Path() / "music.m4a" ).string() );
}

TEST( MqDeviceInfo, ScreenScaleDefaultsToOneAndIsFixedAtTheFirstCall )
{
    CScopedEnv scale( "QUILLO_SCREEN_SCALE", nullptr );
    // With the variable unset the scale is 1, and the first answer is kept even after the variable
    // becomes 2.
    const float first = getMainScreenScale();
    EXPECT_EQ( first, 1.0f );
    EXPECT_FALSE( isRetina() );
    CScopedEnv doubled( "QUILLO_SCREEN_SCALE", "2" );
    EXPECT_EQ( getMainScreenScale(), first );
}

TEST( MqDeviceInfoDeathTest, DoubleScaleScreenIsRetina )
{
    // A fresh process, so the cached scale of an earlier test cannot answer.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    EXPECT_EXIT(
        {
            setenv( "QUILLO_SCREEN_SCALE", "2", 1 );
            std::exit( getMainScreenScale() == 2.0f && isRetina() ? 0 : 1 );
        },
        ::testing::ExitedWithCode( 0 ), "" );
}

TEST( MqDeviceInfo, FreeMemoryIsCappedInsteadOfWrapping )
{
    const unsigned long long available = platform::AvailableMemoryBytes();
    const unsigned int reported = getFreeMemorySize();
    // Leave room for memory that comes and goes between the two readings.
    const unsigned long long margin = 256ull << 20;
    // Only when free memory exceeds UINT_MAX by a 256 MiB margin must the answer be held at
    // UINT_MAX; otherwise it need only exceed 2 MiB.
    if( available > UINT_MAX + margin )
        EXPECT_EQ( reported, UINT_MAX );
    else
        EXPECT_GT( reported, 2u << 20 );
}

TEST( MqDeviceInfo, BundleVersionIsStable )
{
    const char* version = getBundleVersionString();
    ASSERT_NE( version, nullptr );
    EXPECT_STRNE( version, "" );
    EXPECT_EQ( getBundleVersionString(), version );
    EXPECT_EQ( platform::BundleVersion(), version );
}

TEST( MqDeviceInfo, LocalizedStringFallsBackToTheKey )
{
    CTempFolder temp;
    CScopedEnv bundle( "QUILLO_BUNDLE", temp.Path().c_str() );
    // The table is looked for on each call: with none the key comes back, a table written
    // afterwards is read on the next call, and a key not in it comes back as itself.
    EXPECT_EQ( getLocalizedString( "ACH_FIRST" ), "ACH_FIRST" ); // no table
    temp.Write( "data/localizable.strings", "\"ACH_FIRST\" = \"First level solved\";\n" );
    EXPECT_EQ( getLocalizedString( "ACH_FIRST" ), "First level solved" );
    EXPECT_EQ( getLocalizedString( "ACH_MISSING" ), "ACH_MISSING" );
}

TEST( MqDeviceInfo, SleepReturnsItsArgument )
{
    EXPECT_EQ( mq_sleep( 1 ), 1 );
    EXPECT_EQ( mq_sleep( 0 ), 0 );
    EXPECT_EQ( mq_sleep( -5 ), -5 );
}

} // namespace
