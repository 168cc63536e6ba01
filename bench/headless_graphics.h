#ifndef QUILLO_BENCH_HEADLESS_GRAPHICS_H
#define QUILLO_BENCH_HEADLESS_GRAPHICS_H

#include <memory>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "platform/gl_layer.h"

namespace benchsupport {

/// The graphics task's device on a headless layer, for as long as it lives: pictures are
/// painted into its surfaces as in the game.
class CHeadlessGraphics
{
public:
    CHeadlessGraphics() : myLayer( platform::CreateHeadlessLayer() )
    {
        setD3DLayer( myLayer.get() );
        myGfx.Start();
        ceng::impl::CGlobalD3D::GetSingletonPtr()->myUseSpriteDevice = false;
    }
    ~CHeadlessGraphics()
    {
        myGfx.Stop();
        myLayer->ReleaseCurrent();
        setD3DLayer( nullptr );
    }

private:
    std::unique_ptr<platform::CGLLayer> myLayer;
    ceng::CTaskGfxD3D myGfx;
};

} // namespace benchsupport

#endif
