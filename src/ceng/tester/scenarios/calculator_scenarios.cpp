/*
 * Checks the infix-to-postfix converter, the postfix evaluators and the calculator against one
 * table of formulas, each row giving the infix text, the postfix text the converter must produce
 * and the value. The rows are used three ways: converted, computed by the calculator, and
 * converted then evaluated on a fresh CPostfix with the functions registered. Each scenario
 * collects its checks in a CScenarioCheck and returns its Result(), and each self-test wraps one
 * scenario in ScenarioVerdict. The tokeniser cases depend on converter state: the kind of the
 * token read before decides how a leading minus is read, so each case first reads a text whose
 * token has the wanted kind.
 */
#include "ceng/tester/scenarios/calculator_scenarios.h"

#include <cmath>
#include <stack>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/calculator/calculator.h"
#include "ceng/utils/calculator/infixtopostfix.h"
#include "ceng/utils/calculator/postfix.h"
#include "ceng/utils/calculator/postfixoperands.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {
namespace test {

namespace {

// One formula row. The postfix text is compared as an exact string, with tokens separated by
// single blanks. The value is compared within 1e-12.
struct CFormulaCase
{
    const char* infix;
    const char* postfix;
    double value;
};

// A row added here must hold for the converter, the calculator and the convert-then-evaluate
// scenario alike. Example: "2^3^2" becomes "2 3 ^ 2 ^", which is (2^3)^2 = 64, not 2^9. "sin 2^2"
// becomes "2 sin 2 ^", so the function takes 2 before the power applies.
const CFormulaCase theFormulas[] = {
    { "-5 + 3", "-5 3 +", -2 },
    { "3 - -2", "3 -2 -", 5 },
    { "-(2+3)", "2 3 + -", -5 },
    { "+4*2", "+4 2 *", 8 },
    { "2*-3", "2 -3 *", -6 },
    { "(1)-2", "1 2 -", -1 },                 // after ")" a minus subtracts
    { "2^3^2", "2 3 ^ 2 ^", 64 },             // left-associative
    { "2 + 3 * 4", "2 3 4 * +", 14 },
    { "(2 + 3) * 4", "2 3 + 4 *", 20 },
    { "8 / 4 / 2", "8 4 / 2 /", 1 },
    { "sqrt 16", "16 sqrt", 4 },
    { "sin(0)", "0 sin", 0 },
    { "sin 2^2", "2 sin 2 ^", std::sin( 2.0 ) * std::sin( 2.0 ) },
    { "cos(0) + tan(0)", "0 cos 0 tan +", 1 },
    { "0.5*sin(1.5)", "0.5 1.5 sin *", 0.5 * std::sin( 1.5 ) },
    { "10 + 100 - 25", "10 100 + 25 -", 85 },
    { "\t7 * 2 ", "7 2 *", 14 },
    // Unbalanced parentheses are tolerated.
    { "(1+2", "1 2 + (", 3 },
    { "1+2)", "1 2 +", 3 },
    { "2*(3+4", "2 3 4 + ( *", 14 },          // the open "(" is skipped
    // Numbers in exponent form, as number-to-text writes very small and large values.
    { "1e-05", "1e-05", 1e-05 },
    { "2e+06 - 1", "2e+06 1 -", 1999999 },
    { "-1.5E-3*2", "-1.5E-3 2 *", -0.003 },
    { "3-1e2", "3 1e2 -", -97 },
    // A name is found inside a longer word: "cost" is "cos" then the word "t".
    { "cost", "t cos", 0 },
    { "parent.x + 2", "parent.x 2 +", 2 },   // unknown words are skipped
    { "   ", "", 0 },
};

// Names and priority of the calculator's functions.
const char* const theFunctions[] = { "sin", "cos", "tan", "sqrt", "^" };

// A converter that knows the calculator's functions, as the calculator's own does.
CInfixToPostfix CalculatorConverter()
{
    CInfixToPostfix converter;
    // Every name, "^" included, gets the same priority 2, so a function and "^" group left to
    // right as in the "sin 2^2" row.
    for( const char* name : theFunctions )
        converter.AddOperator( name, 2 );
    // Returned by value, so each scenario gets its own converter and its tokeniser state does not
    // carry into another scenario.
    return converter;
}

// Doubles the top value; shows that registered names are called.
class CTwice : public IPostfixOperand<int>
{
public:
    // On an empty stack it pushes nothing, like the built-in operators do. In "3 twice 1 +" it
    // turns 3 into 6, and the sum is 7.
    void Operate( std::stack<int>& stack ) override
    {
        if( stack.empty() )
            return;
        const int x = stack.top();
        stack.pop();
        stack.push( 2 * x );
    }
};

// Puts a formula into the check messages through QuotedText, accepting a plain C string.
std::string Quoted( const char* text )
{
    return QuotedText( text );
}

} // namespace

std::string InfixToPostfixScenario()
{
    CScenarioCheck check;
    // One converter serves all formula rows and then the token cases below.
    CInfixToPostfix converter = CalculatorConverter();
    for( const CFormulaCase& c : theFormulas )
        check.ExpectEqual( converter.ConvertToPostfix( c.infix ), std::string( c.postfix ), "postfix of " + Quoted( c.infix ) );

    // Kinds as these cases use them: 0 nothing read (blank text), 1 operator or function name, 3
    // "(", 4 ")", 5 number or other word.
    struct CTokenCase
    {
        const char* text;
        int lastKind; // the kind of the token read before
        const char* token;
        int kind;
    };
    // A minus directly before a digit joins the number after nothing (0), an operator (1) or "("
    // (3). After an operand (5) or ")" (4) it is read as subtraction, matching the "(1)-2" row.
    const CTokenCase tokens[] = {
        { "12 + 3", 0, "12", 5 },
        { " * 3", 5, "*", 1 },
        { "-5", 0, "-5", 5 },
        { "-5", 1, "-5", 5 },
        { "-5", 3, "-5", 5 },
        { "-5", 5, "-", 1 },                // after an operand it subtracts
        { "-5", 4, "-", 1 },
        { "-(5)", 0, "-", 1 },
        { "(2)", 5, "(", 3 },
        { ") + 1", 5, ")", 4 },
        { "  \t", 5, "", 0 },
        { "sqrt(4)", 0, "sqrt", 1 },
        { "x sin", 0, "x", 5 },
        { "2.5e-3 + 1", 0, "2.5e-3", 5 },
        { "e-3", 0, "e", 5 },               // no digits before the mark: not a number
        { "1e -3", 0, "1e", 5 },
    };
    // Reading a token of the wanted kind first sets the shared previous kind.
    const char* const primers[] = { " ", "+", "", "(", ")", "7" };
    // Each lastKind indexes primers, whose text reads as a token of that same kind: "(" is kind 3
    // and "7" kind 5. lastKind must therefore stay within 0 to 5.
    for( const CTokenCase& c : tokens )
    {
        // kind is reset before each read, so a read that leaves kind unset shows as a mismatch.
        // The primer's own token and kind are discarded.
        int kind = -1;
        converter.GetNextInput( primers[ c.lastKind ], kind );
        kind = -1;
        const std::string what = "first token of " + Quoted( c.text ) + " after kind " + std::to_string( c.lastKind );
        check.ExpectEqual( converter.GetNextInput( c.text, kind ), std::string( c.token ), what );
        check.ExpectEqual( kind, c.kind, "kind of the " + what );
    }
    return check.Result();
}

std::string CalculatorScenario()
{
    CScenarioCheck check;
    CCalculator<double, std::string> calculator;
    for( const CFormulaCase& c : theFormulas )
        check.ExpectNear( calculator( c.infix ), c.value, 1e-12, "value of " + Quoted( c.infix ) );

    // Division by zero gives 0 and the formula goes on: 1 + 0 = 1.
    check.ExpectEqual( calculator( "5 / 0" ), 0.0, "5 / 0" );
    check.ExpectEqual( calculator( "1 + 5 / (2 - 2)" ), 1.0, "1 + 5 / (2 - 2)" );

    // A separate calculator, so leftovers from the rows above cannot affect it. The rows run in
    // order on it, and the expected values show that values left below a result in one call never
    // join the next call.
    CCalculator<double, std::string> shared;
    struct CSequenceCase { const char* infix; double value; const char* why; };
    const CSequenceCase sequence[] = {
        { "2 3", 3, "leaves 2 below its result" },
        { "+", 0, "would have given 0 + 2" },
        { "4 5 6", 6, "leaves two values below" },
        { "* 10", 0, "10 alone is consumed; not 5 * 10" },
        { "1 + 1", 2, "a good formula after malformed ones" },
    };
    for( const CSequenceCase& c : sequence )
        check.ExpectEqual( shared( c.infix ), c.value, Quoted( c.infix ) + " in a sequence (" + c.why + ")" );

    // A float calculator is compared exactly with std functions on floats, so it must compute in
    // single precision throughout, not in double.
    CCalculator<float, std::string> floats;
    check.ExpectEqual( floats( "" ), 0.0f, "empty formula" );
    check.ExpectEqual( floats( "sin(0.5*1.57)" ), std::sin( 0.5f * 1.57f ), "float sin(0.5*1.57)" );
    check.ExpectEqual( floats( "sqrt 2" ), std::sqrt( 2.0f ), "float sqrt 2" );

    // A sign separated from its number by a blank still applies: "- 5 + 3" is -2.
    check.ExpectEqual( calculator( "- 5 + 3" ), -2.0, "- 5 + 3" );
    check.ExpectEqual( calculator( "3 * - 2" ), -6.0, "3 * - 2" );
    return check.Result();
}

std::string IntegerPostfixScenario()
{
    CScenarioCheck check;
    struct CPostfixCase { const char* postfix; int value; };
    const CPostfixCase cases[] = {
        { "7 2 /", 3 },                 // truncated toward zero
        { "-7 2 /", -3 },
        { "7 0 /", 0 },
        { "3 twice 1 +", 7 },
        { "  4   5  * ", 20 },          // runs of blanks split like one
        { "5 -", -5 },                  // a lone value: 0 - 5
        { "5 +", 5 },
        { "5 *", 0 },                   // consumed, nothing pushed
        { "5 /", 0 },
        { "+ - * /", 0 },               // operands on an empty stack do nothing
        { "1.5.2 1 +", 2 },             // the number at the front of the token
        { "+5 1 +", 6 },
        { "1 x", 1 },                   // unknown words are skipped
        { "", 0 },
    };
    CTwice twice;
    for( const CPostfixCase& c : cases )
    {
        // A fresh evaluator for each case, so a value one case leaves on the stack does not reach
        // the next.
        CPostfix<int, std::string> evaluator;
        evaluator.RegisterOperand( "twice", &twice );
        check.ExpectEqual( evaluator( c.postfix ), c.value, "value of " + Quoted( c.postfix ) );
    }

    // IsOperand is true for registered names only, and the Expect messages describe the failure
    // they report.
    CPostfix<int, std::string> evaluator;
    check.Expect( !evaluator.IsOperand( "twice" ), "an unregistered name is an operand" );
    evaluator.RegisterOperand( "twice", &twice );
    // Registering "+" a second time does not replace it: "2 3 +" still adds to 5 instead of
    // doubling.
    evaluator.RegisterOperand( "+", &twice );
    check.Expect( evaluator.IsOperand( "twice" ), "a registered name is not an operand" );
    check.ExpectEqual( evaluator( "2 3 +" ), 5, "\"+\" after registering it again" );
    // Calling an unknown name does nothing, so the empty stack gives 0.
    evaluator.CallOperand( "no such name" );
    check.ExpectEqual( evaluator.GetResult(), 0, "result after calling an unknown name" );

    CPostfix<double, std::string> stepwise;
    // PushStack puts the value straight on the stack, and Parse takes one token per call: 2.5 * 4
    // = 10.
    stepwise.PushStack( "2.5" );
    stepwise.Parse( "4" );
    stepwise.Parse( "*" );
    check.ExpectEqual( stepwise.GetResult(), 10.0, "2.5 pushed, 4 and * parsed" );
    // GetResult takes the value off the stack, so a second call finds it empty and gives 0.
    check.ExpectEqual( stepwise.GetResult(), 0.0, "result of an emptied stack" );
    return check.Result();
}

std::string ConvertThenEvaluateScenario()
{
    CScenarioCheck check;
    CInfixToPostfix converter = CalculatorConverter();
    PostfixOperandSine<double> sine;
    PostfixOperandCosine<double> cosine;
    PostfixOperandTangent<double> tangent;
    PostfixOperandSqrt<double> root;
    PostfixOperandExponent<double> power;
    IPostfixOperand<double>* const operands[] = { &sine, &cosine, &tangent, &root, &power };
    for( const CFormulaCase& c : theFormulas )
    {
        // A fresh evaluator for each formula, with the five functions registered on it.
        CPostfix<double, std::string> evaluator;
        // theFunctions and operands are paired by index (sin, cos, tan, sqrt, ^), so both arrays
        // must keep that order and hold 5 entries each.
        for( int i = 0; i < 5; ++i )
            evaluator.RegisterOperand( theFunctions[ i ], operands[ i ] );
        check.ExpectNear( evaluator( converter.ConvertToPostfix( c.infix ) ), c.value, 1e-12,
                          "converted and evaluated " + Quoted( c.infix ) );
    }
    return check.Result();
}

std::string SineCosineScenario()
{
    CScenarioCheck check;
    PostfixOperandSine<float> sine;
    PostfixOperandCosine<float> cosine;
    CPostfix<float, std::string> evaluator;
    evaluator.RegisterOperand( "sin", &sine );
    evaluator.RegisterOperand( "cos", &cosine );
    check.ExpectEqual( evaluator( "0 sin" ), 0.0f, "0 sin" );
    check.ExpectEqual( evaluator( "0 cos" ), 1.0f, "0 cos" );
    check.ExpectEqual( evaluator( "0.785 sin" ), std::sin( 0.785f ), "0.785 sin" );
    check.ExpectEqual( evaluator( "2 cos 2 *" ), std::cos( 2.0f ) * 2.0f, "2 cos 2 *" );
    // A function with nothing on the stack leaves the result at 0.
    check.ExpectEqual( evaluator( "sin" ), 0.0f, "sin of nothing" );
    return check.Result();
}

// Each self-test runs one scenario, and ScenarioVerdict gives 0 when it held.
int CCalculatorTest()
{
    return ScenarioVerdict( { CalculatorScenario() } );
}

int CInfixToPostfixTest()
{
    return ScenarioVerdict( { InfixToPostfixScenario() } );
}

int CPostfixTest()
{
    return ScenarioVerdict( { IntegerPostfixScenario() } );
}

int CPostfixAndInfixToPostfix()
{
    return ScenarioVerdict( { ConvertThenEvaluateScenario() } );
}

int CPostfixSinCosinTest()
{
    return ScenarioVerdict( { SineCosineScenario() } );
}

} // namespace test
} // namespace ceng
