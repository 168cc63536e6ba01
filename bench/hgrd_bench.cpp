#include <benchmark/benchmark.h>

#include "hgrd/src/hgrd.h"
#include "support/hgrd_outlines.h"

namespace {

// One outline per run; the reported time is per triangulated outline.
void TriangulateOutline( benchmark::State& state, const testsupport::Outline& outline )
{
    const HGRD_VectorContainer input = testsupport::Closed( outline );
    int triangles = 0;
    for( auto _ : state )
    {
        const HGRD_TriangleData out = HGRD_Triangulate( input );
        triangles = out.count;
        benchmark::DoNotOptimize( triangles );
    }
    state.counters[ "points" ] = input.count;
    state.counters[ "triangles" ] = triangles;
    if( triangles == 0 )
        state.SkipWithError( "the outline did not triangulate" );
}

} // namespace

// 63 points and the closing point fill all 64 slots.
BENCHMARK_CAPTURE( TriangulateOutline, circle64, testsupport::CircleOutline( 63, 5.0f ) );
BENCHMARK_CAPTURE( TriangulateOutline, comb20, testsupport::CombOutline( 20 ) );
BENCHMARK_CAPTURE( TriangulateOutline, spiral60, testsupport::SpiralOutline( 30 ) );
BENCHMARK_CAPTURE( TriangulateOutline, randomStar64, testsupport::RandomStarOutline( 63, 7u ) );

BENCHMARK_MAIN();
