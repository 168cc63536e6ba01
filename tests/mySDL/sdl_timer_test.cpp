#include <gtest/gtest.h>

#include <thread>

#include "mySDL/sdl_timer.h"

TEST( SdlTimer, CountsMillisecondsFromTheFirstCall )
{
    const unsigned int first = SDL_GetTicks();
    EXPECT_LT( first, 5u );
    std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    const unsigned int later = SDL_GetTicks();
    EXPECT_GE( later, first + 20 );
}
