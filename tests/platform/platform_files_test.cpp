/*
 * Tests the platform's file and environment lookups. DocumentsFolder uses QUILLO_DOCUMENTS, then
 * an absolute XDG_DATA_HOME/quillo, then HOME/.local/share/quillo; it creates the folder on each
 * call and warns when it cannot. BundleFolder follows QUILLO_BUNDLE in normalised form, or falls
 * back to an absolute folder named bundle. ScreenScale accepts only a positive number.
 * LocalizedString looks keys up in the bundle's data/localizable.strings and refuses anything that
 * is not a regular file. ParseStringsText reads quoted entries, comments and escapes, and logs one
 * warning per malformed entry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/platform_files.h"
#include "platform/strings_file.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::CLogCapture;
using testsupport::CScopedEnv;
using testsupport::CTempFolder;

namespace {

TEST( PlatformFiles, DocumentsFolderIsChosenAndCreatedOnEachCall )
{
    CTempFolder temp;
    const std::string chosen = ( temp.Path() / "a" / "b" ).string();
    // The variable ends in a slash, and the expected result shows that the slash is dropped.
    CScopedEnv documents( "QUILLO_DOCUMENTS", ( chosen + "/" ).c_str() );
    EXPECT_EQ( platform::DocumentsFolder(), chosen ); // no trailing slash
    // Neither a nor b existed before the call, so DocumentsFolder creates every missing level.
    EXPECT_TRUE( fs::is_directory( chosen ) );

    // Without an override: $XDG_DATA_HOME/quillo, then ~/.local/share/quillo.
    CScopedEnv noOverride( "QUILLO_DOCUMENTS", nullptr );
    {
        // QUILLO_DOCUMENTS was unset just above; otherwise it would still take precedence over
        // XDG_DATA_HOME.
        CScopedEnv xdg( "XDG_DATA_HOME", ( temp.Path() / "xdg" ).c_str() );
        EXPECT_EQ( platform::DocumentsFolder(), ( temp.Path() / "xdg" / "quillo" ).string() );
    }
    // HOME stays set for the rest of the test, so both the unset case and the relative
    // XDG_DATA_HOME case fall back to the same homeData.
    CScopedEnv home( "HOME", ( temp.Path() / "home" ).c_str() );
    const std::string homeData = ( temp.Path() / "home" / ".local" / "share" / "quillo" ).string();
    {
        CScopedEnv xdg( "XDG_DATA_HOME", nullptr );
        EXPECT_EQ( platform::DocumentsFolder(), homeData );
    }
    // A relative XDG_DATA_HOME is passed over, so the result is still the folder under HOME.
    CScopedEnv relativeXdg( "XDG_DATA_HOME", "relative/data" ); // invalid, so ignored
    EXPECT_EQ( platform::DocumentsFolder(), homeData );
    EXPECT_TRUE( fs::is_directory( homeData ) );
}

TEST( PlatformFiles, DocumentsFolderThatCannotBeMadeIsReported )
{
    CTempFolder temp;
    // A plain file stands where a folder is needed, so creating blocker/docs has to fail.
    const fs::path blocker = temp.Write( "file" );
    CScopedEnv documents( "QUILLO_DOCUMENTS", ( blocker / "docs" ).c_str() );
    CLogCapture log;
    // The returned path is not checked here, only the warning that is logged.
    platform::DocumentsFolder();
    EXPECT_TRUE( log.Contains( "[WARNING] Cannot create the player's folder" ) );
}

TEST( PlatformFiles, BundleFolderFollowsTheOverride )
{
    CTempFolder temp;
    {
        // The dot segment and the trailing slash both vanish, so the override comes back
        // normalised.
        CScopedEnv bundle( "QUILLO_BUNDLE", ( temp.Path().string() + "/./x/" ).c_str() );
        EXPECT_EQ( platform::BundleFolder(), ( temp.Path() / "x" ).string() );
    }
    CScopedEnv bundle( "QUILLO_BUNDLE", nullptr );
    // With no override, all that is checked is that the result is absolute and its last part is
    // bundle.
    const std::string fallback = platform::BundleFolder(); // the source tree's bundle
    EXPECT_EQ( fs::path( fallback ).filename(), "bundle" );
    EXPECT_TRUE( fs::path( fallback ).is_absolute() );
}

TEST( PlatformFiles, ScreenScaleOnlyWhenAskedFor )
{
    struct Case { const char* value; float scale; };
    // Unset, non-numeric, negative and zero values all give 0, while 1.5 shows that fractions are
    // kept. Exact float equality holds because 1.5 and 2 are exactly representable.
    const Case cases[] = { { nullptr, 0 }, { "2", 2 }, { "1.5", 1.5f }, { "abc", 0 }, { "-1", 0 }, { "0", 0 } };
    for( const Case& c : cases )
    {
        CScopedEnv scale( "QUILLO_SCREEN_SCALE", c.value );
        EXPECT_EQ( platform::ScreenScale(), c.scale ) << ( c.value ? c.value : "(unset)" );
    }
}

TEST( PlatformFiles, MachineFacts )
{
    EXPECT_FALSE( platform::MachineName().empty() );
    // Only non-empty or positive results are checked, because the actual values depend on the
    // machine.
    EXPECT_GT( platform::AvailableMemoryBytes(), 0u );
    EXPECT_FALSE( platform::BundleVersion().empty() );
}

TEST( PlatformFiles, LocalizedStringsComeFromTheBundleTable )
{
    CTempFolder temp;
    CScopedEnv bundle( "QUILLO_BUNDLE", temp.Path().c_str() );
    std::string text = "unchanged";
    // With no table, the call returns false and leaves text exactly as it was.
    EXPECT_FALSE( platform::LocalizedString( "Hello", text ) ); // no table at all
    EXPECT_EQ( text, "unchanged" );

    temp.Write( "data/localizable.strings", "\"Hello\" = \"Hallo\";\n\"Empty\" = \"\";\n" );
    EXPECT_TRUE( platform::LocalizedString( "Hello", text ) );
    EXPECT_EQ( text, "Hallo" );
    // An empty value still counts as found: the call returns true and text becomes empty.
    EXPECT_TRUE( platform::LocalizedString( "Empty", text ) );
    EXPECT_EQ( text, "" );
    EXPECT_FALSE( platform::LocalizedString( "Missing", text ) );
}

// A table that is no regular file is refused at once, said in the log: a pipe with no writer
// would otherwise hold the notice that asked for ever.
TEST( PlatformFiles, LocalizedStringsAreNotReadFromAPipeOrAFolder )
{
    CTempFolder temp;
    CScopedEnv bundle( "QUILLO_BUNDLE", temp.Path().c_str() );
    const std::filesystem::path table = temp.Path() / "data" / "localizable.strings";
    std::filesystem::create_directories( table.parent_path() );
    // A named pipe and a folder each take the table's place in turn. remove_all clears the
    // previous one before the next is made.
    const std::function<bool()> makers[] = {
        [ & ] { return mkfifo( table.c_str(), 0600 ) == 0; },
        [ & ] { return std::filesystem::create_directory( table ); },
    };
    for( const auto& make : makers )
    {
        std::filesystem::remove_all( table );
        ASSERT_TRUE( make() );
        CLogCapture log;
        std::string text = "unchanged";
        EXPECT_FALSE( platform::LocalizedString( "Hello", text ) );
        EXPECT_EQ( text, "unchanged" );
        // Both kinds give the same warning, and text stays untouched.
        EXPECT_TRUE( log.Contains( "[WARNING] The strings table \"" + table.string() +
                                   "\" is not read: it is not a regular file" ) );
    }
}

TEST( StringsFile, ReadsEntriesCommentsAndEscapes )
{
    // The text covers block and line comments, escaped quotes, backslashes, newlines and tabs, and
    // spacing around = and before ;. It also has two entries on one line and a raw newline inside
    // a quoted key.
    const std::string text =
        "/* the table\n   of texts */\n"
        "\"a\" = \"1\";\n"
        "// a line comment\n"
        "\"quote \\\"q\\\"\"=\"back\\\\slash\\nnext\" ;\n"
        "  \"a\" = \"2\"; \"b\" = \"tab\\there\";\n"
        "\"multi\nline\" = \"ok\";";
    CLogCapture log;
    const std::map<std::string, std::string> entries = platform::ParseStringsText( text, "t.strings" );
    const std::map<std::string, std::string> expected = {
        { "a", "2" }, // the later entry wins
        { "quote \"q\"", "back\\slash\nnext" },
        { "b", "tab\there" },
        { "multi\nline", "ok" },
    };
    EXPECT_EQ( entries, expected );
    // Well-formed text produces no log lines at all.
    EXPECT_TRUE( log.lines.empty() );
}

