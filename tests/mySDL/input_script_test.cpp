/*
 * Tests for CInputScript, which parses script lines into input records and pushes each one into
 * the process-wide SDL event queue once its pass or millisecond time is reached. Parse takes the
 * text and a name used in warnings, Load reads a file after checking what it is, and PushDue(pass,
 * ms) pushes what is due and returns how many records it pushed. Results are read back by draining
 * the queue into text records and by reading the log lines the fixture captures.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mySDL/input_script.h"
#include "support/log_capture.h"
#include "support/queued_events.h"
#include "support/temp_folder.h"

namespace {

using platform::CInputScript;
using testsupport::DrainQueue;
// One text per queued event, such as "motion 100 200 rel 1 2", so a whole queue can be compared
// with one EXPECT_EQ.
typedef std::vector<std::string> Records;

class InputScript : public ::testing::Test
{
protected:
    // The queue outlives each test, so it is emptied before and after; otherwise a record left by
    // one test would appear in the next test's DrainQueue.
    InputScript() { mySDL_ClearAllEvent(); }
    ~InputScript() override { mySDL_ClearAllEvent(); }

    // Collects the log lines written during the test; the tests read its lines and sometimes clear
    // them.
    testsupport::CLogCapture myLog;
};

TEST_F( InputScript, EveryRecordType )
{
    // Each case is one line and the events it must push. Every line uses p1, so PushDue(1, 0)
    // makes it due. The zoom case packs two numbers into one value: 240 * 65536 + 160 = 15728800.
    struct Case { const char* line; Records expected; };
    const Case cases[] = {
        { "p1 motion 100 200", { "motion 100 200 rel 1 2" } },
        { "p1 down 100 200 1", { "down 1 at 100" } },
        { "p1 up 7 8 3", { "up 3 at 7" } },
        { "p1 key_down 0 0 32", { "key_down 32 scan 0 mod 0 char 32" } },
        { "p1 key_down 0 0 306", { "key_down 306 scan 0 mod 0 char 0" } }, // no character
        { "p1 key_up 0 0 97", { "key_up 97 scan 0 mod 0 char 0" } },
        { "p1 scroll 5 -3", { "user 0 5 -3" } },
        { "p1 zoom 240 160 120", { "user 1 15728800 120" } },
        { "p1 shake", { "key_down 32 scan 1 mod 4096 char 27", "key_up 32 scan 0 mod 4096 char 0" } },
        { "p1 quit", { "quit" } },
        { "p1 reversed", { "user 2 0 0" } },
        { "p1 normal", { "user 3 0 0" } },
        { "p1 motion", { "motion 0 0 rel 0 0" } },                  // missing numbers are 0
        { "  p1\tmotion  5 6  # a comment", { "motion 5 6 rel 0 0" } },
    };
    for( const Case& c : cases )
    {
        CInputScript script;
        script.Parse( c.line, "case" );
        EXPECT_EQ( script.PushDue( 1, 0 ), 1 ) << c.line;
        EXPECT_EQ( DrainQueue(), c.expected ) << c.line;
    }
    // Valid lines, including the one with missing numbers and the commented one, log nothing.
    EXPECT_TRUE( myLog.lines.empty() );
}

TEST_F( InputScript, MalformedLinesAreSkippedWithAWarning )
{
    const char* const lines[] = {
        "30 motion 1 2",          // no unit
        "p motion 1 2",
        "pp3 motion 1 2",
        "-5ms motion 1 2",
        "p1 wiggle 1 2",
        "p1 motion 1 2 3 4",      // six fields
        "p1 motion 1.5 2",
        "p1 motion 1x 2",
        "p1 motion -1 2",         // off the 16-bit position
        "p1 motion 65536 2",
        "p1 down 1 2 0",          // no such button
        "p1 down 1 2 8",
        "p1 key_down 0 0 -1",
        "p1 motion 99999999999 2",
    };
    CInputScript script;
    std::string text;
    for( const char* line : lines )
        text += std::string( line ) + "\n";
    // The blank line and the comment-only line are skipped without a warning, so each bad line
    // gives exactly one log line and only the p2 line is counted.
    text += "\n# only a comment\np2 motion 3 4\n";
    script.Parse( text, "bad.txt" );
    EXPECT_EQ( script.GetCount(), 1 );
    ASSERT_EQ( myLog.lines.size(), sizeof( lines ) / sizeof( lines[ 0 ] ) );
    // Warnings count lines from 1 in the joined text, so lines[4] is the fifth bad line, "wiggle".
    EXPECT_EQ( myLog.lines[ 0 ], "[WARNING] bad.txt: line 1: \"30\" is no time (write p<pass> or <milliseconds>ms); the line is skipped.\n" );
    EXPECT_EQ( myLog.lines[ 4 ], "[WARNING] bad.txt: line 5: \"wiggle\" with these numbers is no record (see the format); the line is skipped.\n" );
    EXPECT_EQ( myLog.lines[ 6 ], "[WARNING] bad.txt: line 7: \"1.5\" is not a whole number; the line is skipped.\n" );
}

// A field of megabytes is named by its first bytes only, in whichever place it stands.
TEST_F( InputScript, AHugeFieldIsShownAsAShortExcerpt )
{
    // 16 MiB of one letter. The warning must still stay under 200 bytes, with the field cut to 40
    // letters and "...".
    const std::string huge( 16 * 1024 * 1024, 'x' );
    const std::string shown = "\"" + std::string( 40, 'x' ) + "...\"";
    const struct
    {
        std::string line;
        std::string warning;
    } cases[] = {
        { huge + " motion 1 2", shown + " is no time" },
        { "p1 " + huge + " 1 2", shown + " with these numbers is no record" },
        { "p1 motion " + huge + " 2", shown + " is not a whole number" },
    };
    for( const auto& c : cases )
    {
        myLog.lines.clear();
        CInputScript script;
        script.Parse( c.line + "\n", "huge.txt" );
        EXPECT_EQ( script.GetCount(), 0 );
        ASSERT_EQ( myLog.lines.size(), 1u );
        EXPECT_LT( myLog.lines[ 0 ].size(), 200u );
        EXPECT_NE( myLog.lines[ 0 ].find( "huge.txt: line 1: " + c.warning ), std::string::npos ) << myLog.lines[ 0 ];
    }
}

TEST_F( InputScript, AFileOfBadLinesPrintsAFewWarningsAndACount )
{
    std::string text;
    // Only the first 20 warnings are written, then one line counts the rest: 100000 - 20 = 99980,
    // giving the 21 lines checked below.
    for( int i = 0; i < 100000; ++i )
        text += "p1 wiggle 1 2\n";
    text += "p2 motion 3 4\n";
    CInputScript script;
    script.Parse( text, "flood.txt" );
    EXPECT_EQ( script.GetCount(), 1 ) << "the good line after them still counts";
    ASSERT_EQ( myLog.lines.size(), 21u );
    EXPECT_EQ( myLog.lines.back(), "[WARNING] flood.txt: 99980 more warnings like these were not shown.\n" );
}

TEST_F( InputScript, RecordsArePushedOnceWhenTheirPassOrTimeComes )
{
    CInputScript script;
    script.Parse( "p3 motion 1 0\n"
                  "100ms motion 2 0\n"
                  "p2 motion 3 0\n"
                  "p3 quit\n"
                  "0ms motion 4 0\n",
                  "timed" );
    // At pass 1 and 0 ms only "0ms" is due. At pass 2 and 99 ms "p2" is due but "100ms" is not. At
    // pass 3 and 100 ms the remaining three are due at once.
    EXPECT_EQ( script.PushDue( 1, 0 ), 1 );
    EXPECT_EQ( DrainQueue(), Records{ "motion 4 0 rel 0 0" } );
    EXPECT_EQ( script.PushDue( 2, 99 ), 1 );
    EXPECT_EQ( DrainQueue(), Records{ "motion 3 0 rel 0 0" } );
    EXPECT_FALSE( script.IsDone() );
    EXPECT_EQ( script.PushDue( 3, 100 ), 3 ); // in script order; quit at the front
    EXPECT_EQ( DrainQueue(), ( Records{ "quit", "motion 1 0 rel 0 0", "motion 2 0 rel 0 0" } ) );
    // IsDone turns true once every record has been pushed, and later calls push nothing however
    // far pass and time go.
    EXPECT_TRUE( script.IsDone() );
    EXPECT_EQ( script.PushDue( 10, 100000 ), 0 );
    EXPECT_EQ( DrainQueue(), Records{} );
}

TEST_F( InputScript, LoadsAFileAndReportsAMissingOne )
{
    testsupport::CTempFolder folder;
    const std::string path = folder.Write( "events.txt", "# press space at pass 30\np30 key_down 0 0 32\np31 key_up 0 0 32\n" ).string();
    CInputScript script;
    EXPECT_TRUE( script.Load( path ) );
    EXPECT_EQ( script.GetCount(), 2 );
    const std::string missing = ( folder.Path() / "missing.txt" ).string();
    EXPECT_FALSE( script.Load( missing ) );
    // The error names the path and ends with the system's message for the failed open.
    EXPECT_TRUE( myLog.Contains( "[ERROR] Input script \"" + missing + "\" not read: it cannot be opened: No such file or directory." ) );
}

// Files no script can be: each is refused with an error naming it and why, without reading
// it (a pipe with no writer would block the start for ever).
TEST_F( InputScript, FoldersDevicesPipesAndHugeFilesAreRefused )
{
    testsupport::CTempFolder folder;
    const std::string pipe = ( folder.Path() / "pipe" ).string();
    // A FIFO with no writer would block a reader, so Load must refuse it by its type without
    // reading it.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const std::string huge = ( folder.Path() / "huge.txt" ).string();
    {
        std::ofstream file( huge );
        file << "p1 key_down 0 0 32\n";
    }
    // One byte past platform::max_input_script_bytes. The expected text below spells out the limit
    // in bytes, so it has to change with that constant.
    std::filesystem::resize_file( huge, platform::max_input_script_bytes + 1 );
    struct Case
    {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        { "/dev/zero", "[ERROR] Input script \"/dev/zero\" not read: it is not a regular file (a folder, device or pipe)." },
        { pipe, "[ERROR] Input script \"" + pipe + "\" not read: it is not a regular file" },
        { folder.Path().string(), "not read: it is not a regular file" },
        { huge, "[ERROR] Input script \"" + huge + "\" not read: it is more than 16777216 bytes, the most read for it." },
    };
    for( const Case& c : cases )
    {
        CInputScript script;
        EXPECT_FALSE( script.Load( c.path ) ) << c.path;
        EXPECT_EQ( script.GetCount(), 0 ) << c.path;
        EXPECT_TRUE( myLog.Contains( c.error ) ) << c.path;
    }
}

} // namespace
