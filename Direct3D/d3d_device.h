#ifndef DIRECT3D_D3D_DEVICE_H
#define DIRECT3D_D3D_DEVICE_H

// The Direct3D 9 device subset on OpenGL ES 1.1. Every object here is an empty handle in
// front of one process-wide GL state; nothing is reference-counted, and Release deletes the
// handle at once (the GL state stays). Calls return D3D_OK or D3DERR_INVALIDCALL.
//
// Frame order: BeginScene, then per sprite SetTexture and DrawPrimitiveUP, then EndScene and
// Present. Quads are kept and drawn together, one GL call for each run of quads on one
// texture; the frame shows them as if each had been drawn when it was asked for. Quads use the 24-byte vertex: x, y, z floats (x is the engine's vertical
// coordinate 0..320, y its horizontal coordinate 0..480), a colour word whose bytes are red,
// green, blue, alpha, then u, v floats.

#include "Direct3D/d3d_types.h"

namespace platform {
class CGLLayer;
}

class IDirect3DTexture9;

/// Stores the platform's GL layer (not owned) the device will draw on. Call before CreateDevice.
void setD3DLayer( platform::CGLLayer* layer );

/// Drawless (true): from now on the device needs no GL layer and makes no GL context, draws and
/// presents nothing, and textures keep their pixels in memory only; for a run that shows and
/// saves no picture. A texture made while drawless is never drawn. Off at start.
void setD3DDrawless( bool drawless );

/// What the device has asked of GL so far: texture binds, draw calls and quads drawn.
D3DDrawCounts d3dDrawCounts();

/// The window handle the device is created for: always null here (the device ignores it).
HWND GetActiveWindow();

/// A drawing device: one textured quad at a time into the frame, then Present.
class IDirect3DDevice9
{
public:
    /// Makes the context current, binds the frame, loads the projection for the current screen
    /// direction and clears the frame to (0, 0, 0, 0). D3D_OK.
    HRESULT BeginScene();
    /// Does nothing. D3D_OK.
    HRESULT EndScene();
    /// Makes the context current and hands the frame to the GL layer to show. D3D_OK.
    HRESULT Present( const RECT* source, const RECT* dest, HWND window, const RGNDATA* dirty );
    /// Does nothing (BeginScene clears). D3D_OK.
    HRESULT Clear( DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil );
    /// The device is never lost. D3D_OK.
    HRESULT TestCooperativeLevel();
    /// Does nothing. D3D_OK.
    HRESULT Reset( D3DPRESENT_PARAMETERS* parameters );
    /// The engine's screen: X 0, Y 0, 480 x 320 pixels, depth 0..1, whatever the screen scale.
    /// D3DERR_INVALIDCALL for a null record.
    HRESULT GetViewport( D3DVIEWPORT9* viewport );
    /// Stores the world (256), view (2) or projection (3) matrix; drawing never uses them.
    /// Other states are ignored. D3DERR_INVALIDCALL for a null matrix.
    HRESULT SetTransform( D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix );
    /// States are fixed at set-up: does nothing. D3D_OK.
    HRESULT SetRenderState( D3DRENDERSTATETYPE state, DWORD value );
    /// States are fixed at set-up: does nothing. D3D_OK.
    HRESULT SetSamplerState( DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value );
    /// Binds the texture for drawing, first uploading the rows written since the last bind.
    /// The stage is ignored. D3DERR_INVALIDCALL for null (the binding stays as it was).
    HRESULT SetTexture( DWORD stage, IDirect3DTexture9* texture );
    /// Draws one quad (four vertices of 24 bytes, a triangle strip; copied) with the bound
    /// texture when count > 0, at the latest at the next change of binding or Present; count 0
    /// draws nothing. D3DERR_INVALIDCALL unless type is D3DPT_TRIANGLESTRIP,
    /// data is not null and stride is 24.
    HRESULT DrawPrimitiveUP( D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride );
    /// Deletes this handle. 0.
    ULONG Release();

private:
    friend class IDirect3D9;
    IDirect3DDevice9() = default;
    ~IDirect3DDevice9() = default;
};

/// The entry object that makes devices.
class IDirect3D9
{
public:
    /// D3D_OK; the mode record is left as it was.
    HRESULT GetAdapterDisplayMode( UINT adapter, D3DDISPLAYMODE* mode );
    /// Sets up GL once (context, fixed states, framebuffer object on the layer) and stores a
    /// new device in *device. All other arguments are ignored. D3DERR_INVALIDCALL (and an
    /// "[ERROR]" line in the log) when device is null or the GL set-up failed; *device is then
    /// left null. A second call makes no second context.
    HRESULT CreateDevice( UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice9** device );
    /// Deletes this handle. 0.
    ULONG Release();

private:
    friend IDirect3D9* Direct3DCreate9( UINT version );
    IDirect3D9() = default;
    ~IDirect3D9() = default;
};

/// A new IDirect3D9; the version is ignored. Never fails.
IDirect3D9* Direct3DCreate9( UINT version );

/// The sprite batch object of the published interface; it draws nothing here.
class ID3DXSprite
{
public:
    /// Does nothing. D3D_OK.
    HRESULT End();
    /// Deletes the object. 0.
    ULONG Release();

private:
    friend HRESULT D3DXCreateSprite( IDirect3DDevice9*, ID3DXSprite** );
    ID3DXSprite() = default;
    ~ID3DXSprite() = default;
};

/// The line object of the published interface; debug lines are not drawn on this device.
class ID3DXLine
{
public:
    /// Does nothing. D3D_OK.
    HRESULT Begin();
    /// Does nothing. D3D_OK.
    HRESULT Draw( const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour );
    /// Does nothing. D3D_OK.
    HRESULT End();
    /// Deletes the object. 0.
    ULONG Release();

private:
    friend HRESULT D3DXCreateLine( IDirect3DDevice9*, ID3DXLine** );
    ID3DXLine() = default;
    ~ID3DXLine() = default;
};

/// Stores a new sprite object in *sprite. D3DERR_INVALIDCALL when sprite is null or already
/// holds an object.
HRESULT D3DXCreateSprite( IDirect3DDevice9* device, ID3DXSprite** sprite );
/// Stores a new line object in *line. D3DERR_INVALIDCALL when line is null or already holds one.
HRESULT D3DXCreateLine( IDirect3DDevice9* device, ID3DXLine** line );

typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef ID3DXSprite* LPD3DXSPRITE;
typedef ID3DXLine* LPD3DXLINE;

#endif
