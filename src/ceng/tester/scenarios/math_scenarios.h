#ifndef CENG_TESTER_SCENARIOS_MATH_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_MATH_SCENARIOS_H

// Scenarios of the running averages, the running statistics and the 2-D vector. Each
// returns "" when every check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// The running mean of floats, and of ints truncated toward zero; Reset starts over.
std::string AveragerScenario();
/// Running minimum, maximum and mean, also when fed through the averager base; Reset puts
/// the extremes back to the type's limits.
std::string StatisticsScenario();
/// Normalising (a zero vector stays zero), turning in place and about a centre, angles of
/// a direction and between two vectors, and the arithmetic.
std::string Vector2Scenario();

/// The self-tests "CAveragerTest", "CStatisticsHelperTest" and "CVector2Test"; 0 when the
/// scenario held.
int CAveragerTest();
int CStatisticsHelperTest();
int CVector2Test();

} // namespace test
} // namespace ceng

#endif
