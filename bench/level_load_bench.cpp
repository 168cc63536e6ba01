// A warm load of the bundled levels through the game's physics task (the level XML, the
// Box2D bodies, their sprites and every drawing painted with the game's brushes on the
// headless device), next to the same work written plainly: reading and parsing the same file
// with the engine's XML reader, making the same Box2D bodies and fixtures in a new world, and
// painting each body's drawings with plain stamps of the same brushes into pictures of the
// game's sizes, uploaded as texture pixels. CPU times count every thread of the process.
// Cases: every level in turn (one level an iteration, so a time is the mean over the levels;
// the counters give the fastest and the slowest level's own median, over enough turns that a
// level's figure is steady, and interleaved so that a machine's changing speed falls on every
// level alike) and the slowest level.
// Run build-bench/bench/quillo_level_load_bench.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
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
#include "mq/mq_paths.h"
#include "plain_painter.h"
#include "ratio_reporter.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

const int level_count = 50;
// The level whose load takes longest when loaded again, its pictures cached: large filled
// drawings, the most stamps. In play order (every_level's slowest_level counter) an island's
// first level is slower: the island's background picture is decoded and uploaded anew.
const int slowest_level = 50;
// Loads of each level in the every-level case.
const int turns_per_level = 40;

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

// The CPU time of every thread of the process: the renderer's threads work for the uploads.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime( CLOCK_PROCESS_CPUTIME_ID, &now );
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
    // Each level's own CPU time (the process's, like the CPU column: wall times on a busy machine
    // mostly show the wait for a core), so the slowest level shows behind the mean.
    std::vector<std::vector<double> > spentMs( files.size() );
    for( auto _ : state )
    {
        const double start = ProcessCpuMs();
        loaded = task.LoadFromFile( files[ next ], false ) && loaded;
        spentMs[ next ].push_back( ProcessCpuMs() - start );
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
        std::vector<double>& times = spentMs[ i ];
        if( times.empty() )
            continue;
        std::nth_element( times.begin(), times.begin() + times.size() / 2, times.end() );
        const double median = times[ times.size() / 2 ];
        fastest = first ? median : std::min( fastest, median );
        if( first || median > slowest )
        {
            slowest = median;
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

// A brush file read plainly: its first mask's alpha, its spacing and whether it turns.
benchsupport::CPlainBrush ReadBrush( const std::string& file )
{
    benchsupport::CPlainBrush brush;
    const std::unique_ptr<ceng::CXmlNode> root = ceng::XmlLoadTree( file );
    const ceng::CXmlNode* image = Child( root.get(), "BrushImage" );
    if( image == nullptr || !image->HasAttribute( "image_file" ) )
        return brush;
    const std::string mask = ceng::XML_CAnyContainerCast<std::string>( image->GetAttributeValue( "image_file" ), "" );
    const char* path = relativePathToFullResourcePath( mask.c_str() );
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = path != nullptr ? stbi_load( path, &width, &height, &channels, 4 ) : nullptr;
    if( pixels == nullptr )
        return brush;
    brush.side = std::min( width, height );
    for( int y = 0; y < brush.side; ++y )
        for( int x = 0; x < brush.side; ++x )
            brush.mask.push_back( pixels[ 4 * ( static_cast<size_t>( y ) * width + x ) + 3 ] );
    stbi_image_free( pixels );
    brush.spacingPx = std::max( 0.5f, Content( root.get(), "Repeat" ) );
    brush.turns = Content( root.get(), "AngleJitter" ) != 0.0f;
    return brush;
}

// One "DrawData" drawing of a body's picture: its brush, colour and points in screen pixels.
struct CPlainDrawing
{
    const benchsupport::CPlainBrush* brush = nullptr;
    uint32_t colourRgb = 0;
    std::vector<float> points;
};

// The bare work of a level load: the file read and parsed, a world with its bodies and
// fixtures, and each body's drawings painted with plain stamps of the same brushes into a
// picture of the game's size (the points' box and a 5-pixel margin), uploaded into one texture.
class CPlainLevelLoader
{
public:
    CPlainLevelLoader()
    {
        glGenTextures( 1, &myTexture );
        glBindTexture( GL_TEXTURE_2D, myTexture );
        glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, page_px, page_px, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
    }
    ~CPlainLevelLoader() { glDeleteTextures( 1, &myTexture ); }
    CPlainLevelLoader( const CPlainLevelLoader& ) = delete;
    CPlainLevelLoader& operator=( const CPlainLevelLoader& ) = delete;

    // The level's body count.
    int Load( const std::string& file )
    {
        const std::unique_ptr<ceng::CXmlNode> level = ceng::XmlLoadTree( file );
        b2World world( b2Vec2( 0.0f, 10.0f ) );
        int bodies = 0;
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
            PaintPicture( Child( element, "Gfx" ) );
            ++bodies;
        }
        return bodies;
    }

private:
    static const int page_px = 1024;
    static const int margin_px = 5;

    const benchsupport::CPlainBrush& Brush( const std::string& file )
    {
        auto known = myBrushes.find( file );
        if( known == myBrushes.end() )
            known = myBrushes.emplace( file, ReadBrush( file ) ).first;
        return known->second;
    }

    // Appends the drawings under node (a "DrawingData" of one drawing, or of a collection
    // moved by its "MoveBy").
    void AddDrawings( const ceng::CXmlNode* node, float moveX, float moveY, std::vector<CPlainDrawing>& drawings )
    {
        const ceng::CXmlNode* points = Child( Child( node, "Points" ), "DrawData" );
        if( points == nullptr )
            return;
        CPlainDrawing drawing;
        drawing.brush = &Brush( Child( node, "BrushFile" ) ? Child( node, "BrushFile" )->GetContent() : std::string() );
        const ceng::CXmlNode* colour = Child( node, "Color" );
        drawing.colourRgb = ( static_cast<uint32_t>( Number( colour, "r" ) ) << 16 ) |
                            ( static_cast<uint32_t>( Number( colour, "g" ) ) << 8 ) | static_cast<uint32_t>( Number( colour, "b" ) );
        const std::string& text = points->GetContent();
        for( size_t at = 0; at < text.size(); )
        {
            char* end = nullptr;
            const float x = static_cast<float>( static_cast<int>( std::strtod( text.c_str() + at, &end ) ) );
            if( end == nullptr || *end != ',' )
                break;
            const float y = static_cast<float>( static_cast<int>( std::strtod( end + 1, &end ) ) );
            drawing.points.push_back( ( x + moveX ) * 480.0f / 1024.0f );
            drawing.points.push_back( ( y + moveY ) * 320.0f / 768.0f );
            at = static_cast<size_t>( end - text.c_str() ) + 1;
        }
        drawings.push_back( std::move( drawing ) );
    }

    void PaintPicture( const ceng::CXmlNode* gfx )
    {
        const ceng::CXmlNode* data = Child( gfx, "DrawingData" );
        if( data == nullptr )
            return;
        std::vector<CPlainDrawing> drawings;
        if( ceng::XML_CAnyContainerCast<std::string>( gfx->GetAttributeValue( "type" ), "" ) == "drawing_collection" )
        {
            const ceng::CXmlNode* move = Child( data, "MoveBy" );
            for( int i = 0; i < data->GetChildCount(); ++i )
                if( data->GetChild( i )->GetName() == "DrawData" )
                    AddDrawings( data->GetChild( i ), Number( move, "x" ), Number( move, "y" ), drawings );
        }
        else
            AddDrawings( data, 0.0f, 0.0f, drawings );
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for( const CPlainDrawing& drawing : drawings )
            for( size_t i = 0; i + 1 < drawing.points.size(); i += 2 )
            {
                left = std::min( left, drawing.points[ i ] ), right = std::max( right, drawing.points[ i ] );
                top = std::min( top, drawing.points[ i + 1 ] ), bottom = std::max( bottom, drawing.points[ i + 1 ] );
            }
        const int width = static_cast<int>( right - left + 2 * margin_px );
        const int height = static_cast<int>( bottom - top + 2 * margin_px );
        if( right < left || width > page_px || height > page_px )
            return;
        std::vector<uint32_t> picture( static_cast<size_t>( width ) * height, 0u );
        for( CPlainDrawing& drawing : drawings )
        {
            for( size_t i = 0; i + 1 < drawing.points.size(); i += 2 )
            {
                drawing.points[ i ] -= left - margin_px;
                drawing.points[ i + 1 ] -= top - margin_px;
            }
            if( !drawing.brush->mask.empty() )
                myPainter.Stroke( picture, width, height, drawing.points, *drawing.brush, drawing.colourRgb );
        }
        glBindTexture( GL_TEXTURE_2D, myTexture );
        glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data() );
    }

    GLuint myTexture = 0;
    std::map<std::string, benchsupport::CPlainBrush> myBrushes;
    benchsupport::CPlainPainter myPainter;
};

