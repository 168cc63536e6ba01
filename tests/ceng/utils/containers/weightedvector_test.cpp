#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/utils/containers/weightedvector.h"

using ceng::CWeightedVector;

namespace {

std::vector<int> Positions( const CWeightedVector<std::string>& vector )
{
    std::vector<int> positions;
    for( const auto& element : vector )
        positions.push_back( element.first.position );
    return positions;
}

} // namespace

TEST( WeightedVector, PositionsAreTheSumsOfEarlierWeights )
{
    CWeightedVector<std::string> lines;
    EXPECT_EQ( lines.GetTotalWeight(), 0 );
    lines.PushBack( "a", 5 );
    lines.PushBack( "b", 1 );
    lines.PushBack( "c", 5 );
    EXPECT_EQ( Positions( lines ), ( std::vector<int>{ 0, 5, 6 } ) );
    EXPECT_EQ( lines.GetTotalWeight(), 11 );

    auto second = lines.find( 5 );
    ASSERT_NE( second, lines.end() );
    EXPECT_EQ( second->second, "b" );

    second->first.weight = 5;
    lines.Sort();
    EXPECT_EQ( Positions( lines ), ( std::vector<int>{ 0, 5, 10 } ) );
    EXPECT_EQ( lines.GetTotalWeight(), 15 );
}

TEST( WeightedVector, FindUsesHalfOpenSpans )
{
    CWeightedVector<std::string> lines;
    lines.PushBack( "a", 5 );
    lines.PushBack( "b", 3 );
    struct Case { int position; const char* expected; };
    const Case cases[] = { { 0, "a" }, { 4, "a" }, { 5, "b" }, { 7, "b" }, { 8, nullptr }, { -1, nullptr } };
    for( const Case& c : cases )
    {
        auto found = lines.find( c.position );
        if( c.expected == nullptr )
        {
            EXPECT_EQ( found, lines.end() ) << c.position;
        }
        else
        {
            ASSERT_NE( found, lines.end() ) << c.position;
            EXPECT_EQ( found->second, c.expected ) << c.position;
        }
    }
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

    auto found = lines.find( 2 );
    ASSERT_NE( found, lines.end() );
    EXPECT_EQ( found->second, "b" );
}

TEST( WeightedVector, AppendingKeepsIteratorsValid )
{
    CWeightedVector<std::string> lines;
    lines.PushBack( "a", 1 );
    auto first = lines.begin();
    for( int i = 0; i < 100; ++i )
        lines.PushBack( "more", 1 );
    EXPECT_EQ( first->second, "a" );
    EXPECT_EQ( lines.find( 100 )->first.position, 100 );
}
