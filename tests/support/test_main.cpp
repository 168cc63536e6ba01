// The main of every test program. The environment is fixed before any static initialiser of
// the engine or the game runs, so no test ever reads or writes the player's real folders,
// opens a window or plays sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_isolation.h"

namespace {

__attribute__(( constructor( 101 ) )) void SetTestEnvironment()
{
    setenv( "QUILLO_DOCUMENTS", QUILLO_TEST_DOCUMENTS_DIR, 1 );
    setenv( "QUILLO_BUNDLE", QUILLO_TEST_BUNDLE_DIR, 1 );
    setenv( "ALSOFT_DRIVERS", "null", 1 );
    unsetenv( "ALSOFT_CONF" );
    setenv( "DISPLAY", "", 1 );
    setenv( "WAYLAND_DISPLAY", "", 1 );
}

} // namespace

// The sanitizer's own tracking of the dynamic thread-local blocks of libraries loaded at run
// time (Mesa's drivers) can record a bogus block; the leak check then crashes reading it,
// depending only on how the heap happens to be laid out. Those blocks belong to libraries whose
// leaks are suppressed below anyway; our own thread-local data is static and still scanned.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Leaks inside system libraries we do not own (Mesa's software rasteriser, EGL, OpenAL Soft).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:libopenal\n"
           "leak:libdbus\n";
}

int main( int argc, char** argv )
{
    ::testing::InitGoogleMock( &argc, argv );
    ::testing::UnitTest::GetInstance()->listeners().Append( new testsupport::CTestIsolation );
    return RUN_ALL_TESTS();
}
