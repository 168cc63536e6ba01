#ifndef QUILLO_TESTS_SUPPORT_LOG_TEXT_H
#define QUILLO_TESTS_SUPPORT_LOG_TEXT_H

#include <cstdint>
#include <string>

namespace testsupport {

/// A log line's text with each "\xNN" (two upper-case hex digits) made the byte it stands for
/// again, as a reader of the log undoes the escapes; other text as it is.
inline std::string DecodeLogText( const std::string& text )
{
    const auto digit = []( char c ) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string bytes;
    for( size_t i = 0; i < text.size(); ++i )
    {
        if( text.compare( i, 2, "\\x" ) == 0 && i + 3 < text.size() && digit( text[ i + 2 ] ) >= 0 &&
            digit( text[ i + 3 ] ) >= 0 )
        {
            bytes += static_cast<char>( digit( text[ i + 2 ] ) * 16 + digit( text[ i + 3 ] ) );
            i += 3;
        }
        else
            bytes += text[ i ];
    }
    return bytes;
}

/// True when line is one line to any reader of the log: well-formed UTF-8 whose only control
/// character is the "\n" that ends it, with no C1 control (U+0080-U+009F) and no Unicode line
/// or paragraph separator (U+2028, U+2029). Decided character by character, apart from the
/// engine's own rule.
inline bool IsOneLogLine( const std::string& line )
{
    if( line.empty() || line.back() != '\n' )
        return false;
    const std::string text = line.substr( 0, line.size() - 1 );
    for( size_t i = 0; i < text.size(); )
    {
        const auto byte = static_cast<uint8_t>( text[ i ] );
        const size_t length = byte < 0x80 ? 1 : ( byte >> 5 ) == 6 ? 2 : ( byte >> 4 ) == 14 ? 3 : ( byte >> 3 ) == 30 ? 4 : 0;
        if( length == 0 || i + length > text.size() )
            return false;
        uint32_t code = length == 1 ? byte : byte & ( 0x7F >> length );
        for( size_t k = 1; k < length; ++k )
        {
            const auto next = static_cast<uint8_t>( text[ i + k ] );
            if( ( next & 0xC0 ) != 0x80 )
                return false;
            code = ( code << 6 ) | ( next & 0x3F );
        }
        const uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if( code < least[ length ] || code > 0x10FFFF || ( code >= 0xD800 && code <= 0xDFFF ) )
            return false;
        if( code < 0x20 || ( code >= 0x7F && code <= 0x9F ) || code == 0x2028 || code == 0x2029 )
            return false;
        i += length;
    }
    return true;
}

} // namespace testsupport

#endif
