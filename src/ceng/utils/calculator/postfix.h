#ifndef CENG_UTILS_CALCULATOR_POSTFIX_H
#define CENG_UTILS_CALCULATOR_POSTFIX_H

#include <map>
#include <stack>

#include "ceng/utils/calculator/formulatext.h"
#include "ceng/utils/calculator/postfixoperands.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

/// Evaluates postfix text ("2 3 4 * +" gives 14) on a value stack of T. Knows "+", "-",
/// "*" and "/"; more operators and functions are added with RegisterOperand. Never fails:
/// words that are neither numbers nor registered names are skipped, and a formula that
/// leaves nothing on the stack gives 0. Each evaluation starts on an empty stack.
template <class T, class String>
class CPostfix
{
public:
    CPostfix()
        : mySeparator( " " )
    {
        RegisterOperand( "+", &myAddition );
        RegisterOperand( "-", &myMinus );
        RegisterOperand( "*", &myMultiply );
        RegisterOperand( "/", &myDivide );
    }

    // The table points at this object's own operands.
    CPostfix( const CPostfix& ) = delete;
    CPostfix& operator=( const CPostfix& ) = delete;

    /// Adds an operator or function under name (not owned: it must outlive this evaluator).
    /// A name already present keeps its first operand.
    void RegisterOperand( const String& name, IPostfixOperand<T>* operand )
    {
        myOperands.insert( { name, operand } );
    }

    /// True when name is a registered operator or function.
    bool IsOperand( const String& name ) const
    {
        return myOperands.count( name ) != 0;
    }

    /// Applies the operand registered as name to the stack; nothing for an unknown name.
    void CallOperand( const String& name )
    {
        const auto found = myOperands.find( name );
        if( found != myOperands.end() && found->second )
            found->second->Operate( myStack );
    }

    /// Handles one token: calls a registered name, pushes a number, skips anything else.
    void Parse( const String& token )
    {
        if( IsOperand( token ) )
            CallOperand( token );
        else if( formula::IsNumberText( token ) )
            PushStack( token );
    }

    /// Pushes the number at the front of token ("1.5.2" gives 1.5, "+5" gives 5); a token
    /// that does not start with a number ("-", ".") pushes 0.
    void PushStack( const String& token )
    {
        myStack.push( CastFromString<T>( token ) );
    }

    /// Pops and returns the top value; 0 when the stack is empty.
    T GetResult()
    {
        if( myStack.empty() )
            return T();
        const T result = myStack.top();
        myStack.pop();
        return result;
    }

    /// The value of a whole postfix text, tokens separated by blanks.
    T operator()( const String& postfix )
    {
        // Values a malformed formula left behind must not leak into this one.
        myStack = std::stack<T>();
        for( const String& piece : Split( mySeparator, postfix ) )
            Parse( RemoveWhiteSpace( piece ) );
        return GetResult();
    }

private:
    std::stack<T> myStack;
    std::map<String, IPostfixOperand<T>*> myOperands;
    PostfixOperandAddition<T> myAddition;
    PostfixOperandSubtract<T> myMinus;
    PostfixOperandMultiply<T> myMultiply;
    PostfixOperandDivide<T> myDivide;
    String mySeparator;
};

} // namespace ceng

#endif
