#ifndef CENG_UTILS_STRING_CAST_H
#define CENG_UTILS_STRING_CAST_H

#include <charconv>
#include <sstream>
#include <string>
#include <type_traits>

namespace ceng {

/// Text to value and back, the way a default string stream does it: decimal numbers, bools
/// as 0 and 1, floating point in the general format with six significant digits (2.5 gives
/// "2.5", 1234567 gives "1.23457e+06"). These are the one text conversion of the engine:
/// console variables, parameter lists, XML values and the variant container all use them.

/// The input stream a reading on this thread reuses, set to text: a stream made for each
/// reading costs more than the reading (its locale looked up anew), and every number of every
/// script line is read here.
inline std::istringstream& ReadingStream( const std::string& text )
{
    thread_local std::istringstream stream;
    stream.clear();
    stream.str( text );
    return stream;
}

/// Reads a T from the front of text (leading blanks skipped, reading stops at the first
/// character that cannot continue it). Returns false and leaves value unchanged when the text
/// does not begin with a T.
template <class T>
bool TryCastFromString( const std::string& text, T& value )
{
    std::istringstream& stream = ReadingStream( text );
    T read{};
    if( !( stream >> read ) )
        return false;
    value = read;
    return true;
}

/// An int is read as the stream reads it (blanks skipped, a sign, decimal digits, false when
/// the number does not fit), without the stream: XML files give sprites and bodies their
/// pixel positions as ints, thousands to a level.
template <>
inline bool TryCastFromString<int>( const std::string& text, int& value )
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while( at != end && ( *at == ' ' || ( *at >= '\t' && *at <= '\r' ) ) )
        ++at;
    // The stream takes a plus sign but, unlike from_chars, a sign only before a digit.
    if( at != end && *at == '+' )
    {
        ++at;
        if( at == end || *at < '0' || *at > '9' )
            return false;
    }
    int read = 0;
    if( std::from_chars( at, end, read ).ec != std::errc() )
        return false;
    value = read;
    return true;
}

/// Reads a float from the front of [begin, end) exactly as a default string stream reads one:
/// blanks skipped, then the longest run of a sign, digits, one point and an exponent (a sign
/// after its "e") that the stream takes, converted in the "C" locale. False, value unchanged,
/// when that run is no number ("-", ".", "1e+") or the number is beyond a float's range.
bool ReadStreamFloat( const char* begin, const char* end, float& value );

/// A float is read as the stream reads it, without the stream: sprite files give scales,
/// angles and pixel positions as floats, thousands to a level.
template <>
inline bool TryCastFromString<float>( const std::string& text, float& value )
{
    return ReadStreamFloat( text.data(), text.data() + text.size(), value );
}

/// A string takes the whole text, blanks included.
template <>
inline bool TryCastFromString<std::string>( const std::string& text, std::string& value )
{
    value = text;
    return true;
}

/// Reads a T from the whole text, blanks around it allowed: false, value unchanged, when
/// anything else is left over ("24.9e3" is no int), the number does not fit in a T, or an
/// unsigned T is given a minus sign (the stream would wrap "-1" round to the largest value).
template <class T>
bool TryCastWholeString( const std::string& text, T& value )
{
    std::istringstream& stream = ReadingStream( text );
    if( std::is_unsigned<T>::value )
    {
        stream >> std::ws;
        if( stream.peek() == '-' )
            return false;
    }
    T read{};
    if( !( stream >> read ) )
        return false;
    stream >> std::ws;
    if( !stream.eof() )
        return false;
    value = read;
    return true;
}

/// The T at the front of text, or T() when the text does not begin with one.
template <class T>
T CastFromString( const std::string& text )
{
    T value{};
    TryCastFromString( text, value );
    return value;
}

/// The value written with a default output string stream.
template <class T>
std::string CastToString( const T& value )
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

template <>
inline std::string CastToString<std::string>( const std::string& value )
{
    return value;
}

} // namespace ceng

#endif
