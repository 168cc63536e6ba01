#ifndef CENG_GFX_ALPHASURFACE_H
#define CENG_GFX_ALPHASURFACE_H

#include <string>
#include <vector>

namespace ceng {

/// A grey-level mask, one coverage value a pixel (0 none .. 255 full): a brush stamp.
class CAlphaSurface
{
public:
    /// A w x h mask of zeros; pitch w, no file name, scale 1. A negative size counts as 0.
    CAlphaSurface( int w, int h );

    /// The value at (x, y); 0 outside the mask.
    unsigned int at( int x, int y ) const;

    /// myWidth x myHeight values, row after row, myPitch values apart.
    std::vector<unsigned int> myData;
    /// Size in pixels.
    int myWidth;
    int myHeight;
    /// Values a row; equal to the width.
    int myPitch;
    /// The image file the mask was read from; "" for a made one.
    std::string myFilename;
    /// 2.0 when the mask came from a double-resolution image, else 1.0: stamp positions are
    /// multiplied by it.
    float myScale;
};

/// A new mask (owned by the caller) from the alpha channel of an image file, taken from its
/// "_retina" variant with scale 2.0 on a double-resolution screen when that exists. Null when
/// the image cannot be loaded.
CAlphaSurface* LoadAlphaSurfaceFromFile( const std::string& file );

/// A new square mask (owned by the caller) holding surface turned by angle (radians) about
/// its centre, sampled bilinearly; its side is (int)(2r + 0.5), r the largest extent of the
/// turned corner (-w/2, -h/2). The source is unchanged. Null for a null source.
CAlphaSurface* RotateAlphaSurface( CAlphaSurface* surface, double angle );
/// RotateAlphaSurface into turned, which takes the new size (scale 1, no file name) and
/// reuses its storage: a brush turning for every stamp allocates nothing. An angle that is
/// not finite counts as 0.
void RotateAlphaSurfaceInto( const CAlphaSurface& surface, double angle, CAlphaSurface& turned );

} // namespace ceng

#endif
