#include "ceng/gfx/brush/colormixers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/icolormixer.h"
#include "ceng/gfx/lanes4.h"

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
// beyond it, so repeated strokes darken gradually; it never passes the cap. CQuilloMixer
// computes the same four pixels at a time: a change here is a change there.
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

// The pencil over a row, byte for byte CQuilloMix, four pixels at a time: the same float
// operations on the same operands in each lane. A coverage of 0 keeps the pixel.
class CQuilloMixer : public CRuleMixer<CQuilloMix>
{
public:
    void MixRow( const unsigned int* coverage, int count, const Color& colour, unsigned char maxAlpha,
                 std::uint32_t* words ) override
    {
        const int whole = count - count % 4;
        for( int i = 0; i < whole; i += 4 )
            MixFour( coverage + i, colour, maxAlpha, words + i );
        // The last pixels of a row that is not a multiple of four.
        for( int i = whole; i < count; ++i )
        {
            const unsigned char a = static_cast<unsigned char>( coverage[ i ] & 0xFFu );
            if( a != 0 )
                words[ i ] = ToWord( CQuilloMix::Mix( CChannels{ colour.r, colour.g, colour.b, a }, FromWord( words[ i ] ),
                                                      maxAlpha ) );
        }
    }

private:
    static void MixFour( const unsigned int* coverage, const Color& colour, unsigned char maxAlpha, std::uint32_t* words )
    {
        CWord4 cover;
        CWord4 word;
        std::memcpy( &cover, coverage, sizeof( cover ) );
        std::memcpy( &word, words, sizeof( word ) );
        const CInt4 a = Byte( cover );
        const CWord4 colourRgb = CWord4{} + ( ( static_cast<std::uint32_t>( colour.r ) << 16 ) |
                                              ( static_cast<std::uint32_t>( colour.g ) << 8 ) | colour.b );
        const CInt4 d = Byte( word >> 24 );
        if( ( a[ 0 ] & a[ 1 ] & a[ 2 ] & a[ 3 ] ) == 255 )
        {
            // Full coverage (most of a filled stroke): s is exactly 1, so each channel is the
            // colour's, and the alpha climbs by exactly 255 - d to the cap; the float steps
            // below give the same bytes.
            const CInt4 cap = CInt4{} + static_cast<std::int32_t>( maxAlpha );
            const CWord4 alpha = reinterpret_cast<CWord4>( d < cap ? cap : d );
            const CWord4 out = ( alpha << 24 ) | colourRgb;
            std::memcpy( words, &out, sizeof( out ) );
            return;
        }
        const CFloat4 af = __builtin_convertvector( a, CFloat4 );
        const CFloat4 s = af / 255.0f;
        const CFloat4 keep = 1.0f - s;

        // MixRgb: each channel d (1 - s) + c s, truncated; a black pixel takes the colour.
        const CWord4 red = Channel( Byte( word >> 16 ), keep, colour.r, s );
        const CWord4 green = Channel( Byte( word >> 8 ), keep, colour.g, s );
        const CWord4 blue = Channel( Byte( word ), keep, colour.b, s );
        const CWord4 rgb = ( word & 0x00FFFFFFu ) == 0 ? colourRgb : ( red << 16 ) | ( green << 8 ) | blue;

        // The alpha: below the cap it climbs by (a - d) s up to the coverage, by a / 2 past it,
        // never above the cap.
        const CFloat4 increase = d < a ? __builtin_convertvector( a - d, CFloat4 ) * s : af * 0.5f;
        const CFloat4 raised = __builtin_convertvector( d, CFloat4 ) + increase;
        const CFloat4 cap = CFloat4{} + static_cast<float>( maxAlpha );
        const CInt4 climbed = __builtin_convertvector( cap < raised ? cap : raised, CInt4 );
        const CWord4 alpha = reinterpret_cast<CWord4>( d < static_cast<std::int32_t>( maxAlpha ) ? climbed : d );

        const CWord4 out = a != 0 ? ( ( alpha & 0xFFu ) << 24 ) | rgb : word;
        std::memcpy( words, &out, sizeof( out ) );
    }

    // The low byte of each lane, as a number.
    static CInt4 Byte( const CWord4& words ) { return reinterpret_cast<CInt4>( words & 0xFFu ); }

    // One channel of MixRgb: value (1 - s) + c s, truncated to its byte.
    static CWord4 Channel( const CInt4& value, const CFloat4& keep, unsigned char c, const CFloat4& s )
    {
        const CFloat4 mixed = __builtin_convertvector( value, CFloat4 ) * keep + static_cast<float>( c ) * s;
        return reinterpret_cast<CWord4>( __builtin_convertvector( mixed, CInt4 ) ) & 0xFFu;
    }
};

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
