#ifndef CENG_UTILS_CALCULATOR_INFIXTOPOSTFIX_H
#define CENG_UTILS_CALCULATOR_INFIXTOPOSTFIX_H

#include <map>
#include <string>

namespace ceng {

/// Turns an infix formula ("sin(0.5*1.57) + 2") into postfix text of blank-separated
/// tokens ("0.5 1.57 * sin 2 +") by operator precedence. Knows "+" and "-" (priority 0),
/// "*" and "/" (1) and whatever is added with AddOperator. Every operator and function is
/// left-associative; a "+" or "-" at the start, after an operator or after "(" is a sign
/// and joins the number after it. Never fails: unbalanced parentheses are tolerated and
/// unknown words pass through as operands. Not reentrant: the kind of the previous token
/// is shared by every converter. Engine thread only.
class CInfixToPostfix
{
public:
    /// Token kinds returned by GetNextInput.
    enum TokenType
    {
        token_none = 0,        // nothing found: the text is blanks only
        token_operator = 1,    // a name of the operator table
        token_open = 3,        // "("
        token_close = 4,       // ")"
        token_operand = 5      // a number or any other word
    };

    CInfixToPostfix();

    /// Adds an operator or function name with its priority (higher binds tighter). A name
    /// already present keeps its first priority.
    void AddOperator( const std::string& name, int priority );

    /// The priority of name; 0 for a name not in the table.
    int GetPriority( const std::string& name );

    /// The first token of text, its kind in type (a TokenType). Operator names are found
    /// anywhere, inside longer words too ("cost" starts with "cos"). An empty text gives ""
    /// and leaves type unchanged.
    std::string GetNextInput( const std::string& text, int& type );

    /// The postfix text of infix, tokens separated by one blank; "" for a blank formula.
    std::string ConvertToPostfix( std::string infix );

private:
    // GetNextInput that also tells where the token's text ends in text.
    std::string ReadToken( const std::string& text, int& type, std::string::size_type& end );

    std::map<std::string, int> myOperators;
    std::string myOpenParenthesis;
    std::string myCloseParenthesis;
    std::string mySeparator;
};

} // namespace ceng

#endif
