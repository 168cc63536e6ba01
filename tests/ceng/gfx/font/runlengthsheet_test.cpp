/*
 * Checks how UnpackRunLengthSheet turns a packed string into width × height pixels, stored row by
 * row. The first test traces four small cases, including a run that carries on into the next row.
 * The others check that a tilde adds ninety-four to the number after it, and that a zero or
 * negative size gives no pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/font/runlengthsheet.h"
#include "ceng/utils/string/string_utils.h"

namespace {

// The picture as text, one character per pixel: '#' drawn, '.' empty.
std::string Picture( const std::vector<bool>& pixels )
{
    std::string text;
    for( bool pixel : pixels )
        text += pixel ? '#' : '.';
    return text;
}

TEST( RunLengthSheet, DecodesRunsByTheFlipRule )
{
    struct Case { std::string packed; int width; int height; const char* picture; const char* why; };
    const Case cases[] = {
        { " ", 3, 1, "#.#", "a first run of 0 makes the first pixel drawn" },
        { ceng::ConvertNumbersToString( { 2, 0, 3 } ), 9, 1, "..#....#.",
          "a later run of 0 still paints the flip pixel; the closing 0 adds one more" },
        { ceng::ConvertNumbersToString( { 1, 2 } ), 3, 2, ".###.#", "a run goes on into the next row" },
        { "", 4, 1, "#.#.", "with no numbers left the colour flips at every pixel" },
    };
    // Each row of the table is checked on its own, and the why text names the rule that broke.
    // Expected pictures read row after row, so ".###.#" is ".##" above "#.#".
    for( const Case& c : cases )
        EXPECT_EQ( Picture( ceng::UnpackRunLengthSheet( c.packed, c.width, c.height ) ), c.picture ) << c.why;
}

TEST( RunLengthSheet, ReadsATildeAsNinetyFourMore )
{
    // "~!" is the one number 94 + 1: 95 empty pixels, then the flip.
    const std::vector<bool> pixels = ceng::UnpackRunLengthSheet( "~!", 97, 1 );
    ASSERT_EQ( pixels.size(), 97u );
    EXPECT_EQ( Picture( pixels ), std::string( 95, '.' ) + "#." );
}

TEST( RunLengthSheet, GivesNothingForAnEmptySize )
{
    EXPECT_TRUE( ceng::UnpackRunLengthSheet( "abc", 0, 15 ).empty() );
    EXPECT_TRUE( ceng::UnpackRunLengthSheet( "abc", 8, -1 ).empty() );
}

} // namespace
