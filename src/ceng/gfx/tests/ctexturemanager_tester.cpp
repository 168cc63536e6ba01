// Developer self-test slot of the texture cache. The cache is checked by the unit tests;
// the slot keeps the self-test run's list complete.
#include "ceng/tester/tester.h"

namespace ceng {
namespace test {

/// Checks nothing; returns 0.
int CTextureManagerTest()
{
    return 0;
}

namespace {

// Lives for the whole run: the end of any CTester would empty the registry's slot.
const tester::CTester* const theRegistration =
    new tester::CTester( &CTextureManagerTest, "CTextureManagerTest", "ceng/gfx/tests/ctexturemanager_tester.cpp" );

} // namespace

} // namespace test
} // namespace ceng
