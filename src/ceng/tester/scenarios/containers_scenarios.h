#ifndef CENG_TESTER_SCENARIOS_CONTAINERS_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_CONTAINERS_SCENARIOS_H

// Scenarios of the fixed containers: the clamped 2-D array, the static array and the
// weighted vector. Each returns "" when every check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// Reads and writes outside a 2-D array clamp to its nearest element, never reaching another
/// row or the spare element.
std::string Array2DClampScenario();
/// Resize keeps the common area and clears the cells it adds.
std::string Array2DResizeScenario();
/// SetWidthAndHeight keeps each element's linear place.
std::string Array2DSetWidthAndHeightScenario();
/// Copying a block into an array clips it to the target, wherever it is placed.
std::string Array2DBlockCopyScenario();
/// A copied array is independent of its original.
std::string Array2DCopyScenario();

/// Copies copy every element, and each element is constructed and destroyed once.
std::string StaticArrayScenario();

/// Positions are the sums of earlier weights and find() uses half-open spans; changing a
/// weight and sorting moves the later positions.
std::string WeightedVectorScenario();

/// The self-tests "CArray2DTest", "CStaticArrayTester" and "CWeightedVectorTest"; 0 when
/// all their scenarios held.
int CArray2DTest();
int CStaticArrayTester();
int CWeightedVectorTest();

} // namespace test
} // namespace ceng

#endif
