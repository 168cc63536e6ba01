/*
 * Checks the map helpers that keep a list of values under each key, running the same scenarios on
 * the plain helper and the sorted one. Values go in and out through Insert, Remove, RemoveSecond
 * and Find, and each list is then read straight from myDataMap and compared whole. Some steps also
 * write myDataMap directly to set up states that Insert alone would not make. A shared table of
 * insert orders gives the list each helper must end with. The templates are instantiated here for
 * both helper types, and each helper's scenarios are gathered into one verdict.
 */
#include "ceng/tester/scenarios/maphelper_scenarios.h"

#include <list>
#include <vector>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/containers/maphelper.h"

namespace ceng {
namespace test {

namespace {

typedef CMapHelper<int, int> PlainHelper;
typedef CMapHelperSorted<int, int, CMapHelperSorter<int> > SortedHelper;

// Formats a list as "{ 1 2 3 }" for failure messages.
template <class T>
std::string Text( const std::list<T>& values )
{
    std::string text = "{";
    for( const T& value : values )
        text += " " + std::to_string( value );
    return text + " }";
}

// Expects the key's list to be exactly expected.
template <class Helper>
void ExpectList( CScenarioCheck& check, Helper& map, int key, const std::list<int>& expected, const std::string& when )
{
    // Reads the list through myDataMap's operator[]; the scenarios call this only for keys they
    // expect to hold values.
    const std::list<int>& actual = map.myDataMap[ key ];
    check.Expect( actual == expected, when + ": key " + std::to_string( key ) + " holds " + Text( actual ) +
                                          ", expected " + Text( expected ) );
}

// One insert order, with the list each helper must end with: the plain helper keeps the inserts as
// given, the sorted one keeps them ascending.
struct COrderCase
{
    const char* reason;
    std::vector<int> inserts;
    std::list<int> plain;
    std::list<int> sorted;
};

// In the last case the inserts 2, 1, 2, 1 come out of the sorted helper as 1, 1, 2, 2, so equal
// ints end up side by side.
const COrderCase theOrderCases[] = {
    { "one value out of place", { 1, 2, 3, 5, 4 }, { 1, 2, 3, 5, 4 }, { 1, 2, 3, 4, 5 } },
    { "descending input", { 5, 4, 3, 2, 1 }, { 5, 4, 3, 2, 1 }, { 1, 2, 3, 4, 5 } },
    { "smallest last goes to the front", { 2, 3, 1 }, { 2, 3, 1 }, { 1, 2, 3 } },
    { "duplicates stay side by side", { 2, 1, 2, 1 }, { 2, 1, 2, 1 }, { 1, 1, 2, 2 } },
};

// An object sorted by its first field.
struct TestClasso
{
    int myLevel;
    int myId;
};

// Orders pointers by myLevel only, so objects of equal level compare equal, and their myId shows
// where each one landed.
struct TestClassoSorter
{
    bool operator()( const TestClasso* a, const TestClasso* b ) const { return a->myLevel < b->myLevel; }
};

// Maps the pointers to their ids, so the sorted order can be compared as plain ints.
std::list<int> Ids( const std::list<TestClasso*>& list )
{
    std::list<int> ids;
    for( const TestClasso* item : list )
        ids.push_back( item->myId );
    return ids;
}

} // namespace

template <class Helper>
std::string MapHelperKeyLifetimeScenario()
{
    CScenarioCheck check;
    const int a = 10, b = 20, c = 30;
    Helper map;
    map.Insert( 1, a );
    map.Insert( 2, b );
    // The second value under key 1 is appended rather than replacing a; this holds for the sorted
    // helper too, since c is larger than a.
    map.Insert( 1, c );
    ExpectList( check, map, 1, { a, c }, "after three inserts" );
    ExpectList( check, map, 2, { b }, "after three inserts" );

    map.Remove( 1, a );
    ExpectList( check, map, 1, { c }, "after removing the first value" );
    map.Remove( 1, b ); // b lives under key 2
    ExpectList( check, map, 1, { c }, "after removing a value of another key" );
    check.Expect( map.Find( 2 ), "key 2 lost by removing its value from key 1" );

    // Removing the last value must drop the key itself, which Find then reports as absent.
    map.Remove( 1, c );
    check.Expect( !map.Find( 1 ), "key 1 outlived its last value" );
    map.Remove( 2, b );
    check.Expect( !map.Find( 2 ), "key 2 outlived its last value" );
    // Repeating both removes on keys that are already gone must not recreate them.
    map.Remove( 1, c );
    map.Remove( 2, b );
    check.Expect( map.myDataMap.empty(), "removing from absent keys made keys" );
    return check.Result();
}

template <class Helper>
std::string MapHelperDuplicatesScenario()
{
    CScenarioCheck check;
    Helper map;
    map.Insert( 1, 7 );
    map.Insert( 1, 7 );
    map.Insert( 1, 8 );
    ExpectList( check, map, 1, { 7, 7, 8 }, "after inserting a duplicate" );
    // A single Remove drops every copy of 7, not just the first.
    map.Remove( 1, 7 );
    ExpectList( check, map, 1, { 8 }, "after removing the duplicated value" );

    map.Insert( 1, 9 );
    // Erasing the key directly leaves the helper with no record of it; the next Insert must start
    // a new list holding only 3.
    map.myDataMap.erase( 1 );
    map.Insert( 1, 3 );
    ExpectList( check, map, 1, { 3 }, "after erasing the key by hand and inserting" );

    map.myDataMap[ 4 ]; // a key with an empty list, made by direct access only
    // Insert must add to the empty list already under key 4, neither failing nor skipping it.
    map.Insert( 4, 9 );
    ExpectList( check, map, 4, { 9 }, "after inserting under a key left empty by hand" );
    return check.Result();
}

template <class Helper>
std::string MapHelperRemoveSecondScenario()
{
    CScenarioCheck check;
    Helper map;
    map.Insert( 1, 1 );
    map.Insert( 1, 2 );
    map.Insert( 2, 2 );
    map.Insert( 3, 2 );
    map.Insert( 3, 3 );
    // RemoveSecond searches every key: 2 goes from keys 1 and 3, and key 2, which held only 2,
    // goes as well.
    map.RemoveSecond( 2 );
    ExpectList( check, map, 1, { 1 }, "after RemoveSecond( 2 )" );
    check.Expect( !map.Find( 2 ), "key 2 outlived its only value" );
    ExpectList( check, map, 3, { 3 }, "after RemoveSecond( 2 )" );

    Helper single;
    for( int value : { 1, 2, 3, 5, 4 } )
        single.Insert( 1, value );
    // Removing four of the five values one at a time must keep the key each time; only the fifth
    // removal drops it.
    for( int value : { 1, 2, 3, 4 } )
    {
        single.RemoveSecond( value );
        check.Expect( single.Find( 1 ), "key lost after removing " + std::to_string( value ) + " of five values" );
    }
    single.RemoveSecond( 5 );
    check.Expect( !single.Find( 1 ), "key outlived its last value" );
    return check.Result();
}

// Callers outside this file link against these explicit instantiations, since the template
// definitions exist only here; a helper type not listed would fail to link.
template std::string MapHelperKeyLifetimeScenario<PlainHelper>();
template std::string MapHelperKeyLifetimeScenario<SortedHelper>();
template std::string MapHelperDuplicatesScenario<PlainHelper>();
template std::string MapHelperDuplicatesScenario<SortedHelper>();
template std::string MapHelperRemoveSecondScenario<PlainHelper>();
template std::string MapHelperRemoveSecondScenario<SortedHelper>();

std::string MapHelperInsertionOrderScenario()
{
    CScenarioCheck check;
    for( const COrderCase& c : theOrderCases )
    {
        PlainHelper plain;
        for( int value : c.inserts )
            plain.Insert( 1, value );
        ExpectList( check, plain, 1, c.plain, c.reason );
    }
    return check.Result();
}

std::string MapHelperSortedOrderScenario()
{
    CScenarioCheck check;
    for( const COrderCase& c : theOrderCases )
    {
        SortedHelper sorted;
        for( int value : c.inserts )
            sorted.Insert( 1, value );
        ExpectList( check, sorted, 1, c.sorted, c.reason );
    }

    TestClasso ten{ 10, 1 }, fifteen{ 15, 2 }, five{ 5, 3 };
    CMapHelperSorted<int, TestClasso*, TestClassoSorter> byLevel;
    // Levels 10, 15 and 5 come out as 5, 10, 15, which are ids 3, 1, 2.
    for( TestClasso* item : { &ten, &fifteen, &five } )
        byLevel.Insert( 0, item );
    check.Expect( Ids( byLevel.myDataMap[ 0 ] ) == std::list<int>{ 3, 1, 2 },
                  "objects sorted by level: ids " + Text( Ids( byLevel.myDataMap[ 0 ] ) ) + ", expected { 3 1 2 }" );

    // Traced: low, firstFive and high give ids 1, 2, 3. secondFive goes before firstFive, giving
    // 1, 4, 2, 3. thirdFive goes before secondFive, giving 1, 5, 4, 2, 3. Each new equal lands in
    // front of its equals.
    TestClasso low{ 3, 1 }, firstFive{ 5, 2 }, high{ 7, 3 }, secondFive{ 5, 4 }, thirdFive{ 5, 5 };
    CMapHelperSorted<int, TestClasso*, TestClassoSorter> equals;
    for( TestClasso* item : { &low, &firstFive, &high, &secondFive, &thirdFive } )
        equals.Insert( 0, item );
    check.Expect( Ids( equals.myDataMap[ 0 ] ) == std::list<int>{ 1, 5, 4, 2, 3 },
                  "equal levels: ids " + Text( Ids( equals.myDataMap[ 0 ] ) ) + ", expected { 1 5 4 2 3 }" );
    return check.Result();
}

int CMapHelperTest()
{
    // Every scenario is called while the list is built, so all of them run even when an earlier
    // one fails.
    return ScenarioVerdict( { MapHelperKeyLifetimeScenario<PlainHelper>(), MapHelperDuplicatesScenario<PlainHelper>(),
                              MapHelperRemoveSecondScenario<PlainHelper>(), MapHelperInsertionOrderScenario() } );
}

int CMapHelperSortedTest()
{
    return ScenarioVerdict( { MapHelperKeyLifetimeScenario<SortedHelper>(), MapHelperDuplicatesScenario<SortedHelper>(),
                              MapHelperRemoveSecondScenario<SortedHelper>(), MapHelperSortedOrderScenario() } );
}

} // namespace test
} // namespace ceng
