// What a level's records cost as their number grows: queued timed scripts (each SetTimeout
// of a level's scripts) and animated sprites coming and going (each wall pin's picture plays
// an animation while it lives). Each case does n of them; the complexity line after each
// family shows how the time grows with n, near linear (N or NlgN) where each costs O(log n)
// or O(1). Run build-bench/bench/quillo_level_records_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animatedsprite.h"
#include "quillo_full/world/cscriptedevents.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

// n timed scripts queued at delays in no order (a level's scripts wait 0 to 10 s), then run.
void QueueTimedScripts( benchmark::State& state )
{
    const size_t n = static_cast<size_t>( state.range( 0 ) );
    for( auto _ : state )
    {
        quillo::CScriptedEvents events;
        unsigned int delay = 12345;
        for( size_t i = 0; i < n; ++i )
        {
            delay = delay * 1103515245u + 12345u;
            events.StartTimeout( "", 1 + ( delay >> 8 ) % 10000 );
        }
        benchmark::DoNotOptimize( events.GetTimedScripts().size() );
        events.ClearTimed();
    }
    state.SetComplexityN( state.range( 0 ) );
}

// n animated sprites start playing, as a level's pins do when it loads, and go again in the
// order a level's unload lets them go.
void AnimatedSpritesComeAndGo( benchmark::State& state )
{
    const size_t n = static_cast<size_t>( state.range( 0 ) );
    for( auto _ : state )
    {
        std::vector<std::unique_ptr<ceng::CAnimatedSprite> > sprites;
        sprites.reserve( n );
        for( size_t i = 0; i < n; ++i )
        {
            sprites.emplace_back( new ceng::CAnimatedSprite );
            sprites.back()->Play();
        }
        benchmark::DoNotOptimize( sprites.data() );
        sprites.clear();
    }
    state.SetComplexityN( state.range( 0 ) );
}

} // namespace

// Up to the bound of a level's queue.
BENCHMARK( QueueTimedScripts )
    ->RangeMultiplier( 2 )
    ->Range( static_cast<int64_t>( quillo::max_timed_scripts / 16 ), static_cast<int64_t>( quillo::max_timed_scripts ) )
    ->Complexity()
    ->Unit( benchmark::kMillisecond );
// A sprite joins and leaves the list in O(1); a level holds at most 500 of each kind, so the
// range goes a few levels' worth past that.
BENCHMARK( AnimatedSpritesComeAndGo )
    ->RangeMultiplier( 2 )
    ->Range( 256, 4096 )
    ->Complexity()
    ->Unit( benchmark::kMillisecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    benchmark::Initialize( &argc, argv );
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
