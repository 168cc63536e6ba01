/*
 * Checks the glyph rectangle table of a font: 256 rectangles, one per byte, that start as zeros in
 * one blank table that every empty table shares. A copy shares its table until either side is set,
 * and then the one that was written holds its own table.
 */
#include <gtest/gtest.h>

#include "ceng/gfx/font/glyphrects.h"

using ceng::CGlyphRects;

namespace {

typedef ceng::CRect<int> Rect;

TEST( GlyphRects, StartsEmptyAndBlank )
{
    const CGlyphRects rects;
    EXPECT_TRUE( rects.IsBlank() );
    EXPECT_EQ( rects.size(), 256u );
    EXPECT_EQ( rects[ 0 ], Rect( 0, 0, 0, 0 ) );
    EXPECT_EQ( rects[ 255 ], Rect( 0, 0, 0, 0 ) );
    EXPECT_TRUE( rects.SharesTableWith( CGlyphRects() ) ) << "every empty font holds the one blank table";
}

TEST( GlyphRects, ACopySharesItsTableUntilEitherIsSet )
{
    CGlyphRects original;
    original.Set( 'a', Rect( 1, 2, 3, 4 ) );
    EXPECT_FALSE( original.IsBlank() );
    EXPECT_TRUE( CGlyphRects().IsBlank() ) << "the blank table is never written";

    CGlyphRects copy = original;
    EXPECT_TRUE( copy.SharesTableWith( original ) );
    copy.Set( 'b', Rect( 5, 6, 7, 8 ) );
    EXPECT_FALSE( copy.SharesTableWith( original ) );
    EXPECT_EQ( copy[ 'a' ], Rect( 1, 2, 3, 4 ) );
    EXPECT_EQ( copy[ 'b' ], Rect( 5, 6, 7, 8 ) );
    EXPECT_EQ( original[ 'b' ], Rect( 0, 0, 0, 0 ) ) << "the original keeps its own";
    EXPECT_NE( copy, original );

    // Setting the same rectangle on the original makes the two equal again while they still hold
    // separate tables, so equality compares contents and not sharing.
    original.Set( 'b', Rect( 5, 6, 7, 8 ) );
    EXPECT_EQ( copy, original ) << "equal rectangle by rectangle, apart";
}

} // namespace
