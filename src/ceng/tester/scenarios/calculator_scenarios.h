#ifndef CENG_TESTER_SCENARIOS_CALCULATOR_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_CALCULATOR_SCENARIOS_H

// Formula scenarios: one table of formulas with their postfix text and value serves the
// converter, the evaluators and the calculator. Each returns "" when every check held, or
// the first failed check.

#include <string>

namespace ceng {
namespace test {

/// The converter (knowing the calculator's functions) turns every formula of the table into
/// its postfix text, and its tokeniser reads the first token of sample texts as the kind of
/// the token before it decides.
std::string InfixToPostfixScenario();
/// The calculator gives every formula of the table its value; division by zero gives 0, a
/// malformed formula does not shift the next result, an empty one gives 0, a float
/// calculator computes in single precision and a sign apart from its number still applies.
std::string CalculatorScenario();
/// An integer evaluator with an added function evaluates sample postfix texts (truncating
/// division, lone values, skipped words); a name keeps its first operand; pushing and
/// calling step by step works.
std::string IntegerPostfixScenario();
/// Converting every formula of the table and evaluating the postfix text on an evaluator of
/// its own, with the functions registered on it, gives the table's value.
std::string ConvertThenEvaluateScenario();
/// A float evaluator with "sin" and "cos" registered computes them in single precision.
std::string SineCosineScenario();

/// The self-tests "CCalculatorTest", "CInfixToPostfixTest", "CPostfixTest",
/// "CPostfixAndInfixToPostfix" and "CPostfixSinCosinTest"; 0 when the scenario held.
int CCalculatorTest();
int CInfixToPostfixTest();
int CPostfixTest();
int CPostfixAndInfixToPostfix();
int CPostfixSinCosinTest();

} // namespace test
} // namespace ceng

#endif
