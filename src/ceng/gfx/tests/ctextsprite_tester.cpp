// Developer self-test of the text sprite: a default text sprite saved as XML, so that the
// file shows what a text sprite writes.
#include "ceng/gfx/ctextsprite.h"
#include "ceng/tester/tester.h"
#include "ceng/utils/xml/cxmlfile.h"

namespace ceng {
namespace test {

/// Saves a default text sprite to "temp/textsprite.xml" (the player's folder) under the root
/// element "TextSprite". Returns 0.
int CTextSpriteTest()
{
    CTextSprite sprite;
    XmlSaveToFile( sprite, "temp/textsprite.xml", "TextSprite" );
    return 0;
}

namespace {

// Lives for the whole run: the end of any CTester would empty the registry's slot.
const tester::CTester* const theRegistration =
    new tester::CTester( &CTextSpriteTest, "CTextSpriteTest", "ceng/gfx/tests/ctextsprite_tester.cpp" );

} // namespace

} // namespace test
} // namespace ceng
