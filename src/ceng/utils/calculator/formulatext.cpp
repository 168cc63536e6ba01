/*
 * Recognizes number texts for the formula code. Plain numbers go through IsNumericString, and
 * exponent forms are read as sign, mantissa, mark, sign and digits, in that order.
 */
#include "ceng/utils/calculator/formulatext.h"

#include <cctype>

#include "ceng/utils/string/string_utils.h"

namespace ceng::formula {

namespace {

bool IsDigit( char c )
{
    return std::isdigit( static_cast<unsigned char>( c ) ) != 0;
}

// Reads digits with at most one point from pos on; true when at least one digit was read.
bool ReadMantissa( const std::string& text, std::string::size_type& pos )
{
    bool digits = false;
    bool point = false;
    // Stops at the first character that is neither a digit nor the first point, leaving pos there.
    // A lone "." reads no digit.
    for( ; pos < text.size(); ++pos )
    {
        if( IsDigit( text[ pos ] ) )
            digits = true;
        else if( text[ pos ] == '.' && !point )
            point = true;
        else
            break;
    }
    return digits;
}

bool IsExponentMark( char c )
{
    return c == 'e' || c == 'E';
}

bool IsSign( char c )
{
    return c == '+' || c == '-';
}

} // namespace

bool IsNumberText( const std::string& text )
{
    if( text.empty() )
        return false;
    if( IsNumericString( text ) )
        return true;
    std::string::size_type pos = IsSign( text[ 0 ] ) ? 1 : 0;
    // For "-2.5E+3", the sign is skipped, "2.5" is read up to pos 4, "E" is found, "+" is skipped,
    // and the digit "3" must run to the end.
    if( !ReadMantissa( text, pos ) || pos >= text.size() || !IsExponentMark( text[ pos ] ) )
        return false;
    ++pos;
    if( pos < text.size() && IsSign( text[ pos ] ) )
        ++pos;
    // A mark or sign with nothing after it, as in "1e" or "1e-", is not a number.
    if( pos >= text.size() )
        return false;
    for( ; pos < text.size(); ++pos )
        if( !IsDigit( text[ pos ] ) )
            return false;
    return true;
}

bool IsMantissaWithExponentMark( const std::string& text )
{
    std::string::size_type pos = 0;
    // The mark must be the last character: "2.5E" stops at pos 3 of 4. A leading sign fails.
    return ReadMantissa( text, pos ) && pos + 1 == text.size() && IsExponentMark( text[ pos ] );
}

std::string::size_type ExponentDigitsEnd( const std::string& text, std::string::size_type signAt )
{
    // For "1e-05" with the sign at 2, the result is 5.
    std::string::size_type end = signAt + 1;
    while( end < text.size() && IsDigit( text[ end ] ) )
        ++end;
    return end;
}

} // namespace ceng::formula
