/*
 * Tests CWeightedVector, where each element's position is the sum of the weights before it and
 * find maps a point to the element whose half-open span holds it. A zero-weight element still
 * takes a position but has no span.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/tester/scenarios/containers_scenarios.h"
#include "ceng/utils/containers/weightedvector.h"

using ceng::CWeightedVector;

namespace {

// Gathers each element's position in iteration order, so it can be compared with the expected
// running sums.
std::vector<int> Positions( const CWeightedVector<std::string>& vector )
{
    std::vector<int> positions;
    for( const auto& element : vector )
        positions.push_back( element.first.position );
    return positions;
}

} // namespace

TEST( WeightedVector, PositionsAreSumsOfEarlierWeightsAndSpansAreHalfOpen )
{
    EXPECT_EQ( ceng::test::WeightedVectorScenario(), "" );
}

TEST( WeightedVector, ZeroWeightDoesNotSwallowTheNextElement )
{
    CWeightedVector<std::string> lines;
    lines.PushBack( "a", 2 );
    lines.PushBack( "empty", 0 );
    lines.PushBack( "b", 3 );
    EXPECT_EQ( lines.size(), 3 );
    EXPECT_EQ( Positions( lines ), ( std::vector<int>{ 0, 2, 2 } ) );
    EXPECT_EQ( lines.GetTotalWeight(), 5 );

    // Point 2 is the end of "a"'s span [0,2) and lies in the empty span [2,2) too, so it must fall
    // to "b", whose span is [2,5).
    auto found = lines.find( 2 );
    ASSERT_NE( found, lines.end() );
    EXPECT_EQ( found->second, "b" );
}

TEST( WeightedVector, AppendingKeepsIteratorsValid )
{
    CWeightedVector<std::string> lines;
    lines.PushBack( "a", 1 );
    // This iterator is kept across 100 appends, so existing elements must not move when the vector
    // grows.
    auto first = lines.begin();
    for( int i = 0; i < 100; ++i )
        lines.PushBack( "more", 1 );
    EXPECT_EQ( first->second, "a" );
    EXPECT_EQ( lines.find( 100 )->first.position, 100 );
}
