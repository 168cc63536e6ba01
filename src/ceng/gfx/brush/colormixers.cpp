#include "ceng/gfx/brush/colormixers.h"

#include <algorithm>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/icolormixer.h"

namespace ceng {

namespace {

typedef CColor<unsigned char> Color;

// dst with the stamp's colour laid over it by the stamp's coverage (its alpha); a black pixel
// takes the stamp's colour outright, so a fresh stroke on a cleared buffer is not darkened at
// its edges. The alpha stays dst's.
Color MixRgb( const Color& src, const Color& dst )
{
    Color out( dst );
    if( dst.r == 0 && dst.g == 0 && dst.b == 0 )
    {
        out.r = src.r;
        out.g = src.g;
        out.b = src.b;
        return out;
    }
    const float s = src.a / 255.0f;
    out.r = static_cast<unsigned char>( dst.r * ( 1.0f - s ) + src.r * s );
    out.g = static_cast<unsigned char>( dst.g * ( 1.0f - s ) + src.g * s );
    out.b = static_cast<unsigned char>( dst.b * ( 1.0f - s ) + src.b * s );
    return out;
}

// Pencil: alpha climbs quickly to the stamp's coverage and on by half the coverage per stamp
// beyond it, so repeated strokes darken gradually; it never passes the cap.
class CQuilloMixer : public IColorMixer
{
public:
    Color MixColors( const Color& src, const Color& dst, unsigned char maxAlpha ) override
    {
        if( src.a == 0 )
            return dst;
        Color out = MixRgb( src, dst );
        const int d = dst.a;
        if( d >= maxAlpha )
            return out;
        const float s = src.a / 255.0f;
        const float increase = d < src.a ? ( src.a - d ) * s : src.a * 0.5f;
        const float v = std::min( d + increase, static_cast<float>( maxAlpha ) );
        out.a = static_cast<unsigned char>( v );
        return out;
    }
};

// Plain "over" of the coverage onto the pixel's alpha, clamped to the cap.
class CNormalAlphaMixer : public IColorMixer
{
public:
    Color MixColors( const Color& src, const Color& dst, unsigned char maxAlpha ) override
    {
        if( src.a == 0 )
            return dst;
        Color out = MixRgb( src, dst );
        const int alpha = static_cast<int>( ( dst.a / 255.0f + src.a / 255.0f ) * 255.0f );
        out.a = static_cast<unsigned char>( std::clamp( alpha, 0, static_cast<int>( maxAlpha ) ) );
        return out;
    }
};

// Takes away opacity in proportion to the coverage; the colour is kept.
class CEraserMixer : public IColorMixer
{
public:
    Color MixColors( const Color& src, const Color& dst, unsigned char ) override
    {
        if( src.a == 0 || dst.a == 0 )
            return dst;
        const float s = src.a / 255.0f;
        Color out( dst );
        const int alpha = static_cast<int>( dst.a * ( 1.0f - s ) );
        out.a = static_cast<unsigned char>( std::clamp( alpha, 0, 255 ) );
        return out;
    }
};

CQuilloMixer quillo_mixer;
CNormalAlphaMixer normal_alpha_mixer;
CEraserMixer eraser_mixer;

} // namespace

IColorMixer* GetColorMixer( int brushType )
{
    if( brushType == CBrush::brush_normal_alpha )
        return &normal_alpha_mixer;
    if( brushType == CBrush::brush_eraser )
        return &eraser_mixer;
    return &quillo_mixer;
}

} // namespace ceng
