#include "platform/window_fit.h"

#include <algorithm>

#include "platform/gl_layer.h"

namespace platform {

namespace {

const int unknown_work_area_scale = 2;

} // namespace

int FitWindowScale( int workWidth, int workHeight )
{
    if( workWidth <= 0 || workHeight <= 0 )
        return unknown_work_area_scale;
    // Divided rather than multiplied up, so that no work area overflows. The landscape screen
    // is the portrait drawable turned: its width is the drawable's height.
    const int across = ( workWidth - window_frame_width ) / CGLLayer::height_points;
    const int down = ( workHeight - window_frame_height ) / CGLLayer::width_points;
    return std::max( 1, std::min( across, down ) );
}

} // namespace platform