TEST( StringsFile, MalformedEntriesAreReportedAndSkipped )
{
    struct Case { const char* reason; const char* text; std::map<std::string, std::string> entries; const char* warning; };
    const Case cases[] = {
        { "missing semicolon", "\"a\" = \"1\"\n\"b\" = \"2\";", { { "b", "2" } }, "\"t.strings\" line 1:" },
        { "unquoted key", "\"a\" = \"1\";\nkey = \"2\";\n\"c\" = \"3\";", { { "a", "1" }, { "c", "3" } }, "\"t.strings\" line 2:" },
        { "unterminated value", "\"a\" = \"1\";\n\n\"b\" = \"never closed", { { "a", "1" } }, "\"t.strings\" line 3:" },
        { "missing equals", "\"a\" \"1\";", {}, "\"t.strings\" line 1:" },
        { "unterminated comment", "\"a\" = \"1\"; /* open", { { "a", "1" } }, nullptr },
    };
    for( const Case& c : cases )
    {
        CLogCapture log;
        EXPECT_EQ( platform::ParseStringsText( c.text, "t.strings" ), c.entries ) << c.reason;
        if( c.warning )
        {
            ASSERT_EQ( log.lines.size(), 1u ) << c.reason;
            // rfind from position 0 returns 0 only when the line begins with the expected warning.
            EXPECT_EQ( log.lines[ 0 ].rfind( std::string( "[WARNING] " ) + c.warning, 0 ), 0u ) << log.lines[ 0 ];
        }
        else
            EXPECT_TRUE( log.lines.empty() ) << c.reason;
    }
}

} // namespace
