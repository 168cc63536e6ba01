/*
 * Tests the parse of one OGF line into COgfFontDescription: fields split on ";" giving the magic,
 * columns, rows, cell width and height, glyph count, a three-digit tint, the glyph bytes, two
 * width digits per glyph and the sheet's image path. Parse returns false and fills its problem
 * string for any line it refuses. Once parsed, SetGlyphRects lays the glyphs out in cell order
 * into a CGlyphRects, and Tint scales a colour's channels by the tint digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/font/ogffontdescription.h"

namespace {

typedef ceng::CRect<int> Rect;
typedef ceng::CColor<unsigned char> Color;

// The shape of a real file: the 95 characters from space to tilde (";" among them).
std::string FullLine()
{
    // Bytes 32 to 126 are 95 characters, ';' (59) among them, so this field is split by the
    // separator and must be joined again.
    std::string characters;
    for( int c = 32; c <= 126; ++c )
        characters += static_cast<char>( c );
    // 95 pairs, 190 digits: two per glyph.
    std::string widths;
    for( int i = 0; i < 95; ++i )
        widths += "40";
    // 16 columns × 6 rows give 96 cells, enough for 95 glyphs; a tint of 888 leaves colours as
    // they are, so IsTinted is false.
    return "OGF;16;6;16;20;95;888;" + characters + ";" + widths + ";data/fonts/sheet.png";
}

TEST( OgfFontDescription, ReadsEveryFieldOfAFullLine )
{
    ceng::COgfFontDescription font;
    std::string problem;
    ASSERT_TRUE( font.Parse( FullLine(), problem ) ) << problem;
    EXPECT_EQ( font.myColumns, 16 );
    EXPECT_EQ( font.myRows, 6 );
    EXPECT_EQ( font.myCellWidth, 16 );
    EXPECT_EQ( font.myCellHeight, 20 );
    EXPECT_EQ( font.myCount, 95 );
    EXPECT_FALSE( font.IsTinted() );
    ASSERT_EQ( font.myCharacters.size(), 95u );
    // ';' - 32 is 27, the place of ';' among bytes counted from the space.
    EXPECT_EQ( font.myCharacters[ ';' - 32 ], ';' ) << "the pieces around \";\" are joined again";
    EXPECT_EQ( font.myWidths.size(), 190u );
    EXPECT_EQ( font.myImageFile, "data/fonts/sheet.png" );
}

TEST( OgfFontDescription, AcceptsOnlyCompleteLines )
{
    struct Case { const char* line; bool accepted; const char* why; };
    // Sheet bounds: 2 × 2048 = 4096 pixels across is accepted, while 4096 cells of 4096 pixels,
    // across or down, is refused.
    const Case cases[] = {
        { "OGF;2;1;8;10;3;888;a;b;646464;img.png", true, "\";\" between two characters is joined back" },
        { "OGF; 2;1;8;10;2;888;ab;6464;img.png;extra", true, "numbers skip blanks; later fields are ignored" },
        { "ogf;2;1;8;10;2;888;ab;6464;img.png", false, "the magic is case-sensitive" },
        { "OGF;2;1;8;10;2;888;;a;6464;img.png", false, "a leading \";\" in the characters is lost" },
        { "OGF;2;1;8;10;2;888;a;;6464;img.png", false, "a trailing \";\" in the characters is lost" },
        { "OGF;4;1;8;10;4;888;a;;b;64646464;img.png", false, "two \";\" in a row count as one" },
        { "OGF;2;1;8;10;2;888;ab;646;img.png", false, "2N - 1 width digits" },
        { "OGF;2;1;8;10;2;888;ab;64646;img.png", false, "2N + 1 width digits" },
        { "OGF;2;1;8;10;5;888;ab;6464;img.png", false, "the fields run out before N characters" },
        { "OGF;2;1;8;10;2;888;ab;6464", false, "no image field" },
        { "OGF;0;1;8;10;2;888;ab;6464;img.png", false, "no columns" },
        { "OGF;2;x;8;10;2;888;ab;6464;img.png", false, "a field without a number reads 0" },
        { "OGF;2;1;8;0;2;888;ab;6464;img.png", false, "a cell height of 0" },
        { "OGF;2;1;99999;10;2;888;ab;6464;img.png", false, "a cell wider than any sheet" },
        { "OGF;4096;1;4096;10;2;888;ab;6464;img.png", false, "a sheet of 4096 cells of 4096 pixels across" },
        { "OGF;1;4096;8;4096;2;888;ab;6464;img.png", false, "a sheet of 4096 cells of 4096 pixels down" },
        { "OGF;2;1;2048;10;2;888;ab;6464;img.png", true, "a sheet of exactly 4096 pixels across" },
        { "OGF;2;1;8;10;2;888;ab;6464;img.png", true, "a small sheet" },
        { "OGF;2;1;8;10;2;88;ab;6464;img.png", false, "a tint of two digits" },
        { "", false, "an empty line" },
    };
    for( const Case& c : cases )
    {
        ceng::COgfFontDescription font;
        std::string problem;
        EXPECT_EQ( font.Parse( c.line, problem ), c.accepted ) << c.why << ": " << problem;
        // The problem string is filled exactly when a line is refused.
        EXPECT_EQ( problem.empty(), c.accepted ) << c.why;
    }
}

TEST( OgfFontDescription, KeepsACarriageReturnInTheImagePath )
{
    ceng::COgfFontDescription font;
    std::string problem;
    // The "\r" of a line ending in CRLF is not stripped and stays part of the path.
    ASSERT_TRUE( font.Parse( "OGF;2;1;8;10;2;888;ab;6464;img.png\r", problem ) );
    EXPECT_EQ( font.myImageFile, "img.png\r" );
}

TEST( OgfFontDescription, LaysGlyphsOutInCellOrder )
{
    // The literal is split after \xC8 because a hex escape takes every hex digit that follows, and
    // 'e' is one. Width pairs go to glyphs in order: 64, 32, xx, 16, 00, 64, 48.
    ceng::COgfFontDescription font;
    std::string problem;
    // Four columns of 15-pixel cells; e is listed twice, \xC8 is a byte above 127.
    ASSERT_TRUE( font.Parse( "OGF;4;2;15;20;7;888;abcde\xC8" "e;6432xx16006448;s.png", problem ) ) << problem;

    ceng::CGlyphRects rects;
    // Every byte starts as (1, 2, 3, 4), so a byte the font does not list shows it was left alone.
    for( size_t byte = 0; byte < rects.size(); ++byte )
        rects.Set( byte, Rect( 1, 2, 3, 4 ) );
    // The expectations put cells 30 apart across and 40 down, with four to a row. The second 'e'
    // takes pair 48: 48 × 15 / 64 = 11.25, which rounds to 11, and it replaces the first 'e'; \xC8
    // takes 64, the whole 15.
    font.SetGlyphRects( 30, 40, rects );
    EXPECT_EQ( rects[ 'a' ], Rect( 0, 0, 15, 20 ) ) << "64/64 is one whole cell";
    EXPECT_EQ( rects[ 'b' ], Rect( 30, 0, 8, 20 ) ) << "32/64 of 15 rounds to 8";
    EXPECT_EQ( rects[ 'c' ], Rect( 60, 0, 8, 20 ) ) << "a pair without a number repeats the last width";
    EXPECT_EQ( rects[ 'd' ], Rect( 90, 0, 4, 20 ) );
    EXPECT_EQ( rects[ 0xC8 ], Rect( 30, 40, 15, 20 ) ) << "bytes above 127 are glyphs too";
    EXPECT_EQ( rects[ 'e' ], Rect( 60, 40, 11, 20 ) ) << "the fifth cell starts the second row; the last of two wins";
    EXPECT_EQ( rects[ 'z' ], Rect( 1, 2, 3, 4 ) ) << "bytes not listed keep their rectangles";
}

TEST( OgfFontDescription, TintsInEighthsWithinAByte )
{
    // Each colour channel becomes channel × digit / 8, capped at 255, and alpha is kept. For
    // example "444" takes 200 to 100, and "999" takes 8 to 9 while 255 × 9 / 8 is capped at 255.
    struct Case { const char* tint; Color in; Color out; const char* why; };
    const Case cases[] = {
        { "808", Color( 200, 100, 50, 77 ), Color( 200, 0, 50, 77 ), "8 keeps a channel, 0 clears it; alpha stays" },
        { "444", Color( 200, 100, 50, 77 ), Color( 100, 50, 25, 77 ), "4 halves" },
        { "999", Color( 255, 255, 8, 9 ), Color( 255, 255, 9, 9 ), "digits above 8 stop at 255" },
        { "/88", Color( 255, 255, 255, 255 ), Color( 0, 255, 255, 255 ), "a character below '0' gives 0" },
    };
    for( const Case& c : cases )
    {
        ceng::COgfFontDescription font;
        std::string problem;
        // The tint is the sixth field of a one-glyph line on an 8 × 8 cell.
        ASSERT_TRUE( font.Parse( std::string( "OGF;1;1;8;8;1;" ) + c.tint + ";a;64;s.png", problem ) ) << problem;
        EXPECT_TRUE( font.IsTinted() );
        EXPECT_EQ( font.Tint( c.in ), c.out ) << c.why;
    }
}

} // namespace
