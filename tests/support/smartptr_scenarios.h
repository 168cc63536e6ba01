#ifndef QUILLO_TESTS_SUPPORT_SMARTPTR_SCENARIOS_H
#define QUILLO_TESTS_SUPPORT_SMARTPTR_SCENARIOS_H

// Smart-pointer scenarios over objects that count their live instances. Each returns an empty
// text when every check held, or the first failed check, so that both the unit tests and a
// self-test runner can drive them.

#include <list>
#include <string>
#include <vector>

#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace test {

/// An object that counts its live instances in `i`.
class PointerTest
{
public:
    explicit PointerTest( int value ) : myValue( value ) { ++i; }
    PointerTest( const PointerTest& ) = delete;
    PointerTest& operator=( const PointerTest& ) = delete;
    ~PointerTest() { --i; }

    int myValue;
    static inline int i = 0;
};

/// Keeps the first failed check of a scenario.
class CScenarioCheck
{
public:
    void Expect( bool holds, const std::string& what )
    {
        if( !holds && myFailure.empty() )
            myFailure = what;
    }

    /// Expects `PointerTest::i` to be `start + alive`.
    void ExpectAlive( int start, int alive, const std::string& when )
    {
        Expect( PointerTest::i == start + alive, when + ": " + std::to_string( PointerTest::i - start ) +
                                                     " objects alive, expected " + std::to_string( alive ) );
    }

    std::string myFailure;
};

/// Replaces the object held by one smart pointer `passes` times, each time through a temporary
/// holder: every replaced object must die at the assignment that drops its last holder.
inline std::string ReplaceHeldObjectScenario( int passes )
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    {
        CSmartPtr<PointerTest> held( new PointerTest( 0 ) );
        for( int pass = 1; pass <= passes; ++pass )
        {
            CSmartPtr<PointerTest> temporary( new PointerTest( pass ) );
            held = temporary;
            check.ExpectAlive( start, 1, "pass " + std::to_string( pass ) );
            check.Expect( held->myValue == pass, "held object not replaced at pass " + std::to_string( pass ) );
        }
        check.ExpectAlive( start, 1, "after the passes" );
    }
    check.ExpectAlive( start, 0, "after the last holder" );
    return check.myFailure;
}

/// A copied list of smart pointers holds its own records: emptying the original deletes
/// nothing, emptying the copy then deletes each object as it goes.
inline std::string CopiedListScenario( int size )
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    std::list<CSmartPtr<PointerTest> > original;
    for( int k = 0; k < size; ++k )
        original.push_back( CSmartPtr<PointerTest>( new PointerTest( k ) ) );
    std::list<CSmartPtr<PointerTest> > copy = original;
    check.ExpectAlive( start, size, "after copying" );

    while( !original.empty() )
        original.pop_back();
    check.ExpectAlive( start, size, "after emptying the original" );

    for( int left = size - 1; left >= 0; --left )
    {
        copy.pop_front();
        check.ExpectAlive( start, left, "popping the copy" );
    }
    return check.myFailure;
}

typedef std::vector<std::vector<CSmartPtr<PointerTest> > > PointerGrid;

/// A two-dimensional array of smart pointers: overwriting a cell deletes its sole-held object;
/// copied, resized and cropped arrays give every cell a holder of its own, so an object lives
/// while any cell of any array holds it; nulling every cell deletes what only it held.
inline std::string GridScenario()
{
    CScenarioCheck check;
    const int start = PointerTest::i;
    {
        PointerGrid grid( 3, std::vector<CSmartPtr<PointerTest> >( 3 ) );
        for( size_t y = 0; y < grid.size(); ++y )
            for( size_t x = 0; x < grid[ y ].size(); ++x )
                grid[ y ][ x ] = new PointerTest( static_cast<int>( y * 3 + x ) );
        check.ExpectAlive( start, 9, "after filling" );

        grid[ 1 ][ 1 ] = new PointerTest( 99 );
        check.ExpectAlive( start, 9, "after overwriting a cell" );

        PointerGrid copy = grid;
        copy.resize( 2 );
        for( std::vector<CSmartPtr<PointerTest> >& row : copy )
            row.resize( 2 );
        PointerGrid cropped( copy.begin() + 1, copy.end() ); // the row holding the 99
        check.ExpectAlive( start, 9, "after copying, resizing and cropping" );

        for( std::vector<CSmartPtr<PointerTest> >& row : grid )
            for( CSmartPtr<PointerTest>& cell : row )
                cell = CSmartPtr<PointerTest>();
        check.ExpectAlive( start, 4, "after nulling the original" );

        copy.clear();
        check.ExpectAlive( start, 2, "after dropping the resized copy" );
        check.Expect( cropped[ 0 ][ 1 ]->myValue == 99, "cropped cell lost its object" );
    }
    check.ExpectAlive( start, 0, "after every array" );
    return check.myFailure;
}

} // namespace test
} // namespace ceng

#endif
