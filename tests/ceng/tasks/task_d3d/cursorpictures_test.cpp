/*
 * Tests the built-in cursor pictures and MakeCursorImages, which turns a picture of text rows into
 * a data bit image, a mask bit image and a hot spot. A picture is cursor_size rows of 32
 * characters from 'X', '.' and ' ', followed by a row giving the hot spot as x,y; 'X' sets both
 * bits, '.' only the mask bit, and bits run row by row, most significant first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ceng/tasks/task_d3d/cursorpictures.h"

namespace {

using namespace ceng::ceng_mouse;

TEST( CursorPictures, EveryShapeHasAWellFormedPictureWithAHotSpotInside )
{
    EXPECT_EQ( GetCursorPicture( cursor_none ), nullptr );
    // A value outside the shape range, here 10, gives null just like cursor_none.
    EXPECT_EQ( GetCursorPicture( static_cast<hardware_cursor>( 10 ) ), nullptr );
    for( int kind = cursor_arrow; kind <= cursor_resize_diagonal2; ++kind )
    {
        const char* const* picture = GetCursorPicture( static_cast<hardware_cursor>( kind ) );
        ASSERT_NE( picture, nullptr ) << kind;
        for( int row = 0; row < cursor_size; ++row )
        {
            ASSERT_EQ( std::strlen( picture[ row ] ), 32u ) << kind << " row " << row;
            // strspn counts leading characters from the set, so 32 means every character in the
            // row is one of the three.
            EXPECT_EQ( std::strspn( picture[ row ], "X. " ), 32u ) << kind << " row " << row;
        }
        unsigned char data[ cursor_bytes ];
        unsigned char mask[ cursor_bytes ];
        int x = -1;
        int y = -1;
        ASSERT_TRUE( MakeCursorImages( picture, data, mask, x, y ) ) << kind;
        EXPECT_GE( x, 0 );
        EXPECT_LT( x, 32 );
        EXPECT_GE( y, 0 );
        EXPECT_LT( y, 32 );
        // The hot spot is on the shape, so a click lands where the cursor points.
        EXPECT_NE( picture[ y ][ x ], ' ' ) << kind;
    }
}

TEST( CursorPictures, BitsRunRowByRowMostSignificantFirst )
{
    // Static so the rows outlive the picture pointers; each row has one extra char for its
    // terminator.
    static char rows[ cursor_size ][ cursor_size + 1 ];
    const char* picture[ cursor_size + 1 ];
    for( int y = 0; y < cursor_size; ++y )
    {
        std::memset( rows[ y ], ' ', cursor_size );
        rows[ y ][ cursor_size ] = '\0';
        picture[ y ] = rows[ y ];
    }
    rows[ 0 ][ 0 ] = 'X';  // byte 0, bit 0x80: data and mask
    rows[ 0 ][ 9 ] = '.';  // byte 1, bit 0x40: mask only
    // Worked: row 1, column 31 is bit 32 + 31 = 63, byte 63 / 8 = 7, and bit 0x80 >> 7 = 0x01.
    rows[ 1 ][ 31 ] = 'X'; // byte 7, bit 0x01
    picture[ cursor_size ] = "3,4";
    unsigned char data[ cursor_bytes ];
    unsigned char mask[ cursor_bytes ];
    int x = 0;
    int y = 0;
    ASSERT_TRUE( MakeCursorImages( picture, data, mask, x, y ) );
    EXPECT_EQ( x, 3 );
    EXPECT_EQ( y, 4 );
    EXPECT_EQ( data[ 0 ], 0x80 );
    EXPECT_EQ( mask[ 0 ], 0x80 );
    EXPECT_EQ( data[ 1 ], 0x00 );
    EXPECT_EQ( mask[ 1 ], 0x40 );
    EXPECT_EQ( data[ 7 ], 0x01 );
    EXPECT_EQ( mask[ 7 ], 0x01 );
    int set = 0;
    for( int i = 0; i < cursor_bytes; ++i )
        set += __builtin_popcount( mask[ i ] );
    EXPECT_EQ( set, 3 );

    // An unparsable hot spot row fails and clears the outputs; a short row or a null picture fail
    // as well.
    picture[ cursor_size ] = "no hot spot";
    EXPECT_FALSE( MakeCursorImages( picture, data, mask, x, y ) );
    EXPECT_EQ( mask[ 0 ], 0 ) << "cleared on failure";
    rows[ 5 ][ 3 ] = '\0'; // a short row
    picture[ cursor_size ] = "1,1";
    EXPECT_FALSE( MakeCursorImages( picture, data, mask, x, y ) );
    EXPECT_FALSE( MakeCursorImages( nullptr, data, mask, x, y ) );
}

} // namespace
