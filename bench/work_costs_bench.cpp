// What each kind of work a level's line is charged for really costs, cold: a step of a level's
// line that does one kind of work, unit after unit, until the step's calls are spent (the
// level's lines stop at max_script_calls_per_step), as the player pays for it: new sprites and
// animators made and let go, new names looked up on the file system (each missing, its warning
// written), documents parsed anew into trees that are then dropped, new log lines written to a
// log file. Each kind's row gives the CPU time of that full-charge step, the calls it spent
// (the refused last unit's not counted), the cost of a charged call, and the full-charge step
// that cost makes of max_script_calls_per_step calls: each is to stay within 4 ms on a quiet
// machine (a third of a 60 Hz frame, 5.6 ms, with a third kept for a busy one).
//
// Each step is played --steps times (15 by default) and the least CPU time counts: on a loaded
// machine the least is the nearest to a quiet one. Run build-bench/bench/quillo_work_costs_bench
// (a Release build); --benchmark_filter=parse for some rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlparser.h"
#include "cpu_figures.h"
#include "plain_gameplay.h"
#include "platform/platform_files.h"
#include "quillo_full/gameplay/cquillogameplaycommands.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"
#include "vo/vo_levelstage.h"

namespace {

using quillo::CLevelConsole;

const double goal_step_ms = 4.0;
int steps_per_row = 15;

// The game's smallest sprite file, and a collection of many entries of its picture.
const char* const small_sprite_file = "data/gfx/cues/level23/vent1_puff.xml";
const char* const collection_file = "work_costs_collection.xml";
const int collection_entries = 20;
// Sprites the animator row fades, one fade at a time each, as the game fades an element's.
const size_t faded_sprites = 2000;
// An id as long as a timer's line lets two of a pile's be, alike every body's but for its end.
const size_t id_chars = ( quillo::max_timed_line_chars - 100 ) / 2;

CLevelConsole* Level()
{
    return CLevelConsole::GetSingletonPtr();
}

// One shape of XML, for the parse rows.
struct CShape
{
    const char* name;
    // One line of it; the document repeats it inside a root.
    std::string line;
};

// A tag of count attributes.
std::string TagOf( int count )
{
    std::string tag = "<e";
    for( int i = 0; i < count; ++i )
        tag += " a" + std::to_string( i ) + "=\"1\"";
    return tag + "/>";
}

std::vector<CShape> Shapes()
{
    return {
        { "text", "<t>" + std::string( 2000, 'x' ) + "</t>" },
        { "elements", "<a/><b/><c/><d/><e/><f/><g/><h/>" },
        { "attributes", "<e x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>" },
        { "long_names", "<" + std::string( 200, 'n' ) + " " + std::string( 200, 'm' ) + "=\"1\"/>" },
        { "1,000 attributes a tag", TagOf( 1000 ) },
        { "3,000 attributes a tag", TagOf( 3000 ) },
    };
}

// The step's calls spent by the units that were done: the unit the meter refused is counted
// in the step's calls but did nothing.
struct CSpent
{
    size_t calls = 0;
    size_t units = 0;
};

// "Spend(kind)": one kind of work, unit after unit, until the level's lines stop.
class CSpendCommand : public ceng::CConsoleCommand
{
public:
    static constexpr size_t most_units = 1000000;

    std::string Execute() override { return std::string(); }
    std::string Execute( ceng::CParameterList* params ) override
    {
        const std::string kind = params != nullptr && params->size() > 0 ? params->GetStr( 0 ) : "";
        // A kind that charged nothing would never stop: bounded all the same.
        for( size_t i = 0; i < most_units && !Level()->HasStopped(); ++i )
        {
            One( kind );
            if( !Level()->HasStopped() )
            {
                spent.calls = Level()->GetStepCalls();
                ++spent.units;
            }
        }
        return std::string();
    }

