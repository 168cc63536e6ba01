// A warm load of the bundled levels through the game's physics task (the level XML, the
// Box2D bodies, their sprites and every drawing painted with the game's brushes on the
// headless device), next to the bare work under it: reading and parsing the same file with
// the engine's XML reader and making the same Box2D bodies and fixtures in a new world.
// Cases: every level in turn (one level an iteration, so a time is the mean over the levels;
// the counters give the fastest and the slowest level's own mean) and the level whose file
// holds the most drawing points. Run build-bench/bench/quillo_level_load_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/world/cphysicstask.h"
#include "headless_graphics.h"
#include "ratio_reporter.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

const int level_count = 50;
// The level whose file holds the most drawing points.
const int heaviest_level = 48;

std::string LevelFile( int number )
{
    char name[ 64 ];
    std::snprintf( name, sizeof( name ), "data/levels/level%02d.xml", number );
    return name;
}

// The levels a case loads: one, or all of them in turn.
std::vector<std::string> CaseLevels( int64_t which )
{
    std::vector<std::string> files;
    if( which > 0 )
        files.push_back( LevelFile( static_cast<int>( which ) ) );
    else
        for( int i = 1; i <= level_count; ++i )
            files.push_back( LevelFile( i ) );
    return files;
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime( CLOCK_THREAD_CPUTIME_ID, &now );
    return static_cast<double>( now.tv_sec ) * 1e3 + static_cast<double>( now.tv_nsec ) * 1e-6;
}

void LoadLevel( benchmark::State& state )
{
    const std::vector<std::string> files = CaseLevels( state.range( 0 ) );
    quillo::CPhysicsTask task;
    // Warm: every file read once, every image and brush the levels use cached.
    for( const std::string& file : files )
        task.LoadFromFile( file, false );
    size_t next = 0;
    bool loaded = true;
    // Each level's own CPU time (this thread's, like the CPU column: wall times on a busy machine
    // mostly show the wait for a core), so the slowest level shows behind the mean.
    std::vector<double> spentMs( files.size(), 0.0 );
    std::vector<int> loads( files.size(), 0 );
    for( auto _ : state )
    {
        const double start = ThreadCpuMs();
        loaded = task.LoadFromFile( files[ next ], false ) && loaded;
        spentMs[ next ] += ThreadCpuMs() - start;
        ++loads[ next ];
        next = ( next + 1 ) % files.size();
    }
    if( !loaded )
        state.SkipWithError( "a level did not load" );
    double fastest = 0.0;
    double slowest = 0.0;
    size_t slowestIndex = 0;
    bool first = true;
    for( size_t i = 0; i < files.size(); ++i )
    {
        if( loads[ i ] == 0 )
            continue;
        const double mean = spentMs[ i ] / loads[ i ];
        fastest = first ? mean : std::min( fastest, mean );
        if( first || mean > slowest )
        {
            slowest = mean;
            slowestIndex = i;
        }
        first = false;
    }
    state.counters[ "fastest_level_ms" ] = fastest;
    state.counters[ "slowest_level_ms" ] = slowest;
    state.counters[ "slowest_level" ] =
        static_cast<double>( state.range( 0 ) > 0 ? state.range( 0 ) : static_cast<int64_t>( slowestIndex ) + 1 );
}

float Number( const ceng::CXmlNode* node, const char* attribute )
{
    if( node == nullptr || !node->HasAttribute( attribute ) )
        return 0.0f;
    return ceng::XML_CAnyContainerCast<float>( node->GetAttributeValue( attribute ), 0.0f );
}

const ceng::CXmlNode* Child( const ceng::CXmlNode* node, const std::string& name )
{
    for( int i = 0; node != nullptr && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            return node->GetChild( i );
    return nullptr;
}

float Content( const ceng::CXmlNode* node, const std::string& name )
{
    const ceng::CXmlNode* child = Child( node, name );
    return child != nullptr ? std::strtof( child->GetContent().c_str(), nullptr ) : 0.0f;
}

// A circle or polygon fixture of a "Shape" element; polygons of the levels are convex.
void AddShape( b2Body* body, const ceng::CXmlNode* shape )
{
    b2FixtureDef fixture;
    fixture.friction = Content( shape, "Friction" );
    fixture.restitution = Content( shape, "Restitution" );
    fixture.density = Content( shape, "Density" );
    const ceng::CXmlNode* position = Child( shape, "LocalPosition" );
    const b2Vec2 offset( Number( position, "x" ), Number( position, "y" ) );
    b2CircleShape circle;
    b2PolygonShape polygon;
    const ceng::CXmlNode* vertices = Child( shape, "Vertices" );
    if( vertices == nullptr )
    {
        circle.m_radius = Content( shape, "Radius" );
        circle.m_p = offset;
        fixture.shape = &circle;
    }
    else
    {
        b2Vec2 points[ b2_maxPolygonVertices ];
        int count = 0;
        for( int i = 0; i < vertices->GetChildCount() && count < b2_maxPolygonVertices; ++i )
            points[ count++ ] = offset + b2Vec2( Number( vertices->GetChild( i ), "x" ), Number( vertices->GetChild( i ), "y" ) );
        if( count < 3 )
            return;
        polygon.Set( points, count );
        fixture.shape = &polygon;
    }
    body->CreateFixture( &fixture );
}

// The bare work: the file read and parsed, and a world with its bodies and fixtures.
void ReadAndBuild( benchmark::State& state )
{
    const std::vector<std::string> files = CaseLevels( state.range( 0 ) );
    size_t next = 0;
    int bodies = 0;
    for( auto _ : state )
    {
        const std::unique_ptr<ceng::CXmlNode> level = ceng::XmlLoadTree( files[ next ] );
        next = ( next + 1 ) % files.size();
        b2World world( b2Vec2( 0.0f, 10.0f ) );
        const ceng::CXmlNode* list = Child( Child( level.get(), "World" ), "Bodies" );
        for( int i = 0; list != nullptr && i < list->GetChildCount(); ++i )
        {
            const ceng::CXmlNode* element = list->GetChild( i );
            b2BodyDef def;
            const ceng::CXmlNode* position = Child( element, "Position" );
            def.position.Set( Number( position, "x" ), Number( position, "y" ) );
            def.angle = Content( element, "Rotation" );
            def.type = b2_dynamicBody;
            b2Body* body = world.CreateBody( &def );
            const ceng::CXmlNode* shapes = Child( element, "Shapes" );
            for( int s = 0; shapes != nullptr && s < shapes->GetChildCount(); ++s )
                AddShape( body, shapes->GetChild( s ) );
            ++bodies;
        }
        benchmark::DoNotOptimize( bodies );
    }
    if( bodies == 0 )
        state.SkipWithError( "no level gave a body" );
}

} // namespace

BENCHMARK( LoadLevel )->Name( "LoadLevel/every_level" )->Arg( 0 )->Unit( benchmark::kMillisecond );
BENCHMARK( ReadAndBuild )->Name( "ReadAndBuild/every_level" )->Arg( 0 )->Unit( benchmark::kMillisecond );
BENCHMARK( LoadLevel )->Name( "LoadLevel/heaviest_level" )->Arg( heaviest_level )->Unit( benchmark::kMillisecond );
BENCHMARK( ReadAndBuild )->Name( "ReadAndBuild/heaviest_level" )->Arg( heaviest_level )->Unit( benchmark::kMillisecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    return benchsupport::RunComparing( argc, argv, "LoadLevel", "ReadAndBuild" );
}
