/*
 * Checks CRect and CPoint equality, their default construction and their stream output, and
 * reports the result through ScenarioVerdict.
 */
#include "ceng/tester/scenarios/rect_scenarios.h"

#include <sstream>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {
namespace test {

std::string RectScenario()
{
    CScenarioCheck check;
    const CRect<int> base( 1, 2, 3, 4 );
    // Only operator!= is used for rectangles here, so equality is checked as its negation.
    check.Expect( !( base != CRect<int>( 1, 2, 3, 4 ) ), "equal rectangles differ" );
    // Each rectangle changes exactly one of the four members to 9, so every member must take part
    // in !=.
    const CRect<int> others[] = { CRect<int>( 9, 2, 3, 4 ), CRect<int>( 1, 9, 3, 4 ), CRect<int>( 1, 2, 9, 4 ),
                                  CRect<int>( 1, 2, 3, 9 ) };
    for( const CRect<int>& other : others )
        check.ExpectEqual( base != other, true, "(1, 2, 3, 4) differs from the rectangle with one 9" );
    check.Expect( CRect<int>() == CRect<int>( 0, 0, 0, 0 ), "a default rectangle is not all zero" );

    check.Expect( CPoint<int>( 1, 2 ) == CPoint<int>( 1, 2 ), "equal points differ" );
    check.Expect( CPoint<int>( 1, 2 ) != CPoint<int>( 2, 1 ), "swapped points are equal" );
    check.Expect( CPoint<int>() == CPoint<int>( 0, 0 ), "a default point is not (0, 0)" );

    std::ostringstream text;
    text << CRect<int>( 10, -20, 30, 40 ) << "|" << CPoint<int>( 5, -6 );
    check.ExpectEqual( text.str(), std::string( "x:10 y:-20 w:30 h:40|x:5 y:-6" ), "printed rectangle and point" );

    std::ostringstream padded;
    // The width of 14 is spent on the whole text "x:1 y:2" (7 characters), giving 7 leading
    // blanks, instead of only on its first piece.
    padded.width( 14 );
    padded << CPoint<int>( 1, 2 );
    check.ExpectEqual( padded.str(), std::string( 7, ' ' ) + "x:1 y:2", "point printed 14 wide" );
    return check.Result();
}

int CRectTest()
{
    return ScenarioVerdict( { RectScenario() } );
}

} // namespace test
} // namespace ceng
