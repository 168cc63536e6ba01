#ifndef CENG_TASKS_TASK_D3D_CURSORPICTURES_H
#define CENG_TASKS_TASK_D3D_CURSORPICTURES_H

#include "ceng/appbridges/hardwarecursor.h"

namespace ceng {
namespace ceng_mouse {

/// Size of a cursor picture in pixels (square).
const int cursor_size = 32;
/// Bytes of one cursor bit image: one bit a pixel, 8 pixels a byte.
const int cursor_bytes = cursor_size * cursor_size / 8;

/// The picture of a cursor shape: cursor_size rows of cursor_size characters ("X" black,
/// "." white, " " transparent), then the hot spot as "x,y". Null for cursor_none and for a
/// value that is no shape.
const char* const* GetCursorPicture( hardware_cursor kind );

/// Turns a picture into the platform's cursor images: row by row, 8 pixels a byte, the most
/// significant bit first; "X" sets the data and the mask bit, "." the mask bit only. Reads the
/// hot spot. False, with the images cleared, when the picture is null or malformed.
bool MakeCursorImages( const char* const* picture, unsigned char data[ cursor_bytes ], unsigned char mask[ cursor_bytes ],
                       int& hotX, int& hotY );

} // namespace ceng_mouse
} // namespace ceng

#endif
