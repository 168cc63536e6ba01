/*
 * Connects the engine's graphics factory to the Direct3D texture-cache functions, mostly by
 * forwarding arguments to a D3D_ function. Plain images and buffers both come from D3D_NewBuffer,
 * and shared buffers come from D3D_NewPagedBuffer. CopyImage, LoadFont and FreeFont do no device
 * or cache work.
 */
#include "ceng/gfx/d3d/gfxfactoryd3d.h"

#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/d3d/texturecache.h"

namespace ceng {

IPixel* CGfxFactoryD3D::NewImage( int w, int h, CColor<unsigned char> )
{
    return D3D_NewBuffer( w, h );
}

IPixel* CGfxFactoryD3D::NewBuffer( int w, int h )
{
    return D3D_NewBuffer( w, h );
}

IPixel* CGfxFactoryD3D::NewSharedBuffer( int w, int h )
{
    return D3D_NewPagedBuffer( w, h );
}

IPixel* CGfxFactoryD3D::LoadImage( const std::string& file, CColor<unsigned char> colourKey )
{
    return D3D_LoadImage( file, colourKey );
}

IPixel* CGfxFactoryD3D::LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring )
{
    return D3D_LoadRecolouredImage( file, recolouring );
}

bool CGfxFactoryD3D::ReadImageSize( const std::string& file, int& w, int& h )
{
    return D3D_ReadImageSize( file, w, h );
}

IPixel* CGfxFactoryD3D::CopyImage( IPixel* )
{
    return new CPixelD3D();
}

IPixel* CGfxFactoryD3D::ShareImage( const IPixel& image )
{
    return D3D_ShareImage( image );
}

CFont* CGfxFactoryD3D::LoadFont( const std::string& )
{
    return nullptr;
}

void CGfxFactoryD3D::PreloadImage( const std::string& file )
{
    D3D_PreloadImage( file );
}

void CGfxFactoryD3D::UnloadImage( const std::string& file )
{
    D3D_UnloadImage( file );
}

std::vector<IPixel*> CGfxFactoryD3D::HoldLoadedImages()
{
    return D3D_HoldCachedImages();
}

void CGfxFactoryD3D::FreeImage( IPixel* image )
{
    if( image == nullptr || image->IsNull() )
        return;
    // When the image is a CPixelD3D, its destructor hands the texture back through
    // D3D_ReleaseTexture.
    delete image;
}

void CGfxFactoryD3D::FreeFont( CFont* ) {}

} // namespace ceng
