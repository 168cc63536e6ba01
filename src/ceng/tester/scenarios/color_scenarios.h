#ifndef CENG_TESTER_SCENARIOS_COLOR_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_COLOR_SCENARIOS_H

// Colour scenarios. Each returns "" when every check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// The default packing is 0xAARRGGBB both ways and round-trips any word; a default colour
/// is opaque black.
std::string ColorPackingScenario();
/// Other masks and shifts pack and unpack accordingly; a shift of 32 or more leaves the
/// channel out.
std::string ColorCustomPackingScenario();
/// Copies and assignments take the channels only, never the packing.
std::string ColorCopyScenario();
/// Float channels are the byte channels / 255; the colour key is opaque magenta.
std::string ColorFloatsAndKeyScenario();

/// The self-test "CColorTest": every scenario above; 0 when all held.
int CColorTest();

} // namespace test
} // namespace ceng

#endif