    // Lets go of what the step made, as the level lets go of it later.
    void LetGo()
    {
        sprites.clear();
        for( const ceng::CSmartPtr<ceng::CSprite>& sprite : faded )
            ceng::CAnimationUpdator::GetSingletonPtr()->RemoveExternal( sprite.Get() );
    }

    CSpent spent;
    std::vector<ceng::CSmartPtr<ceng::CSprite>> sprites;
    std::vector<std::string> documents;
    std::vector<ceng::CSmartPtr<ceng::CSprite>> faded;
    size_t names = 0;

private:
    void One( const std::string& kind )
    {
        if( kind == "sprite" || kind == "collection" )
        {
            ceng::CSmartPtr<ceng::CSprite> sprite(
                ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( kind == "sprite" ? small_sprite_file : collection_file ) );
            if( sprite.Get() )
                sprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
            sprites.push_back( sprite );
        }
        else if( kind == "animator" )
        {
            // As an element's fade is started: the sprite's last fade ends first.
            ceng::CSprite* sprite = faded.at( names++ % faded.size() ).Get();
            ceng::CAnimationUpdator::GetSingletonPtr()->RemoveExternal( sprite );
            new ceng::CExternalAnimator( new ceng::CSpriteSetAlphaUpdator( sprite, 0, 1 ), 1000, "t", true );
        }
        else if( kind == "file_call" )
            ceng::XmlLoadSharedTree( "work_costs_missing_" + std::to_string( names++ ) + ".xml" );
        else if( kind == "log_line" )
            ceng::CLog::GetSingletonPtr()->Write( "%s A level's line number %zu\n", ceng::warning_prefix, names++ );
        else if( kind.compare( 0, 6, "parse:" ) == 0 )
            ceng::XmlLoadTreeFromText( documents.at( static_cast<size_t>( std::stoi( kind.substr( 6 ) ) ) ) );
    }
};

// The level the lines run for: a physics task with the game's commands on the level console,
// a pile of the most bodies (long ids alike but for their ends) for the commands that look
// through records or push shapes, and the bench's own command.
class CWorkBench
{
public:
    CWorkBench() : myGameplay( myTask ), myCommands( &myGameplay )
    {
        myCommands.Register( myConsole.get() );
        Level()->AddCommand( "Spend", &spend );
        for( int i = 0; i < quillo::max_level_bodies; ++i )
            AddBox( -10.0f + float( i % 40 ) * 0.5f, -15.0f + float( i / 40 ) * 0.5f, Id( i ) );
        for( size_t i = 0; i < faded_sprites; ++i )
            spend.faded.emplace_back( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( small_sprite_file ) );
    }
    ~CWorkBench()
    {
        Level()->RemoveCommand( "Spend" );
        myCommands.Clear();
    }

    static std::string Id( int i )
    {
        char digits[ 8 ];
        std::snprintf( digits, sizeof( digits ), "%05d", i );
        return std::string( id_chars - 5, 'x' ) + digits;
    }

    // One full-charge step of line: run as a timer's lines run, again and again until the
    // step's calls are spent; its CPU time in ms, spent the calls it spent.
    double Step( const std::string& line, CSpent& spent )
    {
        Level()->StartLevel();
        Level()->StartStep();
        spend.spent = CSpent();
        const double began = benchsupport::CpuMs( CLOCK_THREAD_CPUTIME_ID );
        {
            const CLevelConsole::CLinesScope lines;
            spent = CSpent();
            while( !Level()->HasStopped() )
            {
                Level()->Run( line );
                ++spent.units;
            }
            // A line's calls are spent up to the bound, its last call's refused; the bench's
            // own command tells the calls of the units it did.
            spent.calls = std::min( Level()->GetStepCalls(), quillo::max_script_calls_per_step );
            if( spend.spent.units > 0 )
                spent = spend.spent;
            spend.LetGo();
        }
        const double ms = benchsupport::CpuMs( CLOCK_THREAD_CPUTIME_ID ) - began;
        Level()->StartLevel();
        return ms;
    }

