/*
 * Runs the rectangle comparison and printing scenario, expecting no failures.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/rect_scenarios.h"

TEST( Rect, ComparesAndPrintsRectanglesAndPoints )
{
    EXPECT_EQ( ceng::test::RectScenario(), "" );
}
