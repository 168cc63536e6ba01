#ifndef CENG_GFX_IPIXEL_H
#define CENG_GFX_IPIXEL_H

#include <string>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/containers/array2d.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CAlphaSurface;
class IColorMixer;
class IPixel;

/// Stamps brush masks into one kind of surface. Each kind of surface hands out one shared
/// instance; the stroke brush calls it.
class IBrushBlittingInterface
{
public:
    virtual ~IBrushBlittingInterface() = default;

    /// Stamps the alpha mask, centred on position (destination pixels), in the colour into dst,
    /// combining each covered pixel with the mixer; maxAlpha caps the stamp's alpha (0..255).
    virtual void DrawTo( IPixel* dst, CAlphaSurface* stamp, const CPoint<int>& position,
                         const CColor<unsigned char>& colour, IColorMixer* mixer, unsigned char maxAlpha ) = 0;
};

/// An image the engine draws with: every image and the screen. Sizes and positions are in
/// image pixels; the visible part is the clip rectangle. Surfaces come from ceng::Gfx and go
/// back through Gfx::FreeImage, never deleted directly.
class IPixel
{
public:
    /// Drawing-state keys for SetState.
    enum StateKey
    {
        state_zoomability = 0x80, ///< bool: blits to the screen pass through the camera (on by default)
        state_tint = 0x81,        ///< CColor<unsigned char>: red, green, blue modulating the image (white by default)
        state_save_width = 0x82,  ///< int: the width in pixels SaveTo gives the picture; changes no drawing
        state_save_height = 0x83  ///< int: the height in pixels SaveTo gives the picture; changes no drawing
    };

    virtual ~IPixel() = default;

    /// The process-wide null surface: draws nothing, holds nothing. Never delete it.
    static IPixel* CreateNull();

    /// True only for the null surface.
    virtual bool IsNull() const { return false; }
    /// 0 for the null surface, 2 for the Direct3D-style surfaces.
    virtual int GetType() const = 0;
    /// True when the surface has no pixels to draw.
    virtual bool IsEmpty() const = 0;
    /// Writes one pixel at (x, y).
    virtual void PutPixel( int x, int y, CColor<unsigned char> colour ) = 0;
    /// Reads the pixel at (x, y).
    virtual CColor<unsigned char> GetPixel( int x, int y ) const = 0;
    /// Clears the rectangle to transparent black.
    virtual void Clean( const CRect<int>& rect ) = 0;
    /// Width of the visible part (the clip rectangle), in pixels.
    virtual int GetWidth() const = 0;
    /// Height of the visible part, in pixels.
    virtual int GetHeight() const = 0;
    /// Makes the surface draw at w x h pixels; returns the surface to use from then on.
    virtual IPixel* Resize( int w, int h ) = 0;
    /// Sets the drawing scale (1 is natural size). Does nothing here.
    virtual void SetScale( float, float ) {}
    /// Sets the drawing rotation in degrees; returns the surface to use.
    virtual IPixel* Rotate( float degrees ) = 0;
    /// Sets the drawing opacity (0 transparent to 255 opaque); returns the surface to use.
    virtual IPixel* SetAlpha( unsigned char alpha ) = 0;
    /// A surface showing the same image.
    virtual IPixel* Clone() const = 0;
    /// A copy of every pixel of the image.
    virtual CArray2D<CColor<unsigned char> > GetPixelData() = 0;
    /// Draws the whole visible part at (0, 0) of dst. False when nothing was drawn.
    virtual bool BlitTo( IPixel* dst ) const = 0;
    /// Draws the source part into the destination rectangle of dst. False when nothing was drawn.
    virtual bool BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect ) const = 0;
    /// As above; src is in logical pixels, multiplied by sourceScale to address the image
    /// (2.0 for an image loaded from its double-resolution file).
    virtual bool BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect, float sourceScale ) const = 0;
    /// The object that stamps brush masks into this kind of surface, or null.
    virtual IBrushBlittingInterface* GetBrushBlittingInterface() = 0;
    /// Selects the visible part of the image.
    virtual void SetClipRect( const CRect<int>& rect ) = 0;
    virtual CRect<int> GetClipRect() const = 0;
    /// True when the visible part differs from the whole image.
    virtual bool IsClipRectSet() const = 0;
    /// Width of the whole image, in pixels.
    virtual int GetRealWidth() const = 0;
    /// Height of the whole image, in pixels.
    virtual int GetRealHeight() const = 0;
    /// Left edge of the visible part.
    virtual int GetClipX() const = 0;
    /// Top edge of the visible part.
    virtual int GetClipY() const = 0;
    /// Sets a drawing state (see StateKey); other keys are ignored. Does nothing here.
    virtual void SetState( int, const CAnyContainer& ) {}
    /// True when drawn onto the screen through the camera (state_zoomability). False here.
    virtual bool IsZoomable() const { return false; }
    /// Writes the image to a file. False here: nothing written.
    virtual bool SaveTo( const std::string& ) { return false; }
    /// The file the image came from; "" here.
    virtual std::string GetFilename() const { return ""; }
    /// Presents what was drawn (the screen). Does nothing here.
    virtual void Flip() {}
    /// Notes a changed rectangle. Does nothing here, and no surface overrides it.
    virtual void AddRect( const CRect<int>& ) {}
};

/// The null surface: answers every request with nothing, so drawing code never tests for a
/// missing image. Get the one instance with IPixel::CreateNull().
class CPixelNull : public IPixel
{
public:
    bool IsNull() const override { return true; }
    int GetType() const override { return 0; }
    bool IsEmpty() const override { return true; }
    void PutPixel( int, int, CColor<unsigned char> ) override {}
    /// The colour key, magenta.
    CColor<unsigned char> GetPixel( int, int ) const override;
    void Clean( const CRect<int>& ) override {}
    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    IPixel* Resize( int, int ) override { return CreateNull(); }
    void SetScale( float, float ) override {}
    IPixel* Rotate( float ) override { return CreateNull(); }
    IPixel* SetAlpha( unsigned char ) override { return CreateNull(); }
    IPixel* Clone() const override { return CreateNull(); }
    /// An empty (0 x 0) array.
    CArray2D<CColor<unsigned char> > GetPixelData() override;
    bool BlitTo( IPixel* ) const override { return false; }
    bool BlitTo( IPixel*, const CRect<int>&, const CRect<int>& ) const override { return false; }
    bool BlitTo( IPixel*, const CRect<int>&, const CRect<int>&, float ) const override { return false; }
    IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }
    void SetClipRect( const CRect<int>& ) override {}
    CRect<int> GetClipRect() const override { return CRect<int>( 0, 0, 0, 0 ); }
    bool IsClipRectSet() const override { return false; }
    int GetRealWidth() const override { return 0; }
    int GetRealHeight() const override { return 0; }
    int GetClipX() const override { return 0; }
    int GetClipY() const override { return 0; }
    void SetState( int, const CAnyContainer& ) override {}
    bool SaveTo( const std::string& ) override { return false; }
    std::string GetFilename() const override { return ""; }
    void Flip() override {}
    void AddRect( const CRect<int>& ) override {}

private:
    friend class IPixel;
    CPixelNull() = default;
};

} // namespace ceng

#endif