    CSpendCommand spend;

private:
    void AddBox( float x, float y, const std::string& id )
    {
        quillo::physics::CBodyDef def;
        def.position.Set( x, y );
        quillo::physics::CShapeDef shape;
        shape.type = quillo::physics::CShapeDef::type_box;
        shape.halfExtents.Set( 0.2f, 0.2f );
        shape.density = 1.0f;
        def.shapes.push_back( shape );
        b2Body* body = myTask.GetImpl()->GetWorld()->CreateBody( def );
        quillo::CQuilloGraphicsBridge* bridge =
            myTask.GetImpl()->GetBridgeFactory()->CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
        bridge->SetId( id );
        quillo::SetGraphicsBridge( body, bridge );
    }

    quillo::CPhysicsTask myTask;
    benchsupport::CPlainGameplay myGameplay;
    std::unique_ptr<ceng::CConsole> myConsole{ ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() };
    quillo::CQuilloGameplayCommands myCommands;
};

CWorkBench* theBench = nullptr;

// Calls of a timer's line: piece after piece, joined by ";", as long as a timer's line may be.
std::string TimerLine( const std::string& piece )
{
    std::string line = piece;
    while( line.size() + 1 + piece.size() <= quillo::max_timed_line_chars )
        line += ";" + piece;
    return line;
}

struct CRow
{
    std::string kind;
    std::string charge;
    CSpent spent;
    double leastMs = 0.0;
    double medianMs = 0.0;
};
std::vector<CRow> theRows;

void PlayRow( benchmark::State& state, const std::string& kind, const std::string& charge, const std::string& line )
{
    CRow row;
    row.kind = kind;
    row.charge = charge;
    std::vector<double> times;
    for( auto _ : state )
        for( int i = 0; i < steps_per_row; ++i )
            times.push_back( theBench->Step( line, row.spent ) );
    row.leastMs = *std::min_element( times.begin(), times.end() );
    row.medianMs = benchsupport::Median( times );
    const double usPerCall = row.spent.calls > 0 ? row.leastMs * 1000.0 / double( row.spent.calls ) : 0.0;
    state.counters[ "least_ms" ] = row.leastMs;
    state.counters[ "calls" ] = double( row.spent.calls );
    state.counters[ "us_per_call" ] = usPerCall;
    state.counters[ "full_step_ms" ] = usPerCall * double( quillo::max_script_calls_per_step ) / 1000.0;
    theRows.push_back( row );
}

void PrintTable()
{
    std::printf( "\nEach kind's full-charge step (CPU ms, the least of %d; a call's cost; the step at %zu calls; goal "
                 "%.1f ms)\n",
                 steps_per_row, quillo::max_script_calls_per_step, goal_step_ms );
    std::printf( "%-34s %-26s %7s %7s %9s %9s %9s %9s\n", "kind", "charge (calls)", "units", "calls", "least ms",
                 "median ms", "us/call", "full ms" );
    for( const CRow& row : theRows )
    {
        const double usPerCall = row.spent.calls > 0 ? row.leastMs * 1000.0 / double( row.spent.calls ) : 0.0;
        const double full = usPerCall * double( quillo::max_script_calls_per_step ) / 1000.0;
        std::printf( "%-34s %-26s %7zu %7zu %9.2f %9.2f %9.3f %9.2f %s\n", row.kind.c_str(), row.charge.c_str(),
                     row.spent.units, row.spent.calls, row.leastMs, row.medianMs, usPerCall, full,
                     full > goal_step_ms ? "OVER" : "" );
    }
    std::fflush( stdout );
}

bool WriteCollection()
{
    std::string entries;
    for( int i = 0; i < collection_entries; ++i )
        entries += "<SpriteEntry><Sprite><ImageFilename>data/gfx/movie_bar.png</ImageFilename></Sprite>"
                   "<CenterPos x=\"" +
                   std::to_string( i % 480 ) + "\" y=\"1\"/></SpriteEntry>\n";
    const std::string path = platform::DocumentsFolder() + "/" + collection_file;
    std::FILE* file = std::fopen( path.c_str(), "wb" );
    if( file == nullptr )
        return false;
    const std::string text = "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n";
    const bool written = std::fwrite( text.data(), 1, text.size(), file ) == text.size();
    return std::fclose( file ) == 0 && written;
}

} // namespace

