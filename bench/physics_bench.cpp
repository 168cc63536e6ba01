// One physics step of a 40-body level through the game's physics task (bridges, ball and
// star tracking, leak checks, bounds report, finish test), next to Box2D's own step of the
// same world. Run build-bench/bench/quillo_physics_bench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

namespace {

// The options the task reads are written to a folder of the run's own, never the player's.
std::string documents_folder;

__attribute__(( constructor( 101 ) )) void UseOwnDocumentsFolder()
{
    char pattern[] = "/tmp/quillo-physics-bench-XXXXXX";
    if( mkdtemp( pattern ) )
    {
        documents_folder = pattern;
        setenv( "QUILLO_DOCUMENTS", pattern, 1 );
    }
}

__attribute__(( destructor )) void RemoveOwnDocumentsFolder()
{
    std::error_code ignored;
    if( !documents_folder.empty() )
        std::filesystem::remove_all( documents_folder, ignored );
}

// Steps timed on one level before it is built anew: the pile is still settling throughout.
const int steps_per_level = 120;
// Steps run before timing starts, so the bodies already touch.
const int warm_up_steps = 30;

quillo::physics::CShapeDef Shape( bool circle, float size, float density )
{
    quillo::physics::CShapeDef shape;
    shape.type = circle ? quillo::physics::CShapeDef::type_circle : quillo::physics::CShapeDef::type_box;
    shape.radius = size;
    shape.halfExtents.Set( size, size * 0.6f );
    shape.density = density;
    shape.friction = 0.3f;
    shape.restitution = 0.15f;
    return shape;
}

void AddBody( quillo::CPhysicsTask& task, float x, float y, const quillo::physics::CShapeDef& shape, const char* id )
{
    quillo::CPhysicsTaskImpl* impl = task.GetImpl();
    quillo::physics::CBodyDef def;
    def.position.Set( x, y );
    def.shapes.push_back( shape );
    b2Body* body = impl->GetWorld()->CreateBody( def );
    quillo::CQuilloGraphicsBridge* bridge =
        impl->GetBridgeFactory()->CreateNew( body, ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite() ) );
    bridge->SetId( id );
    quillo::SetGraphicsBridge( body, bridge );
}

// 40 bodies: a floor, two walls, the ball and 36 drawn boxes and circles falling into a
// pile; three stars out of the ball's reach, so the level never finishes.
void BuildLevel( quillo::CPhysicsTask& task )
{
    task.Clear();
    AddBody( task, 0.0f, 5.0f, Shape( false, 15.0f, 0.0f ), "floor" );
    AddBody( task, -15.0f, -2.0f, Shape( false, 0.5f, 0.0f ), "wall" );
    AddBody( task, 15.0f, -2.0f, Shape( false, 0.5f, 0.0f ), "wall" );
    task.AddTheBall( ceng::math::CVector2<float>( 0.0f, -12.0f ), false );
    for( int i = 0; i < 36; ++i )
        AddBody( task, -7.0f + 2.0f * static_cast<float>( i % 8 ), -10.0f + 1.6f * static_cast<float>( i / 8 ),
                 Shape( i % 3 == 0, 0.45f + 0.05f * static_cast<float>( i % 4 ), 1.0f ), "removeable" );
    for( int i = 0; i < 3; ++i )
        task.AddCollectable( ceng::math::CVector2<float>( -10.0f + 10.0f * static_cast<float>( i ), -30.0f ), false );
    task.ResetRestableObjects();
    for( int i = 0; i < warm_up_steps; ++i )
        task.Update( 0.016f );
}

// Times one step per iteration; stepOnce makes it. The level is rebuilt, untimed, every
// steps_per_level iterations.
template <class Step>
void StepLevel( benchmark::State& state, Step stepOnce )
{
    quillo::CPhysicsTask task;
    int stepsOnLevel = steps_per_level;
    for( auto _ : state )
    {
        if( stepsOnLevel == steps_per_level )
        {
            state.PauseTiming();
            BuildLevel( task );
            stepsOnLevel = 0;
            state.ResumeTiming();
        }
        stepOnce( task );
        ++stepsOnLevel;
    }
    state.counters[ "bodies" ] = task.GetImpl()->GetWorld()->GetBodyCount();
    state.counters[ "contacts" ] = task.GetImpl()->GetWorld()->GetContactCount();
}

void PhysicsTaskStep( benchmark::State& state )
{
    StepLevel( state, []( quillo::CPhysicsTask& task ) { task.Update( 0.016f ); } );
}

void Box2DStep( benchmark::State& state )
{
    StepLevel( state, []( quillo::CPhysicsTask& task ) {
        task.GetImpl()->GetWorld()->GetB2World()->Step( 0.017f, 10, 10 );
    } );
}

} // namespace

BENCHMARK( PhysicsTaskStep );
BENCHMARK( Box2DStep );

BENCHMARK_MAIN();
