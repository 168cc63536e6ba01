#ifndef CENG_UTILS_CALCULATOR_FORMULATEXT_H
#define CENG_UTILS_CALCULATOR_FORMULATEXT_H

#include <string>
#include <vector>

/// Small text helpers of the formula converter and evaluator.
namespace ceng::formula {

/// The text without leading and trailing blanks and tabs.
std::string TrimBlanks( const std::string& text );

/// The non-empty pieces of text between occurrences of separator (a non-empty text).
std::vector<std::string> SplitPieces( const std::string& separator, const std::string& text );

/// True when text is a number the evaluator reads: non-empty and made only of
/// "0123456789.+-", or a number in exponent form such as "1e-05", "-2.5E+3" or ".5e2".
bool IsNumberText( const std::string& text );

/// True when text is the front of an exponent-form number cut at its sign: digits with at
/// most one point, then a single "e" or "E" ("1e", "2.5E").
bool IsMantissaWithExponentMark( const std::string& text );

} // namespace ceng::formula

#endif
