/*
 * Builds and disposes of texture records. The constructor takes the texture size from the picture
 * size through calcTextureSize. SetTexture then replaces that size with the device's placement
 * whenever a real texture is given. The held size is where picture and texture overlap. The
 * releaser frees the device texture before deleting the record.
 */
#include "ceng/gfx/d3d/d3dtexture.h"

#include <algorithm>

#include "Direct3D/d3d_texture.h"

namespace ceng {

CD3DTexture::CD3DTexture( IDirect3DTexture9* texture, int w, int h, const std::string& file, bool paged )
    : myTexture( nullptr ),
      myWidth( w ),
      myHeight( h ),
      myFilename( file ),
      myTextureWidth( static_cast<int>( calcTextureSize( static_cast<unsigned>( std::max( w, 0 ) ) ) ) ),
      myTextureHeight( static_cast<int>( calcTextureSize( static_cast<unsigned>( std::max( h, 0 ) ) ) ) ),
      myPaged( paged )
{
    SetTexture( texture );
}

void CD3DTexture::SetTexture( IDirect3DTexture9* texture )
{
    myTexture = texture;
    if( texture == nullptr )
        return;
    const D3DTexturePlacement placement = d3dTexturePlacement( texture );
    myTextureWidth = static_cast<int>( placement.width );
    myTextureHeight = static_cast<int>( placement.height );
}

CD3DTexture::~CD3DTexture() = default;

int CD3DTexture::GetHeldWidth() const
{
    // For example, a 1500-pixel-wide picture on a 1024-wide texture holds 1024, and a width of -5
    // holds 0.
    return std::max( std::min( myWidth, myTextureWidth ), 0 );
}

int CD3DTexture::GetHeldHeight() const
{
    return std::max( std::min( myHeight, myTextureHeight ), 0 );
}

void CD3DTextureReleaser::operator()( CD3DTexture* texture ) const
{
    if( texture == nullptr )
        return;
    if( texture->myTexture != nullptr )
        texture->myTexture->Release();
    delete texture;
}

} // namespace ceng
