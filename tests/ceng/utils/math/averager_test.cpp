#include <gtest/gtest.h>

#include <limits>

#include "ceng/utils/math/averager.h"

using ceng::math::CAverager;
using ceng::math::CStatisticsHelper;

TEST( Averager, RunningMean )
{
    CAverager<float> floats;
    EXPECT_FLOAT_EQ( floats.GetAverage(), 0 );
    EXPECT_FLOAT_EQ( floats.Add( 1 ), 1 );
    EXPECT_FLOAT_EQ( floats.Add( 2 ), 1.5f );
    EXPECT_FLOAT_EQ( floats.Add( 6 ), 3 );
    floats.Reset();
    EXPECT_FLOAT_EQ( floats.GetAverage(), 0 );
    EXPECT_FLOAT_EQ( floats.Add( -4 ), -4 );
}

TEST( Averager, IntegerMeanTruncatesTowardZero )
{
    CAverager<int> positive;
    positive.Add( 1 );
    EXPECT_EQ( positive.Add( 2 ), 1 );

    CAverager<int> negative;
    negative.Add( -1 );
    EXPECT_EQ( negative.Add( -2 ), -1 );
}

TEST( Averager, StatisticsKeepExtremesAndMean )
{
    CStatisticsHelper<float> stats;
    EXPECT_EQ( stats.GetMin(), std::numeric_limits<float>::max() );
    EXPECT_EQ( stats.GetMax(), -std::numeric_limits<float>::max() );
    EXPECT_FLOAT_EQ( stats.GetAverage(), 0 );

    // Only negative samples: the maximum is the largest of them, not 0.
    stats.Add( -5 );
    stats.Add( -1 );
    EXPECT_FLOAT_EQ( stats.Add( -3 ), -3 );
    EXPECT_FLOAT_EQ( stats.GetMin(), -5 );
    EXPECT_FLOAT_EQ( stats.GetMax(), -1 );

    stats.Reset();
    EXPECT_EQ( stats.GetMin(), std::numeric_limits<float>::max() );
    EXPECT_EQ( stats.GetMax(), -std::numeric_limits<float>::max() );
    stats.Add( 7 );
    EXPECT_FLOAT_EQ( stats.GetMin(), 7 );
    EXPECT_FLOAT_EQ( stats.GetMax(), 7 );
}

TEST( Averager, StatisticsThroughTheBaseClass )
{
    CStatisticsHelper<int> stats;
    CAverager<int>& base = stats;
    base.Add( 3 );
    base.Add( 9 );
    EXPECT_EQ( stats.GetMin(), 3 );
    EXPECT_EQ( stats.GetMax(), 9 );
    EXPECT_EQ( stats.GetAverage(), 6 );

    base.Reset();
    EXPECT_EQ( stats.GetMin(), 2147483647 );
    EXPECT_EQ( stats.GetMax(), -2147483647 - 1 );
}
