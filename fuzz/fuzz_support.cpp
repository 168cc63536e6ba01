#include "fuzz_support.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/font/ogffontcache.h"
#include "ceng/tasks/task_debug/loglistenerforconsole.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "mq/mq_paths.h"

namespace fuzz {

namespace {

std::string theScratch;
bool theTimesTold = false;

void RemoveScratch()
{
    std::error_code ignored;
    if( !theScratch.empty() )
        std::filesystem::remove_all( theScratch, ignored );
}

// What one input leaves behind, released as it ends: the files saves put in the player's
// folder (copies, files moved aside as unreadable) and the engine's caches of parsed files,
// which are keyed by path while every input is written to the same path. The next input would
// otherwise find them; and the caches' memory (brush masks with the turns a stroke gave them at
// random, brush file trees, fonts) is released with the input that made it, so that no input
// ends holding more than it began with: libFuzzer takes such an input for a possible leak, and
// after a thousand of them stops looking for leaks at all.
void ForgetInput()
{
    std::error_code ignored;
    for( const auto& entry : std::filesystem::directory_iterator( theScratch + "/documents", ignored ) )
        std::filesystem::remove_all( entry.path(), ignored );
    ceng::COgfFontCache::GetSingletonPtr()->Clear();
    ceng::CBrush::ForgetSharedImages();
}

// The times of one input, in ns.
struct CInputTimes
{
    long long processorNs = 0;
    long long wallNs = 0;
    // While this thread was ready to run but another had the processor: what a busy machine
    // adds to the wall time. 0 where the system does not count it.
    long long waitingNs = 0;
};

CInputTimes TimesNow()
{
    CInputTimes now;
    now.processorNs = ProcessorTimeNs();
    timespec wall{};
    clock_gettime( CLOCK_MONOTONIC, &wall );
    now.wallNs = static_cast<long long>( wall.tv_sec ) * 1000000000LL + wall.tv_nsec;
    // "time on a processor, time waiting for one, time slices", in ns.
    std::ifstream schedule( "/proc/thread-self/schedstat" );
    long long running = 0;
    if( !( schedule >> running >> now.waitingNs ) )
        now.waitingNs = 0;
    return now;
}

} // namespace

long long ProcessorTimeNs()
{
    timespec now{};
    clock_gettime( CLOCK_PROCESS_CPUTIME_ID, &now );
    return static_cast<long long>( now.tv_sec ) * 1000000000LL + now.tv_nsec;
}

const std::string& ScratchFolder()
{
    return theScratch;
}

std::string WriteScratch( const std::string& name, const uint8_t* data, size_t size )
{
    const std::string path = theScratch + "/" + name;
    std::ofstream( path, std::ios::binary | std::ios::trunc ).write( reinterpret_cast<const char*>( data ),
                                                                       static_cast<std::streamsize>( size ) );
    return path;
}

std::string Text( const uint8_t* data, size_t size )
{
    return std::string( reinterpret_cast<const char*>( data ), size );
}

std::vector<uint8_t> Bytes( const uint8_t* data, size_t size )
{
    return std::vector<uint8_t>( data, data + size );
}

void Touch( const unsigned char* data, size_t size )
{
    volatile unsigned char sum = 0;
    for( size_t i = 0; i < size; ++i )
        sum = static_cast<unsigned char>( sum + data[ i ] );
}

__attribute__( ( weak ) ) void Prepare() {}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
    std::string pattern = ( std::filesystem::temp_directory_path() / "quillo-fuzz-XXXXXX" ).string();
    if( mkdtemp( pattern.data() ) == nullptr )
    {
        std::perror( "quillo fuzz: no scratch folder" );
        std::exit( 1 );
    }
    fuzz::theScratch = pattern;
    std::atexit( fuzz::RemoveScratch );
    std::error_code error;
    // A copy, not a link: the game follows links before it takes a file for its own, and the
    // repository's data lies outside the scratch bundle.
    const char* data = std::getenv( "QUILLO_FUZZ_DATA" );
    std::filesystem::copy( data != nullptr ? std::string( data ) : std::string( QUILLO_FUZZ_BUNDLE_DIR ) + "/data",
                           pattern + "/data", std::filesystem::copy_options::recursive, error );
    if( error )
    {
        std::fprintf( stderr, "quillo fuzz: the game's data is not copied: %s\n", error.message().c_str() );
        std::exit( 1 );
    }
    std::filesystem::create_directory( pattern + "/documents", error );
    setenv( "QUILLO_BUNDLE", pattern.c_str(), 1 );
    setenv( "QUILLO_DOCUMENTS", ( pattern + "/documents" ).c_str(), 1 );
    setenv( "ALSOFT_DRIVERS", "null", 1 );
    // The on-screen log keeps thousands of lines: each input would leave memory behind it,
    // which libFuzzer takes for a leak to look for after every input.
    ceng::CLog::GetSingletonPtr()->RemoveListener( ceng::GetConsoleLog() );
    if( std::getenv( "QUILLO_FUZZ_LOG" ) != nullptr )
        static ceng::CLogListenerForFile toStandardError;
    fuzz::theTimesTold = std::getenv( "QUILLO_FUZZ_CPU_TIME" ) != nullptr;
    fuzz::Prepare();
    // The first input starts as every later one does.
    fuzz::ForgetInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
    const fuzz::CInputTimes start = fuzz::theTimesTold ? fuzz::TimesNow() : fuzz::CInputTimes();
    makeAutoreleasePool();
    fuzz::OneInput( data, size );
    releaseAutoreleasePool();
    fuzz::ForgetInput();
    if( fuzz::theTimesTold )
    {
        const fuzz::CInputTimes end = fuzz::TimesNow();
        std::fprintf( stderr,
                      "quillo fuzz: the input took %lld ms of processor time, %lld ms of wall time, %lld ms of it "
                      "waiting for a processor\n",
                      ( end.processorNs - start.processorNs ) / 1000000, ( end.wallNs - start.wallNs ) / 1000000,
                      ( end.waitingNs - start.waitingNs ) / 1000000 );
    }
    return 0;
}
