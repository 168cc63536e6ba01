#include "ceng/gfx/brush/colormixers.h"

#include <algorithm>
#include <cstdint>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/icolormixer.h"

namespace ceng {

namespace {

typedef CColor<unsigned char> Color;

// A pixel's four channels, unpacked from and packed into a 0xAARRGGBB word without the
// per-object masks of CColor: the mixers run once for every stamped pixel.
struct CChannels
{
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

CChannels FromWord( std::uint32_t word )
{
    return CChannels{ static_cast<unsigned char>( word >> 16 ), static_cast<unsigned char>( word >> 8 ),
                      static_cast<unsigned char>( word ), static_cast<unsigned char>( word >> 24 ) };
}

std::uint32_t ToWord( const CChannels& c )
{
    return ( static_cast<std::uint32_t>( c.a ) << 24 ) | ( static_cast<std::uint32_t>( c.r ) << 16 ) |
           ( static_cast<std::uint32_t>( c.g ) << 8 ) | c.b;
}

// dst with the stamp's colour laid over it by the stamp's coverage (its alpha); a black pixel
// takes the stamp's colour outright, so a fresh stroke on a cleared buffer is not darkened at
// its edges. The alpha stays dst's.
CChannels MixRgb( const CChannels& src, const CChannels& dst )
{
    CChannels out( dst );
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
struct CQuilloMix
{
    static CChannels Mix( const CChannels& src, const CChannels& dst, unsigned char maxAlpha )
    {
        CChannels out = MixRgb( src, dst );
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
struct CNormalAlphaMix
{
    static CChannels Mix( const CChannels& src, const CChannels& dst, unsigned char maxAlpha )
    {
        CChannels out = MixRgb( src, dst );
        const int alpha = static_cast<int>( ( dst.a / 255.0f + src.a / 255.0f ) * 255.0f );
        out.a = static_cast<unsigned char>( std::clamp( alpha, 0, static_cast<int>( maxAlpha ) ) );
        return out;
    }
};

// Takes away opacity in proportion to the coverage; the colour is kept.
struct CEraserMix
{
    static CChannels Mix( const CChannels& src, const CChannels& dst, unsigned char )
    {
        if( dst.a == 0 )
            return dst;
        const float s = src.a / 255.0f;
        CChannels out( dst );
        const int alpha = static_cast<int>( dst.a * ( 1.0f - s ) );
        out.a = static_cast<unsigned char>( std::clamp( alpha, 0, 255 ) );
        return out;
    }
};

// A mixer of one rule; no coverage leaves the pixel with every rule.
template <class Rule>
class CRuleMixer : public IColorMixer
{
public:
    Color MixColors( const Color& src, const Color& dst, unsigned char maxAlpha ) override
    {
        if( src.a == 0 )
            return dst;
        const CChannels out =
            Rule::Mix( CChannels{ src.r, src.g, src.b, src.a }, CChannels{ dst.r, dst.g, dst.b, dst.a }, maxAlpha );
        return Color( out.r, out.g, out.b, out.a );
    }

    void MixRow( const unsigned int* coverage, int count, const Color& colour, unsigned char maxAlpha,
                 std::uint32_t* words ) override
    {
        CChannels src{ colour.r, colour.g, colour.b, 0 };
        for( int i = 0; i < count; ++i )
        {
            src.a = static_cast<unsigned char>( coverage[ i ] & 0xFFu );
            if( src.a != 0 )
                words[ i ] = ToWord( Rule::Mix( src, FromWord( words[ i ] ), maxAlpha ) );
        }
    }
};

typedef CRuleMixer<CQuilloMix> CQuilloMixer;
typedef CRuleMixer<CNormalAlphaMix> CNormalAlphaMixer;
typedef CRuleMixer<CEraserMix> CEraserMixer;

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
