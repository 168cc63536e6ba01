#ifndef CENG_GFX_D3D_PIXELD3D_H
#define CENG_GFX_D3D_PIXELD3D_H

#include <string>

#include "ceng/gfx/ipixel.h"
#include "ceng/utils/containers/staticarray.h"

namespace ceng {

class CD3DTexture;
class CPixelScreenD3D;

/// An image or off-screen buffer on the Direct3D-style device. It holds one texture record
/// of the texture cache and draws as one textured, tinted, rotated quad onto the screen, or
/// copies pixels into another surface. Pixel words written and read by the CPU are 0xAARRGGBB
/// colours over memory laid out red, green, blue, alpha, so red and blue come out exchanged;
/// callers know this. Engine thread only.
class CPixelD3D : public IPixel
{
public:
    /// Stamps brush masks into Direct3D-style surfaces.
    class CBrushBlittingInterfaceD3D : public IBrushBlittingInterface
    {
    public:
        /// Stamps the mask centred on position x its scale, clipped to dst; nothing for a null
        /// or null-surface destination, a missing stamp or mixer, or a stamp wholly outside.
        void DrawTo( IPixel* dst, CAlphaSurface* stamp, const CPoint<int>& position,
                     const CColor<unsigned char>& colour, IColorMixer* mixer, unsigned char maxAlpha ) override;
    };

    /// An empty surface: no record, no size; draws nothing.
    CPixelD3D();
    /// A surface showing the whole picture of record (owned through the texture cache).
    explicit CPixelD3D( CD3DTexture* record );
    /// As above, remembering the file; the colour key is not used. gameUse: the surface is the
    /// game's own use of the cached picture (loaded outside any load budget), counted so in the
    /// texture cache, as are its clones.
    CPixelD3D( CD3DTexture* record, CColor<unsigned char> colourKey, const std::string& file, bool gameUse = false );
    /// Hands the record back to the texture cache.
    ~CPixelD3D() override;
    CPixelD3D& operator=( const CPixelD3D& ) = delete;

    /// 2.
    int GetType() const override { return 2; }
    /// True without a record or without a device texture (released for a device reset).
    bool IsEmpty() const override;
    /// Writes the colour's 0xAARRGGBB word at (x, y) of the texture (the clip origin is not
    /// added); the last column and row of the visible part, and anything outside the texture,
    /// are left unchanged.
    void PutPixel( int x, int y, CColor<unsigned char> colour ) override;
    /// Transparent black: pixels are not read back one by one.
    CColor<unsigned char> GetPixel( int x, int y ) const override;
    /// Zero-fills rect (relative to the clip origin), cut at the texture; the clip rectangle
    /// itself clears the whole texture.
    void Clean( const CRect<int>& rect ) override;
    int GetWidth() const override { return myClipRect.w; }
    int GetHeight() const override { return myClipRect.h; }
    /// Draws at w x h pixels from now on (a scale on the picture's size). Returns this.
    IPixel* Resize( int w, int h ) override;
    void SetScale( float x, float y ) override;
    /// Draws turned by degrees from now on. Returns this.
    IPixel* Rotate( float degrees ) override;
    /// Draws with the opacity alpha (0..255) from now on. Returns this.
    IPixel* SetAlpha( unsigned char alpha ) override;
    /// A new surface on the same cached picture (one more use of it), drawn as this one is: its
    /// clip, scale, turn, tint and zoomability. This surface itself for one whose record the
    /// texture cache does not hold (an off-screen buffer's pixels are its own).
    IPixel* Clone() const override;
    /// Every pixel of the picture as 0xAARRGGBB words; pixels the texture does not hold (a
    /// picture above 1024) are transparent black. 0 x 0 for an empty surface.
    CArray2D<CColor<unsigned char> > GetPixelData() override;
    bool BlitTo( IPixel* dst ) const override;
    bool BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect ) const override;
    /// Onto the screen: one quad through the camera (when zoomable), scaled, turned about its
    /// centre and tinted; nothing drawn but true while "d3d_use_sprite_device" is on. Into a
    /// Direct3D-style surface: an unscaled pixel copy of equal-sized rectangles. False when
    /// this surface or the destination is empty, null or the null surface.
    bool BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect, float sourceScale ) const override;
    /// The one shared stamping object of these surfaces.
    IBrushBlittingInterface* GetBrushBlittingInterface() override;
    /// Sets the visible part, unchecked.
    void SetClipRect( const CRect<int>& rect ) override { myClipRect = rect; }
    CRect<int> GetClipRect() const override { return myClipRect; }
    bool IsClipRectSet() const override { return myClipRect != myFullRect; }
    int GetRealWidth() const override { return myFullRect.w; }
    int GetRealHeight() const override { return myFullRect.h; }
    int GetClipX() const override { return myClipRect.x; }
    int GetClipY() const override { return myClipRect.y; }
    /// 0x80 zoomability (bool), 0x81 tint (colour; its alpha is not used), 0x82 and 0x83 the
    /// width and height of a saved picture (int); others ignored.
    void SetState( int key, const CAnyContainer& value ) override;
    bool IsZoomable() const override { return myZoomable; }
    /// Writes the picture as a PNG into the player's folder (by the save path rule): the whole
    /// image, or, once a save width and height (both above 0) are set, the visible part
    /// scaled to that size (nearest pixel). False unless the name ends in "png" (lower case),
    /// or when the file cannot be written.
    bool SaveTo( const std::string& file ) override;
    /// The record's file, else the surface's own name.
    std::string GetFilename() const override;

    /// False here; true for the screen.
    virtual bool IsScreen() const { return false; }
    /// rect moved by the clip origin, its width and height cut at the clip rectangle's right
    /// and bottom edges (not at the left or top).
    virtual CRect<int> GetBlitRect( const CRect<int>& rect ) const;

    /// The texture record, or null.
    CD3DTexture* GetTextureRecord() const { return myTexture; }

protected:
    CD3DTexture* myTexture;
    CRect<int> myClipRect;
    CRect<int> myFullRect;
    std::string myFilename;
    /// Radians.
    float myRotation;
    float myScaleX;
    float myScaleY;
    bool myZoomable;
    /// Blue, green, red, alpha, each 0..1.
    CStaticArray<float, 4> myTint;
    /// The size SaveTo gives the picture; 0 keeps the image's own.
    int mySaveWidth;
    int mySaveHeight;
    bool myGameUse;

private:
    // Memberwise: only Clone makes one, once it has counted the record's use.
    CPixelD3D( const CPixelD3D& ) = default;

    bool HasDeviceTexture() const;
    bool BlitToScreen( CPixelScreenD3D& screen, const CRect<int>& src, const CRect<int>& dstRect,
                       float sourceScale ) const;
    bool BlitToSurface( CPixelD3D& dst, const CRect<int>& src, const CRect<int>& dstRect ) const;
};

} // namespace ceng

#endif
