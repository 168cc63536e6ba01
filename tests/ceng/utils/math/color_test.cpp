/*
 * Runs the colour scenarios for packing, custom packing, copying, and float channels with the
 * colour key; each passes only on empty text.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/color_scenarios.h"

TEST( Color, PacksAsAlphaRedGreenBlueAndRoundTrips )
{
    EXPECT_EQ( ceng::test::ColorPackingScenario(), "" );
}

TEST( Color, CustomPackingAndFarShifts )
{
    EXPECT_EQ( ceng::test::ColorCustomPackingScenario(), "" );
}

TEST( Color, CopyTakesTheChannelsOnly )
{
    EXPECT_EQ( ceng::test::ColorCopyScenario(), "" );
}

TEST( Color, FloatChannelsAndTheColourKey )
{
    EXPECT_EQ( ceng::test::ColorFloatsAndKeyScenario(), "" );
}
