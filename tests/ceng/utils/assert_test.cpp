/*
 * Checks the assertion report's static settings, the default handler's output and how assertions
 * are silenced. CAssertError keeps its settings as static members shared by every instance, so a
 * test that changes them resets them at its end to leave other tests unaffected. The default
 * handler writes one formatted line both to the log, read here through CLogCapture, and to
 * standard error.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/assert/assert.h"
#include "support/log_capture.h"

using ceng::ceng_assert::CAssertError;
using ceng::ceng_assert::CAssertHandlerDefault;

TEST( AssertTest, SettingsStartWithTheirDefaults )
{
    EXPECT_EQ( CAssertError::myProgramName, "Cassert test program" );
    EXPECT_EQ( CAssertError::myVersion, "0.8" );
    EXPECT_EQ( CAssertError::myMailHeader, "" );
    EXPECT_EQ( CAssertError::myEditBoxDesc,
               "Write a little description on what happened and then press the mail button" );
    EXPECT_EQ( CAssertError::myMailSubject, "BUGBUG: Cassert test program" );
    EXPECT_EQ( CAssertError::myMailAddress, "" );
    EXPECT_TRUE( CAssertError::myBanned.empty() );
    EXPECT_FALSE( CAssertError::myBanAll );
}

TEST( AssertTest, ReportGoesToTheLogAndStandardError )
{
    testsupport::CLogCapture capture;
    CAssertError error( "count > 0", "kernel.cpp", 42 );
    ::testing::internal::CaptureStderr();
    // The line is built from the program name and version settings, the failed expression, and the
    // file and line.
    CAssertHandlerDefault( &error );
    const std::string printed = ::testing::internal::GetCapturedStderr();

    const std::string expected =
        "[ERROR] Assertion failed in Cassert test program 0.8: count > 0 (kernel.cpp:42)\n";
    ASSERT_EQ( capture.lines.size(), 1u );
    EXPECT_EQ( capture.lines[ 0 ], expected );
    EXPECT_EQ( printed, expected );
}

TEST( AssertTest, SilencedAssertionsReportNothing )
{
    CAssertError banned( "a", "x.cpp", 10 );
    CAssertError sameFileOtherLine( "b", "x.cpp", 11 );
    // Banning matches an error's id. The other error, in the same file but on another line, still
    // reports, so the id tells lines apart.
    CAssertError::myBanned.push_back( banned.GetId() );

    testsupport::CLogCapture capture;
    CAssertHandlerDefault( &banned );
    // A null error reports nothing.
    CAssertHandlerDefault( nullptr );
    EXPECT_TRUE( capture.lines.empty() );
    CAssertHandlerDefault( &sameFileOtherLine );
    EXPECT_EQ( capture.lines.size(), 1u );

    // myBanAll silences every assertion, whatever the banned list holds.
    CAssertError::myBanAll = true;
    CAssertHandlerDefault( &sameFileOtherLine );
    EXPECT_EQ( capture.lines.size(), 1u );
    CAssertError::myBanAll = false;
    CAssertError::myBanned.clear();
}
