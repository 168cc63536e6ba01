/*
 * Holds the fixed-camera flag; clearing it while it is set makes the desktop cover the world
 * before the flag changes.
 */
#include "ceng/ui/uiconfig.h"

#include "ceng/ui/desktopwidget.h"

namespace ceng {
namespace ui {
namespace config {

bool is_fixed = true;

bool IsFixedCamera()
{
    return is_fixed;
}

void SetIsFixedCamera( bool fixed )
{
    if( !fixed && fixed != is_fixed )
        CDesktopWidget::GetSingletonPtr()->CoverWorld();
    is_fixed = fixed;
}

} // namespace config
} // namespace ui
} // namespace ceng
