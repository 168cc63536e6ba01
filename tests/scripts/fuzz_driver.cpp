// A stand-in of libFuzzer's driver for the test build, which has no libFuzzer: runs the inputs
// named on the command line through a fuzz target's entry points, one after another, and says
// each on standard error as libFuzzer does ("Running: FILE"), so that scripts/fuzz_alone.sh
// can be tested on a real target. Options ("-runs=1" and the like) are ignored.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/regular_file.h"

extern "C" int LLVMFuzzerInitialize( int* argc, char*** argv );
extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size );

int main( int argc, char** argv )
{
    LLVMFuzzerInitialize( &argc, &argv );
    for( int i = 1; i < argc; ++i )
    {
        if( argv[ i ][ 0 ] == '-' )
            continue;
        std::vector<uint8_t> bytes;
        std::string problem;
        if( !platform::ReadRegularFile( argv[ i ], 1 << 20, bytes, problem ) )
        {
            std::fprintf( stderr, "fuzz driver: %s is not read: %s\n", argv[ i ], problem.c_str() );
            return 1;
        }
        std::fprintf( stderr, "Running: %s\n", argv[ i ] );
        LLVMFuzzerTestOneInput( bytes.data(), bytes.size() );
        std::fprintf( stderr, "Executed %s\n", argv[ i ] );
    }
    return 0;
}
