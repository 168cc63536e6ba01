/*
 * Turns an infix formula into space-separated postfix text with a shunting-yard pass. ReadToken
 * splits the next token off the front: the earliest operator or parenthesis, or the operand before
 * it. It glues an exponent sign into "1e-05" and a leading sign onto the operand after it.
 * ConvertToPostfix emits operands at once and holds operators on a stack until an operator of
 * equal or lower priority, or a ")", arrives.
 */
#include "ceng/utils/calculator/infixtopostfix.h"

#include <vector>

#include "ceng/utils/calculator/formulatext.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

// The kind of the token read last; it decides whether a "+" or "-" is a sign.
int last_type = CInfixToPostfix::token_none;

bool IsSign( const std::string& token )
{
    return token == "+" || token == "-";
}

} // namespace

CInfixToPostfix::CInfixToPostfix()
    : myOpenParenthesis( "(" ), myCloseParenthesis( ")" ), mySeparator( " " )
{
    // Addition and subtraction share priority 0, below multiplication and division. GetPriority
    // counts names not in the table as 0.
    AddOperator( "+", 0 );
    AddOperator( "-", 0 );
    AddOperator( "*", 1 );
    AddOperator( "/", 1 );
}

void CInfixToPostfix::AddOperator( const std::string& name, int priority )
{
    myOperators.insert( { name, priority } );
}

int CInfixToPostfix::GetPriority( const std::string& name )
{
    const auto found = myOperators.find( name );
    return found == myOperators.end() ? 0 : found->second;
}

std::string CInfixToPostfix::GetNextInput( const std::string& text, int& type )
{
    std::string::size_type end = 0;
    // Also updates the shared kind of the last token, as every read does.
    return ReadToken( text, type, end );
}

std::string CInfixToPostfix::ReadToken( const std::string& text, int& type,
                                        std::string::size_type& end )
{
    end = 0;
    if( text.empty() )
        return std::string();

    // The earliest operator or parenthesis; on a tie the first in table order wins.
    type = token_none;
    std::string token;
    std::string::size_type best = std::string::npos;
    // Each name's first occurrence counts. A missing name gives npos and never wins, and only a
    // strictly earlier match replaces the best so far.
    auto consider = [ & ]( const std::string& name, int kind ) {
        const std::string::size_type at = text.find( name );
        if( at < best )
        {
            best = at;
            token = name;
            type = kind;
        }
    };
    for( const auto& entry : myOperators )
        consider( entry.first, token_operator );
    consider( myOpenParenthesis, token_open );
    consider( myCloseParenthesis, token_close );

    const std::string::size_type solid = text.find_first_not_of( " \t" );
    // When no operator or parenthesis is found, best is npos, so any non-space text becomes one
    // operand.
    if( solid != std::string::npos && solid < best )
    {
        // An operand stands before the operator.
        std::string operand = RemoveWhiteSpace( text.substr( 0, best ) );
        end = best == std::string::npos ? text.size() : best;
        // "1e-05": the sign belongs to the number's exponent, not to a subtraction.
        if( best != std::string::npos && IsSign( token ) &&
            formula::IsMantissaWithExponentMark( operand ) && text[ best - 1 ] == operand.back() )
        {
            // In "1e-05+2" the "-" at 2 is earliest and the operand is "1e". The digits run to 5,
            // which gives the operand "1e-05".
            const std::string::size_type digitsEnd = formula::ExponentDigitsEnd( text, best );
            // A sign with no digits after it stays an operator.
            if( digitsEnd > best + 1 )
            {
                end = digitsEnd;
                operand += text.substr( best, end - best );
            }
        }
        token = operand;
        type = token_operand;
    }
    else if( best == std::string::npos )
    {
        // Only white space remains, so the token is empty, which ends ConvertToPostfix's loop.
        end = text.size();
    }
    else
    {
        end = best + token.size();
        // A "+" or "-" at the start, after an operator or after "(" is a sign.
        const bool signPlace = last_type == token_none || last_type == token_operator ||
                               last_type == token_open;
        if( type == token_operator && IsSign( token ) && signPlace && end < text.size() )
        {
            int nextType = token_none;
            std::string::size_type nextEnd = 0;
            // For "2*-3", the "-" after "*" is read, then "3" is read from the rest, and the
            // operand "-3" is returned. A following "(" would leave "-" an operator.
            const std::string next = ReadToken( text.substr( end ), nextType, nextEnd );
            if( nextType == token_operand )
            {
                token += next;
                type = token_operand;
                end += nextEnd;
            }
        }
    }
    last_type = type;
    return token;
}

std::string CInfixToPostfix::ConvertToPostfix( std::string infix )
{
    // last_type is shared by every converter, so each conversion starts it afresh.
    last_type = token_none;
    std::string rest = RemoveWhiteSpace( infix );
    std::string output;
    std::vector<std::string> stack;
    auto emit = [ & ]( const std::string& token ) { output += token + mySeparator; };

    int type = token_none;
    std::string::size_type end = 0;
    auto next = [ & ]() {
        const std::string token = ReadToken( rest, type, end );
        // An end at or past the text's size leaves nothing, so the next read returns empty.
        rest = end < rest.size() ? rest.substr( end ) : std::string();
        return token;
    };

    for( std::string token = next(); !token.empty(); token = next() )
    {
        switch( type )
        {
        case token_operand:
            emit( token );
            break;
        case token_operator:
            // Equal priority pops too, so operators of one priority apply left to right: "10 + 100
            // - 25" becomes "10 100 + 25 -".
            while( !stack.empty() && stack.back() != myOpenParenthesis &&
                   GetPriority( token ) <= GetPriority( stack.back() ) )
            {
                emit( stack.back() );
                stack.pop_back();
            }
            stack.push_back( token );
            break;
        case token_open:
            stack.push_back( token );
            break;
        case token_close:
            // Down to the matching "("; without one the whole stack goes out.
            while( !stack.empty() && stack.back() != myOpenParenthesis )
            {
                emit( stack.back() );
                stack.pop_back();
            }
            if( !stack.empty() )
                stack.pop_back();
            break;
        default:
            break;
        }
    }
    while( !stack.empty() )
    {
        emit( stack.back() );
        stack.pop_back();
    }
    // Drops the separator after the last token. An empty infix gives an empty text.
    if( !output.empty() )
        output.pop_back();
    return output;
}

} // namespace ceng
