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
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "headless_graphics.h"
#include "plain_painter.h"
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
    benchsupport::CPlainBrush brush;
    brush.side = stamp_side;
    brush.spacingPx = stamp_spacing_px;
    brush.turns = true;
    for( int y = 0; y < stamp_side; ++y )
        for( int x = 0; x < stamp_side; ++x )
        {
            const float r = std::hypot( static_cast<float>( x - 5 ), static_cast<float>( y - 5 ) );
            brush.mask.push_back( static_cast<uint8_t>( std::max( 0.0f, 255.0f - 45.0f * r ) ) );
        }
    benchsupport::CPlainPainter painter;
    for( auto _ : state )
    {
        std::vector<uint32_t> buffer( static_cast<size_t>( width ) * height, 0u );
        for( int s = 0; s < stamps; ++s )
            painter.Stamp( buffer, width, height, static_cast<float>( 24 + ( s * 7 ) % 400 ),
                           static_cast<float>( 24 + ( s * 3 ) % 200 ), brush, 0x00DF4437u );
        benchmark::DoNotOptimize( buffer.data() );
    }
}

} // namespace

BENCHMARK( PaintDrawing )->Name( "PaintDrawing/longest_level_drawing" )->Arg( 1400 )->MeasureProcessCPUTime()->Unit( benchmark::kMicrosecond );
BENCHMARK( RawStamps )->Name( "RawStamps/longest_level_drawing" )->Arg( 1400 )->MeasureProcessCPUTime()->Unit( benchmark::kMicrosecond );
BENCHMARK( PaintDrawing )->Name( "PaintDrawing/at_the_length_bound" )->Arg( 20000 )->MeasureProcessCPUTime()->Unit( benchmark::kMicrosecond );
BENCHMARK( RawStamps )->Name( "RawStamps/at_the_length_bound" )->Arg( 20000 )->MeasureProcessCPUTime()->Unit( benchmark::kMicrosecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    return benchsupport::RunComparing( argc, argv, "PaintDrawing", "RawStamps" );
}
