#ifndef PLATFORM_OVERLAY_GL_H
#define PLATFORM_OVERLAY_GL_H

#include <cstdint>

namespace platform {

/// A colour with its channels from 0 to 1, not premultiplied.
struct COverlayColour
{
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

/// One texture of the shell's overlay, in the GL layer's context. Made and drawn only while
/// ILayerOverlay::PaintOverlay runs or the context is otherwise current; destroying it deletes
/// the GL texture, so destroy it (or Release it) with the context current.
class COverlayTexture
{
public:
    COverlayTexture() = default;
    ~COverlayTexture() { Release(); }
    COverlayTexture( const COverlayTexture& ) = delete;
    COverlayTexture& operator=( const COverlayTexture& ) = delete;

    /// Uploads widthPx x heightPx pixels, rows top to bottom: RGBA with premultiplied colour
    /// (bytesPerPixel 4) or RGB (3). A size that is no power of two is padded. False when the
    /// size or the data is unusable or GL refuses.
    bool Upload( int widthPx, int heightPx, int bytesPerPixel, const uint8_t* pixels );
    /// True once uploaded.
    bool IsReady() const { return myName != 0; }
    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }

    /// Draws the texture's pixel rectangle (sx, sy, sw, sh) over the overlay rectangle (x, y,
    /// w, h), tinted by colour (its alpha fades the whole). Nothing before the upload.
    void Draw( float x, float y, float w, float h, float sx, float sy, float sw, float sh, COverlayColour colour ) const;
    /// Draws the whole texture over (x, y, w, h).
    void Draw( float x, float y, float w, float h, COverlayColour colour ) const;
    /// Deletes the GL texture (the context must be current).
    void Release();

private:
    unsigned int myName = 0;
    int myWidth = 0;
    int myHeight = 0;
    int myTextureWidth = 0;
    int myTextureHeight = 0;
};

/// Fills the overlay rectangle (x, y, w, h) with colour, blended by its alpha.
void FillOverlayRect( float x, float y, float w, float h, COverlayColour colour );

/// Turns what is painted next by a half turn about the screen's centre (the reversed screen),
/// or back (false).
void TurnOverlay( bool reversed );

} // namespace platform

#endif
