/*
 * Runs two multimap-style helpers, CMapHelper and CMapHelperSorted, through one typed suite for
 * the behaviour they share, then tests the order each one keeps. The shared checks live in
 * scenario functions that return empty text when every check holds, so each test only compares
 * that result with "". Some tests read the public myDataMap directly to see the per-key lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ceng/tester/scenarios/maphelper_scenarios.h"
#include "ceng/utils/containers/maphelper.h"

using ceng::CMapHelper;
using ceng::CMapHelperSorted;
using ceng::CMapHelperSorter;

namespace {

// Both helpers must answer Find, Remove and RemoveSecond alike. The values are chosen so that
// the sorted order equals the insertion order.
template <class Helper>
class MapHelperCommon : public ::testing::Test {};

// Both helpers use int keys and int values; the sorted one orders by CMapHelperSorter<int>.
typedef ::testing::Types<CMapHelper<int, int>, CMapHelperSorted<int, int, CMapHelperSorter<int> > >
    BothHelpers;
TYPED_TEST_SUITE( MapHelperCommon, BothHelpers );

TYPED_TEST( MapHelperCommon, KeyLivesExactlyWhileItsListHoldsValues )
{
    EXPECT_EQ( ceng::test::MapHelperKeyLifetimeScenario<TypeParam>(), "" );
}

TYPED_TEST( MapHelperCommon, DuplicatesAreKeptAndKeysEmptiedByHandStartAFreshList )
{
    EXPECT_EQ( ceng::test::MapHelperDuplicatesScenario<TypeParam>(), "" );
}

TYPED_TEST( MapHelperCommon, RemoveSecondErasesTheValueUnderEveryKey )
{
    EXPECT_EQ( ceng::test::MapHelperRemoveSecondScenario<TypeParam>(), "" );
}

TYPED_TEST( MapHelperCommon, RemoveReachesValuesFarDownALongList )
{
    // Lists have no length bound: a value behind ten thousand others is still found.
    TypeParam map;
    // Values 0 to 10000 go under key 1, and removing 10000 takes the last entry. That leaves 10000
    // values, and the new last one is 9999.
    const int count = 10001;
    for( int value = 0; value < count; ++value )
        map.Insert( 1, value );
    map.Remove( 1, count - 1 );
    EXPECT_EQ( map.myDataMap[ 1 ].size(), static_cast<size_t>( count - 1 ) );
    EXPECT_EQ( map.myDataMap[ 1 ].back(), count - 2 );
}

TEST( MapHelper, KeepsInsertionOrder )
{
    EXPECT_EQ( ceng::test::MapHelperInsertionOrderScenario(), "" );
}

TEST( MapHelperSorted, KeepsAscendingOrderByValueOrBySorterAndPutsAnEqualBeforeItsEquals )
{
    EXPECT_EQ( ceng::test::MapHelperSortedOrderScenario(), "" );
}

TEST( MapHelper, BeginToEndWalksKeysInTheMapsOrder )
{
    // std::greater orders the keys descending, so the walk gives 3, 2, 1. Key 3 holds 'c' and 'd',
    // hence the list sizes 2, 1, 1.
    CMapHelper<int, char, std::greater<int> > map;
    map.Insert( 1, 'a' );
    map.Insert( 3, 'c' );
    map.Insert( 2, 'b' );
    map.Insert( 3, 'd' );
    std::vector<int> keys;
    std::vector<size_t> sizes;
    for( auto i = map.Begin(); i != map.End(); ++i )
    {
        keys.push_back( i->first );
        sizes.push_back( i->second.size() );
    }
    EXPECT_EQ( keys, ( std::vector<int>{ 3, 2, 1 } ) );
    EXPECT_EQ( sizes, ( std::vector<size_t>{ 2, 1, 1 } ) );
}

} // namespace
