/*
 * Checks that CHardwareCursor::fromString turns each exact shape name into its hardware_cursor
 * value and every other string into cursor_none, and that three shapes keep fixed integer values.
 * One parameterized test body runs over two instantiated lists of CursorCase, known names and near
 * misses.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ceng/appbridges/hardwarecursor.h"

using namespace ceng::ceng_mouse;

namespace {

// One case: the input string and the shape fromString must return for it.
struct CursorCase
{
    std::string name;
    hardware_cursor cursor;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is labelled by its
// quoted name instead of raw bytes.
void PrintTo( const CursorCase& c, std::ostream* out ) { *out << '"' << c.name << '"'; }

class HardwareCursorNames : public ::testing::TestWithParam<CursorCase> {};

TEST_P( HardwareCursorNames, FromStringGivesTheShape )
{
    EXPECT_EQ( CHardwareCursor::fromString( GetParam().name ), GetParam().cursor );
}

// Each name here is spelled exactly as its enumerator.
INSTANTIATE_TEST_SUITE_P( Known, HardwareCursorNames, ::testing::Values(
    CursorCase{ "cursor_none", cursor_none },
    CursorCase{ "cursor_arrow", cursor_arrow },
    CursorCase{ "cursor_cross", cursor_cross },
    CursorCase{ "cursor_text", cursor_text },
    CursorCase{ "cursor_hand", cursor_hand },
    CursorCase{ "cursor_busy", cursor_busy },
    CursorCase{ "cursor_resize_horizontal", cursor_resize_horizontal },
    CursorCase{ "cursor_resize_vertical", cursor_resize_vertical },
    CursorCase{ "cursor_resize_diagonal1", cursor_resize_diagonal1 },
    CursorCase{ "cursor_resize_diagonal2", cursor_resize_diagonal2 } ) );

// Names are exact and case-sensitive; anything else is no cursor.
INSTANTIATE_TEST_SUITE_P( Unknown, HardwareCursorNames, ::testing::Values(
    CursorCase{ "", cursor_none },
    CursorCase{ "Cursor_arrow", cursor_none },
    CursorCase{ "cursor_arrow ", cursor_none },
    CursorCase{ "arrow", cursor_none },
    CursorCase{ "cursor_resize_diagonal", cursor_none },
    CursorCase{ "1", cursor_none } ) );

// These pinned integers fail the test if the enumerators are reordered or renumbered.
TEST( HardwareCursor, ShapesCarryTheirFixedNumbers )
{
    EXPECT_EQ( static_cast<int>( cursor_none ), 0 );
    EXPECT_EQ( static_cast<int>( cursor_busy ), 5 );
    EXPECT_EQ( static_cast<int>( cursor_resize_diagonal2 ), 9 );
}

} // namespace
