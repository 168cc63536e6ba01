#ifndef CENG_GFX_ICOLORMIXER_H
#define CENG_GFX_ICOLORMIXER_H

#include <cstdint>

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

    /// One row of a stamp: each of the count pixel words (0xAARRGGBB) whose coverage (the
    /// low byte of its entry) is not 0 becomes MixColors of colour, with that coverage as its
    /// alpha, over the pixel. The same pixels as MixColors one by one; mixers override it to
    /// mix whole rows without a call per pixel.
    virtual void MixRow( const unsigned int* coverage, int count, const CColor<unsigned char>& colour,
                         unsigned char maxAlpha, std::uint32_t* words )
    {
        CColor<unsigned char> src( colour );
        for( int i = 0; i < count; ++i )
        {
            src.a = static_cast<unsigned char>( coverage[ i ] & 0xFFu );
            if( src.a != 0 )
                words[ i ] = MixColors( src, CColor<unsigned char>( words[ i ] ), maxAlpha ).Get32();
        }
    }
};

} // namespace ceng

#endif
