/*
 * Holds a character picture for each hardware cursor shape and turns a picture into the two
 * one-bit images that a platform cursor is built from. Each picture is an array of cursor_size
 * rows of cursor_size characters, followed by one more entry that gives the hot spot as "x,y".
 * GetCursorPicture only selects one of these arrays. MakeCursorImages packs the rows into matching
 * data and mask bytes, then parses the hot spot. The two functions share no state: a caller passes
 * the first one's result straight to the second, and the second reports a null or malformed
 * picture as false with both images zeroed.
 */
#include "ceng/tasks/task_d3d/cursorpictures.h"

#include <cstdio>
#include <cstring>

namespace ceng {
namespace ceng_mouse {

namespace {

// cursor_arrow
const char* const arrow_picture[] = {
    "                                ",
    "X                               ",
    "XX                              ",
    "X.X                             ",
    "X..X                            ",
    "X...X                           ",
    "X....X                          ",
    "X.....X                         ",
    "X......X                        ",
    "X.......X                       ",
    "X........X                      ",
    "X.........X                     ",
    "X..........X                    ",
    "X...........X                   ",
    "X............X                  ",
    "X........XXXXXX                 ",
    "X...X...X                       ",
    "X..X X...X                      ",
    "X.X   X..X                      ",
    "XX    X...X                     ",
    "X      X..X                     ",
    "       X...X                    ",
    "       X...X                    ",
    "        X...X                   ",
    "        X.XX                    ",
    "         X                      ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,1",
};

// cursor_cross
const char* const cross_picture[] = {
    "                                ",
    "                                ",
    "              XXXX              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "  XXXXXXXXXXXX....XXXXXXXXXXXX  ",
    "  X..........................X  ",
    "  X..........................X  ",
    "  XXXXXXXXXXXX....XXXXXXXXXXXX  ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              XXXX              ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_text
const char* const text_picture[] = {
    "                                ",
    "                                ",
    "                                ",
    "          XXXXXXXXXXXX          ",
    "          X..........X          ",
    "          XXXX....XXXX          ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "              X..X              ",
    "          XXXX....XXXX          ",
    "          X..........X          ",
    "          XXXXXXXXXXXX          ",
    "                                ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_hand
const char* const hand_picture[] = {
    "                                ",
    "          XXXXX                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X....XXXX             ",
    "          X........XXXX         ",
    "          X............XXXX     ",
    "          X...............X     ",
    "       X  X...............X     ",
    "     XX.X X...............X     ",
    "    X....X................X     ",
    "    X.....................X     ",
    "    X.....................X     ",
    "    X.....................X     ",
    "     X....................X     ",
    "     X....................X     ",
    "     X....................X     ",
    "     X....................X     ",
    "      X...................X     ",
    "       X..................X     ",
    "        X.................X     ",
    "        X................X      ",
    "         X..............X       ",
    "          X.............X       ",
    "           X...........X        ",
    "            XXXXXXXXXXX         ",
    "                                ",
    "                                ",
    "12,1",
};

// cursor_busy
const char* const busy_picture[] = {
    "                                ",
    "                                ",
    "       XXXXXXXXXXXXXXXXXX       ",
    "       X................X       ",
    "       X................X       ",
    "        X..............X        ",
    "         X............X         ",
    "          X..........X          ",
    "          X..........X          ",
    "           X........X           ",
    "           X.......X            ",
    "            X......X            ",
    "             X....X             ",
    "             X....X             ",
    "              X..X              ",
    "               XX               ",
    "               XX               ",
    "              X..X              ",
    "             X....X             ",
    "             X....X             ",
    "            X......X            ",
    "           X.......X            ",
    "           X........X           ",
    "          X..........X          ",
    "          X..........X          ",
    "         X............X         ",
    "        X..............X        ",
    "       X................X       ",
    "       X................X       ",
    "       XXXXXXXXXXXXXXXXXX       ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_resize_horizontal
const char* const resize_horizontal_picture[] = {
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "        X                       ",
    "       XX              X        ",
    "      X.X              XX       ",
    "     X..X              X.X      ",
    "    X...X              X..X     ",
    "   X.....XXXXXXXXXXXXXX....X    ",
    "  X.........................X   ",
    " X...........................X  ",
    " X...........................X  ",
    "  X.........................X   ",
    "   X.....XXXXXXXXXXXXXX....X    ",
    "    X...X              X..X     ",
    "     X..X              X.X      ",
    "      X.X              XX       ",
    "       XX              X        ",
    "        X                       ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_resize_vertical
const char* const resize_vertical_picture[] = {
    "                                ",
    "               XX               ",
    "              X..X              ",
    "             X....X             ",
    "            X......X            ",
    "           X........X           ",
    "          X..........X          ",
    "         X............X         ",
    "        XXXXX......XXXXX        ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "             X....X             ",
    "         XXXX......XXXX         ",
    "          X..........X          ",
    "           X........X           ",
    "            X......X            ",
    "             X....X             ",
    "              X..X              ",
    "               XX               ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_resize_diagonal1
const char* const resize_diagonal1_picture[] = {
    "                                ",
    "                                ",
    "  XXXXXXXXXX                    ",
    "  X.......X                     ",
    "  X......X                      ",
    "  X.....X                       ",
    "  X.....X                       ",
    "  X......X                      ",
    "  X..X....X                     ",
    "  X.X X....X                    ",
    "  XX   X....X                   ",
    "  X     X....X                  ",
    "         X....X                 ",
    "          X....X                ",
    "           X....X               ",
    "            X....X              ",
    "             X....X             ",
    "              X....X            ",
    "               X....X           ",
    "                X....X       X  ",
    "                 X....X     XX  ",
    "                  X....X   X.X  ",
    "                   X....X X..X  ",
    "                    X....X...X  ",
    "                     X.......X  ",
    "                      X......X  ",
    "                      X......X  ",
    "                     X.......X  ",
    "                    X........X  ",
    "                   XXXXXXXXXXX  ",
    "                                ",
    "                                ",
    "15,15",
};

// cursor_resize_diagonal2
const char* const resize_diagonal2_picture[] = {
    "                                ",
    "                                ",
    "                    XXXXXXXXXX  ",
    "                     X.......X  ",
    "                      X......X  ",
    "                       X.....X  ",
    "                       X.....X  ",
    "                      X......X  ",
    "                     X....X..X  ",
    "                    X....X X.X  ",
    "                   X....X   XX  ",
    "                  X....X     X  ",
    "                 X....X         ",
    "                X....X          ",
    "               X....X           ",
    "              X....X            ",
    "             X....X             ",
    "            X....X              ",
    "           X....X               ",
    "  X       X....X                ",
    "  XX     X....X                 ",
    "  X.X   X....X                  ",
    "  X..X X....X                   ",
    "  X...X....X                    ",
    "  X.......X                     ",
    "  X......X                      ",
    "  X......X                      ",
    "  X.......X                     ",
    "  X........X                    ",
    "  XXXXXXXXXXX                   ",
    "                                ",
    "                                ",
    "15,15",
};

} // namespace

// Maps a shape to its picture with a plain switch. The arrays returned are file-scope constants,
// so the pointer stays valid for the whole run and the caller must not free it.
const char* const* GetCursorPicture( hardware_cursor kind )
{
    switch( kind )
    {
    // Each case returns the array itself, decayed to a pointer to its first row. The row count is
    // not passed along, so the receiver relies on the fixed layout of cursor_size rows followed by
    // the hot-spot entry.
    case cursor_arrow: return arrow_picture;
    case cursor_cross: return cross_picture;
    case cursor_text: return text_picture;
    case cursor_hand: return hand_picture;
    case cursor_busy: return busy_picture;
    case cursor_resize_horizontal: return resize_horizontal_picture;
    case cursor_resize_vertical: return resize_vertical_picture;
    case cursor_resize_diagonal1: return resize_diagonal1_picture;
    case cursor_resize_diagonal2: return resize_diagonal2_picture;
    // cursor_none and any value not listed above give null. MakeCursorImages turns null into a
    // false result with cleared images, so a caller can chain the two calls without a check of its
    // own.
    default: return nullptr;
    }
}

// Builds both images in one pass: each pixel's bit lands at the same byte and bit in data and in
// mask, so the two arrays stay in step. hotX and hotY are written only by the hot-spot parse at
// the end. After a failed row they keep their old values; after a failed parse they may hold
// whatever sscanf had already read.
bool MakeCursorImages( const char* const* picture, unsigned char data[ cursor_bytes ], unsigned char mask[ cursor_bytes ],
                       int& hotX, int& hotY )
{
    // Both images start at zero because the loop below only sets bits with |=. A pixel that is
    // neither 'X' nor '.' therefore stays 0 in both images. This also means the null-picture
    // return below leaves zeroed images.
    std::memset( data, 0, cursor_bytes );
    std::memset( mask, 0, cursor_bytes );
    // Rows are checked as they are read, so a bad row can come after earlier rows have already set
    // bits. fail zeroes both arrays again, so a false result never leaves half a picture behind.
    // It captures the two pointers by value, which is all it needs.
    const auto fail = [ data, mask ]() {
        std::memset( data, 0, cursor_bytes );
        std::memset( mask, 0, cursor_bytes );
        return false;
    };
    // No row is read for a null picture. The images are already zero from the memsets above, so a
    // plain false matches what fail would give.
    if( picture == nullptr )
        return false;
    // The picture must hold at least cursor_size + 1 entries: the cursor_size rows read here and
    // the hot-spot entry read after the loop.
    for( int y = 0; y < cursor_size; ++y )
    {
        const char* row = picture[ y ];
        // Each row must be exactly 32 characters. A row of 31 or 33 characters, or a null row,
        // fails the whole picture rather than being padded or cut.
        if( row == nullptr || std::strlen( row ) != static_cast<size_t>( cursor_size ) )
            return fail();
        for( int x = 0; x < cursor_size; ++x )
        {
            // Pixels are numbered row by row, 8 to a byte, so a 32-pixel row fills 4 bytes.
            // Example: y = 1, x = 0 is pixel 32, which lands in byte 4; y = 2, x = 9 is pixel 73,
            // which lands in byte 9.
            const int byte = ( y * cursor_size + x ) / 8;
            // The leftmost pixel of each group of 8 takes the most significant bit: x = 0 gives
            // 0x80, x = 9 gives 0x80 >> 1 = 0x40, and x = 7 gives 0x01.
            const unsigned char bit = static_cast<unsigned char>( 0x80 >> ( x % 8 ) );
            // 'X' sets both bits. As SDL_CreateCursor reads the pair, data 1 with mask 1 is a
            // black pixel.
            if( row[ x ] == 'X' )
            {
                data[ byte ] |= bit;
                mask[ byte ] |= bit;
            }
            else if( row[ x ] == '.' )
            {
                // '.' sets the mask bit alone, which SDL_CreateCursor draws as white. A space, or
                // any other character, leaves both bits clear, which is transparent.
                mask[ byte ] |= bit;
            }
        }
    }
    // The entry right after the last row holds the hot spot as "x,y".
    const char* hotSpot = picture[ cursor_size ];
    // Both numbers must convert. "15,15" gives hotX = hotY = 15, and the arrow's "0,1" gives hotX
    // = 0, hotY = 1. Text without the comma, such as "15", converts only one value and fails. Any
    // text after the second number is ignored.
    if( hotSpot == nullptr || std::sscanf( hotSpot, "%d,%d", &hotX, &hotY ) != 2 )
        return fail();
    // True only after every row and the hot spot were accepted.
    return true;
}

} // namespace ceng_mouse
} // namespace ceng
