#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/logkindfold.h"
#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/string/string_utils.h"
#include "support/log_capture.h"
#include "support/log_text.h"

using ceng::CLog;
using testsupport::CLogCapture;

namespace {

struct LineCase
{
    const char* reason;
    std::vector<std::string> writes;
    std::vector<std::string> lines;
};

// The pending line buffer is shared by every test of the process; flush it.
class LogTest : public ::testing::Test
{
protected:
    void TearDown() override { CLog::GetSingletonPtr()->Write( "\n" ); }
};

class LogLines : public LogTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P( LogLines, CutsWritesIntoLines )
{
    CLogCapture capture;
    for( const std::string& text : GetParam().writes )
        CLog::GetSingletonPtr()->Write( text );
    EXPECT_EQ( capture.lines, GetParam().lines ) << GetParam().reason;
    for( int type : capture.types )
        EXPECT_EQ( type, 1 );
}

INSTANTIATE_TEST_SUITE_P( Cases, LogLines, ::testing::Values(
    LineCase{ "text without a line end waits for the next write", { "abc", "def\n" }, { "abcdef\n" } },
    LineCase{ "each write's last newline finishes a line", { "a\n", "b\n" }, { "a\n", "b\n" } },
    LineCase{ "an empty write's newline finishes an empty line", { "\n", "\n" }, { "\n", "\n" } },
    LineCase{ "a newline inside a write is escaped", { "a\nb\n", "\n\n" }, { "a\\x0Ab\n", "\\x0A\n" } },
    LineCase{ "a line end in a write without one waits, escaped", { "x", "\n\r", "y\n" }, { "x\\x0A\\x0Dy\n" } },
    LineCase{ "a return before the newline is escaped", { "x\r\n" }, { "x\\x0D\n" } },
    LineCase{ "a zero character is escaped", { std::string( "a\0b\n", 4 ) }, { "a\\x00b\n" } },
    LineCase{ "nothing passes without a line end", { "abc" }, {} } ) );

// Whatever a value read from a file holds, the line that shows it is one line: quoted, it
// decodes back to the value; written raw by a call site that forgot, it still cannot start a
// line of its own, and decodes back where it holds no backslash.
TEST_F( LogTest, AValueInALineKeepsItToOneLineThatDecodesBack )
{
    const struct
    {
        std::string value;
        const char* reason;
    } cases[] = {
        { "b1\n[ERROR] a line the level wrote", "a line feed would start a line of its own" },
        { "a\r\nb\rc", "carriage returns, alone and before a line feed" },
        { std::string( "a\0b", 3 ), "a zero character" },
        { "\x01\x08\t\x0b\x0c\x1b[2J\x1f\x7f", "C0 controls, a terminal's escape and DEL" },
        { "\xc2\x80\xc2\x85\xc2\x9f", "C1 controls written in UTF-8 (U+0085 ends a line to Unicode readers)" },
        { "\xe2\x80\xa8\xe2\x80\xa9", "the line and paragraph separators" },
        { "\x85\xff\xfe\xc0\xaf\xed\xa0\x80\xe2\x80", "bytes of no well-formed UTF-8 character (a Latin-1 NEL among them)" },
        { "\xc2\xa0\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x88 \xe2\x80\xa7", "other UTF-8 stays, next to the separators" },
        { "say \"hi\"", "quotes" },
        { "C:\\x22\\", "backslashes, one that looks like an escape" },
        { "%n%s%%", "printf conversions are text" },
        { "", "nothing" },
    };
    for( const auto& c : cases )
    {
        CLogCapture capture;
        CLog::GetSingletonPtr()->Write( "%s Body %s: no picture\n", ceng::warning_prefix,
                                        ceng::QuotedText( c.value ).c_str() );
        CLog::GetSingletonPtr()->Write( std::string( ceng::warning_prefix ) + " Body " + c.value + ": no picture\n" );
        ASSERT_EQ( capture.lines.size(), 2u ) << c.reason;
        for( const std::string& line : capture.lines )
        {
            EXPECT_TRUE( testsupport::IsOneLogLine( line ) ) << c.reason << ": " << line;
            EXPECT_EQ( line.rfind( "[WARNING] Body ", 0 ), 0u ) << c.reason;
            EXPECT_EQ( line.substr( line.size() - 13 ), ": no picture\n" ) << c.reason;
        }
        const std::string quoted = capture.lines[ 0 ].substr( 15, capture.lines[ 0 ].size() - 15 - 13 );
        ASSERT_GE( quoted.size(), 2u );
        EXPECT_EQ( quoted.find( '"', 1 ), quoted.size() - 1 ) << c.reason << ": the value ends at the next quote";
        EXPECT_EQ( testsupport::DecodeLogText( quoted.substr( 1, quoted.size() - 2 ) ), c.value ) << c.reason;
        if( c.value.find( '\\' ) == std::string::npos )
        {
            const std::string raw = capture.lines[ 1 ].substr( 15, capture.lines[ 1 ].size() - 15 - 13 );
            EXPECT_EQ( testsupport::DecodeLogText( raw ), c.value ) << c.reason;
        }
    }
}

TEST_F( LogTest, ListenerAddedTwiceHearsEachLineTwiceUntilRemovedOnce )
{
    CLogCapture capture;
    CLog::GetSingletonPtr()->AddListener( &capture );
    CLog::GetSingletonPtr()->Write( "once\n" );
    EXPECT_EQ( capture.lines.size(), 2u );

    CLog::GetSingletonPtr()->RemoveListener( &capture );
    CLog::GetSingletonPtr()->Write( "again\n" );
    EXPECT_EQ( capture.lines.size(), 3u );
}

TEST_F( LogTest, NullAndUnknownListenersAreIgnored )
{
    CLogCapture capture;
    CLog::GetSingletonPtr()->AddListener( nullptr );
    CLogCapture other;
    CLog::GetSingletonPtr()->RemoveListener( &other );
    CLog::GetSingletonPtr()->RemoveListener( &other );
    CLog::GetSingletonPtr()->Write( "still here\n" );
    EXPECT_EQ( capture.lines, std::vector<std::string>{ "still here\n" } );
}

TEST_F( LogTest, FormattedMessageOfAnyLengthIsKeptWhole )
{
    CLogCapture capture;
    const std::string name( 5000, 'n' );
    CLog::GetSingletonPtr()->Write( "[ERROR] Trying to start a task %s that doesn't exist.\n", name.c_str() );
    ASSERT_EQ( capture.lines.size(), 1u );
    EXPECT_EQ( capture.lines[ 0 ], "[ERROR] Trying to start a task " + name + " that doesn't exist.\n" );
}

TEST_F( LogTest, WritesWithoutListenersAreLost )
{
    CLog::GetSingletonPtr()->Write( "nobody hears this\n" );
    CLogCapture capture;
    CLog::GetSingletonPtr()->Write( "heard\n" );
    EXPECT_EQ( capture.lines, std::vector<std::string>{ "heard\n" } );
}

TEST_F( LogTest, FileListenerAppendsLinesAndLeavesOnDestruction )
{
    const std::string path = ::testing::TempDir() + "quillo_log_listener_test.txt";
    std::remove( path.c_str() );
    {
        ceng::CLogListenerForFile listener( path, false );
        ASSERT_TRUE( listener.IsFileOpen() );
        CLog::GetSingletonPtr()->Write( "first\n" );
        CLog::GetSingletonPtr()->Write( "second\n" );
    }
    CLog::GetSingletonPtr()->Write( "after\n" );

    std::ifstream file( path );
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ( content.str(), "first\nsecond\n" );
    std::remove( path.c_str() );
}

TEST_F( LogTest, FileListenerReportsAFileItCannotOpen )
{
    ceng::CLogListenerForFile listener( "/nonexistent-folder/log.txt", false );
    EXPECT_FALSE( listener.IsFileOpen() );
}

// Within a fold a warning or error already written is counted, not written again; the first
// stays as it was, and the count comes once the outermost fold ends. Other lines pass.
TEST_F( LogTest, ARepeatFoldWritesARepeatedWarningOnceAndItsCountAtTheEnd )
{
    CLogCapture capture;
    {
        const ceng::CLogRepeatFold outer;
        for( int i = 0; i < 488; ++i )
        {
            const ceng::CLogRepeatFold inner;
            CLog::GetSingletonPtr()->Write( "[ERROR] Sprite <S> not read: nested too deep\n" );
            CLog::GetSingletonPtr()->Write( "plain\n" );
        }
        CLog::GetSingletonPtr()->Write( "[WARNING] once\n" );
        CLog::GetSingletonPtr()->Write( "[WARNING] twice\n" );
        CLog::GetSingletonPtr()->Write( "[WARNING] twice\n" );
        EXPECT_EQ( capture.lines.size(), 488u + 3u ) << "nothing counted is written before the outer fold ends";
    }
    std::vector<std::string> expected = { "[ERROR] Sprite <S> not read: nested too deep\n" };
    for( int i = 0; i < 488; ++i )
        expected.push_back( "plain\n" );
    expected.push_back( "[WARNING] once\n" );
    expected.push_back( "[WARNING] twice\n" );
    expected.push_back( "[ERROR] Sprite <S> not read: nested too deep (488 times)\n" );
    expected.push_back( "[WARNING] twice (2 times)\n" );
    EXPECT_EQ( capture.lines, expected );

    // A new fold counts afresh; without one every line is written.
    capture.lines.clear();
    CLog::GetSingletonPtr()->Write( "[WARNING] twice\n" );
    {
        const ceng::CLogRepeatFold fold;
        CLog::GetSingletonPtr()->Write( "[WARNING] twice\n" );
    }
    EXPECT_EQ( capture.lines, ( std::vector<std::string>{ "[WARNING] twice\n", "[WARNING] twice\n" } ) );
}

// The kind of a line is the line with what it names left out: its quoted values and numbers.
TEST( LogLineKind, LinesOfOneWarningAboutDifferentItemsAreOfOneKind )
{
    const struct
    {
        const char* a;
        const char* b;
        bool same;
        const char* reason;
    } cases[] = {
        { "[WARNING] Level \"a.xml\", body 3, shape 5: no points.\n",
          "[WARNING] Level \"a.xml\", body 412, shape 60000: no points.\n", true, "the numbers differ" },
        { "[WARNING] Sprite \"x\" in \"a.xml\": no frames.\n", "[WARNING] Sprite \"y\\x22z\" in \"b.xml\": no frames.\n",
          true, "the quoted values differ, an escaped quote among them" },
        { "[WARNING] Level \"a.xml\", body 3: no points.\n", "[WARNING] Level \"a.xml\", body 3: crossing edges.\n", false,
          "the reasons differ" },
        { "[WARNING] Level \"a.xml\": body 3.\n", "[ERROR] Level \"a.xml\": body 3.\n", false, "the severities differ" },
        { "[WARNING] Level \"a.xml\": 3.\n", "[WARNING] Level \"a.xml\": \"3\".\n", false, "a number is no quoted value" },
        { "[WARNING] an unclosed \"quote to the end\n", "[WARNING] an unclosed \"one\n", true,
          "an unclosed quote runs to the line's end" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( ceng::LogLineKind( c.a ) == ceng::LogLineKind( c.b ), c.same ) << c.reason;
}

// The kind read as its rule says, a character at a time: each quoted value a quote, each run of
// digits a "#".
std::string KindText( const std::string& line )
{
    std::string kind;
    for( size_t i = 0; i < line.size(); )
    {
        if( line[ i ] == '"' )
        {
            const size_t close = line.find( '"', i + 1 );
            i = close == std::string::npos ? line.size() : close + 1;
            kind += '"';
        }
        else if( isdigit( static_cast<unsigned char>( line[ i ] ) ) )
        {
            while( i < line.size() && isdigit( static_cast<unsigned char>( line[ i ] ) ) )
                ++i;
            kind += '#';
        }
        else
            kind += line[ i++ ];
    }
    return kind;
}

// LogLineKind reads a line's plain runs eight bytes at a time: lines of one kind text have one
// digest, and lines of different ones different digests, wherever their runs start and end.
TEST( LogLineKind, HoldsToTheRuleReadACharacterAtATime )
{
    std::mt19937 random( 20261217u );
    // Few letters, so that different lines often share a kind; "#" and the digits beside them.
    const std::string alphabet = "ab ,:#\"0123456789";
    const auto randomLine = [&]() {
        std::string line = std::uniform_int_distribution<int>( 0, 1 )( random ) == 0 ? "[WARNING] " : "[ERROR] ";
        const int length = std::uniform_int_distribution<int>( 0, 40 )( random );
        for( int i = 0; i < length; ++i )
        {
            const int pick = std::uniform_int_distribution<int>( 0, 9 )( random );
            // Long plain runs most of the time, to cross many words.
            line += pick < 6 ? 'a' : alphabet[ std::uniform_int_distribution<size_t>( 0, alphabet.size() - 1 )( random ) ];
        }
        return line + "\n";
    };
    std::vector<std::string> lines;
    for( int i = 0; i < 3000; ++i )
        lines.push_back( randomLine() );
    size_t sameKinds = 0;
    for( size_t i = 0; i < lines.size(); ++i )
        for( size_t j = i + 1; j < std::min( lines.size(), i + 60 ); ++j )
        {
            const bool same = KindText( lines[ i ] ) == KindText( lines[ j ] );
            sameKinds += same ? 1 : 0;
            ASSERT_EQ( ceng::LogLineKind( lines[ i ] ) == ceng::LogLineKind( lines[ j ] ), same ) << lines[ i ] << lines[ j ];
        }
    EXPECT_GT( sameKinds, 50u ); // the rule's equal kinds were met, not only its different ones
}

// Within a fold, of each kind the first few different lines are written and the rest counted:
// a file of thousands of bad records of one kind costs the log a handful of lines.
TEST_F( LogTest, ARepeatFoldWritesTheFirstLinesOfAKindAndCountsTheRest )
{
    const size_t shown = ceng::CLogKindFold::lines_shown_per_kind;
    CLogCapture capture;
    {
        const ceng::CLogRepeatFold fold;
        for( int i = 1; i <= 60000; ++i )
        {
            CLog::GetSingletonPtr()->Write( "%s Level \"a.xml\", body %d, shape %d: no points.\n", ceng::warning_prefix,
                                            i / 100 + 1, i );
            if( i <= 2 )
                CLog::GetSingletonPtr()->Write( "%s Level \"a.xml\", body 1, shape 1: no points.\n", ceng::warning_prefix );
        }
        CLog::GetSingletonPtr()->Write( "%s Sprite \"s\": no frames.\n", ceng::warning_prefix );
        EXPECT_EQ( capture.lines.size(), shown + 1 ) << testing::PrintToString( capture.lines );
    }
    ASSERT_EQ( capture.lines.size(), shown + 2 );
    EXPECT_EQ( capture.lines[ 0 ], "[WARNING] Level \"a.xml\", body 1, shape 1: no points.\n" );
    EXPECT_EQ( capture.lines[ 1 ], "[WARNING] Level \"a.xml\", body 1, shape 2: no points.\n" )
        << "a line written already is only counted";
    EXPECT_EQ( capture.lines[ shown ], "[WARNING] Sprite \"s\": no frames.\n" );
    EXPECT_EQ( capture.lines.back(), "[WARNING] Level \"a.xml\", body 1, shape 1: no points. (and " +
                                         std::to_string( 60002 - shown ) + " more like this)\n" );
}

// Whatever is written, the fold keeps and writes a bounded number of lines: kinds past its
// bound are counted together and told in one line.
TEST_F( LogTest, ARepeatFoldToldManyKindsTellsThoseFarPastItsBoundInOneLine )
{
    const size_t kinds = ceng::CLogKindFold::max_kinds;
    CLogCapture capture;
    {
        const ceng::CLogRepeatFold fold;
        // Kinds differ by their words; two lines of each.
        for( size_t i = 0; i < kinds + 50; ++i )
        {
            std::string word;
            for( size_t k = i; k > 0 || word.empty(); k /= 26 )
                word += static_cast<char>( 'a' + k % 26 );
            for( int twice = 0; twice < 2; ++twice )
                CLog::GetSingletonPtr()->Write( "%s kind %s\n", ceng::warning_prefix, word.c_str() );
        }
    }
    ASSERT_EQ( capture.lines.size(), kinds + kinds + 1 ) << "each kind once, its count, one line for the rest";
    EXPECT_EQ( capture.lines[ kinds ], "[WARNING] kind a (2 times)\n" );
    EXPECT_EQ( capture.lines.back(), "[WARNING] 100 more warnings and errors were not written: " + std::to_string( kinds ) +
                                         " kinds of them at most are told apart.\n" );
}

} // namespace

// A subject names a file as every log line does, whatever the file's name holds.
TEST( LogSubject, NamesItsFileQuotedAfterItsLabel )
{
    const struct
    {
        ceng::CLogSubject subject;
        const char* text;
    } cases[] = {
        { "Slider", "Slider" },
        { ceng::CLogSubject( "Sprite file", "data/gfx/a.xml" ), "Sprite file \"data/gfx/a.xml\"" },
        { ceng::CLogSubject( "", "say \"hi\"\\.xml" ), "\"say \\x22hi\\x22\\x5C.xml\"" },
        { ceng::CLogSubject( "Level", "a.xml" ).Then( ", a collision listener" ),
          "Level \"a.xml\", a collision listener" },
        { ceng::CLogSubject( "Level" ).Then( ", body 3" ), "Level, body 3" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( c.subject.Text(), c.text );
}
