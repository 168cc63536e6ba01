// A level whose scripts queue 1,000 repeating timers, each running one command every 17 ms
// step, played for 600 and 2,400 steps: timers that add a constant force, push a cursor state
// or add a background element, next to the reference, the same timers setting a body's
// velocity, which piles up nothing. What the commands make stops at its bound (500 forces,
// 100 cursor states, 500 background elements), so time and memory grow with the steps as the
// reference's do, not with their square. Each case reports, beside its time, "heap_MB": the
// memory in use at the end of a play more than before it (the timers, the pile and the
// level's world; the reference has the timers and the world only), and "pile": how much of it
// the commands made. Run build-bench/bench/quillo_script_piles_bench; the ratio of each case
// to the reference's time of the same steps is printed at the end (the reference's pile is 0).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <box2d/b2_body.h>

#include "ceng/applicationfactory.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/console/console.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/gameplay/cquillogameplaycommands.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "plain_gameplay.h"
#include "ratio_reporter.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

const int timers = 1000;

// What the timers run, by the case's first argument.
const char* const commands[] = {
    "Game::PhysicsAddConstantForce(crate, 1, 0)",
    "Game::MousePushCursor(cursor_draw_icon)",
    "Game::BackgroundAddElement(rock.xml, rock)",
};
const char* const labels[] = { "constant forces", "cursor states", "background elements" };
const char* const reference_command = "Game::PhysicsSetProperty(crate, linearVelocity, 0, 0)";

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The pile the command of kind made.
size_t Pile( int kind, quillo::CPhysicsTask& task )
{
    switch( kind )
    {
    case 0:
        return task.GetImpl()->GetConstantForceCount();
    case 1:
        return static_cast<size_t>( quillo::CMouseCursor::GetSingletonPtr()->GetSavedStateCount() );
    default:
        return task.GetBackgroundHandler()->GetImpl()->myElements.size();
    }
}

// Plays a level of one crate whose 1,000 repeating timers run command, for the case's steps
// (its second argument); the pile of the case's kind (its first) is counted at the end.
void PlayTimers( benchmark::State& state, const char* command )
{
    const int kind = static_cast<int>( state.range( 0 ) );
    const int steps = static_cast<int>( state.range( 1 ) );
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    double heapMb = 0.0;
    size_t pile = 0;
    for( auto _ : state )
    {
        state.PauseTiming();
        const size_t heapBefore = HeapInUse();
        {
            quillo::CPhysicsTask task;
            benchsupport::CPlainGameplay gameplay( task );
            quillo::CQuilloGameplayCommands set( &gameplay );
            const std::unique_ptr<ceng::CConsole> console( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
            set.Register( console.get() );
            quillo::physics::CBodyDef def;
            def.shapes.emplace_back();
            b2Body* body = task.GetImpl()->GetWorld()->CreateBody( def );
            quillo::CQuilloGraphicsBridge* bridge =
                task.GetImpl()->GetBridgeFactory()->CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
            bridge->SetId( "crate" );
            quillo::SetGraphicsBridge( body, bridge );
            for( int i = 0; i < timers; ++i )
                app->Execute( std::string( "SetTimeout(\"" ) + command + "\", 17, 17)", false );
            state.ResumeTiming();

            for( int step = 0; step < steps; ++step )
                task.Update( 0.016f );

            state.PauseTiming();
            pile = Pile( kind, task );
            heapMb = static_cast<double>( HeapInUse() - heapBefore ) / ( 1024.0 * 1024.0 );
            set.Clear();
            quillo::CMouseCursor::GetSingletonPtr()->Clear();
        }
        state.ResumeTiming();
    }
    state.counters[ "heap_MB" ] = heapMb;
    state.counters[ "pile" ] = static_cast<double>( pile );
}

// The timers run the command of the case's kind.
void Piles( benchmark::State& state )
{
    PlayTimers( state, commands[ state.range( 0 ) ] );
    state.SetLabel( labels[ state.range( 0 ) ] );
}

// The same timers set the crate's velocity instead: as much script work, nothing piled up.
void Reference( benchmark::State& state )
{
    PlayTimers( state, reference_command );
}

} // namespace

// One play a case: each takes seconds; --benchmark_repetitions=5 compares medians.
BENCHMARK( Piles )->ArgsProduct( { { 0, 1, 2 }, { 600, 2400 } } )->Unit( benchmark::kMillisecond )->Iterations( 1 );
BENCHMARK( Reference )->ArgsProduct( { { 0, 1, 2 }, { 600, 2400 } } )->Unit( benchmark::kMillisecond )->Iterations( 1 );

int main( int argc, char** argv )
{
    // The options' defaults and the element's file go into a throwaway player's folder; time
    // stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    std::ofstream( std::string( std::getenv( "QUILLO_DOCUMENTS" ) ) + "/rock.xml" )
        << "<BackgroundData id=\"inner\" type=\"hidden\"/>";
    return benchsupport::RunComparing( argc, argv, "Piles", "Reference" );
}
