#include "ceng/utils/string/string_utils.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "ceng/utils/string/bytelanes.h"

namespace ceng {

namespace {

bool IsBlank( char c )
{
    return c == ' ' || c == '\t';
}

bool IsQuote( char c )
{
    return c == '"' || c == '\'';
}

// The quote-aware walk shared by StringFind and StringFindFirstOf. find( from ) gives the
// next plain match at or after from. Quotes are paired from pos on; a match inside a quoted
// stretch is skipped by searching again behind the closing quote. Each byte is looked at a
// bounded number of times, so the walk is linear in the distance to the answer.
template <class Finder>
size_t FindOutsideQuotes( const std::string& text, size_t pos, Finder find )
{
    size_t match = find( pos );
    size_t from = pos;
    while( match != std::string::npos )
    {
        // Only quotes before the match can hide it.
        const void* quote = std::memchr( text.data() + from, '"', match - from );
        if( quote == nullptr )
            return match;
        const size_t open = static_cast<size_t>( static_cast<const char*>( quote ) - text.data() );
        const size_t close = text.find( '"', open + 1 );
        if( close == std::string::npos )
            return std::string::npos;
        from = close + 1;
        if( match < from )
            match = find( from );
    }
    return std::string::npos;
}

// Cuts text at every separator that find( text, from ) reports, dropping empty pieces.
// maxCuts < 0 means no limit; once maxCuts cuts were made the rest is one piece. The text is
// walked once from the front, so long texts with many separators split in linear time.
template <class Finder>
std::vector<std::string> SplitAt( const std::string& separator, const std::string& text, int maxCuts, Finder find )
{
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 forever without consuming anything.
    if( separator.empty() )
        maxCuts = 0;

    size_t from = 0;
    int cuts = 0;
    while( maxCuts < 0 || cuts < maxCuts )
    {
        const size_t at = find( text, from );
        if( at == std::string::npos )
            break;
        if( at != from )
            pieces.push_back( text.substr( from, at - from ) );
        from = at + separator.size();
        ++cuts;
    }
    if( from < text.size() )
        pieces.push_back( text.substr( from ) );
    return pieces;
}

std::vector<std::string> PlainSplit( const std::string& separator, std::string text, int maxCuts )
{
    return SplitAt( separator, text, maxCuts,
                    [ &separator ]( const std::string& t, size_t from ) { return t.find( separator, from ); } );
}

std::vector<std::string> QuoteAwareSplit( const std::string& separator, std::string text, int maxCuts )
{
    return SplitAt( separator, text, maxCuts,
                    [ &separator ]( const std::string& t, size_t from ) { return StringFind( separator, t, from ); } );
}

int MaxCuts( int maxPieces )
{
    return maxPieces <= 1 ? 0 : maxPieces - 1;
}

} // namespace

std::string RemoveWhiteSpace( std::string text )
{
    // Cut in place: a text moved in keeps its room.
    const std::string_view kept = TrimBlanks( text );
    const size_t first = static_cast<size_t>( kept.data() - text.data() );
    text.erase( first + kept.size() ).erase( 0, first );
    return text;
}

void AssignText( std::string& target, std::string_view text )
{
    target.clear();
    target.append( text );
}

std::string_view TrimBlanks( std::string_view text )
{
    // One plain look at each blank: a tag padded with thousands of them costs a scan, where a
    // search of the set of blanks for each byte cost ten times that.
    size_t first = 0;
    while( first < text.size() && IsBlank( text[ first ] ) )
        ++first;
    size_t last = text.size();
    while( last > first && IsBlank( text[ last - 1 ] ) )
        --last;
    return text.substr( first, last - first );
}

std::string_view RemoveQuotes( std::string_view text )
{
    if( !text.empty() && IsQuote( text.front() ) )
        text.remove_prefix( 1 );
    if( !text.empty() && IsQuote( text.back() ) )
        text.remove_suffix( 1 );
    return text;
}

size_t StringFind( const std::string& what, const std::string& text, unsigned long pos )
{
    assert( what.find( '"' ) == std::string::npos );
    return FindOutsideQuotes( text, pos, [ & ]( size_t from ) { return text.find( what, from ); } );
}

size_t StringFindFirstOf( const std::string& chars, const std::string& text, unsigned long pos )
{
    assert( chars.find( '"' ) == std::string::npos );
    return FindOutsideQuotes( text, pos, [ & ]( size_t from ) { return text.find_first_of( chars, from ); } );
}

std::string StringReplace( const std::string& what, const std::string& with, const std::string& text, int count )
{
    if( what.empty() )
        return text;

    // Searching again at the start of the replacement is what lets a counted replace grow a
    // text ("a" -> "ab" three times gives "abbb"); without a count it would never end when
    // with contains what, so such a replace continues behind the inserted text. Where no match
    // can begin inside the replacement (a one-byte what that with lacks), continuing behind it
    // is the same, and the result is built in one pass instead of edited in place.
    const bool unlimited = count < 0;
    const bool withHasWhat = with.find( what ) != std::string::npos;
    if( ( unlimited && withHasWhat ) || ( what.size() == 1 && !withHasWhat ) )
    {
        std::string result;
        int done = 0;
        size_t from = 0;
        for( size_t at = text.find( what ); at != std::string::npos && ( unlimited || done < count );
             at = text.find( what, from ) )
        {
            result.append( text, from, at - from ).append( with );
            from = at + what.size();
            ++done;
        }
        return result.append( text, from, std::string::npos );
    }

    std::string result = text;
    int done = 0;
    size_t at = result.find( what );
    while( at != std::string::npos && ( unlimited || done < count ) )
    {
        result.replace( at, what.size(), with );
        ++done;
        at = result.find( what, at );
    }
    return result;
}

bool ContainsString( const std::string& what, const std::string& text )
{
    return text.find( what ) != std::string::npos;
}

std::vector<std::string> Split( const std::string& separator, std::string text )
{
    return PlainSplit( separator, std::move( text ), -1 );
}

std::vector<std::string> Split( const std::string& separator, std::string text, int maxPieces )
{
    return PlainSplit( separator, std::move( text ), MaxCuts( maxPieces ) );
}

std::vector<std::string> StringSplit( const std::string& separator, std::string text )
{
    return QuoteAwareSplit( separator, std::move( text ), -1 );
}

std::vector<std::string> StringSplit( const std::string& separator, std::string text, int maxPieces )
{
    return QuoteAwareSplit( separator, std::move( text ), MaxCuts( maxPieces ) );
}

std::string FormatString( const char* format, ... )
{
    va_list args;
    va_start( args, format );
    std::string text = FormatStringV( format, args );
    va_end( args );
    return text;
}

namespace {

// A format whose every conversion is a plain "%s", "%d", "%u" or "%%" (no flag, width,
// precision or length) written into result, byte for byte what vsnprintf writes; false, result
// to be formatted again, at any other conversion.
bool FormatPlain( std::string& result, const char* format, va_list args )
{
    result.clear();
    va_list own;
    va_copy( own, args );
    bool plain = true;
    for( const char* at = format;; )
    {
        const char* percent = std::strchr( at, '%' );
        if( percent == nullptr )
        {
            result.append( at );
            break;
        }
        result.append( at, static_cast<size_t>( percent - at ) );
        at = percent + 2;
        char digits[ 16 ];
        const char conversion = percent[ 1 ];
        if( conversion == 's' )
        {
            const char* text = va_arg( own, const char* );
            result.append( text != nullptr ? text : "(null)" );
        }
        else if( conversion == '%' )
            result += '%';
        else if( conversion == 'd' )
            result.append( digits, std::to_chars( digits, digits + sizeof( digits ), va_arg( own, int ) ).ptr );
        else if( conversion == 'u' )
            result.append( digits, std::to_chars( digits, digits + sizeof( digits ), va_arg( own, unsigned ) ).ptr );
        else
        {
            plain = false;
            break;
        }
    }
    va_end( own );
    return plain;
}

} // namespace

void FormatStringInto( std::string& result, const char* format, va_list args )
{
    // Nearly every log line's format is plain: vsnprintf's own work costs many times the text's.
    if( FormatPlain( result, format, args ) )
        return;
    va_list first;
    va_copy( first, args );
    result.resize( result.capacity() );
    const int length = std::vsnprintf( result.data(), result.size() + 1, format, first );
    va_end( first );
    if( length < 0 )
    {
        result.clear();
        return;
    }
    if( static_cast<size_t>( length ) > result.size() )
    {
        result.resize( static_cast<size_t>( length ) );
        std::vsnprintf( result.data(), result.size() + 1, format, args );
    }
    result.resize( static_cast<size_t>( length ) );
}

std::string FormatStringV( const char* format, va_list args )
{
    // Nearly every text fits the buffer and is formatted once; a longer one is formatted again
    // into a string of its length.
    char buffer[ 1024 ];
    va_list first;
    va_copy( first, args );
    const int length = std::vsnprintf( buffer, sizeof( buffer ), format, first );
    va_end( first );
    if( length < 0 )
        return std::string();
    if( static_cast<size_t>( length ) < sizeof( buffer ) )
        return std::string( buffer, static_cast<size_t>( length ) );
    std::string text( static_cast<size_t>( length ) + 1, '\0' );
    std::vsnprintf( text.data(), text.size(), format, args );
    text.resize( static_cast<size_t>( length ) );
    return text;
}

std::string Lowercase( const std::string& text )
{
    std::string result = text;
    for( char& c : result )
        if( c >= 'A' && c <= 'Z' )
            c = static_cast<char>( c - 'A' + 'a' );
    return result;
}

std::string Uppercase( const std::string& text )
{
    std::string result = text;
    for( char& c : result )
        if( c >= 'a' && c <= 'z' )
            c = static_cast<char>( c - 'a' + 'A' );
    return result;
}

namespace {

bool IsContinuation( unsigned char byte )
{
    return ( byte & 0xC0 ) == 0x80;
}

// The length of the character that starts text when it may stand in a log line as it is: a
// well-formed UTF-8 character that ends no line in any reader. 0 for a byte to escape: a
// control character (C0, DEL, C1 as U+0080-U+009F), the separators U+2028 and U+2029, and
// any byte of no well-formed character (a Latin-1 0x85 is a line end to a Latin-1 reader).
size_t PrintableCharacterBytes( const unsigned char* text, size_t left )
{
    const unsigned char lead = text[ 0 ];
    if( lead < 0x80 )
        return lead >= 32 && lead != 127 ? 1 : 0;
    // The range of the second byte, which rules out overlong forms, surrogates and values
    // past U+10FFFF; every later byte is a plain continuation.
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if( lead >= 0xC2 && lead <= 0xDF )
    {
        length = 2;
        low = lead == 0xC2 ? 0xA0 : 0x80; // C2 80-9F: the C1 controls
    }
    else if( lead >= 0xE0 && lead <= 0xEF )
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if( lead >= 0xF0 && lead <= 0xF4 )
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if( length == 0 || left < length || text[ 1 ] < low || text[ 1 ] > high )
        return 0;
    for( size_t i = 2; i < length; ++i )
        if( !IsContinuation( text[ i ] ) )
            return 0;
    if( lead == 0xE2 && text[ 1 ] == 0x80 && ( text[ 2 ] == 0xA8 || text[ 2 ] == 0xA9 ) )
        return 0;
    return length;
}

// A byte that stands in a log line as it is, alone: printable ASCII, less the quote and the
// backslash inside a quoted value.
bool IsPlainByte( unsigned char byte, bool quoting )
{
    return byte >= 32 && byte < 127 && !( quoting && ( byte == '"' || byte == '\\' ) );
}

// Whether all eight bytes of word are plain (IsPlainByte).
bool IsPlainWord( uint64_t word, bool quoting )
{
    return !LanesHoldBelow( word, 32 ) && !LanesHoldHigh( word ) && !LanesHold( word, 127 ) &&
           !( quoting && ( LanesHold( word, '"' ) || LanesHold( word, '\\' ) ) );
}

// PrintableText appended to result; quoting escapes the double quote and the backslash too.
void AppendPrintable( std::string& result, std::string_view text, size_t maxBytes, bool quoting )
{
    static const char* const hex = "0123456789ABCDEF";
    const size_t shown = std::min( text.size(), maxBytes );
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>( text.data() );
    result.reserve( result.size() + shown + 2 );
    for( size_t i = 0; i < shown; )
    {
        // Nearly every byte a line holds is plain: a run of them is appended whole.
        size_t end = i;
        while( end + 8 <= shown && IsPlainWord( ByteLanes( bytes + end ), quoting ) )
            end += 8;
        while( end < shown && IsPlainByte( bytes[ end ], quoting ) )
            ++end;
        result.append( text.data() + i, end - i );
        if( end == shown )
            break;
        i = end;
        // A character cut by maxBytes is no whole character: its bytes are escaped.
        const unsigned char byte = bytes[ i ];
        const size_t length = byte < 0x80 ? 0 : PrintableCharacterBytes( bytes + i, shown - i );
        if( length == 0 )
        {
            const char escape[] = { '\\', 'x', hex[ byte >> 4 ], hex[ byte & 15 ] };
            result.append( escape, sizeof( escape ) );
            ++i;
        }
        else
        {
            result.append( text.data() + i, length );
            i += length;
        }
    }
    if( shown < text.size() )
        result += "...";
}

} // namespace

std::string PrintableText( const std::string& text, size_t maxBytes )
{
    std::string result;
    AppendPrintable( result, text, maxBytes, false );
    return result;
}

void AppendPrintableText( std::string& result, std::string_view text )
{
    AppendPrintable( result, text, std::string::npos, false );
}

std::string QuotedText( const std::string& text, size_t maxBytes )
{
    // A quote inside would end the text early, and a backslash of the text's own could not be
    // told from one that begins an escape.
    std::string quoted = "\"";
    AppendPrintable( quoted, text, maxBytes, true );
    return quoted + "\"";
}

std::string QuotedFileName( const std::string& name )
{
    return QuotedText( name );
}

bool IsNumericString( const std::string& text )
{
    return !text.empty() && text.find_first_not_of( "0123456789.+-" ) == std::string::npos;
}

std::string convertNumberToString( int number )
{
    assert( number >= 0 );
    return std::string( static_cast<size_t>( number / 94 ), '~' ) + static_cast<char>( 32 + number % 94 );
}

std::string ConvertNumbersToString( const std::vector<int>& numbers )
{
    std::string result;
    for( int number : numbers )
        result += convertNumberToString( number );
    return result;
}

std::vector<int> ConvertStringToNumbers( const std::string& text )
{
    std::vector<int> numbers( 1, 0 );
    for( char c : text )
    {
        const unsigned char byte = static_cast<unsigned char>( c );
        numbers.back() += byte - 32;
        if( byte != '~' )
            numbers.push_back( 0 );
    }
    return numbers;
}

} // namespace ceng
