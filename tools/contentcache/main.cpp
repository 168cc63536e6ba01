// quillo_content: regenerates the content the game's tools derive from its levels, inside a
// bundle folder, so that none of it is ever made by hand.
//
//   quillo_content BUNDLE [thumbnails] [map] [levels]
//
// thumbnails (the default): for every level of BUNDLE's level list, its cached drawing and its
// 512 x 384 and 256 x 192 pictures, as BUNDLE/cache/<level>_dd.xml, _big_thumb.png and
// _small_thumb.png. map: the same, then the map data brought in line with the level list
// (BUNDLE/data/map/map_data.xml and BUNDLE/data/level_list.xml). levels: every level file of
// BUNDLE/data/levels re-saved in the current level format. The work runs as the game runs it,
// headless, with a throwaway player's folder (so no one's progress goes into the bundle); what
// it wrote is then copied into BUNDLE under the same names, never outside it. A level that
// cannot be read is reported and keeps its files. Exit status: 0 when everything was written,
// 1 when a level or a file failed, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "bundle_publish.h"
#include "ceng/applicationfactory.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/gl_layer.h"
#include "quillo_full/content/cupdatelevelstask.h"
#include "quillo_full/content/levelthumbnails.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"
#include "quillo_full/ui/levelmap/levelmapupdate.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace fs = std::filesystem;

namespace {

const int exit_ok = 0;
const int exit_failed = 1;
const int exit_usage = 2;
// The brush's grain is random: a fixed seed gives the same pictures on every run.
const unsigned int random_seed = 17;

const char* const usage = "usage: quillo_content BUNDLE [thumbnails] [map] [levels]\n";

struct COptions
{
    std::string bundle;
    bool thumbnails = false;
    bool map = false;
    bool levels = false;
};

bool ParseOptions( int argc, char** argv, COptions& options )
{
    for( int i = 1; i < argc; ++i )
    {
        const std::string arg = argv[ i ];
        if( arg == "thumbnails" )
            options.thumbnails = true;
        else if( arg == "map" )
            options.map = true;
        else if( arg == "levels" )
            options.levels = true;
        else if( options.bundle.empty() && arg.compare( 0, 1, "-" ) != 0 )
            options.bundle = arg;
        else
        {
            std::fprintf( stderr, "quillo_content: unknown argument \"%s\"\n", arg.c_str() );
            return false;
        }
    }
    if( !options.map && !options.levels )
        options.thumbnails = true;
    return !options.bundle.empty();
}

// A fresh player's folder for the run, removed with what the run left in it.
class CThrowawayFolder
{
public:
    CThrowawayFolder()
    {
        std::string pattern = ( fs::temp_directory_path() / "quillo-content-XXXXXX" ).string();
        if( mkdtemp( pattern.data() ) )
            myPath = pattern;
    }
    ~CThrowawayFolder()
    {
        std::error_code ignored;
        if( !myPath.empty() )
            fs::remove_all( myPath, ignored );
    }
    CThrowawayFolder( const CThrowawayFolder& ) = delete;
    CThrowawayFolder& operator=( const CThrowawayFolder& ) = delete;

    const std::string& Path() const { return myPath; }

private:
    std::string myPath;
};

// The headless device the pictures are drawn on, as the graphics task sets it up.
class CHeadlessDevice
{
public:
    CHeadlessDevice() : myLayer( platform::CreateHeadlessLayer() )
    {
        setD3DLayer( myLayer.get() );
        myGfx.Start();
        ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "d3d_use_sprite_device = 0", false );
    }
    ~CHeadlessDevice()
    {
        myGfx.Stop();
        myLayer->ReleaseCurrent();
        setD3DLayer( nullptr );
    }
    CHeadlessDevice( const CHeadlessDevice& ) = delete;
    CHeadlessDevice& operator=( const CHeadlessDevice& ) = delete;

private:
    std::unique_ptr<platform::CGLLayer> myLayer;
    ceng::CTaskGfxD3D myGfx;
};

// The cache names of every level of the list.
std::vector<std::string> CacheNames()
{
    const quillo::CQuilloLevelList* levels = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
    std::vector<std::string> names;
    for( int index = 0; index < levels->GetNumberOfLevels(); ++index )
    {
        const std::string level = levels->GetLevelFile( index );
        if( level.empty() )
            continue;
        names.push_back( quillo::GetDrawingXmlFile( level ) );
        names.push_back( quillo::GetBigThumbFile( level ) );
        names.push_back( quillo::GetSmallThumbFile( level ) );
    }
    return names;
}

// Copies what the run saved under each name (in the throwaway player's folder) into the
// bundle. False when one failed, or was not written by the run (which reported why).
bool Publish( const std::string& bundle, const std::vector<std::string>& names )
{
    bool published = true;
    std::set<std::string> done;
    for( const std::string& name : names )
    {
        if( !done.insert( name ).second )
            continue;
        const std::string saved = ceng::XmlSavePath( name );
        std::error_code error;
        if( saved.empty() || !fs::is_regular_file( saved, error ) )
        {
            published = false;
            continue;
        }
        std::string problem;
        if( contentcache::PublishIntoBundle( bundle, name, saved, problem ) )
            std::printf( "wrote %s\n", ( fs::path( bundle ) / name ).string().c_str() );
        else
        {
            std::fprintf( stderr, "quillo_content: %s is not written: %s\n", name.c_str(), problem.c_str() );
            published = false;
        }
    }
    return published;
}

int Run( const COptions& options )
{
    std::error_code error;
    if( !fs::is_directory( options.bundle, error ) )
    {
        std::fprintf( stderr, "quillo_content: the bundle folder \"%s\" does not exist\n", options.bundle.c_str() );
        return exit_usage;
    }
    CThrowawayFolder documents;
    if( documents.Path().empty() )
    {
        std::fprintf( stderr, "quillo_content: no temporary folder can be made\n" );
        return exit_failed;
    }
    setenv( "QUILLO_BUNDLE", options.bundle.c_str(), 1 );
    setenv( "QUILLO_DOCUMENTS", documents.Path().c_str(), 1 );
    ceng::Random( 0, 1 );
    std::srand( random_seed );
    ceng::LGMRandom::SetSeed( random_seed );

    CHeadlessDevice device;
    std::vector<std::string> names;
    if( options.levels )
        for( const std::string& level : quillo::ListLevelFiles() )
        {
            quillo::ResaveLevel( level );
            names.push_back( level );
        }
    // The pictures are made for the levels the list holds before the map tool adds any.
    const std::vector<std::string> cache = CacheNames();
    if( options.map )
    {
        quillo::UpdateLevelMap();
        names.push_back( quillo::map_data_file );
        names.push_back( quillo::default_level_list_file );
    }
    else if( options.thumbnails )
        quillo::CreateThumbnailsForAll();
    if( options.map || options.thumbnails )
        names.insert( names.end(), cache.begin(), cache.end() );
    const bool published = Publish( options.bundle, names );
    ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    return published ? exit_ok : exit_failed;
}

} // namespace

int main( int argc, char** argv )
{
    COptions options;
    if( !ParseOptions( argc, argv, options ) )
    {
        std::fprintf( stderr, "%s", usage );
        return exit_usage;
    }
    ceng::CLogListenerForFile toStderr;
    return Run( options );
}
