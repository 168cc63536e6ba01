#ifndef CENG_TESTER_SCENARIOS_STRING_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_STRING_SCENARIOS_H

// String-utility scenarios on sample texts. Each returns "" when every check held, or the
// first failed check.

#include <string>

namespace ceng {
namespace test {

/// Trimming takes blanks and tabs off the ends only.
std::string TrimScenario();
/// The quote-aware searches skip quoted stretches, and an unclosed quote hides the rest.
std::string QuoteAwareSearchScenario();
/// Split drops empty pieces and honours the piece limit; StringSplit also keeps quoted
/// separators.
std::string SplitScenario();
/// The numeric test accepts only the characters 0-9 . + - (at least one).
std::string NumericTestScenario();
/// The compact number code, one number and a list both ways.
std::string NumberCodeScenario();

/// The self-test "StringTest": every scenario above; 0 when all held.
int StringTest();

} // namespace test
} // namespace ceng

#endif
