#include "ceng/utils/string/cast.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ceng {

namespace {

bool IsDigit( char c )
{
    return c >= '0' && c <= '9';
}

// The "C" locale, made once: the stream converts in it whatever the process's locale is.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale( LC_ALL_MASK, "C", static_cast<locale_t>( nullptr ) );
    return classic;
}

} // namespace

bool ReadStreamFloat( const char* at, const char* end, float& value )
{
    while( at != end && ( *at == ' ' || ( *at >= '\t' && *at <= '\r' ) ) )
        ++at;
    // What the stream gathers before converting: a sign; leading zeros as one "0"; digits, one
    // point; an "e" once a digit has come, with a sign right after it.
    std::string gathered;
    if( at != end && ( *at == '+' || *at == '-' ) )
        gathered += *at++;
    bool digit = false;
    if( at != end && *at == '0' )
    {
        gathered += '0';
        digit = true;
        while( at != end && *at == '0' )
            ++at;
    }
    bool point = false;
    bool exponent = false;
    while( at != end )
    {
        const char c = *at;
        if( IsDigit( c ) )
        {
            gathered += c;
            digit = true;
        }
        else if( c == '.' && !point && !exponent )
        {
            gathered += '.';
            point = true;
        }
        else if( ( c == 'e' || c == 'E' ) && !exponent && digit )
        {
            gathered += 'e';
            exponent = true;
            if( at + 1 != end && ( at[ 1 ] == '+' || at[ 1 ] == '-' ) )
                gathered += *++at;
        }
        else
        {
            break;
        }
        ++at;
    }
    // A correctly rounded conversion, as the stream's; only a value out of a float's range
    // goes the stream's own way (an underflow gives its denormal or zero, an overflow fails).
    const char* const first = gathered.data() + ( !gathered.empty() && gathered[ 0 ] == '+' ? 1 : 0 );
    const char* const last = gathered.data() + gathered.size();
    float read = 0.0f;
    const std::from_chars_result converted = std::from_chars( first, last, read, std::chars_format::general );
    if( converted.ec == std::errc::result_out_of_range )
    {
        if( ClassicLocale() == static_cast<locale_t>( nullptr ) )
            return false;
        char* stop = nullptr;
        read = strtof_l( gathered.c_str(), &stop, ClassicLocale() );
        if( stop != gathered.c_str() + gathered.size() || std::isinf( read ) )
            return false;
    }
    else if( converted.ec != std::errc() || converted.ptr != last )
    {
        return false;
    }
    value = read;
    return true;
}

} // namespace ceng
