#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/brush/colormixers.h"
#include "ceng/gfx/icolormixer.h"

namespace {

typedef ceng::CColor<unsigned char> Color;

const int quillo = ceng::CBrush::brush_quillo;
const int normal_alpha = ceng::CBrush::brush_normal_alpha;
const int eraser = ceng::CBrush::brush_eraser;

struct MixCase
{
    int type;
    Color src;
    Color dst;
    unsigned char cap;
    Color expected;
    const char* why;
};

void ExpectMixes( const MixCase& c )
{
    const Color result = ceng::GetColorMixer( c.type )->MixColors( c.src, c.dst, c.cap );
    EXPECT_EQ( result, c.expected ) << c.why << ": got (" << int( result.r ) << ", " << int( result.g ) << ", "
                                    << int( result.b ) << ", " << int( result.a ) << ")";
}

TEST( ColorMixers, PencilBuildsAlphaTowardsTheCoverageThenByHalves )
{
    const MixCase cases[] = {
        { quillo, Color( 200, 100, 50, 200 ), Color( 10, 20, 30, 100 ), 255, Color( 159, 82, 45, 178 ),
          "below the coverage: 100 + 100 * 200 / 255, colour blended by the coverage" },
        { quillo, Color( 200, 100, 50, 50 ), Color( 10, 20, 30, 100 ), 255, Color( 47, 35, 33, 125 ),
          "at or above the coverage: half the coverage more" },
        { quillo, Color( 200, 100, 50, 255 ), Color( 10, 20, 30, 100 ), 150, Color( 200, 100, 50, 150 ),
          "never above the cap" },
        { quillo, Color( 200, 100, 50, 255 ), Color( 10, 20, 30, 200 ), 150, Color( 200, 100, 50, 200 ),
          "a pixel already over the cap keeps its alpha" },
        { quillo, Color( 200, 100, 50, 128 ), Color( 0, 0, 0, 0 ), 255, Color( 200, 100, 50, 64 ),
          "a black pixel takes the stamp's colour outright" },
        { quillo, Color( 200, 100, 50, 0 ), Color( 10, 20, 30, 40 ), 255, Color( 10, 20, 30, 40 ),
          "no coverage leaves the pixel" },
    };
    for( const MixCase& c : cases )
        ExpectMixes( c );
}

TEST( ColorMixers, NormalAlphaAddsTheCoverageUpToTheCap )
{
    const MixCase cases[] = {
        { normal_alpha, Color( 9, 9, 9, 255 ), Color( 0, 0, 0, 0 ), 255, Color( 9, 9, 9, 255 ), "full coverage" },
        { normal_alpha, Color( 9, 9, 9, 255 ), Color( 0, 0, 0, 0 ), 128, Color( 9, 9, 9, 128 ), "clamped to the cap" },
        { normal_alpha, Color( 9, 9, 9, 200 ), Color( 1, 1, 1, 200 ), 255, Color( 7, 7, 7, 255 ),
          "a sum over 255 stops at 255" },
        { normal_alpha, Color( 9, 9, 9, 0 ), Color( 1, 2, 3, 4 ), 255, Color( 1, 2, 3, 4 ), "no coverage" },
    };
    for( const MixCase& c : cases )
        ExpectMixes( c );
}

TEST( ColorMixers, EraserTakesAwayOpacityAndKeepsTheColour )
{
    const MixCase cases[] = {
        { eraser, Color( 9, 9, 9, 255 ), Color( 50, 60, 70, 200 ), 0, Color( 50, 60, 70, 0 ),
          "full coverage clears the pixel" },
        { eraser, Color( 9, 9, 9, 51 ), Color( 50, 60, 70, 200 ), 255, Color( 50, 60, 70, 160 ),
          "a fifth of the coverage takes a fifth of the alpha" },
        { eraser, Color( 9, 9, 9, 255 ), Color( 50, 60, 70, 0 ), 255, Color( 50, 60, 70, 0 ),
          "a transparent pixel is left alone" },
    };
    for( const MixCase& c : cases )
        ExpectMixes( c );
}

// Stamping mixes whole rows of packed 0xAARRGGBB words; every pixel must come out as
// MixColors gives it, and a coverage entry counts by its low byte only.
TEST( ColorMixers, RowsMixEveryPixelAsOneByOne )
{
    std::mt19937 random( 11 );
    std::uniform_int_distribution<unsigned int> byte( 0, 255 );
    const int count = 4096;
    for( const int type : { quillo, normal_alpha, eraser } )
    {
        for( const unsigned char cap : { 255, 180, 0 } )
        {
            const Color colour( 55, 68, 223, cap );
            std::vector<unsigned int> coverage( count );
            std::vector<uint32_t> words( count );
            for( int i = 0; i < count; ++i )
            {
                // A quarter without coverage; some entries carry bits above the low byte.
                coverage[ i ] = ( i % 4 == 0 ? 0u : byte( random ) ) | ( i % 7 == 0 ? 0x1200u : 0u );
                const bool black = i % 5 == 0;
                words[ i ] = ( byte( random ) << 24 ) | ( black ? 0u : ( byte( random ) << 16 ) | ( byte( random ) << 8 ) | byte( random ) );
            }
            std::vector<uint32_t> mixed( words );
            ceng::GetColorMixer( type )->MixRow( coverage.data(), count, colour, cap, mixed.data() );
            for( int i = 0; i < count; ++i )
            {
                Color src( colour );
                src.a = static_cast<unsigned char>( coverage[ i ] & 0xFFu );
                const uint32_t expected =
                    src.a == 0 ? words[ i ] : ceng::GetColorMixer( type )->MixColors( src, Color( words[ i ] ), cap ).Get32();
                ASSERT_EQ( mixed[ i ], expected ) << "type " << type << ", cap " << int( cap ) << ", pixel " << i;
            }
        }
    }
}

TEST( ColorMixers, UnknownBrushTypesGetThePencil )
{
    EXPECT_EQ( ceng::GetColorMixer( 7 ), ceng::GetColorMixer( quillo ) );
    EXPECT_EQ( ceng::GetColorMixer( -1 ), ceng::GetColorMixer( quillo ) );
    EXPECT_NE( ceng::GetColorMixer( normal_alpha ), ceng::GetColorMixer( quillo ) );
    EXPECT_NE( ceng::GetColorMixer( eraser ), ceng::GetColorMixer( normal_alpha ) );
}

} // namespace
