#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/utils/string/string_utils.h"

namespace {

using Pieces = std::vector<std::string>;
const size_t npos = std::string::npos;

TEST( StringUtils, TrimsBlanksAndTabsAtTheEndsOnly )
{
    struct Case { const char* text; const char* trimmed; };
    const Case cases[] = {
        { " \t \t", "" },           // only blanks and tabs
        { "", "" },
        { "  foo bar\t ", "foo bar" },
        { "foo\tbar", "foo\tbar" }, // inner tab stays
        { "\nx\r", "\nx\r" },       // line ends are not blanks
    };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::RemoveWhiteSpace( c.text ), c.trimmed ) << '[' << c.text << ']';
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
    struct Case { const char* what; const char* text; unsigned long pos; size_t found; };
    const Case cases[] = {
        { ",", "a,b", 0, 1 },
        { ",", "\"a,b\",c", 0, 5 },          // comma inside quotes is skipped
        { ",", "\"a,b\"", 0, npos },
        { ",", "x\"a,b", 0, npos },          // an unclosed quote hides the rest
        { ",", "\"a\"\"b,\",c", 0, 7 },      // two quoted stretches in a row
        { "ab", "\"ab\"ab", 0, 4 },
        { ",", "a,b,c", 2, 3 },              // search starts at pos
        { ",", ",\"x\"", 0, 0 },             // match before the first quote
    };
    for( const Case& c : cases )
        EXPECT_EQ( ceng::StringFind( c.what, c.text, c.pos ), c.found ) << c.what << " in " << c.text;

    EXPECT_EQ( ceng::StringFindFirstOf( " =", "\"a b\" x=1", 0 ), 5u );
    EXPECT_EQ( ceng::StringFindFirstOf( "=", "\"a=b", 0 ), npos );
    EXPECT_EQ( ceng::StringFindFirstOf( ";", "no match", 0 ), npos );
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

TEST( StringUtils, SplitDropsEmptyPieces )
{
    struct Case { const char* separator; const char* text; int maxPieces; Pieces pieces; };
    const Case cases[] = {
        { ",", ",,a,,b,", 0, { "a", "b" } },
        { ",", "", 0, {} },
        { ",", "abc", 0, { "abc" } },
        { ";;", "a;;b;;;c", 0, { "a", "b", ";c" } },
        { ",", ",a,b", 2, { "a,b" } },           // the cut at position 0 uses up the limit
        { ",", "a,b,c", 2, { "a", "b,c" } },
        { ",", "a,b,c", 1, { "a,b,c" } },         // 1 or less: no cut
        { ",", "a,b,c", -5, { "a,b,c" } },
        { ",", "a,b,c", 10, { "a", "b", "c" } },
        { "", "abc", 0, { "abc" } },              // an empty separator does not cut
    };
    for( const Case& c : cases )
    {
        const Pieces pieces = c.maxPieces == 0 ? ceng::Split( c.separator, c.text )
                                               : ceng::Split( c.separator, c.text, c.maxPieces );
        EXPECT_EQ( pieces, c.pieces ) << c.text << " max " << c.maxPieces;
    }
}

TEST( StringUtils, StringSplitKeepsQuotedSeparators )
{
    EXPECT_EQ( ceng::StringSplit( ",", "a,\"b,c\",d" ), ( Pieces{ "a", "\"b,c\"", "d" } ) );
    EXPECT_EQ( ceng::StringSplit( "=", "x = 1 = 2", 2 ), ( Pieces{ "x ", " 1 = 2" } ) );
    EXPECT_EQ( ceng::StringSplit( "=", "s = \"a=b\"", 2 ), ( Pieces{ "s ", " \"a=b\"" } ) );
    EXPECT_EQ( ceng::StringSplit( ";", "print(\"a;b\"); quit()" ), ( Pieces{ "print(\"a;b\")", " quit()" } ) );
    EXPECT_EQ( ceng::StringSplit( ",", "\"open,end" ), ( Pieces{ "\"open,end" } ) );
    EXPECT_EQ( ceng::StringSplit( ",", ",,a,,b," ), ( Pieces{ "a", "b" } ) );
    EXPECT_EQ( ceng::StringSplit( ",", ",a,b", 2 ), ( Pieces{ "a,b" } ) );
}

TEST( StringUtils, CaseFoldingAndNumericTest )
{
    EXPECT_EQ( ceng::Uppercase( "SetTimeout_1" ), "SETTIMEOUT_1" );
    EXPECT_EQ( ceng::Lowercase( "S16MSB" ), "s16msb" );
    EXPECT_EQ( ceng::Uppercase( "\xe4x" ), "\xe4X" ); // bytes above 127 pass unchanged

    EXPECT_TRUE( ceng::IsNumericString( "-123456789.0" ) );
    EXPECT_TRUE( ceng::IsNumericString( "1-2" ) );
    EXPECT_FALSE( ceng::IsNumericString( "" ) );
    EXPECT_FALSE( ceng::IsNumericString( "1e5" ) );
    EXPECT_FALSE( ceng::IsNumericString( " 1" ) );
}

TEST( StringUtils, CompactNumberCode )
{
    EXPECT_EQ( ceng::convertNumberToString( 0 ), " " );
    EXPECT_EQ( ceng::convertNumberToString( 93 ), "}" );
    EXPECT_EQ( ceng::convertNumberToString( 94 ), "~ " );
    EXPECT_EQ( ceng::convertNumberToString( 200 ), "~~," );

    const std::vector<int> numbers = { 0, 1, 93, 94, 200, 1000, 7 };
    std::vector<int> expected = numbers;
    expected.push_back( 0 );
    EXPECT_EQ( ceng::ConvertStringToNumbers( ceng::ConvertNumbersToString( numbers ) ), expected );
    EXPECT_EQ( ceng::ConvertStringToNumbers( "" ), std::vector<int>{ 0 } );
}

} // namespace
