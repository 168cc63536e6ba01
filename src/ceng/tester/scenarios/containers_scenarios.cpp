/*
 * Checks the container templates CArray2D, CStaticArray and CWeightedVector. Numbered fills an
 * array so that each element's value tells where it sits, and a value read back shows which cell
 * it came from. CCounted counts live instances through one shared counter, so constructions and
 * destructions of static array elements can be checked. Each scenario returns its CScenarioCheck
 * result, and the self-tests at the end combine them with ScenarioVerdict.
 */
#include "ceng/tester/scenarios/containers_scenarios.h"

#include <algorithm>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/containers/array2d.h"
#include "ceng/utils/containers/staticarray.h"
#include "ceng/utils/containers/weightedvector.h"

namespace ceng {
namespace test {

namespace {

// An array whose every element tells where it is: 100 * y + x.
CArray2D<int> Numbered( int width, int height )
{
    // Values stay unique while the width is at most 100. In a 10 by 11 array, cell (4, 7) holds
    // 704.
    CArray2D<int> array( width, height );
    for( int y = 0; y < height; ++y )
    {
        for( int x = 0; x < width; ++x )
            array.Set( x, y, 100 * y + x );
    }
    return array;
}

std::string At( int x, int y )
{
    return "at " + std::to_string( x ) + "," + std::to_string( y );
}

// Counts its live instances.
struct CCounted
{
    CCounted() { ++myLive; }
    CCounted( const CCounted& ) { ++myLive; }
    ~CCounted() { --myLive; }
    // One counter for all instances. The scenario compares differences from a value taken at its
    // start, so earlier instances do not matter.
    static inline int myLive = 0;
};

} // namespace

std::string Array2DClampScenario()
{
    CScenarioCheck check;
    const CArray2D<int> array = Numbered( 10, 11 );
    struct Case { int x, y, expected; const char* why; };
    // Reads clamp each coordinate into range. On 10 by 11, (-3, 100) reads (0, 10) = 1000, (10, 0)
    // reads (9, 0) = 9, and (9, 11) reads (9, 10) = 1009.
    const Case cases[] = {
        { 4, 7, 704, "inside" },
        { -3, 100, 1000, "left of and below the array" },
        { 10, 0, 9, "one past the right edge" },
        { 55, -2, 9, "far right, above" },
        { 9, 11, 1009, "one past the bottom" },
    };
    for( const Case& c : cases )
        check.ExpectEqual( array.At( c.x, c.y ), c.expected, std::string( "read " ) + c.why );

    CArray2D<int> written( 3, 3 );
    written.Set( 3, 0, 1 ); // one past the right edge must not reach the next row
    written.Set( 1, 3, 2 ); // one past the bottom must not reach the spare element
    // Writes clamp as well: (-5, -5) lands on (0, 0).
    written.Set( -5, -5, 3 );
    check.ExpectEqual( written.At( 2, 0 ), 1, "write one past the right edge" );
    check.ExpectEqual( written.At( 0, 1 ), 0, "start of the next row after a write past the edge" );
    check.ExpectEqual( written.At( 1, 2 ), 2, "write one past the bottom" );
    check.ExpectEqual( written.At( 0, 0 ), 3, "write above and left of the array" );
    return check.Result();
}

std::string Array2DResizeScenario()
{
    CScenarioCheck check;
    CArray2D<int> array( 10, 10 );
    for( int i = 0; i < 10; ++i )
        array.Set( i, i, 7 );
    const int sizes[][ 2 ] = { { 20, 10 }, { 20, 20 }, { 5, 5 } };
    for( const auto& size : sizes )
    {
        const std::string name = std::to_string( size[ 0 ] ) + "x" + std::to_string( size[ 1 ] );
        array.Resize( size[ 0 ], size[ 1 ] );
        check.ExpectEqual( array.GetWidth(), size[ 0 ], "width after resizing to " + name );
        check.ExpectEqual( array.GetHeight(), size[ 1 ], "height after resizing to " + name );
        // The diagonal survives where it still fits: min(20, 10, 10) = 10 cells after 20x10, and 5
        // after 5x5.
        const int kept = std::min( std::min( size[ 0 ], size[ 1 ] ), 10 );
        for( int i = 0; i < kept; ++i )
            check.ExpectEqual( array.At( i, i ), 7, "diagonal after resizing to " + name + " " + At( i, i ) );
    }

    CArray2D<int> grown = Numbered( 3, 2 );
    grown.Resize( 4, 3 );
    for( int y = 0; y < 3; ++y )
    {
        for( int x = 0; x < 4; ++x )
        {
            // Resize keeps each old element at its x and y and fills new cells with 0: (2, 1)
            // stays 102, and (3, 0) is 0.
            const int expected = ( x < 3 && y < 2 ) ? 100 * y + x : 0;
            check.ExpectEqual( grown.At( x, y ), expected, "grown array " + At( x, y ) );
        }
    }
    return check.Result();
}

std::string Array2DSetWidthAndHeightScenario()
{
    CScenarioCheck check;
    CArray2D<int> array = Numbered( 3, 2 ); // 0 1 2 / 100 101 102
    array.SetWidthAndHeight( 2, 4 );
    // SetWidthAndHeight keeps the elements in storage order, not their positions. The row-major 0
    // 1 2 100 101 102 read two wide gives rows {0,1}, {2,100} and {101,102}, and the new fourth
    // row is 0.
    const int expected[ 4 ][ 2 ] = { { 0, 1 }, { 2, 100 }, { 101, 102 }, { 0, 0 } };
    for( int y = 0; y < 4; ++y )
    {
        for( int x = 0; x < 2; ++x )
            check.ExpectEqual( array.At( x, y ), expected[ y ][ x ], "reshaped 2x4 " + At( x, y ) );
    }
    return check.Result();
}

std::string Array2DBlockCopyScenario()
{
    CScenarioCheck check;
    const CArray2D<int> source = Numbered( 3, 2 );
    struct Case { int x0, y0; };
    // Placements that stick out on every side, plus one fully outside. At (-1, -1) only source (1,
    // 1) = 101 lands, on (0, 0). At (3, 1) only column 3 gets 0 and 100. At (4, 4) nothing
    // changes.
    const Case cases[] = { { 0, 0 }, { 2, 3 }, { -1, -1 }, { 3, 1 }, { 4, 4 }, { -3, 0 } };
    for( const Case& c : cases )
    {
        CArray2D<int> target( 4, 4 );
        // Every cell starts at -1, so any cell the block did not cover still shows -1.
        for( int y = 0; y < 4; ++y )
            for( int x = 0; x < 4; ++x )
                target.Set( x, y, -1 );
        target.Set( c.x0, c.y0, source );
        for( int y = 0; y < 4; ++y )
        {
            for( int x = 0; x < 4; ++x )
            {
                const bool covered = x >= c.x0 && x < c.x0 + 3 && y >= c.y0 && y < c.y0 + 2;
                const int expected = covered ? 100 * ( y - c.y0 ) + ( x - c.x0 ) : -1;
                check.ExpectEqual( target.At( x, y ), expected, "block placed " + At( c.x0, c.y0 ) + ", " + At( x, y ) );
            }
        }
    }
    return check.Result();
}

std::string Array2DCopyScenario()
{
    CScenarioCheck check;
    CArray2D<int> original = Numbered( 2, 2 );
    const CArray2D<int> copy( original );
    // Changing the original after copying shows that the copy owns its own elements.
    original.Set( 1, 1, -9 );
    check.ExpectEqual( copy.GetWidth(), 2, "width of the copy" );
    check.ExpectEqual( copy.At( 1, 1 ), 101, "copy after the original changed" );
    check.ExpectEqual( copy.At( 1, 0 ), 1, "copy " + At( 1, 0 ) );
    return check.Result();
}

std::string StaticArrayScenario()
{
    CScenarioCheck check;
    CStaticArray<int, 5> first;
    for( int i = 0; i < 5; ++i )
        first[ i ] = i;
    CStaticArray<int, 5> second( first );
    const CStaticArray<int, 5> third( second );
    // second is changed only after third was copied from it, so all five of third's elements must
    // still equal i.
    second[ 0 ] = 42;
    for( int i = 0; i < 5; ++i )
    {
        check.ExpectEqual( first[ i ], i, "original element " + std::to_string( i ) );
        check.ExpectEqual( third[ i ], i, "copy of a copy, element " + std::to_string( i ) );
    }
    check.ExpectEqual( second[ 0 ], 42, "changed element of the copy" );

    const int before = CCounted::myLive;
    {
        // A default-built array of 5 constructs 5 elements, its copy 5 more, and each array's end
        // destroys its own 5.
        CStaticArray<CCounted, 5> counted;
        check.ExpectEqual( CCounted::myLive - before, 5, "elements alive in one array" );
        {
            const CStaticArray<CCounted, 5> copy( counted );
            check.ExpectEqual( CCounted::myLive - before, 10, "elements alive with a copy" );
        }
        check.ExpectEqual( CCounted::myLive - before, 5, "elements alive after the copy ended" );
    }
    check.ExpectEqual( CCounted::myLive - before, 0, "elements alive after both ended" );
    return check.Result();
}

std::string WeightedVectorScenario()
{
    CScenarioCheck check;
    CWeightedVector<std::string> lines;
    check.ExpectEqual( lines.GetTotalWeight(), 0, "total weight when empty" );
    lines.PushBack( "a", 5 );
    lines.PushBack( "b", 1 );
    lines.PushBack( "c", 5 );
    // Positions accumulate the weights: a covers 0 to 4, b covers 5, c covers 6 to 10, and the
    // total is 5 + 1 + 5 = 11.
    const int positions[] = { 0, 5, 6 };
    int index = 0;
    for( const auto& element : lines )
        check.ExpectEqual( element.first.position, positions[ index++ ], "position of element " + element.second );
    check.ExpectEqual( lines.GetTotalWeight(), 11, "total weight" );

    struct Case { int position; const char* expected; };
    // find returns the element whose range holds the position. 11 and -1 lie outside every range
    // and give end().
    const Case cases[] = { { 0, "a" }, { 4, "a" }, { 5, "b" }, { 6, "c" }, { 10, "c" }, { 11, nullptr }, { -1, nullptr } };
    for( const Case& c : cases )
    {
        const auto found = lines.find( c.position );
        const std::string what = "find( " + std::to_string( c.position ) + " )";
        if( c.expected == nullptr )
            check.Expect( found == lines.end(), what + " found an element" );
        else
            check.Expect( found != lines.end() && found->second == c.expected, what + " missed " + c.expected );
    }

    // b's weight is raised to 5 through the element find returned. After Sort, c starts at 5 + 5 =
    // 10 and the total is 15.
    lines.find( 5 )->first.weight = 5;
    lines.Sort();
    check.ExpectEqual( lines.find( 10 )->second, std::string( "c" ), "element at 10 after reweighting" );
    check.ExpectEqual( lines.GetTotalWeight(), 15, "total weight after reweighting" );
    return check.Result();
}

// One self-test runs all five CArray2D scenarios, and gives 0 only when all of them held.
int CArray2DTest()
{
    return ScenarioVerdict( { Array2DClampScenario(), Array2DResizeScenario(), Array2DSetWidthAndHeightScenario(),
                              Array2DBlockCopyScenario(), Array2DCopyScenario() } );
}

int CStaticArrayTester()
{
    return ScenarioVerdict( { StaticArrayScenario() } );
}

int CWeightedVectorTest()
{
    return ScenarioVerdict( { WeightedVectorScenario() } );
}

} // namespace test
} // namespace ceng
