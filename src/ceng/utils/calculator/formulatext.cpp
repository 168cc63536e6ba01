#include "ceng/utils/calculator/formulatext.h"

#include <cctype>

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

std::string TrimBlanks( const std::string& text )
{
    const std::string::size_type first = text.find_first_not_of( " \t" );
    if( first == std::string::npos )
        return std::string();
    const std::string::size_type last = text.find_last_not_of( " \t" );
    return text.substr( first, last - first + 1 );
}

std::vector<std::string> SplitPieces( const std::string& separator, const std::string& text )
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while( start <= text.size() )
    {
        const std::string::size_type cut = text.find( separator, start );
        const std::string::size_type stop = cut == std::string::npos ? text.size() : cut;
        if( stop > start )
            pieces.push_back( text.substr( start, stop - start ) );
        if( cut == std::string::npos )
            break;
        start = cut + separator.size();
    }
    return pieces;
}

bool IsNumberText( const std::string& text )
{
    if( text.empty() )
        return false;
    if( text.find_first_not_of( "0123456789.+-" ) == std::string::npos )
        return true;
    std::string::size_type pos = IsSign( text[ 0 ] ) ? 1 : 0;
    if( !ReadMantissa( text, pos ) || pos >= text.size() || !IsExponentMark( text[ pos ] ) )
        return false;
    ++pos;
    if( pos < text.size() && IsSign( text[ pos ] ) )
        ++pos;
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
    return ReadMantissa( text, pos ) && pos + 1 == text.size() && IsExponentMark( text[ pos ] );
}

} // namespace ceng::formula
