/*
 * Runs the calculator's scenario functions, each of which returns the empty text when all its
 * checks pass and otherwise a description of what failed. It also adds direct checks of the
 * infix-to-postfix converter's token reading and operator priorities, and of which texts count as
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/tester/scenarios/calculator_scenarios.h"
#include "ceng/utils/calculator/formulatext.h"
#include "ceng/utils/calculator/infixtopostfix.h"

using ceng::CInfixToPostfix;

namespace {

TEST( InfixToPostfixTest, ConvertsTheFormulaTableAndReadsTokensByThePreviousKind )
{
    // A non-empty result names the failing formulas, so gtest shows it as the difference.
    EXPECT_EQ( ceng::test::InfixToPostfixScenario(), "" );
}

TEST( CalculatorTest, EvaluatesTheFormulaTableAndSurvivesBadFormulas )
{
    EXPECT_EQ( ceng::test::CalculatorScenario(), "" );
}

TEST( CalculatorTest, ConvertedFormulasEvaluateOnAnEvaluatorWithRegisteredFunctions )
{
    EXPECT_EQ( ceng::test::ConvertThenEvaluateScenario(), "" );
}

TEST( InfixToPostfixTest, EmptyTextLeavesTheKindAlone )
{
    CInfixToPostfix converter;
    int kind = 42;
    // With no text there is no token, so the kind passed in keeps its value.
    EXPECT_EQ( converter.GetNextInput( "", kind ), "" );
    EXPECT_EQ( kind, 42 );
}

TEST( InfixToPostfixTest, FirstPriorityOfANameIsKept )
{
    CInfixToPostfix converter;
    EXPECT_EQ( converter.GetPriority( "*" ), 1 );
    EXPECT_EQ( converter.GetPriority( "max" ), 0 );
    // Adding a name that already has a priority changes nothing: "*" keeps its 1, and "max" keeps
    // the 3 it was given first.
    converter.AddOperator( "*", 0 );
    converter.AddOperator( "max", 3 );
    converter.AddOperator( "max", 1 );
    EXPECT_EQ( converter.GetPriority( "*" ), 1 );
    EXPECT_EQ( converter.GetPriority( "max" ), 3 );
    // "*" still binds tighter than "+", so 2 * 3 is emitted before the addition.
    EXPECT_EQ( converter.ConvertToPostfix( "1 + 2 * 3" ), "1 2 3 * +" );
}

TEST( PostfixTest, IntegerEvaluatorWithAnAddedFunction )
{
    EXPECT_EQ( ceng::test::IntegerPostfixScenario(), "" );
}

TEST( PostfixTest, SineAndCosineInSinglePrecision )
{
    EXPECT_EQ( ceng::test::SineCosineScenario(), "" );
}

} // namespace

TEST( FormulaTextTest, NumberTextIncludesExponentForm )
{
    struct Case { const char* text; bool number; };
    // The plain character set accepts any run of digits, points and minus signs, hence "1.5.2" and
    // a lone "-". A text with an exponent must be a well-formed number with digits after the e, so
    // "1.2.3e4" and "1e+" fail.
    const Case cases[] = {
        { "12", true }, { "1.5.2", true }, { "-", true },        // the plain character set
        { "1e5", true }, { "-2.5E+3", true }, { ".5e-2", true },
        { "", false }, { "1e", false }, { "e5", false }, { "1e+", false },
        { "1e5x", false }, { "1.2.3e4", false }, { "x", false } };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::formula::IsNumberText( c.text ), c.number ) << c.text;
}
