#ifndef CENG_GFX_D3D_D3DTEXTURE_H
#define CENG_GFX_D3D_D3DTEXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ceng/designpatterns/autolist.h"

class IDirect3DTexture9;

namespace ceng {

/// One device texture and what is needed to make it again after a device reset: the image
/// file it came from, or (for an off-screen buffer, which has no file) a copy of its pixels.
/// Every record is listed class-wide from construction to destruction.
class CD3DTexture : public CAutoList<CD3DTexture>
{
public:
    /// A record of a w x h image (pixels) on texture (may be null); file "" for a buffer.
    /// A paged buffer is made again on a texture page after a device reset.
    CD3DTexture( IDirect3DTexture9* texture, int w, int h, const std::string& file, bool paged = false );
    /// Leaves the class-wide list; does not release the device texture (the releaser does).
    ~CD3DTexture() override;

    /// Sets the texture and the size it holds from the device's placement of it; a null
    /// texture keeps the sizes.
    void SetTexture( IDirect3DTexture9* texture );

    /// The part of the picture the texture holds, in pixels: the picture's size cut at the
    /// texture's (pictures above 1024 pixels are cut). Every pixel access stays inside it.
    int GetHeldWidth() const;
    int GetHeldHeight() const;

    /// The device texture; null before it could be made and while it is released for a reset.
    IDirect3DTexture9* myTexture;
    /// Size of the picture in pixels.
    int myWidth;
    int myHeight;
    /// The image file; "" for an off-screen buffer.
    std::string myFilename;
    /// A buffer's pixel words (the held part, GetHeldWidth() a row) kept across a device
    /// reset; empty otherwise.
    std::vector<uint32_t> mySavedPixels;
    /// Size of the texture in pixels: the power of two the device allocates, at most 1024;
    /// for a picture on a texture page, the picture's own size (its region of the page).
    int myTextureWidth;
    int myTextureHeight;
    /// The buffer lives on a texture page.
    bool myPaged;
};

/// The one way a record is disposed of: releases its device texture, then deletes it.
struct CD3DTextureReleaser
{
    void operator()( CD3DTexture* texture ) const;
};

} // namespace ceng

#endif
