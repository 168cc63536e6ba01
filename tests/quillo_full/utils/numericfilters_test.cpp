/*
 * Checks the filters GetNumericFilter returns for kinds 1 and 2 at fixed points with and without
 * clamping, and that each kind gives one shared object while other kinds give null.
 */
#include "quillo_full/utils/numericfilters.h"

#include <gtest/gtest.h>

namespace {

using quillo::GetNumericFilter;

TEST( NumericFilter, TheTwoCurvesAtTheirKeyPoints )
{
    quillo::INumericFilter* smooth = GetNumericFilter( 1 );
    quillo::INumericFilter* upDown = GetNumericFilter( 2 );
    ASSERT_NE( smooth, nullptr );
    ASSERT_NE( upDown, nullptr );
    EXPECT_EQ( smooth->GetType(), 1 );
    EXPECT_EQ( upDown->GetType(), 2 );
    struct Case { float t; bool clamp; float smooth; float upDown; };
    // The expected values fit (1 - cos(pi t))/2 for kind 1 and 4t(1 - t) for kind 2; clamping
    // limits the result, not t, so at -0.5 kind 2's -3 becomes 0 while kind 1's 0.5 stays.
    const Case cases[] = {
        { 0.0f, false, 0.0f, 0.0f },
        { 0.5f, false, 0.5f, 1.0f },
        { 1.0f, false, 1.0f, 0.0f },
        { 0.25f, false, 0.1464466f, 0.75f },
        { 1.5f, false, 0.5f, -3.0f }, // the sine comes back down past t = 1
        { 1.5f, true, 0.5f, 0.0f },   // the unclamped -3 is limited
        { -0.5f, true, 0.5f, 0.0f },
    };
    for( const Case& c : cases )
    {
        EXPECT_NEAR( smooth->Filter( c.t, c.clamp ), c.smooth, 1e-6f ) << c.t;
        EXPECT_NEAR( upDown->Filter( c.t, c.clamp ), c.upDown, 1e-6f ) << c.t;
    }
}

TEST( NumericFilter, EachKindIsOneSharedFilterAndOtherKindsHaveNone )
{
    EXPECT_EQ( GetNumericFilter( 1 ), GetNumericFilter( 1 ) );
    EXPECT_EQ( GetNumericFilter( 3 ), nullptr );
    EXPECT_EQ( GetNumericFilter( 0 ), nullptr );
    EXPECT_EQ( GetNumericFilter( -1 ), nullptr );
}

} // namespace
