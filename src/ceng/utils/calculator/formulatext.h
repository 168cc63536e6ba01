#ifndef CENG_UTILS_CALCULATOR_FORMULATEXT_H
#define CENG_UTILS_CALCULATOR_FORMULATEXT_H

#include <string>

/// Number recognition shared by the formula converter and evaluator.
namespace ceng::formula {

/// True when text is a number the evaluator reads: non-empty and made only of
/// "0123456789.+-", or a number in exponent form such as "1e-05", "-2.5E+3" or ".5e2".
bool IsNumberText( const std::string& text );

/// True when text is the front of an exponent-form number cut at its sign: digits with at
/// most one point, then a single "e" or "E" ("1e", "2.5E").
bool IsMantissaWithExponentMark( const std::string& text );

/// Where the run of digits after the exponent sign at signAt ends; signAt + 1 when no
/// digit follows the sign.
std::string::size_type ExponentDigitsEnd( const std::string& text, std::string::size_type signAt );

} // namespace ceng::formula

#endif
