#ifndef QUILLO_TESTS_SUPPORT_HEADLESS_DEVICE_H
#define QUILLO_TESTS_SUPPORT_HEADLESS_DEVICE_H

// A headless GL layer with the Direct3D-style device on it, and helpers to draw quads the way
// the engine's surfaces do. Each test runs in its own process, so one device per process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "platform/frame_image.h"
#include "platform/gl_layer.h"

namespace testsupport {

/// The 24-byte vertex of the device's draw contract.
struct CQuadVertex
{
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};
static_assert( sizeof( CQuadVertex ) == 24, "the device's vertex is 24 bytes" );

/// The four vertices, in triangle-strip order, of the engine rectangle (x, y, w, h) in screen
/// pixels (480 x 320) showing texture coordinates (0, 0) to (uRight, vBottom); positions are
/// exchanged (vertex x = screen y) as the engine's quad builder does.
inline std::vector<CQuadVertex> MakeQuad( float x, float y, float w, float h, float uRight, float vBottom,
                                          uint32_t colour = 0xFFFFFFFFu )
{
    return {
        { y + h, x, 1.0f, colour, 0.0f, vBottom },
        { y, x, 1.0f, colour, 0.0f, 0.0f },
        { y + h, x + w, 1.0f, colour, uRight, vBottom },
        { y, x + w, 1.0f, colour, uRight, 0.0f },
    };
}

/// A headless layer that reads its frames back and a device on it, made on first use and kept
/// until the process ends.
class CHeadlessDevice
{
public:
    static CHeadlessDevice& Get()
    {
        static CHeadlessDevice device;
        return device;
    }

    IDirect3DDevice9* Device() const { return myDevice; }
    platform::CGLLayer* Layer() const { return myLayer.get(); }
    platform::CFrameImage Frame() const { return myLayer->GetLastFrame(); }

private:
    CHeadlessDevice() : myLayer( platform::CreateHeadlessLayer() )
    {
        // Tests look at what was presented.
        myLayer->SetReadBack( true );
        setD3DLayer( myLayer.get() );
        myD3D = Direct3DCreate9( D3D_SDK_VERSION );
        myD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetActiveWindow(),
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr, &myDevice );
    }
    ~CHeadlessDevice()
    {
        if( myDevice != nullptr )
            myDevice->Release();
        myD3D->Release();
        myLayer->ReleaseCurrent();
        setD3DLayer( nullptr );
    }

    std::unique_ptr<platform::CGLLayer> myLayer;
    IDirect3D9* myD3D = nullptr;
    IDirect3DDevice9* myDevice = nullptr;
};

} // namespace testsupport

#endif
