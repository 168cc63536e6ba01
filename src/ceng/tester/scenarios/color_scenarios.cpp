/*
 * Checks CColor<unsigned char>: packing the four channels into a 32-bit word and unpacking it,
 * under the default 0xAARRGGBB layout and under custom masks and shifts; copying; float channels;
 * and the global colour key. ExpectChannels compares all four channels at once and reports the
 * actual and expected values in its message.
 */
#include "ceng/tester/scenarios/color_scenarios.h"

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/math/color.h"

namespace ceng {
namespace test {

namespace {

typedef CColor<unsigned char> Color;

void ExpectChannels( CScenarioCheck& check, const Color& c, int r, int g, int b, int a, const std::string& what )
{
    check.Expect( c.r == r && c.g == g && c.b == b && c.a == a,
                  what + ": channels " + std::to_string( c.r ) + "," + std::to_string( c.g ) + "," +
                      std::to_string( c.b ) + "," + std::to_string( c.a ) + ", expected " + std::to_string( r ) +
                      "," + std::to_string( g ) + "," + std::to_string( b ) + "," + std::to_string( a ) );
}

} // namespace

std::string ColorPackingScenario()
{
    CScenarioCheck check;
    // Alpha 0x80 goes in the top byte, then red 0xFF, green 0x00, blue 0x03.
    check.ExpectEqual( Color( 255, 0, 3, 128 ).Get32(), 0x80FF0003u, "packed (255, 0, 3, 128)" );
    // 0xFFAA9911 unpacks to alpha 0xFF, red 0xAA = 170, green 0x99 = 153, blue 0x11 = 17.
    ExpectChannels( check, Color( 0xFFAA9911u ), 170, 153, 17, 255, "unpacked 0xFFAA9911" );
    ExpectChannels( check, Color(), 0, 0, 0, 255, "default colour" );

    for( unsigned int word : { 0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF0003u, 0x7F00FF01u } )
        check.ExpectEqual( Color( word ).Get32(), word, "round trip of " + std::to_string( word ) );

    Color c( 1, 2, 3, 4 );
    c.Set32( 0xDEADBEEFu );
    // Set32 overwrites all four channels, so alpha 4 becomes 0xDE.
    ExpectChannels( check, c, 0xAD, 0xBE, 0xEF, 0xDE, "after Set32( 0xDEADBEEF )" );
    return check.Result();
}

std::string ColorCustomPackingScenario()
{
    CScenarioCheck check;
    Color c( 0x11, 0x22, 0x33, 0x44 );
    // 0xAABBGGRR, as some pixel formats store it.
    c.SetMasks( 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
    c.SetShifts( 0, 8, 16, 24 );
    // Red takes the low byte: channels 0x11, 0x22, 0x33, 0x44 pack as 0x44332211.
    check.ExpectEqual( c.Get32(), 0x44332211u, "packed as 0xAABBGGRR" );
    c.Set32( 0x01020304u );
    ExpectChannels( check, c, 4, 3, 2, 1, "unpacked as 0xAABBGGRR" );

    // With alpha shifted by 32 it drops out of the packed word: red 4, green 3 and blue 2 from the
    // last Set32 give 0x00020304.
    c.SetShifts( 0, 8, 16, 32 );
    check.ExpectEqual( c.Get32(), 0x00020304u, "packed with alpha shifted by 32" );
    c.Set32( 0xFFFFFFFFu );
    check.ExpectEqual( static_cast<int>( c.a ), 0, "alpha unpacked with a shift of 32" );
    return check.Result();
}

std::string ColorCopyScenario()
{
    CScenarioCheck check;
    Color custom( 10, 20, 30, 40 );
    custom.SetMasks( 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
    custom.SetShifts( 0, 8, 16, 24 );

    const Color copy( custom );
    ExpectChannels( check, copy, 10, 20, 30, 40, "copy" );
    // 0x280A141E is the default layout (alpha 40 = 0x28, red 10 = 0x0A, green 20 = 0x14, blue 30 =
    // 0x1E), so the copy did not take the custom masks and shifts.
    check.ExpectEqual( copy.Get32(), 0x280A141Eu, "copy packed" );

    Color assigned;
    assigned = custom;
    check.ExpectEqual( assigned.Get32(), 0x280A141Eu, "assigned colour packed" );
    return check.Result();
}

std::string ColorFloatsAndKeyScenario()
{
    CScenarioCheck check;
    const Color c( 255, 0, 51, 7 );
    check.ExpectNear( c.GetRf(), 1.0, 1e-6, "red 255 as a float" );
    check.ExpectNear( c.GetGf(), 0.0, 1e-6, "green 0 as a float" );
    // 51 / 255 = 0.2.
    check.ExpectNear( c.GetBf(), 0.2, 1e-6, "blue 51 as a float" );

    ExpectChannels( check, types::global_color_key, 255, 0, 255, 255, "colour key" );
    check.ExpectEqual( types::global_color_key.Get32(), 0xFFFF00FFu, "colour key packed" );
    return check.Result();
}

int CColorTest()
{
    return ScenarioVerdict(
        { ColorPackingScenario(), ColorCustomPackingScenario(), ColorCopyScenario(), ColorFloatsAndKeyScenario() } );
}

} // namespace test
} // namespace ceng
