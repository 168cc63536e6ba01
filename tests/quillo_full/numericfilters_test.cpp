/*
 * Checks the numeric filters that GetNumericFilter hands out by type number. The first test walks
 * a table of cases: each one takes the filter of a type, checks that it reports that type, and
 * compares its value at a point t, with or without clamping, to the expected number. The second
 * test checks that two lookups of one type give the same pointer and that types outside one and
 * two give null.
 */
#include "quillo_full/numericfilters.h"

#include <gtest/gtest.h>

namespace {

using quillo::GetNumericFilter;

TEST( NumericFilters, TheCurvesAtTheirKeyPointsWithAndWithoutClamping )
{
    struct
    {
        int type;
        float t;
        bool clamp;
        float value;
        const char* why;
    } cases[] = {
        { 1, 0.0f, false, 0.0f, "smooth: starts at 0" },
        { 1, 0.5f, false, 0.5f, "smooth: half way at 0.5" },
        { 1, 1.0f, false, 1.0f, "smooth: ends at 1" },
        { 1, 0.25f, false, 0.14644662f, "smooth: sin(-pi/4) / 2 + 1/2" },
        { 1, 1.5f, false, 0.5f, "smooth: back to 1/2 past the end, unclamped" },
        { 2, 0.0f, false, 0.0f, "up and down: 0 at the start" },
        { 2, 0.5f, false, 1.0f, "up and down: 1 in the middle" },
        { 2, 1.0f, false, 0.0f, "up and down: 0 at the end" },
        { 2, 1.5f, false, -3.0f, "up and down: negative past the end" },
        { 2, 1.5f, true, 0.0f, "up and down: clamped to 0" },
        { 2, 0.25f, true, 0.75f, "clamping leaves values inside 0 .. 1" },
    };
    // The tolerance of 1e-6 absorbs float rounding in the curves. The cases past t = 1 show that
    // an unclamped curve keeps running, while a clamped one is held inside 0 to 1.
    for( const auto& c : cases )
    {
        quillo::INumericFilter* filter = GetNumericFilter( c.type );
        // ASSERT rather than EXPECT stops this test on a null filter, so the two lines below never
        // call through a null pointer.
        ASSERT_NE( filter, nullptr ) << c.why;
        EXPECT_EQ( filter->GetType(), c.type ) << c.why;
        EXPECT_NEAR( filter->Filter( c.t, c.clamp ), c.value, 1e-6f ) << c.why;
    }
}

TEST( NumericFilters, OnlyTypesOneAndTwoExistAndEachIsOneSharedInstance )
{
    EXPECT_EQ( GetNumericFilter( 1 ), GetNumericFilter( 1 ) );
    EXPECT_NE( GetNumericFilter( 1 ), GetNumericFilter( 2 ) );
    EXPECT_EQ( GetNumericFilter( 0 ), nullptr );
    EXPECT_EQ( GetNumericFilter( 3 ), nullptr );
}

} // namespace
