/*
 * Tests CStaticArray, a fixed-size array whose elements start zeroed; copying and element
 * lifetimes are checked by a shared scenario that returns "" on success.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/containers_scenarios.h"
#include "ceng/utils/containers/staticarray.h"

using ceng::CStaticArray;

TEST( StaticArray, StartsZeroed )
{
    const CStaticArray<float, 4> floats;
    EXPECT_EQ( floats.Size(), 4 );
    for( int i = 0; i < 4; ++i )
        EXPECT_EQ( floats[ i ], 0.0f );
}

TEST( StaticArray, CopiesCopyEveryElementAndEachIsMadeAndEndedOnce )
{
    EXPECT_EQ( ceng::test::StaticArrayScenario(), "" );
}
