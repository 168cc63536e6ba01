// Not a reader: the check of how scripts/fuzz.sh tells a slow input from a busy machine. An
// input holding a number spends that many ms of processor time, at most 1,500 (under the
// timeout when alone); "sleep N" sleeps N ms, at most 10,000, taking no processor time, as a
// read blocked on a pipe would; "hang" spins for ever. Anything else returns at once. fuzz.sh
// runs it only when named: QUILLO_FUZZ_TARGETS=burn.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "fuzz_support.h"

namespace {

const long long most_ms = 1500;
const long long most_sleep_ms = 10000;

// The whole number that text starts with; 0 when it starts with none.
long long LeadingNumber( const std::string& text )
{
    char* end = nullptr;
    const long long n = std::strtoll( text.c_str(), &end, 10 );
    return end == text.c_str() ? 0 : n;
}

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const std::string text = fuzz::Text( data, size );
    long long ms = 0;
    if( text.rfind( "sleep ", 0 ) == 0 )
    {
        const long long sleepMs = LeadingNumber( text.substr( 6 ) );
        if( sleepMs > 0 )
            std::this_thread::sleep_for( std::chrono::milliseconds( sleepMs < most_sleep_ms ? sleepMs : most_sleep_ms ) );
        return;
    }
    if( text.rfind( "hang", 0 ) == 0 )
        ms = -1;
    else
    {
        ms = LeadingNumber( text );
        if( ms <= 0 )
            return;
        ms = ms < most_ms ? ms : most_ms;
    }
    const long long start = fuzz::ProcessorTimeNs();
    volatile unsigned spin = 0;
    while( ms < 0 || fuzz::ProcessorTimeNs() - start < ms * 1000000 )
        spin = spin + 1;
}
