#ifndef CENG_GFX_BRUSH_CBRUSHIMAGE_H
#define CENG_GFX_BRUSH_CBRUSHIMAGE_H

#include <string>

#include "ceng/utils/math/color.h"

namespace ceng {

class CAlphaSurface;
class CSprite;
class IColorMixer;

/// One brush stamp: an alpha mask as loaded (the source) and the mask as currently turned,
/// with the centre and colour of the next stamp and the mixer that lays it on the pixels.
/// Brush images are made and owned by the brush image cache; brushes only point at them.
class CBrushImage
{
public:
    /// A 10 x 10 gradient mask (value 2 i at index i), the pencil mixer and colour
    /// (55, 68, 223, 0): something visible for a brush without files.
    CBrushImage();
    /// Frees the masks.
    ~CBrushImage();

    /// Takes the mask (owned from now on) as both source and current mask, freeing the old
    /// ones; width and height become its size. Null leaves the image without a mask.
    void SetPixelData( CAlphaSurface* mask );
    /// Frees the source and the current mask (once when they are the same).
    void FreeAllPixelData();
    /// The current mask becomes the source turned by angle (radians); width and height follow
    /// its size. Nothing without a source.
    void Rotate( float angle );
    /// The colour of the next stamp, all four channels.
    void SetDrawingColor( const CColor<unsigned char>& colour );
    /// Centre of the next stamp, in the coordinates of sprite positions.
    void SetPosition( int x, int y );
    /// Stamps the current mask centred on the position (less the target's position) into the
    /// target sprite's image through its brush blitting interface, with the colour's alpha as
    /// the cap. Nothing without a mask, an image, or an interface.
    void DrawTo( const CSprite& target );

    /// Size of the current mask in pixels (0 without one).
    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }
    /// The mixer (not owned; one of the process-wide mixers).
    void SetMixer( IColorMixer* mixer ) { myMixer = mixer; }
    IColorMixer* GetMixer() const { return myMixer; }
    /// True when the image has a source mask.
    bool HasPixelData() const { return mySourceSurface != nullptr; }
    /// Pixels of the source mask, unturned (0 without one): a stamp's cost, whatever its turn.
    int GetSourceArea() const;
    /// The file the source mask was read from; "" without a source.
    std::string GetFilename() const;

private:
    CBrushImage( const CBrushImage& ) = delete;
    CBrushImage& operator=( const CBrushImage& ) = delete;

    int myX;
    int myY;
    int myWidth;
    int myHeight;
    CAlphaSurface* myCurrentSurface;
    CAlphaSurface* mySourceSurface;
    IColorMixer* myMixer;
    CColor<unsigned char> myColor;
};

} // namespace ceng

#endif
