#ifndef CENG_TASKS_TASK_D3D_SCREENLINK_H
#define CENG_TASKS_TASK_D3D_SCREENLINK_H

#include "ceng/utils/rect/point.h"

namespace ceng {
namespace screenlink {

// What the window and event tasks share with the graphics-device state: the window's size,
// from which pointer positions are scaled to the engine's 480 x 320 screen, the full-screen
// flag, and the request to redraw the whole screen. Engine thread only.

/// The window now measures w x h pixels; positions are scaled from that size from now on.
void SetExternalCoordinates( int w, int h );

/// A window position (or distance) in engine screen pixels: unchanged while the window is
/// 480 x 320, else each coordinate times (screen size / window size), truncated.
CPoint<int> ConvertExternalToInternal( const CPoint<int>& p );

/// Records whether the window is full screen.
void SetFullscreen( bool fullscreen );
/// Whether the window is full screen; false at start.
bool IsFullscreen();

/// Has the whole screen drawn again at the next frame.
void SetDrawAll();

} // namespace screenlink
} // namespace ceng

#endif