int main( int argc, char** argv )
{
    // "--steps=N" is the bench's own: taken off before Google Benchmark reads the rest.
    int kept = 1;
    for( int i = 1; i < argc; ++i )
        if( std::strncmp( argv[ i ], "--steps=", 8 ) == 0 )
            steps_per_row = std::max( 1, std::atoi( argv[ i ] + 8 ) );
        else
            argv[ kept++ ] = argv[ i ];
    argc = kept;
    // A throwaway player's folder; time stands still; the screen keeps its textures in memory.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const VoStageScreen screen( false );
    if( !WriteCollection() )
    {
        std::fprintf( stderr, "The collection file could not be written\n" );
        return 1;
    }
    // The log goes to standard error, as the game's does (run it with 2>some_file).
    const ceng::CLogListenerForFile log;
    CWorkBench bench;
    theBench = &bench;

    // A document of each shape whose parse takes about a sixteenth of a step's calls, so that
    // a step parses about sixteen before the meter refuses one.
    const size_t documentWork = quillo::max_script_calls_per_step * quillo::parse_bytes_per_call / 16;
    std::vector<CShape> shapes = Shapes();
    for( const CShape& shape : shapes )
    {
        const size_t lineWork = shape.line.size() + 1 + ceng::xml_line_work_bytes +
                                size_t( std::count( shape.line.begin(), shape.line.end(), '<' ) +
                                        std::count( shape.line.begin(), shape.line.end(), '=' ) ) *
                                    ceng::xml_part_work_bytes;
        std::string document = "<r>\n";
        for( size_t work = 0; work + lineWork <= documentWork || work == 0; work += lineWork )
            document += shape.line + "\n";
        bench.spend.documents.push_back( document + "</r>\n" );
    }

    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    auto row = []( const std::string& kind, const std::string& charge, const std::string& line ) {
        benchmark::RegisterBenchmark( ( "Work/" + kind ).c_str(), PlayRow, kind, charge, line )
            ->Iterations( 1 )
            ->Unit( benchmark::kMillisecond );
    };
    const std::string missing = std::string( id_chars - 5, 'x' ) + "zzzzz";
    row( "line", "1 a call", TimerLine( "Game::Not(1)" ) );
    row( "records", "1 per " + std::to_string( quillo::records_per_call ),
         TimerLine( "Game::PhysicsSetProperty(" + missing + ", linearDamping, 0)" ) );
    row( "shapes", "1 per " + std::to_string( quillo::shapes_per_call ), TimerLine( "Game::PhysicsAddExplosion(0, -5, 20, 10)" ) );
    row( "sprite", std::to_string( quillo::calls_per_sprite ), "Spend(sprite)" );
    row( "sprite (collection entries)", std::to_string( quillo::calls_per_sprite ), "Spend(collection)" );
    row( "animator", std::to_string( quillo::calls_per_animator ), "Spend(animator)" );
    row( "file_call (a missing name, warned)", std::to_string( quillo::calls_per_file_call ), "Spend(file_call)" );
    row( "log_line", std::to_string( quillo::calls_per_log_line ), "Spend(log_line)" );
    for( size_t i = 0; i < shapes.size(); ++i )
        row( std::string( "parse_bytes: " ) + shapes[ i ].name, "1 per " + std::to_string( quillo::parse_bytes_per_call ),
             "Spend(parse:" + std::to_string( i ) + ")" );
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
