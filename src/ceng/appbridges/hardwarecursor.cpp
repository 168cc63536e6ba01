/*
 * Turns a cursor shape's text name into its enum value by a linear scan of a fixed name table.
 */
#include "ceng/appbridges/hardwarecursor.h"

namespace ceng {
namespace ceng_mouse {

namespace {

struct CCursorName
{
    const char* name;
    hardware_cursor cursor;
};

// Each name spells its enumerator exactly, and lookup compares whole strings, so "Cursor_Arrow" or
// "arrow" finds nothing.
const CCursorName cursor_names[] = {
    { "cursor_none", cursor_none },
    { "cursor_arrow", cursor_arrow },
    { "cursor_cross", cursor_cross },
    { "cursor_text", cursor_text },
    { "cursor_hand", cursor_hand },
    { "cursor_busy", cursor_busy },
    { "cursor_resize_horizontal", cursor_resize_horizontal },
    { "cursor_resize_vertical", cursor_resize_vertical },
    { "cursor_resize_diagonal1", cursor_resize_diagonal1 },
    { "cursor_resize_diagonal2", cursor_resize_diagonal2 },
};

} // namespace

hardware_cursor CHardwareCursor::fromString( const std::string& name )
{
    for( const CCursorName& entry : cursor_names )
        if( name == entry.name )
            return entry.cursor;
    // Unknown text gets the same value as the name "cursor_none".
    return cursor_none;
}

} // namespace ceng_mouse
} // namespace ceng
