// The star total's pass at the title, the map and a new game (CQuilloLevelList::
// CountStarTotal, as the star display is built) over the player's edited copies of levels 2
// to 50, each 8 MiB: the game's level with stroke-like text records added after its stars
// (--stars-last: before them), next to the same pass reading each file whole as a tree
// (--whole-files) and to a load of one game's level (--load=N; with --wide-tags the player's
// copy of it holds 100 more tags, each of 65,000 blanks between two attributes), each in a
// fresh process.
// Under callgrind (--instr-atstart=no) only the measured part is counted.
// Run build-bench/bench/quillo_star_total_probe [--stars-last] [--whole-files | --load=N].
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "headless_graphics.h"
#include "platform/platform_files.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/levelstarplace.h"
#include "quillo_full/world/levelstars.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

const size_t copy_bytes = size_t( 8 ) << 20;
const size_t record_bytes = size_t( 64 ) << 10;

double CpuMs()
{
    timespec now{};
    clock_gettime( CLOCK_PROCESS_CPUTIME_ID, &now );
    return static_cast<double>( now.tv_sec ) * 1e3 + static_cast<double>( now.tv_nsec ) * 1e-6;
}

std::string LevelFile( int number )
{
    char name[ 64 ];
    std::snprintf( name, sizeof( name ), "data/levels/level%02d.xml", number );
    return name;
}

// The game's level grown to copy_bytes by records of number text, after its stars or before.
std::string EditedCopy( const std::string& level, bool starsLast )
{
    std::string records;
    std::string numbers;
    while( numbers.size() + 16 < record_bytes )
        numbers += "12.375 -4.0625 ";
    while( level.size() + records.size() + numbers.size() + 40 < copy_bytes )
        records += "<RopeData>" + numbers + "</RopeData>\n";
    const size_t at = starsLast ? level.find( "<Collectables>" ) : level.rfind( "</Level>" );
    return level.substr( 0, at ) + "<Notes>\n" + records + "</Notes>\n" + level.substr( at );
}

} // namespace

int main( int argc, char** argv )
{
    bool starsLast = false;
    bool wholeFiles = false;
    bool wideTags = false;
    int load = 0;
    for( int i = 1; i < argc; ++i )
    {
        starsLast = starsLast || std::strcmp( argv[ i ], "--stars-last" ) == 0;
        wholeFiles = wholeFiles || std::strcmp( argv[ i ], "--whole-files" ) == 0;
        wideTags = wideTags || std::strcmp( argv[ i ], "--wide-tags" ) == 0;
        if( std::strncmp( argv[ i ], "--load=", 7 ) == 0 )
            load = std::atoi( argv[ i ] + 7 );
    }
    const testsupport::CFreshOptions options;
    const testsupport::CFakeClock clock( 100000 );
    const benchsupport::CHeadlessGraphics graphics;

    if( load > 0 )
    {
        if( wideTags )
        {
            std::ifstream in( std::filesystem::path( platform::BundleFolder() ) / LevelFile( load ), std::ios::binary );
            std::stringstream level;
            level << in.rdbuf();
            std::string tags;
            for( int tag = 0; tag < 100; ++tag )
                tags += "<Wide a=\"1\"" + std::string( 65000, ' ' ) + "b=\"2\"/>\n";
            const std::string text = level.str();
            const size_t at = text.rfind( "</Level>" );
            std::ofstream( ceng::XmlSavePath( LevelFile( load ) ), std::ios::binary ) << text.substr( 0, at ) + tags + text.substr( at );
        }
        quillo::CPhysicsTask task;
        const double start = CpuMs();
        CALLGRIND_START_INSTRUMENTATION;
        const bool loaded = task.LoadFromFile( LevelFile( load ), false );
        CALLGRIND_STOP_INSTRUMENTATION;
        std::printf( "load of level %d: %.2f ms CPU%s\n", load, CpuMs() - start, loaded ? "" : " (not loaded)" );
        return 0;
    }

    for( int number = 2; number <= 50; ++number )
    {
        std::ifstream in( std::filesystem::path( platform::BundleFolder() ) / LevelFile( number ), std::ios::binary );
        std::stringstream level;
        level << in.rdbuf();
        std::ofstream( ceng::XmlSavePath( LevelFile( number ) ), std::ios::binary ) << EditedCopy( level.str(), starsLast );
    }
    quillo::CQuilloLevelList* list = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
    const double start = CpuMs();
    size_t stars = 0;
    CALLGRIND_START_INSTRUMENTATION;
    if( wholeFiles )
        for( int level = 1; level < list->GetNumberOfLevels(); ++level )
        {
            const std::string path = ceng::XmlLoadPath( ceng::XmlSavedCopyOrName( list->GetLevelFile( level ) ) );
            const std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlLoadTree( path, quillo::max_level_file_bytes );
            stars += quillo::ChildrenNamed( quillo::LevelStarList( tree.get() ), quillo::star_element ).size();
        }
    else
        stars = static_cast<size_t>( quillo::CountStarTotal( *list ) );
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf( "%s pass, stars %s: %zu stars, %.2f ms CPU\n", wholeFiles ? "whole-file" : "star total",
                 starsLast ? "last" : "first", stars, CpuMs() - start );
    ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    return 0;
}
