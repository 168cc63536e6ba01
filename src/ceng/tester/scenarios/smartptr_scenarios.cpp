/*
 * Exercises CSmartPtr's reference tracking through four scenarios, which CSmartPtrTest runs
 * together. Object lifetimes are measured with PointerTest::i, the live-instance count, taken
 * relative to its value at the start of each scenario, so objects left from earlier runs do not
 * disturb the checks. For plain ints, Holders looks into the manager singleton's reference map to
 * count how many smart pointers track one raw pointer.
 */
#include "ceng/tester/scenarios/smartptr_scenarios.h"

#include <list>
#include <memory>
#include <vector>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace test {

namespace {

// Expects `PointerTest::i` to be `start + alive`.
void ExpectAlive( CScenarioCheck& check, int start, int alive, const std::string& when )
{
    // The message shows the count found relative to start, e.g. start 3 and i 5 gives "2 objects
    // alive".
    check.Expect( PointerTest::i == start + alive, when + ": " + std::to_string( PointerTest::i - start ) +
                                                       " objects alive, expected " + std::to_string( alive ) );
}

// How many holders p has.
size_t Holders( int* p )
{
    // A pointer with no entry in the manager's map counts as having no holders.
    const auto& map = CSmartPtrManager<int>::GetSingletonPtr()->GetReferences().myDataMap;
    const auto entry = map.find( p );
    return entry == map.end() ? 0 : entry->second.size();
}

typedef std::vector<std::vector<CSmartPtr<PointerTest> > > PointerGrid;

} // namespace

std::string IndependentWrapsScenario()
{
    CScenarioCheck check;
    // The same raw pointer goes to two constructors; the first wrap lives on the heap so reset can
    // end it at a chosen point.
    int* raw = new int( 42 );
    auto first = std::make_unique<CSmartPtr<int> >( raw );
    CSmartPtr<int> second( raw );
    check.ExpectEqual( Holders( raw ), 2u, "holders of one pointer wrapped twice" );

    first.reset();
    check.ExpectEqual( Holders( raw ), 1u, "holders after releasing the first wrap" );
    check.ExpectEqual( *second.Get(), 42, "value held by the second wrap" );

    // As the last holder, Free leaves no record behind and makes Get return null.
    second.Free();
    check.ExpectEqual( Holders( raw ), 0u, "holders after releasing both" );
    check.Expect( second.Get() == nullptr, "a freed pointer still holds something" );
    return check.Result();
}

std::string ReplaceHeldObjectScenario( int passes )
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    {
        CSmartPtr<PointerTest> held( new PointerTest( 0 ) );
        for( int pass = 1; pass <= passes; ++pass )
        {
            CSmartPtr<PointerTest> temporary( new PointerTest( pass ) );
            // Assignment makes held share the new object, so the previous one loses its last
            // holder here; when temporary ends, held alone keeps the new object and the count
            // stays 1.
            held = temporary;
            ExpectAlive( check, start, 1, "pass " + std::to_string( pass ) );
            check.Expect( held->myValue == pass, "held object not replaced at pass " + std::to_string( pass ) );
        }
        ExpectAlive( check, start, 1, "after the passes" );
    }
    // Leaving the block ended the last holder of the final object.
    ExpectAlive( check, start, 0, "after the last holder" );
    return check.Result();
}

std::string CopiedListScenario( int size )
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    std::list<CSmartPtr<PointerTest> > original;
    for( int k = 0; k < size; ++k )
        original.push_back( CSmartPtr<PointerTest>( new PointerTest( k ) ) );
    // Copying the list copies each smart pointer, so every object gains a second holder and no
    // object is made.
    std::list<CSmartPtr<PointerTest> > copy = original;
    ExpectAlive( check, start, size, "after copying" );

    while( !original.empty() )
        original.pop_back();
    ExpectAlive( check, start, size, "after emptying the original" );

    // Each pop_front ends the only remaining holder of one object: with size 5 the count goes 4,
    // 3, 2, 1, 0.
    for( int left = size - 1; left >= 0; --left )
    {
        copy.pop_front();
        ExpectAlive( check, start, left, "popping the copy" );
    }
    return check.Result();
}

std::string GridScenario()
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    {
        // Cells start as empty smart pointers; assigning a raw pointer makes each cell the sole
        // holder of its object.
        PointerGrid grid( 3, std::vector<CSmartPtr<PointerTest> >( 3 ) );
        for( size_t y = 0; y < grid.size(); ++y )
            for( size_t x = 0; x < grid[ y ].size(); ++x )
                grid[ y ][ x ] = new PointerTest( static_cast<int>( y * 3 + x ) );
        ExpectAlive( check, start, 9, "after filling" );

        // Object 4 loses its only holder and should die while 99 takes its place, so the count
        // stays 9.
        grid[ 1 ][ 1 ] = new PointerTest( 99 );
        ExpectAlive( check, start, 9, "after overwriting a cell" );

        // After resizing, copy keeps rows 0 and 1 and columns 0 and 1, holding 0, 1, 3 and 99;
        // cropped takes row 1 of copy, holding 3 and 99.
        PointerGrid copy = grid;
        copy.resize( 2 );
        for( std::vector<CSmartPtr<PointerTest> >& row : copy )
            row.resize( 2 );
        PointerGrid cropped( copy.begin() + 1, copy.end() ); // the row holding the 99
        ExpectAlive( check, start, 9, "after copying, resizing and cropping" );

        // Nulling the original leaves alive only what copy or cropped still hold: 0, 1, 3 and 99.
        for( std::vector<CSmartPtr<PointerTest> >& row : grid )
            for( CSmartPtr<PointerTest>& cell : row )
                cell = CSmartPtr<PointerTest>();
        ExpectAlive( check, start, 4, "after nulling the original" );

        // Dropping copy leaves 3 and 99, held by cropped alone.
        copy.clear();
        ExpectAlive( check, start, 2, "after dropping the resized copy" );
        check.Expect( cropped[ 0 ][ 1 ]->myValue == 99, "cropped cell lost its object" );
    }
    ExpectAlive( check, start, 0, "after every array" );
    return check.Result();
}

int CSmartPtrTest()
{
    return ScenarioVerdict( { IndependentWrapsScenario(), ReplaceHeldObjectScenario( 25 ), CopiedListScenario( 5 ),
                              GridScenario() } );
}

} // namespace test
} // namespace ceng
