// A stored drawing painted into a new sprite with the game's pencil brush on the headless
// device (what a level load and a stroke becoming a body do for each drawing), next to a plain
// painter doing the same work by hand: a zero-filled buffer of the same size and the same
// number of 11 x 11 stamps laid over it, each turned by a random angle first. Cases: the
// longest drawing of the game's levels (about 1,400 pixels) and a drawing at the length bound
// (20,000 pixels). Run build-bench/bench/quillo_drawing_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "headless_graphics.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "ratio_reporter.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

typedef ceng::math::CVector2<float> Vec;

// The game's pencil: stamps 2 pixels apart.
const float stamp_spacing_px = 2.0f;
const int stamp_side = 11;

// A zigzag over a 400 x 200 pixel area whose stroke is lengthPx long.
std::vector<Vec> Zigzag( float lengthPx )
{
    std::vector<Vec> points;
    const float leg = 400.0f;
    const int legs = static_cast<int>( lengthPx / leg );
    for( int i = 0; i <= legs; ++i )
        points.emplace_back( 40.0f + ( i % 2 == 0 ? 0.0f : leg ), 60.0f + 200.0f * static_cast<float>( i ) / static_cast<float>( legs ) );
    return points;
}

void PaintDrawing( benchmark::State& state )
{
    const float lengthPx = static_cast<float>( state.range( 0 ) );
    quillo::CQuilloDrawingData drawing( Zigzag( lengthPx ), ceng::CColor<unsigned char>( 55, 68, 223, 255 ),
                                        ceng::CPoint<int>( 240, 160 ) );
    for( auto _ : state )
    {
        ceng::CSmartPtr<ceng::CSprite> sprite = quillo::CreateDrawing( &drawing, false, 1.0f );
        benchmark::DoNotOptimize( sprite.Get() );
    }
    if( drawing.myPoints.size() < 2 )
        state.SkipWithError( "the drawing was cut" );
}

// The same work written plainly: a new zeroed buffer the size of the drawing's sprite, and
// one turned 11 x 11 stamp every 2 pixels of the stroke, laid "over" the buffer.
void RawStamps( benchmark::State& state )
{
    const float lengthPx = static_cast<float>( state.range( 0 ) );
    const int width = 400 + 2 * 24;
    const int height = 200 + 2 * 24;
    const int stamps = static_cast<int>( lengthPx / stamp_spacing_px );
    std::vector<uint8_t> mask( stamp_side * stamp_side );
    for( int y = 0; y < stamp_side; ++y )
        for( int x = 0; x < stamp_side; ++x )
        {
            const float r = std::hypot( static_cast<float>( x - 5 ), static_cast<float>( y - 5 ) );
            mask[ y * stamp_side + x ] = static_cast<uint8_t>( std::max( 0.0f, 255.0f - 45.0f * r ) );
        }
    std::mt19937 random( 7 );
    std::uniform_real_distribution<float> angle( 0.0f, 6.2831853f );
    const int turnedSide = 15;
    std::vector<uint8_t> turned( turnedSide * turnedSide );
    for( auto _ : state )
    {
        std::vector<uint32_t> buffer( static_cast<size_t>( width ) * height, 0u );
        for( int s = 0; s < stamps; ++s )
        {
            // Nearest-sample turn of the mask, as cheap as turning gets.
            const float a = angle( random );
            const float c = std::cos( a );
            const float n = std::sin( a );
            for( int y = 0; y < turnedSide; ++y )
                for( int x = 0; x < turnedSide; ++x )
                {
                    const float dx = static_cast<float>( x - 7 );
                    const float dy = static_cast<float>( y - 7 );
                    const int sx = static_cast<int>( c * dx + n * dy + 5.5f );
                    const int sy = static_cast<int>( -n * dx + c * dy + 5.5f );
                    const bool inside = sx >= 0 && sy >= 0 && sx < stamp_side && sy < stamp_side;
                    turned[ y * turnedSide + x ] = inside ? mask[ sy * stamp_side + sx ] : 0;
                }
            const int cx = 24 + ( s * 7 ) % 400;
            const int cy = 24 + ( s * 3 ) % 200;
            for( int y = 0; y < turnedSide; ++y )
                for( int x = 0; x < turnedSide; ++x )
                {
                    const uint32_t cover = turned[ y * turnedSide + x ];
                    uint32_t& pixel = buffer[ static_cast<size_t>( cy + y - 7 ) * width + cx + x - 7 ];
                    const uint32_t alpha = pixel >> 24;
                    const uint32_t over = alpha + ( ( 255 - alpha ) * cover ) / 255;
                    pixel = ( over << 24 ) | 0x00DF4437u;
                }
        }
        benchmark::DoNotOptimize( buffer.data() );
    }
}

} // namespace

BENCHMARK( PaintDrawing )->Name( "PaintDrawing/longest_level_drawing" )->Arg( 1400 )->Unit( benchmark::kMicrosecond );
BENCHMARK( RawStamps )->Name( "RawStamps/longest_level_drawing" )->Arg( 1400 )->Unit( benchmark::kMicrosecond );
BENCHMARK( PaintDrawing )->Name( "PaintDrawing/at_the_length_bound" )->Arg( 20000 )->Unit( benchmark::kMicrosecond );
BENCHMARK( RawStamps )->Name( "RawStamps/at_the_length_bound" )->Arg( 20000 )->Unit( benchmark::kMicrosecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    return benchsupport::RunComparing( argc, argv, "PaintDrawing", "RawStamps" );
}
