#include <gtest/gtest.h>

#include <algorithm>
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

// The pencil mixes rows four pixels at a time; its float rule (MixColors) is what every stored
// picture was painted with. Every pixel channel and alpha at every coverage must come out of a
// row as the rule gives it, under colours whose channels sit at the edges and in the middle of
// their range, each cap among them: with three different channels, and grey, whose pixels pass
// through black (taken over outright). Either way the pixel passes through the colour itself,
// as every pixel under overlapping stamps of one colour does. Rows of 4 go wholly through the
// lanes, rows of 7 leave three pixels to the one-by-one end of a row.
TEST( ColorMixers, PencilRowsGiveTheFloatRuleForEveryChannelCoverageAndCap )
{
    const auto byte = []( int v ) { return static_cast<unsigned char>( v ); };
    ceng::IColorMixer* pencil = ceng::GetColorMixer( quillo );
    std::vector<unsigned int> coverage( 256 * 256 );
    std::vector<uint32_t> words( coverage.size() );
    for( const int c : { 0, 1, 2, 54, 127, 128, 129, 200, 253, 254, 255 } )
    {
        for( const bool grey : { false, true } )
        {
            const Color colour = grey ? Color( byte( c ), byte( c ), byte( c ), byte( 255 - c ) )
                                      : Color( byte( c ), byte( c ^ 0x55 ), byte( 255 - c ), byte( c ) );
            for( int d = 0; d < 256; ++d )
                for( int a = 0; a < 256; ++a )
                {
                    const size_t i = static_cast<size_t>( d ) * 256 + static_cast<size_t>( a );
                    coverage[ i ] = static_cast<unsigned int>( a );
                    const Color pixel = grey ? Color( byte( d ), byte( d ), byte( d ), byte( d ) )
                                             : Color( byte( d ), byte( d ^ 0x55 ), byte( 255 - d ), byte( d ) );
                    words[ i ] = pixel.Get32();
                }
            for( const size_t row : { size_t( 4 ), size_t( 7 ) } )
            {
                std::vector<uint32_t> mixed( words );
                for( size_t i = 0; i < mixed.size(); i += row )
                    pencil->MixRow( &coverage[ i ], static_cast<int>( std::min( row, mixed.size() - i ) ), colour,
                                    colour.a, &mixed[ i ] );
                for( size_t i = 0; i < coverage.size(); ++i )
                {
                    Color src( colour );
                    src.a = byte( static_cast<int>( coverage[ i ] ) );
                    const uint32_t expected =
                        src.a == 0 ? words[ i ] : pencil->MixColors( src, Color( words[ i ] ), colour.a ).Get32();
                    ASSERT_EQ( mixed[ i ], expected )
                        << "colour " << int( colour.r ) << ", " << int( colour.g ) << ", " << int( colour.b ) << ", cap "
                        << int( colour.a ) << ", coverage " << coverage[ i ] << ", pixel " << std::hex << words[ i ]
                        << ", rows of " << std::dec << row;
                }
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
