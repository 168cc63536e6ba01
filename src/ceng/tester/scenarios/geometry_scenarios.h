#ifndef CENG_TESTER_SCENARIOS_GEOMETRY_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_GEOMETRY_SCENARIOS_H

// Scenarios of the segment geometry and the rectangle tests. Each returns "" when every
// check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// Points inside and outside a concave polygon, told by counting the crossings of a ray
/// with its edges; the nearest point of an edge and its squared distance.
std::string PolygonScenario();
/// The point-in-rectangle test at each edge, and segments against a box: an end inside,
/// crossing it, passing beside it.
std::string RectFunctionsScenario();

/// The self-tests "IsPointInsidePolygonTest" and "CRectFunctionsTest"; 0 when the scenario
/// held.
int IsPointInsidePolygonTest();
int CRectFunctionsTest();

} // namespace test
} // namespace ceng

#endif
