/*
 * Runs the averager and statistics scenarios; each passes only when it returns empty text.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/math_scenarios.h"

TEST( Averager, RunningMeanOfFloatsAndOfIntsTruncatedTowardZero )
{
    EXPECT_EQ( ceng::test::AveragerScenario(), "" );
}

TEST( Averager, StatisticsKeepExtremesAndMeanAlsoThroughTheBaseClass )
{
    EXPECT_EQ( ceng::test::StatisticsScenario(), "" );
}
