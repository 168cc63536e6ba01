/*
 * Tests CWarningLimit, which writes only the first few warnings in full, each prefixed by its
 * source and ended with a full stop. It counts the rest and writes one summary line for them when
 * it is destroyed, which is why each limit lives in an inner scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/logger/warninglimit.h"
#include "support/log_capture.h"

TEST( WarningLimit, TheFirstWarningsAreWrittenAndTheRestCountedInOneLine )
{
    testsupport::CLogCapture log;
    {
        ceng::CWarningLimit limit( "Events file \"x.txt\"", 3 );
        for( int i = 1; i <= 1000; ++i )
            limit.Warn( "line " + std::to_string( i ) + " is bad" );
        EXPECT_EQ( limit.GetCount(), 1000 );
    }
    // With a limit of 3 and 1000 warnings: three lines in full plus one summary for the 1000 - 3 =
    // 997 held back.
    ASSERT_EQ( log.lines.size(), 4u ) << "three in full and the summary";
    EXPECT_EQ( log.lines[ 0 ], "[WARNING] Events file \"x.txt\": line 1 is bad.\n" );
    EXPECT_EQ( log.lines[ 2 ], "[WARNING] Events file \"x.txt\": line 3 is bad.\n" );
    EXPECT_EQ( log.lines[ 3 ], "[WARNING] Events file \"x.txt\": 997 more warnings like these were not shown.\n" );
}

TEST( WarningLimit, NoSummaryWhenNothingWasHeldBack )
{
    testsupport::CLogCapture log;
    {
        ceng::CWarningLimit limit( "File", 3 );
        limit.Warn( "one" );
        limit.Warn( "two" );
        limit.Warn( "three" );
    }
    // Reaching the limit exactly holds nothing back, so no summary line is written.
    EXPECT_EQ( log.lines.size(), 3u );
}
