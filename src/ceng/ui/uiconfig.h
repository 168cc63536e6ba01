#ifndef CENG_UI_UICONFIG_H
#define CENG_UI_UICONFIG_H

namespace ceng {
namespace ui {
namespace config {

/// True while widget coordinates are screen coordinates (the default). Cleared, pointer
/// positions go through the graphics camera and the desktop covers a large world area.
extern bool is_fixed;

/// The fixed-camera flag.
bool IsFixedCamera();

/// Stores the flag. Clearing a set flag first resizes the desktop to 20480 x 15360 and moves
/// it to (-10240, -7680), so that it covers the world the camera shows.
void SetIsFixedCamera( bool fixed );

} // namespace config
} // namespace ui
} // namespace ceng

#endif
