#ifndef CENG_GFX_D3D_GFXFACTORYD3D_H
#define CENG_GFX_D3D_GFXFACTORYD3D_H

#include "ceng/gfx/gfx.h"

namespace ceng {

/// The graphics factory of the Direct3D-style device: images and buffers through the texture
/// cache. The graphics task installs it with Gfx::SetFactory.
class CGfxFactoryD3D : public CGfxFactory
{
public:
    /// A new w x h buffer; the colour is not applied (the buffer starts transparent).
    IPixel* NewImage( int w, int h, CColor<unsigned char> colour ) override;
    /// A new w x h buffer; the null surface when the device refuses it.
    IPixel* NewBuffer( int w, int h ) override;
    /// A new w x h buffer on a texture page shared with other such buffers (one of its own
    /// when it is larger than a page); the null surface when the device refuses it.
    IPixel* NewSharedBuffer( int w, int h ) override;
    /// The file's image through the texture cache; the null surface when it cannot be read.
    IPixel* LoadImage( const std::string& file, CColor<unsigned char> colourKey ) override;
    /// The recoloured picture through the texture cache, made once and shared
    /// (D3D_LoadRecolouredImage).
    IPixel* LoadRecolouredImage( const std::string& file, const CRecolouring& recolouring ) override;
    /// The size the file's PNG or JPEG header gives.
    bool ReadImageSize( const std::string& file, int& w, int& h ) override;
    /// A new empty surface (it draws nothing); the image is not copied.
    IPixel* CopyImage( IPixel* image ) override;
    /// A new surface on the texture of a cached picture (D3D_ShareImage).
    IPixel* ShareImage( const IPixel& image ) override;
    /// Null: fonts are made by the font loaders.
    CFont* LoadFont( const std::string& file ) override;
    void PreloadImage( const std::string& file ) override;
    void UnloadImage( const std::string& file ) override;
    /// A new surface on each texture of the cache's files.
    std::vector<IPixel*> HoldLoadedImages() override;
    /// Deletes the surface; nothing for null or the null surface.
    void FreeImage( IPixel* image ) override;
    /// Does nothing.
    void FreeFont( CFont* font ) override;
};

} // namespace ceng

#endif
