/*
 * Runs table-driven checks of the string utilities: trimming, quote-aware searching, splitting
 * with and without quote awareness, the numeric test and the compact number code. Each table row
 * pairs an input with its expected output, and a failed row's message names the input. Piece lists
 * are compared whole and printed with Text, so a failure shows both lists side by side.
 */
#include "ceng/tester/scenarios/string_scenarios.h"

#include <vector>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {
namespace test {

namespace {

typedef std::vector<std::string> Pieces;
const size_t npos = std::string::npos;

// Writes pieces as { [a] [b] }, so an empty piece shows as [] and edge blanks stay visible; no
// pieces give { }.
std::string Text( const Pieces& pieces )
{
    std::string text = "{";
    for( const std::string& piece : pieces )
        text += " [" + piece + "]";
    return text + " }";
}

void ExpectPieces( CScenarioCheck& check, const Pieces& actual, const Pieces& expected, const std::string& what )
{
    check.Expect( actual == expected, what + ": got " + Text( actual ) + ", expected " + Text( expected ) );
}

} // namespace

std::string TrimScenario()
{
    CScenarioCheck check;
    struct Case { const char* text; const char* trimmed; };
    const Case cases[] = {
        { " \t \t", "" },           // only blanks and tabs
        { "", "" },
        { "  foo bar\t ", "foo bar" },
        { "foo\tbar", "foo\tbar" }, // inner tab stays
        { "\nx\r", "\nx\r" },       // line ends are not blanks
    };
    for( const Case& c : cases )
        check.ExpectEqual( RemoveWhiteSpace( c.text ), std::string( c.trimmed ), std::string( "trimmed [" ) + c.text + "]" );
    return check.Result();
}

std::string QuoteAwareSearchScenario()
{
    CScenarioCheck check;
    // found is the expected index into text, or npos when there is no match outside quotes.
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
        check.ExpectEqual( StringFind( c.what, c.text, c.pos ), c.found,
                           std::string( "StringFind of " ) + c.what + " in " + c.text );

    // In "\"a b\" x=1" the blank inside quotes is skipped; index 5 is the blank right after the
    // closing quote.
    check.ExpectEqual( StringFindFirstOf( " =", "\"a b\" x=1", 0 ), size_t( 5 ), "first blank or = outside quotes" );
    check.ExpectEqual( StringFindFirstOf( "=", "\"a=b", 0 ), npos, "= behind an unclosed quote" );
    check.ExpectEqual( StringFindFirstOf( ";", "no match", 0 ), npos, "absent character" );
    return check.Result();
}

std::string SplitScenario()
{
    CScenarioCheck check;
    struct Case { const char* separator; const char* text; int maxPieces; Pieces pieces; };
    // In "a;;b;;;c" the separator matches at 1 and 4, and the search from 6 finds no further
    // match, so ";c" is left as the last piece.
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
        // A limit of 0 in these tables calls the overload without one, so 0 means no limit here,
        // unlike 1 and below, which mean no cut.
        const Pieces pieces = c.maxPieces == 0 ? Split( c.separator, c.text ) : Split( c.separator, c.text, c.maxPieces );
        ExpectPieces( check, pieces, c.pieces,
                      std::string( "Split of " ) + c.text + " at most " + std::to_string( c.maxPieces ) );
    }

    struct QuotedCase { const char* separator; const char* text; int maxPieces; Pieces pieces; };
    // Quotes stay in the pieces, and with a limit of 2 "x = 1 = 2" is cut only at its first =.
    const QuotedCase quoted[] = {
        { ",", "a,\"b,c\",d", 0, { "a", "\"b,c\"", "d" } },
        { "=", "x = 1 = 2", 2, { "x ", " 1 = 2" } },
        { "=", "s = \"a=b\"", 2, { "s ", " \"a=b\"" } },
        { ";", "print(\"a;b\"); quit()", 0, { "print(\"a;b\")", " quit()" } },
        { ",", "\"open,end", 0, { "\"open,end" } },
        { ",", ",,a,,b,", 0, { "a", "b" } },
        { ",", ",a,b", 2, { "a,b" } },
    };
    for( const QuotedCase& c : quoted )
    {
        const Pieces pieces =
            c.maxPieces == 0 ? StringSplit( c.separator, c.text ) : StringSplit( c.separator, c.text, c.maxPieces );
        ExpectPieces( check, pieces, c.pieces,
                      std::string( "StringSplit of " ) + c.text + " at most " + std::to_string( c.maxPieces ) );
    }
    return check.Result();
}

std::string NumericTestScenario()
{
    CScenarioCheck check;
    struct Case { const char* text; bool numeric; };
    // By these rows only the characters count, not their order: "1-2" passes, while "1e5" and " 1"
    // fail.
    const Case cases[] = {
        { "-123456789.0", true }, { "1-2", true }, { "", false }, { "1e5", false }, { " 1", false },
    };
    for( const Case& c : cases )
        check.ExpectEqual( IsNumericString( c.text ), c.numeric, std::string( "numeric test of [" ) + c.text + "]" );
    return check.Result();
}

std::string NumberCodeScenario()
{
    CScenarioCheck check;
    struct Case { int number; const char* code; };
    // 0 and 93 give one character each, while 94 and 200 give two and three.
    const Case cases[] = { { 0, " " }, { 93, "}" }, { 94, "~ " }, { 200, "~~," } };
    for( const Case& c : cases )
        check.ExpectEqual( convertNumberToString( c.number ), std::string( c.code ), "code of " + std::to_string( c.number ) );

    const std::vector<int> numbers = { 0, 1, 93, 94, 200, 1000, 7 };
    std::vector<int> expected = numbers;
    expected.push_back( 0 ); // the decoder ends with a 0 of its own
    check.Expect( ConvertStringToNumbers( ConvertNumbersToString( numbers ) ) == expected,
                  "a list of numbers encoded and decoded" );
    // Even an empty code decodes to the single trailing 0.
    check.Expect( ConvertStringToNumbers( "" ) == std::vector<int>{ 0 }, "decoding an empty code" );
    return check.Result();
}

int StringTest()
{
    // Every scenario runs before the verdict, which reports the first failure in this order.
    return ScenarioVerdict(
        { TrimScenario(), QuoteAwareSearchScenario(), SplitScenario(), NumericTestScenario(), NumberCodeScenario() } );
}

} // namespace test
} // namespace ceng
