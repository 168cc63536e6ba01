#include <benchmark/benchmark.h>

#include <cmath>

#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cshaperecognition.h"
#include "support/fresh_options.h"

namespace {

typedef ceng::math::CVector2<float> Vec;

// A hand-drawn round stroke of 300 full-detail points: a circle of radius 100 pixels whose
// points alternate half a pixel in and out, so no point lies on the straight run of its
// neighbours and the path keeps every one. It goes through the whole recognition, raster
// stage included.
quillo::CMousePath RoundStroke( int points )
{
    quillo::CMousePath path;
    for( int k = 0; k < points; ++k )
    {
        const float a = 6.2831853f * k / points;
        const float r = 100.0f + ( k % 2 ? 0.5f : -0.5f );
        path.AddPoint( Vec( 240 + r * std::cos( a ), 160 + r * std::sin( a ) ) );
    }
    return path;
}

void RecogniseStroke( benchmark::State& state )
{
    // The mouse path reads the gameplay options, whose first use writes the defaults file
    // into the player's folder: keep that in a throwaway folder.
    const testsupport::CFreshOptions options;
    const quillo::CMousePath path = RoundStroke( 300 );
    const quillo::CShapeRecognition recognition;
    int type = -1;
    for( auto _ : state )
    {
        const quillo::CShape shape = recognition.Recognition( path );
        type = shape.GetType();
        benchmark::DoNotOptimize( type );
    }
    state.counters[ "points" ] = static_cast<double>( path.GetPathPoints().size() );
    state.counters[ "type" ] = type;
    if( path.GetPathPoints().size() != 300 )
        state.SkipWithError( "the stroke did not keep 300 points" );
}

} // namespace

BENCHMARK( RecogniseStroke )->Unit( benchmark::kMicrosecond );

BENCHMARK_MAIN();
