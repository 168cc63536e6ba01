#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "support/log_capture.h"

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
    LineCase{ "each newline finishes a line", { "a\nb\n" }, { "a\n", "b\n" } },
    LineCase{ "two newlines give two empty lines", { "\n\n" }, { "\n", "\n" } },
    LineCase{ "the pair newline-return is one line end", { "x", "\n\r", "y\n" }, { "x\n", "y\n" } },
    LineCase{ "return then newline are two line ends", { "x\r\n" }, { "x\n", "\n" } },
    LineCase{ "a zero character ends a line", { std::string( "a\0b\n", 4 ) }, { "a\n", "b\n" } },
    LineCase{ "nothing passes without a line end", { "abc" }, {} } ) );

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
        CLog::GetSingletonPtr()->Write( "first\nsecond\n" );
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
