/*
 * Implements the Direct3D 9 entry points as empty handles over the single d3dimpl::CGLState.
 * CreateDevice runs the GL set-up through Initialise. BeginScene and Present bracket a frame
 * through BeginFrame and PresentFrame. SetTexture binds through BindForDrawing, and
 * DrawPrimitiveUP queues one quad at a time for batched drawing. Most other calls succeed without
 * doing anything, and Release deletes only the handle, never the shared GL state.
 */
#include "Direct3D/d3d_device.h"

#include <cstring>

#include "Direct3D/d3d_gl_state.h"
#include "Direct3D/d3d_texture.h"
#include "Direct3D/d3d_texture_impl.h"
#include "Direct3D/screen_direction.h"
#include "ceng/utils/logger/logger.h"

void setD3DLayer( platform::CGLLayer* layer )
{
    d3dimpl::CGLState::Get().SetLayer( layer );
}

void setD3DDrawless( bool drawless )
{
    d3dimpl::CGLState::Get().SetDrawless( drawless );
}

HWND GetActiveWindow()
{
    return nullptr;
}

IDirect3D9* Direct3DCreate9( UINT )
{
    return new IDirect3D9;
}

HRESULT IDirect3D9::GetAdapterDisplayMode( UINT, D3DDISPLAYMODE* )
{
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice( UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9** device )
{
    if( device == nullptr )
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    // While drawless, Initialise returns true without any GL set-up, so a drawless run still gets
    // a device; once set-up has run, later calls return its stored result.
    if( !d3dimpl::CGLState::Get().Initialise() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] CreateDevice: the OpenGL ES set-up failed; no device\n" );
        return D3DERR_INVALIDCALL;
    }
    *device = new IDirect3DDevice9;
    return D3D_OK;
}

ULONG IDirect3D9::Release()
{
    delete this;
    return 0;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    d3dimpl::CGLState& state = d3dimpl::CGLState::Get();
    // MakeCurrent fails while drawless or before a context exists; the frame is then neither
    // started nor cleared, yet D3D_OK is still returned.
    if( state.MakeCurrent() )
        state.BeginFrame( getScreenDirection() );
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present( const RECT*, const RECT*, HWND, const RGNDATA* )
{
    d3dimpl::CGLState& state = d3dimpl::CGLState::Get();
    // The result of PresentFrame is dropped, so a present the layer refused still reports D3D_OK.
    if( state.MakeCurrent() )
        state.PresentFrame();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear( DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD )
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Reset( D3DPRESENT_PARAMETERS* )
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport( D3DVIEWPORT9* viewport )
{
    if( viewport == nullptr )
        return D3DERR_INVALIDCALL;
    // The engine's landscape screen, whatever the drawable's scale.
    viewport->X = 0;
    viewport->Y = 0;
    // The GL viewport is the portrait 320 x 480 scaled by the screen scale (640 x 960 at scale 2),
    // but this always reports the unscaled 480 x 320.
    viewport->Width = 480;
    viewport->Height = 320;
    viewport->MinZ = 0.0f;
    viewport->MaxZ = 1.0f;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform( D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix )
{
    if( matrix == nullptr )
        return D3DERR_INVALIDCALL;
    // GetMatrix returns null for any state but world, view and projection; such a matrix is
    // dropped, still with D3D_OK.
    D3DMATRIX* stored = d3dimpl::CGLState::Get().GetMatrix( state );
    if( stored != nullptr )
        std::memcpy( stored, matrix, sizeof( D3DMATRIX ) );
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState( D3DRENDERSTATETYPE, DWORD )
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState( DWORD, D3DSAMPLERSTATETYPE, DWORD )
{
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture( DWORD, IDirect3DTexture9* texture )
{
    if( texture == nullptr )
        return D3DERR_INVALIDCALL;
    d3dimpl::BindForDrawing( *texture->GetData() );
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP( D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride )
{
    // The stride must equal quad_vertex_bytes (24) because QueueQuad copies vertices at exactly
    // that spacing.
    if( type != D3DPT_TRIANGLESTRIP || data == nullptr || stride != d3dimpl::quad_vertex_bytes )
        return D3DERR_INVALIDCALL;
    if( count == 0 )
        return D3D_OK;
    d3dimpl::CGLState& state = d3dimpl::CGLState::Get();
    // IsReady stays false while drawless or until set-up succeeded, so such quads are dropped
    // silently with D3D_OK rather than reported.
    if( !state.IsReady() || !state.MakeCurrent() )
        return D3D_OK;
    // Whatever the count, one quad: four vertices, drawn with the quads after it until the
    // binding or the frame changes.
    state.QueueQuad( static_cast<const uint8_t*>( data ) );
    return D3D_OK;
}

D3DDrawCounts d3dDrawCounts()
{
    // Counts grow from process start, across frames and devices.
    return d3dimpl::CGLState::Get().GetCounts();
}

ULONG IDirect3DDevice9::Release()
{
    // Only the handle goes; the context, framebuffer and queued quads stay in CGLState.
    delete this;
    return 0;
}

HRESULT ID3DXSprite::End()
{
    return D3D_OK;
}

ULONG ID3DXSprite::Release()
{
    delete this;
    return 0;
}

HRESULT ID3DXLine::Begin()
{
    return D3D_OK;
}

HRESULT ID3DXLine::Draw( const D3DXVECTOR2*, DWORD, D3DCOLOR )
{
    return D3D_OK;
}

HRESULT ID3DXLine::End()
{
    return D3D_OK;
}

ULONG ID3DXLine::Release()
{
    delete this;
    return 0;
}

HRESULT D3DXCreateSprite( IDirect3DDevice9*, ID3DXSprite** sprite )
{
    // The out-pointer must arrive null; a caller that leaves it uninitialised gets
    // D3DERR_INVALIDCALL.
    if( sprite == nullptr || *sprite != nullptr )
        return D3DERR_INVALIDCALL;
    *sprite = new ID3DXSprite;
    return D3D_OK;
}

HRESULT D3DXCreateLine( IDirect3DDevice9*, ID3DXLine** line )
{
    if( line == nullptr || *line != nullptr )
        return D3DERR_INVALIDCALL;
    *line = new ID3DXLine;
    return D3D_OK;
}
