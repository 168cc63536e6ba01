#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <ostream>
#include <vector>

#include "ceng/utils/containers/maphelper.h"

using ceng::CMapHelper;
using ceng::CMapHelperSorted;
using ceng::CMapHelperSorter;

namespace {

// Both helpers must answer Find, Remove and RemoveSecond alike. The values are chosen so that
// the sorted order equals the insertion order.
template <class Helper>
class MapHelperCommon : public ::testing::Test {};

typedef ::testing::Types<CMapHelper<int, int>, CMapHelperSorted<int, int, CMapHelperSorter<int> > >
    BothHelpers;
TYPED_TEST_SUITE( MapHelperCommon, BothHelpers );

TYPED_TEST( MapHelperCommon, KeyLivesExactlyWhileItsListHoldsValues )
{
    const int a = 10, b = 20, c = 30;
    TypeParam map;
    map.Insert( 1, a );
    map.Insert( 2, b );
    map.Insert( 1, c );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ a, c } ) );
    EXPECT_EQ( map.myDataMap[ 2 ], ( std::list<int>{ b } ) );

    map.Remove( 1, a );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ c } ) );
    map.Remove( 1, b ); // b lives under key 2
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ c } ) );
    EXPECT_TRUE( map.Find( 2 ) );

    map.Remove( 1, c );
    EXPECT_FALSE( map.Find( 1 ) );
    map.Remove( 2, b );
    EXPECT_FALSE( map.Find( 2 ) );

    map.Remove( 1, c );
    map.Remove( 2, b );
    EXPECT_TRUE( map.myDataMap.empty() );
}

TYPED_TEST( MapHelperCommon, DuplicatesAreKeptAndRemovedTogether )
{
    TypeParam map;
    map.Insert( 1, 7 );
    map.Insert( 1, 7 );
    map.Insert( 1, 8 );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ 7, 7, 8 } ) );

    map.Remove( 1, 7 );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ 8 } ) );
}

TYPED_TEST( MapHelperCommon, KeyErasedDirectlyStartsAFreshList )
{
    TypeParam map;
    map.Insert( 1, 1 );
    map.Insert( 1, 2 );
    map.myDataMap.erase( 1 );
    map.Insert( 1, 3 );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ 3 } ) );
}

TYPED_TEST( MapHelperCommon, InsertUnderAKeyLeftEmptyByHandStoresTheValue )
{
    TypeParam map;
    map.myDataMap[ 4 ]; // a key with an empty list, made by direct access only
    map.Insert( 4, 9 );
    EXPECT_EQ( map.myDataMap[ 4 ], ( std::list<int>{ 9 } ) );
}

TYPED_TEST( MapHelperCommon, RemoveSecondErasesTheValueUnderEveryKey )
{
    TypeParam map;
    map.Insert( 1, 1 );
    map.Insert( 1, 2 );
    map.Insert( 2, 2 );
    map.Insert( 3, 2 );
    map.Insert( 3, 3 );

    map.RemoveSecond( 2 );
    EXPECT_EQ( map.myDataMap[ 1 ], ( std::list<int>{ 1 } ) );
    EXPECT_FALSE( map.Find( 2 ) );
    EXPECT_EQ( map.myDataMap[ 3 ], ( std::list<int>{ 3 } ) );
}

TYPED_TEST( MapHelperCommon, RemoveSecondOfEachValueInTurnErasesTheKeyWithTheLast )
{
    TypeParam map;
    for( int value : { 1, 2, 3, 5, 4 } )
        map.Insert( 1, value );
    for( int value : { 1, 2, 3, 4 } )
    {
        map.RemoveSecond( value );
        EXPECT_TRUE( map.Find( 1 ) ) << "after removing " << value;
    }
    map.RemoveSecond( 5 );
    EXPECT_FALSE( map.Find( 1 ) );
}

TYPED_TEST( MapHelperCommon, RemoveReachesValuesFarDownALongList )
{
    // Lists have no length bound: a value behind ten thousand others is still found.
    TypeParam map;
    const int count = 10001;
    for( int value = 0; value < count; ++value )
        map.Insert( 1, value );
    map.Remove( 1, count - 1 );
    EXPECT_EQ( map.myDataMap[ 1 ].size(), static_cast<size_t>( count - 1 ) );
    EXPECT_EQ( map.myDataMap[ 1 ].back(), count - 2 );
}

struct OrderCase
{
    const char* reason;
    std::vector<int> inserts;
    std::list<int> plain;
    std::list<int> sorted;
};

void PrintTo( const OrderCase& c, std::ostream* out ) { *out << c.reason; }

class MapHelperOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P( MapHelperOrder, PlainKeepsInsertionOrderSortedKeepsAscending )
{
    CMapHelper<int, int> plain;
    CMapHelperSorted<int, int, CMapHelperSorter<int> > sorted;
    for( int value : GetParam().inserts )
    {
        plain.Insert( 1, value );
        sorted.Insert( 1, value );
    }
    EXPECT_EQ( plain.myDataMap[ 1 ], GetParam().plain ) << GetParam().reason;
    EXPECT_EQ( sorted.myDataMap[ 1 ], GetParam().sorted ) << GetParam().reason;
}

INSTANTIATE_TEST_SUITE_P( Cases, MapHelperOrder, ::testing::Values(
    OrderCase{ "one value out of place", { 1, 2, 3, 5, 4 }, { 1, 2, 3, 5, 4 }, { 1, 2, 3, 4, 5 } },
    OrderCase{ "descending input", { 5, 4, 3, 2, 1 }, { 5, 4, 3, 2, 1 }, { 1, 2, 3, 4, 5 } },
    OrderCase{ "smallest last goes to the front", { 2, 3, 1 }, { 2, 3, 1 }, { 1, 2, 3 } },
    OrderCase{ "duplicates stay side by side", { 2, 1, 2, 1 }, { 2, 1, 2, 1 }, { 1, 1, 2, 2 } } ) );

struct CLevelled
{
    int level;
    int id;
};

struct CLevelSorter
{
    bool operator()( const CLevelled* a, const CLevelled* b ) const { return a->level < b->level; }
};

std::vector<int> Ids( const std::list<CLevelled*>& list )
{
    std::vector<int> ids;
    for( const CLevelled* item : list )
        ids.push_back( item->id );
    return ids;
}

TEST( MapHelperSorted, SorterOnAFieldOfPointedObjectsOrdersByThatField )
{
    CLevelled ten{ 10, 1 }, fifteen{ 15, 2 }, five{ 5, 3 };
    CMapHelperSorted<int, CLevelled*, CLevelSorter> map;
    map.Insert( 0, &ten );
    map.Insert( 0, &fifteen );
    map.Insert( 0, &five );
    EXPECT_EQ( Ids( map.myDataMap[ 0 ] ), ( std::vector<int>{ 3, 1, 2 } ) );
}

TEST( MapHelperSorted, EqualValueGoesBeforeItsEquals )
{
    CLevelled low{ 3, 1 }, firstFive{ 5, 2 }, high{ 7, 3 }, secondFive{ 5, 4 }, thirdFive{ 5, 5 };
    CMapHelperSorted<int, CLevelled*, CLevelSorter> map;
    for( CLevelled* item : { &low, &firstFive, &high, &secondFive, &thirdFive } )
        map.Insert( 0, item );
    EXPECT_EQ( Ids( map.myDataMap[ 0 ] ), ( std::vector<int>{ 1, 5, 4, 2, 3 } ) );
}

TEST( MapHelper, BeginToEndWalksKeysInTheMapsOrder )
{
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
