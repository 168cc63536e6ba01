#ifndef CENG_UTILS_CALCULATOR_CALCULATOR_H
#define CENG_UTILS_CALCULATOR_CALCULATOR_H

#include "ceng/utils/calculator/infixtopostfix.h"
#include "ceng/utils/calculator/postfix.h"
#include "ceng/utils/calculator/postfixoperands.h"

namespace ceng {

/// Evaluates an infix formula of numbers, "+ - * /", "^" (power), the functions "sin",
/// "cos", "tan", "sqrt" (radians) and parentheses: "sin(0.5*1.57)", "10 + 100 - 25".
/// Functions and "^" share the top priority and bind left to right, so "2^3^2" is 64 and
/// "sin 2^2" is sin(2) squared. It knows no variables: callers put numbers in first. Never
/// fails: malformed text gives some number (unknown words are skipped, x / 0 gives 0).
template <class T, class String>
class CCalculator : public CPostfix<T, String>
{
public:
    CCalculator()
    {
        Add( "sin", &mySine );
        Add( "cos", &myCosine );
        Add( "tan", &myTangent );
        Add( "sqrt", &mySqrt );
        Add( "^", &myExponent );
    }

    /// The value of infix; 0 for an empty text.
    T operator()( const String& infix )
    {
        if( infix.empty() )
            return T();
        return CPostfix<T, String>::operator()( myConverter.ConvertToPostfix( infix ) );
    }

private:
    void Add( const String& name, IPostfixOperand<T>* operand )
    {
        this->RegisterOperand( name, operand );
        myConverter.AddOperator( name, 2 );
    }

    CInfixToPostfix myConverter;
    PostfixOperandSine<T> mySine;
    PostfixOperandCosine<T> myCosine;
    PostfixOperandTangent<T> myTangent;
    PostfixOperandSqrt<T> mySqrt;
    PostfixOperandExponent<T> myExponent;
};

} // namespace ceng

#endif
