#ifndef CENG_TESTER_SCENARIOS_RECT_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_RECT_SCENARIOS_H

// Rectangle and point scenarios. Each returns "" when every check held, or the first failed
// check.

#include <string>

namespace ceng {
namespace test {

/// Rectangles differ when any member differs; points compare by both members; both print
/// their labelled members in one piece, so a field width pads the whole text.
std::string RectScenario();

/// The self-test "CRectTest"; 0 when the scenario held.
int CRectTest();

} // namespace test
} // namespace ceng

#endif
