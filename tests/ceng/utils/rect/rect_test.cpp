#include <gtest/gtest.h>

#include <sstream>

#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

using ceng::CPoint;
using ceng::CRect;

TEST( Rect, AnyDifferingMemberMakesRectsDiffer )
{
    const CRect<int> base( 1, 2, 3, 4 );
    EXPECT_FALSE( base != CRect<int>( 1, 2, 3, 4 ) );
    EXPECT_TRUE( base != CRect<int>( 9, 2, 3, 4 ) );
    EXPECT_TRUE( base != CRect<int>( 1, 9, 3, 4 ) );
    EXPECT_TRUE( base != CRect<int>( 1, 2, 9, 4 ) );
    EXPECT_TRUE( base != CRect<int>( 1, 2, 3, 9 ) );
    EXPECT_TRUE( CRect<int>() == CRect<int>( 0, 0, 0, 0 ) );
}

TEST( Rect, PrintsMembersWithLabels )
{
    std::ostringstream text;
    text << CRect<int>( 10, -20, 30, 40 ) << "|" << CPoint<int>( 5, -6 );
    EXPECT_EQ( text.str(), "x:10 y:-20 w:30 h:40|x:5 y:-6" );
}

TEST( Rect, PrintsInOnePieceUnderAFieldWidth )
{
    // A width set on the target stream pads the whole text, not just its first piece.
    std::ostringstream text;
    text.width( 14 );
    text << CPoint<int>( 1, 2 );
    EXPECT_EQ( text.str(), std::string( 7, ' ' ) + "x:1 y:2" );
}

TEST( Point, Equality )
{
    EXPECT_TRUE( CPoint<int>( 1, 2 ) == CPoint<int>( 1, 2 ) );
    EXPECT_TRUE( CPoint<int>( 1, 2 ) != CPoint<int>( 2, 1 ) );
    EXPECT_TRUE( CPoint<int>() == CPoint<int>( 0, 0 ) );
}
