/*
 * Checks the rectangle helpers against tables of cases. RectHit is tested against a fixed 10 x 10
 * square at the origin, in both argument orders, and RectKeepInside against a 100 x 50 bound at
 * (10, 10); RectMakeEmpty gets one case of its own. Each case carries its reason, which is
 * streamed into the failure message.
 */
#include <gtest/gtest.h>

#include "ceng/gfx/sprites/rectfunctions.h"

using ceng::CRect;

namespace {

TEST( RectHit, OnlyOverlappingRectanglesHit )
{
    const CRect<int> a( 0, 0, 10, 10 );
    // Rects are x, y, w, h. The first case starts at x 10, exactly where a's right side (0 + 10)
    // ends, so sharing an edge must not count as a hit.
    const struct
    {
        CRect<int> b;
        bool hit;
        const char* why;
    } cases[] = {
        { { 10, 0, 10, 10 }, false, "touching on the right edge" },
        { { -10, 0, 10, 10 }, false, "touching on the left edge" },
        { { 0, 10, 10, 10 }, false, "touching on the bottom edge" },
        { { 0, -10, 10, 10 }, false, "touching on the top edge" },
        { { 10, 10, 5, 5 }, false, "touching at a corner" },
        { { 9, 9, 10, 10 }, true, "overlapping by one pixel" },
        { { -9, -9, 10, 10 }, true, "overlapping by one pixel at the top left" },
        { { 2, 2, 3, 3 }, true, "inside" },
        { { -5, -5, 30, 30 }, true, "around" },
        { { 30, 30, 5, 5 }, false, "apart" },
    };
    for( const auto& c : cases )
    {
        EXPECT_EQ( ceng::RectHit( a, c.b ), c.hit ) << c.why;
        // Every case is run both ways round, so RectHit must also give the same answer for either
        // argument order.
        EXPECT_EQ( ceng::RectHit( c.b, a ), c.hit ) << c.why << " (swapped)";
    }
}

TEST( RectKeepInside, CutsToTheBoundsOrEmpties )
{
    // The bounds span x 10 to 110 and y 10 to 60.
    const CRect<int> bounds( 10, 10, 100, 50 );
    // Worked case: { 100, 20, 30, 10 } spans x 100 to 130, and cutting it at 110 leaves width 10.
    // A rect that only touches or misses the bounds becomes all zeros, not a zero-width rect at
    // its old place.
    const struct
    {
        CRect<int> r;
        CRect<int> expected;
        const char* why;
    } cases[] = {
        { { 20, 20, 10, 10 }, { 20, 20, 10, 10 }, "inside: unchanged" },
        { { 0, 20, 30, 10 }, { 10, 20, 20, 10 }, "the left part is cut off" },
        { { 20, 0, 10, 30 }, { 20, 10, 10, 20 }, "the top part is cut off" },
        { { 100, 20, 30, 10 }, { 100, 20, 10, 10 }, "the right part is cut off" },
        { { 20, 50, 10, 30 }, { 20, 50, 10, 10 }, "the bottom part is cut off" },
        { { 0, 0, 200, 200 }, { 10, 10, 100, 50 }, "around: cut on every side" },
        { { 110, 20, 10, 10 }, { 0, 0, 0, 0 }, "touching the right edge: empty" },
        { { -50, -50, 20, 20 }, { 0, 0, 0, 0 }, "apart: empty" },
    };
    for( const auto& c : cases )
    {
        // A copy is needed because RectKeepInside changes its first argument in place.
        CRect<int> r = c.r;
        ceng::RectKeepInside( r, bounds );
        EXPECT_EQ( r, c.expected ) << c.why;
    }
    // Emptying zeroes the position as well as the size.
    CRect<int> r( 1, 2, 3, 4 );
    ceng::RectMakeEmpty( r );
    EXPECT_EQ( r, CRect<int>( 0, 0, 0, 0 ) );
}

} // namespace
