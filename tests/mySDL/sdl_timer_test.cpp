#include <gtest/gtest.h>

#include <thread>

#include "mySDL/sdl_timer.h"
#include "support/own_process.h"

TEST( SdlTimer, CountsMillisecondsFromTheFirstCall )
{
    if( testsupport::RanInOwnProcess() )
        return;   // the first call of the process is what it looks at
    // The first call may have come from a static initialiser, moments before this test; a
    // count from boot or from 1970 would be far larger.
    const unsigned int first = SDL_GetTicks();
    EXPECT_LT( first, 5000u );
    std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    const unsigned int later = SDL_GetTicks();
    EXPECT_GE( later, first + 20 );
}
