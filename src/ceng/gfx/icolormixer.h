#ifndef CENG_GFX_ICOLORMIXER_H
#define CENG_GFX_ICOLORMIXER_H

#include "ceng/utils/math/color.h"

namespace ceng {

/// Combines a stamped brush colour with the pixel under it; the brush-stamping objects of
/// the surfaces call it once for every covered pixel.
class IColorMixer
{
public:
    virtual ~IColorMixer() = default;

    /// The colour that replaces dst when src is stamped on it. src's alpha is the stamp's
    /// coverage at that pixel (0..255); maxAlpha is the drawing colour's alpha, the cap.
    /// A coverage of 0 must give dst unchanged: stamping skips such pixels.
    virtual CColor<unsigned char> MixColors( const CColor<unsigned char>& src, const CColor<unsigned char>& dst,
                                             unsigned char maxAlpha ) = 0;
};

} // namespace ceng

#endif
