// Content that names one file many times, loaded through the game, next to reading and
// parsing each distinct file once with the engine's XML reader (what a load has to do at
// least). Cases: a level whose 500 background elements name one 16 MiB file, the same with a
// 4 KiB file, and a sprite collection of 1000 entries naming one 16 MiB sprite file. Besides
// the times, the counters give the files read a load and the load's peak memory above what the
// process held before it (its resident set's high-water mark; -1 where the kernel does not let
// the mark be reset).
// Run build-bench/bench/quillo_named_files_bench.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "headless_graphics.h"
#include "peak_memory.h"
#include "platform/platform_files.h"
#include "quillo_full/world/cphysicstask.h"
#include "ratio_reporter.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

enum Case
{
    level_big_file,
    level_small_file,
    collection_big_file
};

// Just below the largest XML file read.
const size_t big_file_bytes = ( size_t( 16 ) << 20 ) - 1024;
const size_t small_file_bytes = size_t( 4 ) << 10;

// The files of a case, in the player's folder: the one loaded and the one it names.
struct CCaseFiles
{
    std::string loaded;
    std::string named;
};

std::string Write( const std::string& name, const std::string& text )
{
    std::ofstream( platform::DocumentsFolder() + "/" + name, std::ios::binary ) << text;
    return name;
}

// An element rootOpen ... rootClose of about bytes bytes, filled with small unknown elements.
std::string Padded( const std::string& rootOpen, const std::string& rootClose, size_t bytes )
{
    const std::string pad = "<Pad n=\"0123456789\"/>\n";
    std::string text = rootOpen;
    while( text.size() + pad.size() + rootClose.size() <= bytes )
        text += pad;
    return text + rootClose;
}

CCaseFiles FilesOf( int64_t which )
{
    CCaseFiles files;
    if( which == collection_big_file )
    {
        files.named = Write( "big_sprite.xml", Padded( "<Sprite>\n", "</Sprite>\n", big_file_bytes ) );
        std::string entries;
        for( int i = 0; i < 1000; ++i )
            entries += "<SpriteEntry><SpriteFile>big_sprite.xml</SpriteFile></SpriteEntry>\n";
        files.loaded = Write( "collection.xml", "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n" );
        return files;
    }
    const size_t bytes = which == level_big_file ? big_file_bytes : small_file_bytes;
    files.named = Write( which == level_big_file ? "big_element.xml" : "small_element.xml",
                         Padded( "<BackgroundData type=\"hidden\">\n", "</BackgroundData>\n", bytes ) );
    std::string elements;
    for( int i = 0; i < 500; ++i )
        elements += "<ExternalBackgroundElement filename=\"" + files.named + "\" id=\"e" + std::to_string( i ) + "\"/>\n";
    files.loaded = Write( "level.xml", "<Level version=\"1.6.1\">\n<Background><BackgroundHandler>\n" + elements +
                                           "</BackgroundHandler></Background>\n</Level>\n" );
    return files;
}

void Measure( benchmark::State& state, const std::function<void()>& load )
{
    state.counters[ "peak_mib" ] = benchsupport::PeakGrowthMib( load );
    const size_t reads = ceng::XmlFilesRead();
    for( auto _ : state )
        load();
    state.counters[ "files_read" ] =
        static_cast<double>( ceng::XmlFilesRead() - reads ) / static_cast<double>( state.iterations() );
}

void Load( benchmark::State& state )
{
    const CCaseFiles files = FilesOf( state.range( 0 ) );
    quillo::CPhysicsTask task;
    bool loaded = true;
    Measure( state, [&]() {
        if( state.range( 0 ) == collection_big_file )
        {
            const ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( files.loaded ) );
            benchmark::DoNotOptimize( sprite.Get() );
        }
        else
            loaded = task.LoadFromFile( files.loaded, false ) && loaded;
    } );
    if( !loaded )
        state.SkipWithError( "the level did not load" );
}

void ReadOnce( benchmark::State& state )
{
    const CCaseFiles files = FilesOf( state.range( 0 ) );
    bool read = true;
    Measure( state, [&]() {
        for( const std::string& name : { files.loaded, files.named } )
        {
            std::string problem;
            const std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlParseFile( ceng::XmlLoadPath( name ), problem );
            read = tree != nullptr && read;
        }
    } );
    if( !read )
        state.SkipWithError( "a file did not parse" );
}

} // namespace

BENCHMARK( Load )->Name( "Load/level_big_file_500" )->Arg( level_big_file )->Iterations( 5 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( ReadOnce )->Name( "ReadOnce/level_big_file_500" )->Arg( level_big_file )->Iterations( 5 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( Load )->Name( "Load/level_small_file_500" )->Arg( level_small_file )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( ReadOnce )->Name( "ReadOnce/level_small_file_500" )->Arg( level_small_file )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( Load )->Name( "Load/collection_big_file_1000" )->Arg( collection_big_file )->Iterations( 5 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );
BENCHMARK( ReadOnce )->Name( "ReadOnce/collection_big_file_1000" )->Arg( collection_big_file )->Iterations( 5 )->MeasureProcessCPUTime()->Unit( benchmark::kMillisecond );

int main( int argc, char** argv )
{
    // The files go into a throwaway player's folder; time stands still.
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;
    return benchsupport::RunComparing( argc, argv, "Load", "ReadOnce" );
}
