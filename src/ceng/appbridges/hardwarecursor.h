#ifndef CENG_APPBRIDGES_HARDWARECURSOR_H
#define CENG_APPBRIDGES_HARDWARECURSOR_H

#include <string>

namespace ceng {
namespace ceng_mouse {

/// The shapes of the platform's own mouse cursor.
enum hardware_cursor
{
    cursor_none = 0,
    cursor_arrow = 1,
    cursor_cross = 2,
    cursor_text = 3,
    cursor_hand = 4,
    cursor_busy = 5,
    cursor_resize_horizontal = 6,
    cursor_resize_vertical = 7,
    cursor_resize_diagonal1 = 8,
    cursor_resize_diagonal2 = 9
};

/// Names of the hardware cursor shapes, as console commands and scripts write them.
class CHardwareCursor
{
public:
    /// The shape of that exact, case-sensitive name ("cursor_arrow", ...); cursor_none for any
    /// other text.
    static hardware_cursor fromString( const std::string& name );
};

} // namespace ceng_mouse
} // namespace ceng

#endif
