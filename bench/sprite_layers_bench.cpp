// What a layer costs as its sprites grow in number: n sprites of eight depths join a layer,
// are hidden, shown again and leave, in the order a level's elements come and go (the sprites
// made once, outside what is timed). The layers keep their sprites by depth, so the screen
// layer's changes cost the same at any n (its complexity line reads N) and the sprite
// layer's, which also keeps the members it must erase in depth order, O(log n) (NlgN); a list
// searched and shifted at every change made 300,000 sprites take tens of seconds. "NoLayer"
// is the sprites' own part: its time per sprite ("ns_per_sprite") growing from 65,536 sprites
// on is the caches', not the layers'. The draw-walk rows time a frame's walk over a layer.
// Run build-bench/bench/quillo_sprite_layers_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/screenlayerimmediate.h"
#include "ceng/gfx/sprites/spritelayer.h"

namespace {

const int depths = 8;

void JoinHideShowLeave( benchmark::State& state, ceng::CSpriteLayer* layer )
{
    const size_t n = static_cast<size_t>( state.range( 0 ) );
    // Made once: what is timed is the layer's work (and the sprites' own part in it).
    std::vector<std::unique_ptr<ceng::CSprite> > sprites( n );
    for( size_t i = 0; i < n; ++i )
    {
        sprites[ i ] = std::make_unique<ceng::CSprite>();
        sprites[ i ]->SetZ( 100 + static_cast<int>( i % depths ) );
    }
    for( auto _ : state )
    {
        for( const auto& sprite : sprites )
            sprite->SetSpriteLayer( layer );
        for( const auto& sprite : sprites )
            sprite->SetVisibility( false );
        for( const auto& sprite : sprites )
            sprite->SetVisibility( true );
        for( const auto& sprite : sprites )
        {
            if( layer != nullptr )
                layer->RemoveSprite( sprite.get() );
            sprite->SetSpriteLayer( nullptr );
        }
    }
    state.SetComplexityN( state.range( 0 ) );
    state.counters[ "ns_per_sprite" ] = benchmark::Counter( static_cast<double>( n ) * 1e-9,
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert );
}

void ScreenLayer( benchmark::State& state )
{
    ceng::CScreenLayer* screen = ceng::CScreenLayer::GetSingletonPtr();
    screen->SetImpl( std::make_unique<ceng::CScreenLayerImmediateMode>() );
    JoinHideShowLeave( state, screen );
    screen->SetImpl( nullptr );
}

void SpriteLayer( benchmark::State& state )
{
    ceng::CSprite target;
    ceng::CSpriteLayer layer;
    layer.SetTarget( &target );
    JoinHideShowLeave( state, &layer );
}

// A frame's walk: n sprites of range(1) depths in a layer, each drawn (into a surface that
// takes nothing, so the walk is what is timed), the screen layer's every frame and the sprite
// layer's full repaint. The walk must cost what a vector's did before the layers kept depths.
std::vector<std::unique_ptr<ceng::CSprite> > SpritesIn( ceng::CSpriteLayer* layer, size_t n, int depthCount )
{
    std::vector<std::unique_ptr<ceng::CSprite> > sprites( n );
    for( size_t i = 0; i < n; ++i )
    {
        sprites[ i ] = std::make_unique<ceng::CSprite>();
        sprites[ i ]->SetZ( 100 + static_cast<int>( i % static_cast<size_t>( depthCount ) ) );
        sprites[ i ]->SetSpriteLayer( layer );
    }
    return sprites;
}

void ScreenLayerDrawWalk( benchmark::State& state )
{
    ceng::CScreenLayer* screen = ceng::CScreenLayer::GetSingletonPtr();
    screen->SetImpl( std::make_unique<ceng::CScreenLayerImmediateMode>() );
    {
        const auto sprites = SpritesIn( screen, static_cast<size_t>( state.range( 0 ) ), static_cast<int>( state.range( 1 ) ) );
        ceng::CSprite target;
        for( auto _ : state )
            benchmark::DoNotOptimize( screen->DrawAll( target ) );
        for( const auto& sprite : sprites )
            screen->RemoveSprite( sprite.get() );
    }
    screen->SetImpl( nullptr );
}

void SpriteLayerRepaint( benchmark::State& state )
{
    ceng::CSprite target;
    ceng::CSpriteLayer layer;
    layer.SetTarget( &target );
    const auto sprites = SpritesIn( &layer, static_cast<size_t>( state.range( 0 ) ), static_cast<int>( state.range( 1 ) ) );
    for( auto _ : state )
    {
        // The whole layer erased, outside what is timed: the repaint then draws every member.
        state.PauseTiming();
        layer.HideTo( 100 + static_cast<int>( state.range( 1 ) ) );
        state.ResumeTiming();
        benchmark::DoNotOptimize( layer.Draw( target ) );
    }
    for( const auto& sprite : sprites )
        layer.RemoveSprite( sprite.get() );
}

// The same sprites joining, hidden and shown in no layer: what the layers add is the
// difference.
void NoLayer( benchmark::State& state )
{
    JoinHideShowLeave( state, nullptr );
}

} // namespace

// From a few elements' worth to the 300,000 sprites of 300 elements of 1,000 sprites each.
BENCHMARK( ScreenLayer )->RangeMultiplier( 4 )->Range( 1024, 262144 )->Complexity()->Unit( benchmark::kMillisecond );
BENCHMARK( SpriteLayer )->RangeMultiplier( 4 )->Range( 1024, 262144 )->Complexity()->Unit( benchmark::kMillisecond );
BENCHMARK( NoLayer )->RangeMultiplier( 4 )->Range( 1024, 262144 )->Complexity()->Unit( benchmark::kMillisecond );
// A few depths (eight), and as many as there are sprites.
BENCHMARK( ScreenLayerDrawWalk )->ArgsProduct( { { 1000, 10000 }, { 8, 10000 } } )->Unit( benchmark::kMicrosecond );
BENCHMARK( SpriteLayerRepaint )->ArgsProduct( { { 1000, 10000 }, { 8, 10000 } } )->Unit( benchmark::kMicrosecond );

BENCHMARK_MAIN();
