#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ceng/utils/calculator/calculator.h"
#include "ceng/utils/calculator/formulatext.h"
#include "ceng/utils/calculator/infixtopostfix.h"
#include "ceng/utils/calculator/postfix.h"

using ceng::CCalculator;
using ceng::CInfixToPostfix;
using ceng::CPostfix;

namespace {

struct FormulaCase
{
    const char* infix;
    const char* postfix;
    double value;
};

std::ostream& operator<<( std::ostream& out, const FormulaCase& c )
{
    return out << "\"" << c.infix << "\"";
}

class CalculatorFormula : public ::testing::TestWithParam<FormulaCase> {};

// A converter that knows the calculator's functions, as the calculator's own does.
CInfixToPostfix CalculatorConverter()
{
    CInfixToPostfix converter;
    for( const char* name : { "sin", "cos", "tan", "sqrt", "^" } )
        converter.AddOperator( name, 2 );
    return converter;
}

TEST_P( CalculatorFormula, ConvertsAndEvaluates )
{
    const FormulaCase& c = GetParam();
    CInfixToPostfix converter = CalculatorConverter();
    EXPECT_EQ( converter.ConvertToPostfix( c.infix ), c.postfix ) << c.infix;
    CCalculator<double, std::string> calculator;
    EXPECT_DOUBLE_EQ( calculator( c.infix ), c.value ) << c.infix;
}

INSTANTIATE_TEST_SUITE_P( Cases, CalculatorFormula, ::testing::Values(
    FormulaCase{ "-5 + 3", "-5 3 +", -2 },
    FormulaCase{ "3 - -2", "3 -2 -", 5 },
    FormulaCase{ "-(2+3)", "2 3 + -", -5 },
    FormulaCase{ "+4*2", "+4 2 *", 8 },
    FormulaCase{ "2*-3", "2 -3 *", -6 },
    FormulaCase{ "(1)-2", "1 2 -", -1 },                 // after ")" a minus subtracts
    FormulaCase{ "2^3^2", "2 3 ^ 2 ^", 64 },             // left-associative
    FormulaCase{ "2 + 3 * 4", "2 3 4 * +", 14 },
    FormulaCase{ "(2 + 3) * 4", "2 3 + 4 *", 20 },
    FormulaCase{ "8 / 4 / 2", "8 4 / 2 /", 1 },
    FormulaCase{ "sqrt 16", "16 sqrt", 4 },
    FormulaCase{ "sin(0)", "0 sin", 0 },
    FormulaCase{ "sin 2^2", "2 sin 2 ^", std::sin( 2.0 ) * std::sin( 2.0 ) },
    FormulaCase{ "cos(0) + tan(0)", "0 cos 0 tan +", 1 },
    FormulaCase{ "0.5*sin(1.5)", "0.5 1.5 sin *", 0.5 * std::sin( 1.5 ) },
    FormulaCase{ "10 + 100 - 25", "10 100 + 25 -", 85 },
    FormulaCase{ "\t7 * 2 ", "7 2 *", 14 },
    // Unbalanced parentheses are tolerated.
    FormulaCase{ "(1+2", "1 2 + (", 3 },
    FormulaCase{ "1+2)", "1 2 +", 3 },
    FormulaCase{ "2*(3+4", "2 3 4 + ( *", 14 },        // the open "(" is skipped
    // Numbers in exponent form, as number-to-text writes very small and large values.
    FormulaCase{ "1e-05", "1e-05", 1e-05 },
    FormulaCase{ "2e+06 - 1", "2e+06 1 -", 1999999 },
    FormulaCase{ "-1.5E-3*2", "-1.5E-3 2 *", -0.003 },
    FormulaCase{ "3-1e2", "3 1e2 -", -97 },
    // A name is found inside a longer word: "cost" is "cos" then the word "t".
    FormulaCase{ "cost", "t cos", 0 },
    FormulaCase{ "parent.x + 2", "parent.x 2 +", 2 },   // unknown words are skipped
    FormulaCase{ "   ", "", 0 } ) );

TEST( CalculatorTest, DivisionByZeroGivesZero )
{
    CCalculator<double, std::string> calculator;
    EXPECT_EQ( calculator( "5 / 0" ), 0 );
    EXPECT_EQ( calculator( "1 + 5 / (2 - 2)" ), 1 );
    CPostfix<int, std::string> integers;
    EXPECT_EQ( integers( "7 0 /" ), 0 );
}

TEST( CalculatorTest, MalformedFormulaDoesNotShiftTheNextResult )
{
    CCalculator<double, std::string> calculator;
    EXPECT_EQ( calculator( "2 3" ), 3 );      // leaves 2 below its result
    EXPECT_EQ( calculator( "+" ), 0 );        // would have given 0 + 2
    EXPECT_EQ( calculator( "4 5 6" ), 6 );
    EXPECT_EQ( calculator( "* 10" ), 0 );     // 10 alone is consumed; not 5 * 10
    EXPECT_EQ( calculator( "1 + 1" ), 2 );
}

TEST( CalculatorTest, EmptyFormulaGivesZero )
{
    CCalculator<float, std::string> calculator;
    EXPECT_EQ( calculator( "" ), 0.0f );
}

TEST( CalculatorTest, FloatCalculatorUsesSinglePrecisionFunctions )
{
    CCalculator<float, std::string> calculator;
    EXPECT_EQ( calculator( "sin(0.5*1.57)" ), std::sin( 0.5f * 1.57f ) );
    EXPECT_EQ( calculator( "sqrt 2" ), std::sqrt( 2.0f ) );
}

TEST( CalculatorTest, ASignSeparatedFromItsNumberStillApplies )
{
    CCalculator<double, std::string> calculator;
    EXPECT_EQ( calculator( "- 5 + 3" ), -2 );
    EXPECT_EQ( calculator( "3 * - 2" ), -6 );
}

struct TokenCase
{
    const char* text;
    int lastKind;    // the kind of the token read before
    const char* token;
    int kind;
};

std::ostream& operator<<( std::ostream& out, const TokenCase& c )
{
    return out << "\"" << c.text << "\" after kind " << c.lastKind;
}

class InfixToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P( InfixToken, ReadsTheFirstToken )
{
    const TokenCase& c = GetParam();
    CInfixToPostfix converter = CalculatorConverter();
    // Reading a token of the wanted kind first sets the shared previous kind.
    const char* primers[] = { " ", "+", "", "(", ")", "7" };
    int kind = -1;
    converter.GetNextInput( primers[ c.lastKind ], kind );
    kind = -1;
    EXPECT_EQ( converter.GetNextInput( c.text, kind ), c.token ) << c.text;
    EXPECT_EQ( kind, c.kind ) << c.text;
}

INSTANTIATE_TEST_SUITE_P( Cases, InfixToken, ::testing::Values(
    TokenCase{ "12 + 3", 0, "12", 5 },
    TokenCase{ " * 3", 5, "*", 1 },
    TokenCase{ "-5", 0, "-5", 5 },
    TokenCase{ "-5", 1, "-5", 5 },
    TokenCase{ "-5", 3, "-5", 5 },
    TokenCase{ "-5", 5, "-", 1 },                // after an operand it subtracts
    TokenCase{ "-5", 4, "-", 1 },
    TokenCase{ "-(5)", 0, "-", 1 },
    TokenCase{ "(2)", 5, "(", 3 },
    TokenCase{ ") + 1", 5, ")", 4 },
    TokenCase{ "  \t", 5, "", 0 },
    TokenCase{ "sqrt(4)", 0, "sqrt", 1 },
    TokenCase{ "x sin", 0, "x", 5 },
    TokenCase{ "2.5e-3 + 1", 0, "2.5e-3", 5 },
    TokenCase{ "e-3", 0, "e", 5 },               // no digits before the mark: not a number
    TokenCase{ "1e -3", 0, "1e", 5 } ) );

TEST( InfixToPostfixTest, EmptyTextLeavesTheKindAlone )
{
    CInfixToPostfix converter;
    int kind = 42;
    EXPECT_EQ( converter.GetNextInput( "", kind ), "" );
    EXPECT_EQ( kind, 42 );
}

TEST( InfixToPostfixTest, FirstPriorityOfANameIsKept )
{
    CInfixToPostfix converter;
    EXPECT_EQ( converter.GetPriority( "*" ), 1 );
    EXPECT_EQ( converter.GetPriority( "max" ), 0 );
    converter.AddOperator( "*", 0 );
    converter.AddOperator( "max", 3 );
    converter.AddOperator( "max", 1 );
    EXPECT_EQ( converter.GetPriority( "*" ), 1 );
    EXPECT_EQ( converter.GetPriority( "max" ), 3 );
    EXPECT_EQ( converter.ConvertToPostfix( "1 + 2 * 3" ), "1 2 3 * +" );
}

// Doubles the top value; to show that registered names are called.
class CTwice : public ceng::IPostfixOperand<int>
{
public:
    void Operate( std::stack<int>& stack ) override
    {
        if( stack.empty() )
            return;
        const int x = stack.top();
        stack.pop();
        stack.push( 2 * x );
    }
};

struct PostfixCase
{
    const char* postfix;
    int value;
};

std::ostream& operator<<( std::ostream& out, const PostfixCase& c )
{
    return out << "\"" << c.postfix << "\"";
}

class IntegerPostfix : public ::testing::TestWithParam<PostfixCase> {};

TEST_P( IntegerPostfix, Evaluates )
{
    CPostfix<int, std::string> evaluator;
    CTwice twice;
    evaluator.RegisterOperand( "twice", &twice );
    EXPECT_EQ( evaluator( GetParam().postfix ), GetParam().value ) << GetParam().postfix;
}

INSTANTIATE_TEST_SUITE_P( Cases, IntegerPostfix, ::testing::Values(
    PostfixCase{ "7 2 /", 3 },                 // truncated toward zero
    PostfixCase{ "-7 2 /", -3 },
    PostfixCase{ "3 twice 1 +", 7 },
    PostfixCase{ "  4   5  * ", 20 },          // runs of blanks split like one
    PostfixCase{ "5 -", -5 },                  // a lone value: 0 - 5
    PostfixCase{ "5 +", 5 },
    PostfixCase{ "5 *", 0 },                   // consumed, nothing pushed
    PostfixCase{ "5 /", 0 },
    PostfixCase{ "+ - * /", 0 },               // operands on an empty stack do nothing
    PostfixCase{ "1.5.2 1 +", 2 },             // the number at the front of the token
    PostfixCase{ "+5 1 +", 6 },
    PostfixCase{ "1 x", 1 },                   // unknown words are skipped
    PostfixCase{ "", 0 } ) );

TEST( PostfixTest, RegisteredNameKeepsItsFirstOperand )
{
    CPostfix<int, std::string> evaluator;
    CTwice twice;
    EXPECT_FALSE( evaluator.IsOperand( "twice" ) );
    evaluator.RegisterOperand( "twice", &twice );
    evaluator.RegisterOperand( "+", &twice );
    EXPECT_TRUE( evaluator.IsOperand( "twice" ) );
    EXPECT_EQ( evaluator( "2 3 +" ), 5 );
    evaluator.CallOperand( "no such name" );
    EXPECT_EQ( evaluator.GetResult(), 0 );
}

TEST( PostfixTest, PushAndCallWorkStepByStep )
{
    CPostfix<double, std::string> evaluator;
    evaluator.PushStack( "2.5" );
    evaluator.Parse( "4" );
    evaluator.Parse( "*" );
    EXPECT_EQ( evaluator.GetResult(), 10.0 );
    EXPECT_EQ( evaluator.GetResult(), 0.0 );
}

} // namespace

TEST( FormulaTextTest, NumberTextIncludesExponentForm )
{
    struct Case { const char* text; bool number; };
    const Case cases[] = {
        { "12", true }, { "1.5.2", true }, { "-", true },        // the plain character set
        { "1e5", true }, { "-2.5E+3", true }, { ".5e-2", true },
        { "", false }, { "1e", false }, { "e5", false }, { "1e+", false },
        { "1e5x", false }, { "1.2.3e4", false }, { "x", false } };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::formula::IsNumberText( c.text ), c.number ) << c.text;
}
