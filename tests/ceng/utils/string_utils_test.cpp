#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ceng/tester/scenarios/string_scenarios.h"
#include "ceng/utils/string/string_utils.h"

namespace {

TEST( StringUtils, TrimsBlanksAndTabsAtTheEndsOnly )
{
    EXPECT_EQ( ceng::test::TrimScenario(), "" );
}

TEST( StringUtils, RemovesOneQuoteAtEachEndIndependently )
{
    struct Case { const char* text; const char* stripped; };
    const Case cases[] = {
        { "\"", "" },                // a lone quote
        { "\"abc'", "abc" },         // quotes need not match
        { "'abc", "abc" },           // one end only
        { "\"\"x\"\"", "\"x\"" },    // one per end
        { "abc", "abc" },
        { "", "" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::RemoveQuotes( c.text ), c.stripped ) << c.text;
}

TEST( StringUtils, QuoteAwareSearchSkipsQuotedStretches )
{
    EXPECT_EQ( ceng::test::QuoteAwareSearchScenario(), "" );
}

TEST( StringUtils, ReplaceSearchesAgainAtTheReplacement )
{
    struct Case { const char* what; const char* with; const char* text; int count; const char* result; };
    const Case cases[] = {
        { "a", "ab", "a", 3, "abbb" },           // the replacement is found again at its start
        { "&lt;", "<", "&lt;a&lt;", -1, "<a<" },
        { "x", "y", "xxx", 2, "yyx" },
        { "x", "y", "abc", -1, "abc" },
        { "x", "y", "xx", 0, "xx" },
        { "a", "ab", "aa", -1, "abab" },         // unlimited: continues behind the insertion
        { "", "y", "abc", -1, "abc" },           // nothing to find
        { "", "y", "abc", 3, "abc" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::StringReplace( c.what, c.with, c.text, c.count ), c.result )
            << c.what << " -> " << c.with << " in " << c.text;
    EXPECT_EQ( ceng::StringReplace( "t", "1.5", "t*t" ), "1.5*1.5" );
}

TEST( StringUtils, ContainsStringOnEmptyTexts )
{
    EXPECT_TRUE( ceng::ContainsString( "", "" ) );
    EXPECT_FALSE( ceng::ContainsString( "a", "" ) );
    EXPECT_TRUE( ceng::ContainsString( "", "abc" ) );
    EXPECT_TRUE( ceng::ContainsString( "bc", "abc" ) );
    EXPECT_FALSE( ceng::ContainsString( "abcd", "abc" ) );
}

TEST( StringUtils, SplittersDropEmptyPiecesAndStringSplitKeepsQuotedSeparators )
{
    EXPECT_EQ( ceng::test::SplitScenario(), "" );
}

// Splitting used to erase each piece from the front of the text, so time grew with the square
// of the length; the test's time limit catches a return to that.
TEST( StringUtils, LongTextsSplitAndReplaceInLinearTime )
{
    const size_t megabyte = 1 << 20;
    EXPECT_TRUE( ceng::Split( ";", std::string( megabyte, ';' ) ).empty() );
    EXPECT_TRUE( ceng::StringSplit( "::", std::string( megabyte, ':' ) ).empty() );
    std::string words;
    std::string quoted;
    for( size_t i = 0; i < megabyte / 2; ++i )
    {
        words += "a ";
        quoted += "\",\"";
    }
    EXPECT_EQ( ceng::Split( " ", words ).size(), megabyte / 2 );
    EXPECT_EQ( ceng::StringSplit( ",", quoted ).size(), 1u ) << "every comma is inside a quoted stretch";
    EXPECT_EQ( ceng::StringSplit( ",", "x" + quoted + "\"," ).size(), 1u ) << "an unclosed quote hides the rest";
    EXPECT_EQ( ceng::Split( ",", std::string( megabyte, ',' ) + "x", 3 ), std::vector<std::string>{ std::string( megabyte - 2, ',' ) + "x" } );
    EXPECT_EQ( ceng::StringReplace( "\t", "    ", std::string( megabyte, '\t' ) ), std::string( 4 * megabyte, ' ' ) );
    EXPECT_EQ( ceng::StringReplace( "a", "ab", std::string( megabyte, 'a' ) ).size(), 2 * megabyte );
}

TEST( StringUtils, PrintableTextShowsControlBytesAndCutsLongTexts )
{
    EXPECT_EQ( ceng::PrintableText( std::string( "<\0a\0>", 5 ) ), "<\\x00a\\x00>" );
    EXPECT_EQ( ceng::PrintableText( "a\tb\r\n\x7f\xc3\xa9" ), "a\\x09b\\x0D\\x0A\\x7F\xc3\xa9" ) << "UTF-8 stays";
    EXPECT_EQ( ceng::PrintableText( "abcdef", 3 ), "abc..." );
    EXPECT_EQ( ceng::PrintableText( "abc", 3 ), "abc" );
}

// Only well-formed UTF-8 that ends no line to any reader stays; every other byte is escaped.
TEST( StringUtils, PrintableTextEscapesWhatCouldEndALineInUtf8 )
{
    const struct
    {
        std::string text;
        std::string shown;
    } cases[] = {
        { "\xc2\x85|\xc2\x80\xc2\x9f", "\\xC2\\x85|\\xC2\\x80\\xC2\\x9F" }, // C1 controls
        { "\xc2\xa0\xc2\xbf\xdf\xbf", "\xc2\xa0\xc2\xbf\xdf\xbf" },                 // the characters after them
        { "\xe2\x80\xa8\xe2\x80\xa9", "\\xE2\\x80\\xA8\\xE2\\x80\\xA9" },     // line and paragraph separators
        { "\xe2\x80\xa7\xe2\x80\xaa", "\xe2\x80\xa7\xe2\x80\xaa" },                 // their neighbours
        { "\x85", "\\x85" },                                                            // a Latin-1 NEL
        { "\xc0\xaf|\xe0\x80\xaf|\xf0\x80\x80\xaf", "\\xC0\\xAF|\\xE0\\x80\\xAF|\\xF0\\x80\\x80\\xAF" }, // overlong
        { "\xed\xa0\x80|\xf4\x90\x80\x80", "\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80" }, // a surrogate, past U+10FFFF
        { "\xe2\x82x\xff", "\\xE2\\x82x\\xFF" },                                      // cut short, never a lead byte
        { "\xf0\x9f\x8e\x88\xf4\x8f\xbf\xbf", "\xf0\x9f\x8e\x88\xf4\x8f\xbf\xbf" }, // four bytes, the last character
    };
    for( const auto& c : cases )
        EXPECT_EQ( ceng::PrintableText( c.text ), c.shown ) << c.shown;
    EXPECT_EQ( ceng::PrintableText( "a\xe2\x82\xac", 3 ), "a\\xE2\\x82..." ) << "a character cut by the limit is escaped";
}

// The escaping rule decided a character at a time from its code point, apart from the
// engine's byte ranges and its runs: what a log line shows of text, quoting or not.
std::string ShownCharacterByCharacter( const std::string& text, size_t maxBytes, bool quoting )
{
    static const char* const hex = "0123456789ABCDEF";
    const size_t shown = std::min( text.size(), maxBytes );
    std::string result;
    for( size_t i = 0; i < shown; )
    {
        const auto byte = static_cast<uint8_t>( text[ i ] );
        size_t length = byte < 0x80 ? 1 : ( byte >> 5 ) == 6 ? 2 : ( byte >> 4 ) == 14 ? 3 : ( byte >> 3 ) == 30 ? 4 : 0;
        uint32_t code = length == 1 ? byte : byte & ( 0x7F >> length );
        for( size_t k = 1; k < length; ++k )
        {
            const auto next = i + k < shown ? static_cast<uint8_t>( text[ i + k ] ) : 0;
            if( ( next & 0xC0 ) != 0x80 )
                length = 0;
            code = ( code << 6 ) | ( next & 0x3F );
        }
        const uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        const bool printable = length > 0 && code >= least[ length ] && code <= 0x10FFFF &&
                               !( code >= 0xD800 && code <= 0xDFFF ) && code >= 0x20 && !( code >= 0x7F && code <= 0x9F ) &&
                               code != 0x2028 && code != 0x2029 && !( quoting && ( code == '"' || code == '\\' ) );
        if( printable )
        {
            result.append( text, i, length );
            i += length;
        }
        else
        {
            result += std::string( "\\x" ) + hex[ byte >> 4 ] + hex[ byte & 15 ];
            ++i;
        }
    }
    return shown < text.size() ? result + "..." : result;
}

// Runs of plain bytes are appended whole; what is shown is what the rule shows character by
// character, for texts of every sort of byte, cut anywhere.
TEST( StringUtils, PrintableTextShowsWhatTheRuleShowsCharacterByCharacter )
{
    // Pieces a text is made of: plain runs, what is escaped, characters of every length and
    // the bytes of broken ones.
    const std::vector<std::string> pieces = {
        "plain text ", "body 12", "\"", "\\", "\n", "\r\n", std::string( 1, '\0' ), "\x01", "\x1f", "\x7f", "~",
        "\xc2\x80", "\xc2\x85", "\xc2\x9f", "\xc2\xa0", "\xc3\xa9", "\xdf\xbf", "\xe2\x80\xa8", "\xe2\x80\xa9",
        "\xe2\x82\xac", "\xed\x9f\xbf", "\xed\xa0\x80", "\xef\xbf\xbf", "\xf0\x9f\x8e\x88", "\xf4\x8f\xbf\xbf",
        "\xf4\x90\x80\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf", "\x80", "\xbf", "\xc2", "\xe2\x82",
        "\xf0\x9f\x8e", "\xfe", "\xff",
    };
    std::mt19937 random( 20261217u );
    for( int round = 0; round < 20000; ++round )
    {
        std::string text;
        const int count = static_cast<int>( random() % 12 );
        for( int k = 0; k < count; ++k )
        {
            if( random() % 4 == 0 )
                text += static_cast<char>( random() % 256 );
            else
                text += pieces[ random() % pieces.size() ];
        }
        const size_t maxBytes = random() % 3 == 0 ? std::string::npos : random() % ( text.size() + 2 );
        ASSERT_EQ( ceng::PrintableText( text, maxBytes ), ShownCharacterByCharacter( text, maxBytes, false ) )
            << testing::PrintToString( text ) << " cut at " << maxBytes;
        ASSERT_EQ( ceng::QuotedText( text, maxBytes ), "\"" + ShownCharacterByCharacter( text, maxBytes, true ) + "\"" )
            << testing::PrintToString( text ) << " cut at " << maxBytes;
        std::string line = "[WARNING] ";
        ceng::AppendPrintableText( line, text );
        ASSERT_EQ( line, "[WARNING] " + ShownCharacterByCharacter( text, std::string::npos, false ) )
            << testing::PrintToString( text );
    }
}

TEST( StringUtils, QuotedFileNameKeepsTheNameBetweenTwoQuotes )
{
    const struct
    {
        std::string name;
        std::string quoted;
    } cases[] = {
        { "data/gfx/a.png", "\"data/gfx/a.png\"" },
        { "", "\"\"" },
        { "say \"hi\".xml", "\"say \\x22hi\\x22.xml\"" },
        { std::string( "a\nb", 3 ), "\"a\\x0Ab\"" },
        // A backslash of the name's own is told from the escapes' own.
        { "C:\\x22.png", "\"C:\\x5Cx22.png\"" },
        { "a\\\n", "\"a\\x5C\\x0A\"" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( ceng::QuotedFileName( c.name ), c.quoted ) << c.name;
    // A long name is cut by its own bytes, never inside an escape.
    std::string escaped;
    for( size_t i = 0; i < ceng::printable_text_bytes; ++i )
        escaped += "\\x5C";
    EXPECT_EQ( ceng::QuotedFileName( std::string( 300, '\\' ) ), "\"" + escaped + "...\"" );
}

TEST( StringUtils, CaseFolding )
{
    EXPECT_EQ( ceng::Uppercase( "SetTimeout_1" ), "SETTIMEOUT_1" );
    EXPECT_EQ( ceng::Lowercase( "S16MSB" ), "s16msb" );
    EXPECT_EQ( ceng::Uppercase( "\xe4x" ), "\xe4X" ); // bytes above 127 pass unchanged
}

TEST( StringUtils, FormatStringKeepsEveryCharacterOfLongArguments )
{
    const std::string name( 3000, 'n' ); // longer than any fixed buffer a caller might pick
    EXPECT_EQ( ceng::FormatString( "{%s:%d}", name.c_str(), 7 ), "{" + name + ":7}" );
    EXPECT_EQ( ceng::FormatString( "%02x%02x", 0x0a, 0xff ), "0aff" );
    EXPECT_EQ( ceng::FormatString( "%s", "" ), "" );
    // Either side of what is formatted once in a fixed buffer and what is formatted again.
    for( const size_t length : { 1022, 1023, 1024, 1025 } )
    {
        const std::string text( length, 'x' );
        EXPECT_EQ( ceng::FormatString( "%s", text.c_str() ), text ) << length;
    }
}

// FormatStringInto formats into a kept string: the same text as printf, whether the format is
// written by its own hand (plain "%s", "%d", "%u", "%%") or handed to vsnprintf, whatever the
// string held before.
std::string FormattedInto( std::string& kept, const char* format, ... ) __attribute__(( format( printf, 2, 3 ) ));
std::string FormattedInto( std::string& kept, const char* format, ... )
{
    va_list args;
    va_start( args, format );
    ceng::FormatStringInto( kept, format, args );
    va_end( args );
    return kept;
}

TEST( StringUtils, FormatStringIntoWritesWhatPrintfWrites )
{
    char expected[ 4096 ];
    const std::string longName( 3000, 'n' );
    std::string kept = "a text held before, longer than some results and shorter than others";
    const auto check = [&]( const std::string& got, int length, const char* reason ) {
        ASSERT_GE( length, 0 );
        EXPECT_EQ( got, std::string( expected, static_cast<size_t>( length ) ) ) << reason;
    };
    // Each twice: into whatever the string held, then again into the storage the first left.
    for( int pass = 0; pass < 2; ++pass )
    {
#define CHECK_FORMAT( reason, ... ) check( FormattedInto( kept, __VA_ARGS__ ), std::snprintf( expected, sizeof( expected ), __VA_ARGS__ ), reason )
        CHECK_FORMAT( "a refused shape's line", "%s %s, shape %d: %s; the shape is left out%s.\n", "[WARNING]",
                      "Level \"a.xml\", body 4", 200, "a polygon needs 3 to 8 points", ", and the body with it" );
        CHECK_FORMAT( "no conversion", "plain text\n" );
        CHECK_FORMAT( "the empty format", "%s", "" );
        CHECK_FORMAT( "the extremes of int and unsigned", "%d %d %u %u", INT_MIN, INT_MAX, 0u, UINT_MAX );
        CHECK_FORMAT( "a percent sign, alone and beside conversions", "100%% %s%%%d%%", "of", -7 );
        CHECK_FORMAT( "a conversion at the very start and end", "%d%s", 12, "end" );
        CHECK_FORMAT( "a long argument", "{%s:%u}", longName.c_str(), 7u );
        CHECK_FORMAT( "a width: printf's own", "%5d|%-4s|", 42, "ab" );
        CHECK_FORMAT( "a precision and a length: printf's own", "%.2f %zu %ld", 1.005, static_cast<size_t>( 9 ), -3l );
        CHECK_FORMAT( "a plain conversion beside printf's own", "%s %x", "hex", 255u );
#undef CHECK_FORMAT
        kept.shrink_to_fit();
    }
}

TEST( StringUtils, NumericTest )
{
    EXPECT_EQ( ceng::test::NumericTestScenario(), "" );
}

TEST( StringUtils, CompactNumberCode )
{
    EXPECT_EQ( ceng::test::NumberCodeScenario(), "" );
}

} // namespace
