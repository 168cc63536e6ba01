// A drawn polygon becoming a body (triangulation, shape checks, the body, its graphics
// bridge and sprite placement), next to one bare Box2D step of the world that body then lives
// in. Run build-bench/bench/quillo_body_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "ratio_reporter.h"
#include "support/temp_folder.h"

namespace {

typedef ceng::math::CVector2<float> Vec;

// Steps timed on one world before it is built anew, so the body is still moving throughout.
const int steps_per_world = 120;

// A hand-drawn wobbly blob of 300 full-detail points (radius 85 to 135 pixels, with bulges
// bumps; points alternate half a pixel in and out so the path keeps every one), as the mouse
// controller hands it over: the stroke's simplified points in metres, relative to their mean.
std::vector<Vec> BlobOutline( int bulges, quillo::CShape& shape )
{
    quillo::CMousePath path;
    for( int k = 0; k < 300; ++k )
    {
        const float a = 6.2831853f * static_cast<float>( k ) / 300.0f;
        const float r = 110.0f + 25.0f * std::sin( static_cast<float>( bulges ) * a ) + ( k % 2 ? 0.5f : -0.5f );
        path.AddPoint( Vec( 240.0f + r * std::cos( a ), 160.0f + r * std::sin( a ) ) );
    }
    const std::vector<Vec>& points = path.GetSimplifiedPathPoints();
    Vec mean;
    for( const Vec& p : points )
        mean += p;
    mean *= 1.0f / static_cast<float>( points.size() );
    std::vector<Vec> offsets;
    for( const Vec& p : points )
        offsets.push_back( p - mean );
    shape.SetPosition( mean );
    shape.SetVertices( offsets );
    return shape.GetVertices( Vec(), 0.0f );
}

b2Body* AddBlob( quillo::CPhysicsTask& task, const quillo::CShape& shape, const std::vector<Vec>& outline )
{
    std::vector<Vec> points = outline;
    return task.AddPolygonObject( shape.GetPosition(), 0.0f, points, quillo::CShape::type_polygon,
                                  ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite() ), 0, true, true );
}

int FixtureCount( const b2Body* body )
{
    int count = 0;
    for( const b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext() )
        ++count;
    return count;
}

void StrokeToBody( benchmark::State& state, int bulges )
{
    quillo::CShape shape;
    const std::vector<Vec> outline = BlobOutline( bulges, shape );
    quillo::CPhysicsTask task;
    int fixtures = 0;
    for( auto _ : state )
    {
        b2Body* body = AddBlob( task, shape, outline );
        state.PauseTiming();
        fixtures = FixtureCount( body );
        task.GetImpl()->ReleaseBody( body, false );
        task.GetImpl()->GetWorld()->Flush();
        state.ResumeTiming();
    }
    state.counters[ "stroke_points" ] = 300;
    state.counters[ "outline_points" ] = static_cast<double>( outline.size() );
    state.counters[ "triangles" ] = fixtures;
    if( fixtures == 0 || outline.size() + 1 > 64 )
        state.SkipWithError( "the stroke did not become one triangulated body" );
}

// The body resting on a floor, stepped by Box2D alone.
void Box2DStep( benchmark::State& state, int bulges )
{
    quillo::CShape shape;
    const std::vector<Vec> outline = BlobOutline( bulges, shape );
    quillo::CPhysicsTask task;
    int stepsOnWorld = steps_per_world;
    for( auto _ : state )
    {
        if( stepsOnWorld == steps_per_world )
        {
            state.PauseTiming();
            task.Clear();
            task.AddObject( Vec( 0.0f, 8.0f ), 0.0f, Vec( 40.0f, 1.0f ), quillo::CShape::type_box,
                            ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite() ), 1, false, false );
            AddBlob( task, shape, outline );
            stepsOnWorld = 0;
            state.ResumeTiming();
        }
        task.GetImpl()->GetWorld()->GetB2World()->Step( 0.017f, 10, 10 );
        ++stepsOnWorld;
    }
    state.counters[ "bodies" ] = task.GetImpl()->GetWorld()->GetBodyCount();
}

} // namespace

BENCHMARK_CAPTURE( StrokeToBody, blob9, 9 )->Unit( benchmark::kMicrosecond );
BENCHMARK_CAPTURE( Box2DStep, blob9, 9 )->Unit( benchmark::kMicrosecond );

int main( int argc, char** argv )
{
    // The task reads the gameplay options, whose first use writes the defaults file into the
    // player's folder: keep that in a throwaway folder.
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    return benchsupport::RunComparing( argc, argv, "StrokeToBody", "Box2DStep" );
}
