/*
 * The screen surface's frame cycle and its refusals. SetDevice stores the device and sprite object
 * and takes the viewport as the screen's rectangles. BeginRendering and Flip share myFrameBegun,
 * so each frame's scene is begun once by the first blit and ended once by Flip. Flip then
 * presents. The other overrides keep the screen from being blitted elsewhere, written or changed.
 */
#include "ceng/gfx/d3d/pixelscreend3d.h"

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/d3d/globald3d.h"

namespace ceng {

CPixelScreenD3D::CPixelScreenD3D() : myDevice( nullptr ), mySprite( nullptr ), myFrameBegun( false ) {}

void CPixelScreenD3D::SetDevice( IDirect3DDevice9* device, ID3DXSprite* sprite )
{
    myDevice = device;
    mySprite = sprite;
    // Without a device, or when the viewport cannot be read, the rectangles keep the values they
    // already had.
    if( device == nullptr )
        return;
    D3DVIEWPORT9 viewport{};
    if( device->GetViewport( &viewport ) != D3D_OK )
        return;
    const CRect<int> rect( static_cast<int>( viewport.X ), static_cast<int>( viewport.Y ),
                           static_cast<int>( viewport.Width ), static_cast<int>( viewport.Height ) );
    myClipRect = rect;
    myFullRect = rect;
}

void CPixelScreenD3D::BeginRendering()
{
    if( myFrameBegun || myDevice == nullptr )
        return;
    // Set before the device calls, so later blits of this frame return at the check above even
    // when Clear or BeginScene fails.
    myFrameBegun = true;
    myDevice->Clear( 0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0 );
    // A lost device gets a second look; either way the frame goes on.
    if( myDevice->TestCooperativeLevel() != D3D_OK )
        myDevice->TestCooperativeLevel();
    myDevice->BeginScene();
}

void CPixelScreenD3D::Flip()
{
    if( myDevice == nullptr || mySprite == nullptr )
        return;
    if( myFrameBegun )
    {
        // Cleared first, so the next frame's first blit begins a new scene.
        myFrameBegun = false;
        impl::CGlobalD3D* global = impl::CGlobalD3D::GetSingletonPtr();
        if( global->myUseSpriteDevice )
            mySprite->End();
        if( !global->myDebugLines.IsEmpty() )
        {
            ID3DXLine* line = nullptr;
            // A line object is made and released for each frame with debug lines; if it cannot be
            // made, the lines are skipped but the scene still ends.
            if( D3DXCreateLine( myDevice, &line ) == D3D_OK )
            {
                line->Begin();
                global->myDebugLines.RenderTo( line );
                line->End();
                line->Release();
            }
        }
        myDevice->EndScene();
    }
    myDevice->Present( nullptr, nullptr, nullptr, nullptr );
}

bool CPixelScreenD3D::BlitTo( IPixel* ) const
{
    return true;
}

bool CPixelScreenD3D::BlitTo( IPixel*, const CRect<int>&, const CRect<int>& ) const
{
    return true;
}

void CPixelScreenD3D::PutPixel( int, int, CColor<unsigned char> ) {}

void CPixelScreenD3D::Clean( const CRect<int>& ) {}

void CPixelScreenD3D::SetState( int, const CAnyContainer& ) {}

IPixel* CPixelScreenD3D::Resize( int, int )
{
    return this;
}

IPixel* CPixelScreenD3D::Rotate( float )
{
    return this;
}

IPixel* CPixelScreenD3D::SetAlpha( unsigned char )
{
    return this;
}

IPixel* CPixelScreenD3D::Clone() const
{
    return const_cast<CPixelScreenD3D*>( this );
}

bool CPixelScreenD3D::SaveTo( const std::string& )
{
    return false;
}

} // namespace ceng
