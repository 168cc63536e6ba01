#include <gtest/gtest.h>

#include <vector>

#include "ceng/gfx/brush/cbrush.h"

using ceng::CBrush;
using ceng::CPoint;

namespace {

TEST( Brush, NamesItsTypes )
{
    EXPECT_EQ( CBrush::asString( CBrush::brush_quillo ), "brush_quillo" );
    EXPECT_EQ( CBrush::asString( CBrush::brush_normal_alpha ), "brush_normal_alpha" );
    EXPECT_EQ( CBrush::asString( CBrush::brush_eraser ), "brush_eraser" );
    EXPECT_EQ( CBrush::asString( 3 ), "" );
    EXPECT_EQ( CBrush::asString( -1 ), "" );
    EXPECT_EQ( CBrush::fromString( "brush_normal_alpha" ), CBrush::brush_normal_alpha );
    EXPECT_EQ( CBrush::fromString( "brush_eraser" ), CBrush::brush_eraser );
    EXPECT_EQ( CBrush::fromString( "brush_quillo" ), CBrush::brush_quillo );
    EXPECT_EQ( CBrush::fromString( "Brush_Eraser" ), CBrush::brush_quillo ) << "any other name";
}

TEST( Brush, StartsEmptyWithATwentyPixelStamp )
{
    CBrush brush;
    EXPECT_TRUE( brush.IsEmpty() );
    EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 20, 20 ) );
    EXPECT_EQ( brush.GetBufferSize(), CPoint<int>( 10, 10 ) );

    std::vector<ceng::math::CVector2<float> > centres;
    CBrush::UncompressLine( CPoint<int>( 0, 0 ), CPoint<int>( 100, 0 ), &brush, centres );
    CBrush::UncompressLine( CPoint<int>( 0, 0 ), CPoint<int>( 100, 0 ), nullptr, centres );
    EXPECT_TRUE( centres.empty() ) << "an empty brush steps nowhere";
}

} // namespace
