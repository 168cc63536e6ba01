// Not a reader: the check of how scripts/fuzz.sh tells a slow input from a busy machine. An
// input holding a number spends that many ms of processor time, at most 1,500 (under the
// timeout when alone); "hang" spins for ever. Anything else returns at once. fuzz.sh runs it
// only when named: QUILLO_FUZZ_TARGETS=burn.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

namespace {

const long long most_ms = 1500;

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const std::string text = fuzz::Text( data, size );
    long long ms = 0;
    if( text.rfind( "hang", 0 ) == 0 )
        ms = -1;
    else
    {
        char* end = nullptr;
        ms = std::strtoll( text.c_str(), &end, 10 );
        if( end == text.c_str() || ms <= 0 )
            return;
        ms = ms < most_ms ? ms : most_ms;
    }
    const long long start = fuzz::ProcessorTimeNs();
    volatile unsigned spin = 0;
    while( ms < 0 || fuzz::ProcessorTimeNs() - start < ms * 1000000 )
        spin = spin + 1;
}