void ReadBuildAndPaint( benchmark::State& state )
{
    const std::vector<std::string> files = CaseLevels( state.range( 0 ) );
    CPlainLevelLoader loader;
    // Warm as the game's case: every file read once, every brush read.
    for( const std::string& file : files )
        loader.Load( file );
    size_t next = 0;
    int bodies = 0;
    for( auto _ : state )
    {
        bodies += loader.Load( files[ next ] );
        next = ( next + 1 ) % files.size();
        benchmark::DoNotOptimize( bodies );
    }
    if( bodies == 0 )
        state.SkipWithError( "no level gave a body" );
}

} // namespace

BENCHMARK( LoadLevel )
    ->Name( "LoadLevel/every_level" )
    ->Arg( 0 )
    ->Iterations( turns_per_level * level_count )
    ->MeasureProcessCPUTime()
    ->Unit( benchmark::kMillisecond );
BENCHMARK( ReadBuildAndPaint )
    ->Name( "ReadBuildAndPaint/every_level" )
    ->Arg( 0 )
    ->Iterations( turns_per_level * level_count )
    ->MeasureProcessCPUTime()
    ->Unit( benchmark::kMillisecond );
BENCHMARK( LoadLevel )->Name( "LoadLevel/slowest_level" )->Arg( slowest_level )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( ReadBuildAndPaint )->Name( "ReadBuildAndPaint/slowest_level" )->Arg( slowest_level )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );

int main( int argc, char** argv )
{
    // The options' defaults file goes into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    return benchsupport::RunComparing( argc, argv, "LoadLevel", "ReadBuildAndPaint" );
}
