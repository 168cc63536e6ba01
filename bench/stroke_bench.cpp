// A finished 300-point stroke becoming a body through the mouse controller (recognition,
// triangulation, the body with its graphics bridge and drawing data, and the stroke's sprite
// painted with the game's pencil brush on the headless device, on the level's texture page).
// Its figure is the absolute time against the 1 ms target: no plain program does the same
// work without the engine. CPU times count every thread of the process.
// Run build-bench/bench/quillo_stroke_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "headless_graphics.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

typedef ceng::math::CVector2<float> Vec;

// A hand-drawn wobbly blob of 300 full-detail points (radius 82 to 138 pixels with 7 bulges;
// points alternate half a pixel in and out so the path keeps every one), as the mouse has
// recorded it when the finger lifts. It is recognised as a polygon of 24 vertices.
quillo::CMousePath BlobStroke()
{
    quillo::CMousePath path;
    for( int k = 0; k < 300; ++k )
    {
        const float a = 6.2831853f * static_cast<float>( k ) / 300.0f;
        const float r = 110.0f + 27.5f * std::sin( 7.0f * a ) + ( k % 2 ? 0.5f : -0.5f );
        path.AddPoint( Vec( 240.0f + r * std::cos( a ), 160.0f + r * std::sin( a ) ) );
    }
    return path;
}

int FixtureCount( const b2Body* body )
{
    int count = 0;
    for( const b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext() )
        ++count;
    return count;
}

// The level around the stroke: a static floor 6 m below it, which the body reaches after
// about 64 steps and then settles on. Its picture, like every level's drawings, lies on the
// shared texture page that the strokes' pictures go on, so that page lives on between strokes.
void AddFloor( quillo::CPhysicsTask& task )
{
    task.AddObject( Vec( 0.0f, 10.5f ), 0.0f, Vec( 30.0f, 1.0f ), quillo::CShape::type_box,
                    ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite( ceng::Gfx::NewSharedBuffer( 480, 24 ) ) ), 1,
                    false, false );
}

void StrokeToBody( benchmark::State& state )
{
    const quillo::CMousePath stroke = BlobStroke();
    quillo::CPhysicsTask task;
    AddFloor( task );
    quillo::CMouseController controller;
    controller.SetPhysicsTask( &task );
    int fixtures = 0;
    bool taken = true;
    for( auto _ : state )
    {
        quillo::CMousePath path = stroke;
        taken = controller.AddShapeToPlay( &path ) && taken;
        state.PauseTiming();
        b2Body* body = task.GetImpl()->GetWorld()->GetFirstBody();
        fixtures = FixtureCount( body );
        task.GetImpl()->ReleaseBody( body, false );
        task.GetImpl()->GetWorld()->Flush();
        state.ResumeTiming();
    }
    state.counters[ "stroke_points" ] = static_cast<double>( stroke.GetPathPoints().size() );
    state.counters[ "triangles" ] = fixtures;
    if( !taken || fixtures < 2 || stroke.GetPathPoints().size() != 300 )
        state.SkipWithError( "the stroke did not become one triangulated body" );
}

} // namespace

BENCHMARK( StrokeToBody )->Name( "StrokeToBody/blob300" )->MeasureProcessCPUTime()->Unit( benchmark::kMicrosecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
