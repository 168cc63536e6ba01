#ifndef PLATFORM_WINDOW_FIT_H
#define PLATFORM_WINDOW_FIT_H

namespace platform {

/// Room a window's frame takes beside its inside, in screen coordinates: borders across, a
/// title bar and borders down. Only an allowance: the frame is not known before the window
/// is shown, and window managers draw it differently.
const int window_frame_width = 8;
const int window_frame_height = 32;

/// The window's scale on a monitor: the largest whole number of window pixels per screen pixel
/// at which the landscape 480 x 320 screen, with its frame (the allowance above), fits the
/// monitor's work area of workWidth x workHeight (screen coordinates: the desktop less its
/// panels). At least 1, however small the work area; 2 when the work area is not known
/// (either side 0 or less).
int FitWindowScale( int workWidth, int workHeight );

} // namespace platform

#endif
