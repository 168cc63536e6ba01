#ifndef CENG_UTILS_CALCULATOR_POSTFIXOPERANDS_H
#define CENG_UTILS_CALCULATOR_POSTFIXOPERANDS_H

#include <cmath>
#include <stack>

namespace ceng {

/// One operator or function of the postfix evaluator: takes its arguments from the top of
/// the value stack and pushes its result there. Does nothing on an empty stack.
template <class T>
class IPostfixOperand
{
public:
    virtual ~IPostfixOperand() = default;
    /// Applies the operation to the top of stack.
    virtual void Operate( std::stack<T>& stack ) = 0;
};

namespace postfix_detail {

// Pops the right-hand value b and, when present, the left-hand value a.
template <class T>
bool PopPair( std::stack<T>& stack, T& a, T& b )
{
    b = stack.top();
    stack.pop();
    if( stack.empty() )
        return false;
    a = stack.top();
    stack.pop();
    return true;
}

} // namespace postfix_detail

/// a + b; a lone value b gives 0 + b.
template <class T>
class PostfixOperandAddition : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        if( stack.empty() )
            return;
        T a = T();
        T b = T();
        postfix_detail::PopPair( stack, a, b );
        stack.push( a + b );
    }
};

/// a - b; a lone value b gives 0 - b (a sign in front of a parenthesis).
template <class T>
class PostfixOperandSubtract : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        if( stack.empty() )
            return;
        T a = T();
        T b = T();
        postfix_detail::PopPair( stack, a, b );
        stack.push( a - b );
    }
};

/// a * b; a lone value is consumed and nothing is pushed.
template <class T>
class PostfixOperandMultiply : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        T a = T();
        T b = T();
        if( !stack.empty() && postfix_detail::PopPair( stack, a, b ) )
            stack.push( a * b );
    }
};

/// a / b, truncated toward zero for integers; 0 when b is 0. A lone value is consumed and
/// nothing is pushed.
template <class T>
class PostfixOperandDivide : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        T a = T();
        T b = T();
        if( !stack.empty() && postfix_detail::PopPair( stack, a, b ) )
            stack.push( b == T() ? T() : a / b );
    }
};

/// pow( a, b ) computed in double; a lone value is consumed and nothing is pushed.
template <class T>
class PostfixOperandExponent : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        T a = T();
        T b = T();
        if( !stack.empty() && postfix_detail::PopPair( stack, a, b ) )
            stack.push( static_cast<T>(
                std::pow( static_cast<double>( a ), static_cast<double>( b ) ) ) );
    }
};

namespace postfix_detail {

// Replaces the top value x with function( x ); float values use the float functions.
template <class T, class Function>
void ApplyToTop( std::stack<T>& stack, Function function )
{
    if( stack.empty() )
        return;
    const T x = stack.top();
    stack.pop();
    stack.push( static_cast<T>( function( x ) ) );
}

} // namespace postfix_detail

/// sin( x ), x in radians.
template <class T>
class PostfixOperandSine : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        postfix_detail::ApplyToTop( stack, []( T x ) { return std::sin( x ); } );
    }
};

/// cos( x ), x in radians.
template <class T>
class PostfixOperandCosine : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        postfix_detail::ApplyToTop( stack, []( T x ) { return std::cos( x ); } );
    }
};

/// tan( x ), x in radians.
template <class T>
class PostfixOperandTangent : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        postfix_detail::ApplyToTop( stack, []( T x ) { return std::tan( x ); } );
    }
};

/// The square root of x (NaN for a negative x).
template <class T>
class PostfixOperandSqrt : public IPostfixOperand<T>
{
public:
    void Operate( std::stack<T>& stack ) override
    {
        postfix_detail::ApplyToTop( stack, []( T x ) { return std::sqrt( x ); } );
    }
};

} // namespace ceng

#endif
