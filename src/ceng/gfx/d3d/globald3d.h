#ifndef CENG_GFX_D3D_GLOBALD3D_H
#define CENG_GFX_D3D_GLOBALD3D_H

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/d3d/debuglines.h"
#include "ceng/utils/rect/point.h"

class IDirect3DDevice9;

namespace ceng {
namespace impl {

/// Scales window positions to the engine's screen.
class CDirect3DCoordinates
{
public:
    /// Both sizes 480 x 320: positions pass unchanged.
    CDirect3DCoordinates();

    /// The engine's screen size in pixels; the graphics task sets it when it makes the device.
    void SetInternalCoordinates( int w, int h );
    /// The window's size in pixels; the window task sets it.
    void SetExternalCoordinates( int w, int h );
    /// p (window pixels) in engine pixels: unchanged when both sizes are equal, otherwise each
    /// axis scaled by internal / external (in float) and truncated toward zero. An axis whose
    /// window size is 0 or less is left unchanged.
    CPoint<int> ConvertExternalToInternal( const CPoint<int>& p ) const;

private:
    int myInternalWidth;
    int myInternalHeight;
    int myExternalWidth;
    int myExternalHeight;
};

/// The process-wide record of the graphics device, shared by the graphics, window and event
/// tasks and the surfaces; its fields are read and written directly.
class CGlobalD3D : public CSingleton<CGlobalD3D>
{
public:
    CGlobalD3D();

    /// The device in use; null until the graphics task makes it and again once the task has
    /// released it.
    IDirect3DDevice9* myDevice;
    /// Full-screen window (copied from the window task); false by default.
    bool myFullscreen;
    /// The console variable "d3d_use_sprite_device": while it is on (the default), screen
    /// blits draw nothing.
    bool myUseSpriteDevice;
    CDirect3DCoordinates myCoordinates;
    CDirect3DDebugLines myDebugLines;
};

} // namespace impl
} // namespace ceng

#endif
