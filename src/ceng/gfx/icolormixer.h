#ifndef CENG_GFX_ICOLORMIXER_H
#define CENG_GFX_ICOLORMIXER_H

#include "ceng/utils/math/color.h"

namespace ceng {

/// Combines one pixel of a brush stamp with the pixel already on the surface. Surfaces call it
/// for every pixel a stamp covers (IBrushBlittingInterface::DrawTo).
class IColorMixer
{
public:
    virtual ~IColorMixer() = default;

    /// The new pixel. src is the drawing colour whose alpha is the stamp's coverage there
    /// (0 to 255), dst the pixel already on the surface, maxAlpha the drawing colour's alpha,
    /// which caps how opaque a stroke may become.
    virtual CColor<unsigned char> MixColors( const CColor<unsigned char>& src, const CColor<unsigned char>& dst,
                                             unsigned char maxAlpha ) = 0;
};

} // namespace ceng

#endif
