/*
 * Exercises the console's line language, its variables and commands, and its script runner. The
 * probe commands and the namespace-recording console all push onto the shared calls list, and each
 * test reads and clears that list through TakeCalls or clears it directly, so no test sees
 * another's calls. The line cases each run on a fresh ConsoleFixture and compare both the answer
 * and the calls made. Further tests cover the nesting bound of 200, long runs of separators,
 * parameter parsing, bound fields, who owns variables and commands, exact-case lookups, re-entrant
 * lines, and the limits on script depth, count and size.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ceng/commands/consolecommand.h"
#include "ceng/utils/console/console.h"
#include "support/describe_params.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CConsole;
using ceng::CParameterList;

namespace {

// Every call of a probe command or of a namespace, in order, as one text:
// "f-" a call without a list, "f(N1|Sa b)" a call with a number 1 and a string "a b",
// "ns[Game|rest]" a namespace line.
std::vector<std::string> calls;

// A command that records its calls and answers a fixed text.
class CProbe : public ceng::CConsoleCommand
{
public:
    // The answer is fixed, so the returned text shows which command ran.
    CProbe( const std::string& name, const std::string& answer ) : myName( name ), myAnswer( answer ) {}

    std::string Execute() override
    {
        // The trailing "-" marks a call made without a parameter list.
        calls.push_back( myName + "-" );
        return myAnswer;
    }

    std::string Execute( CParameterList* params ) override
    {
        // DescribeParams renders the list as described above, for example "(N1|Sa b)"; an empty
        // list gives "()".
        calls.push_back( myName + testsupport::DescribeParams( params ) );
        return myAnswer;
    }

private:
    std::string myName;
    std::string myAnswer;
};

// A plain console that also records the namespace lines before running them as usual.
class CRecordingConsole : public CConsole
{
public:
    std::string ExecuteNamespace( const std::string& ns, const std::string& rest ) override
    {
        calls.push_back( "ns[" + ns + "|" + rest + "]" );
        // Recording first and then calling the base keeps the plain handling, which runs the rest
        // of the line itself.
        return CConsole::ExecuteNamespace( ns, rest );
    }
};

class ConsoleFixture
{
public:
    ConsoleFixture()
    {
        // Commands are registered by pointer. The probes are declared before the console, so they
        // are destroyed after it and outlive every lookup.
        console.AddCommand( "f", &f );
        console.AddCommand( "g", &g );
        console.AddCommand( "a", &a );
        console.AddCommand( "b", &b );
        console.AddCommand( "quit", &quit );
        // Two variables that every line case can read: five holds a number and word holds a text.
        console.Execute( "five = 5", false );
        console.Execute( "word = abc", false );
        // The assignments make no calls, but the list is cleared so that each test starts with
        // none.
        calls.clear();
    }

    // The calls made since the last look, joined by blanks.
    std::string TakeCalls()
    {
        std::string text;
        for( const std::string& call : calls )
            text += ( text.empty() ? "" : " " ) + call;
        calls.clear();
        return text;
    }

    CProbe f{ "f", "F" };
    CProbe g{ "g", "G" };
    CProbe a{ "a", "A" };
    CProbe b{ "b", "B" };
    CProbe quit{ "quit", "bye" };
    CRecordingConsole console;
};

struct LineCase
{
    const char* setup;  // run first, its calls ignored ("" for none)
    const char* line;
    const char* answer;
    const char* calls;  // what the line itself called
    const char* why;
};

// Calls are listed in the order they ran, and arguments run before the command that takes them, so
// "f(g(1))" records g first. A list answers each piece followed by a line end, while a single
// piece answers without one.
const LineCase line_cases[] = {
    // Blanks and comments.
    { "", "", "", "", "an empty line runs nothing" },
    { "", " \t ", "", "", "blanks and tabs run nothing" },
    { "", "// f(1)", "", "", "a comment line runs nothing" },
    { "", "   // f(1)", "", "", "blanks before a comment run nothing" },
    { "", "f(1) // note", "F", "f(N1)", "a trailing comment is cut off" },
    { "", "f(1) // see Game::x", "F", "f(N1)", "a \"::\" inside a comment does not route the line" },
    // Lists.
    { "", "a(); b()", "A\nB\n", "a() b()", "each piece answers, followed by a line end" },
    { "", "a();", "A\n", "a()", "a trailing \";\" gives no empty piece" },
    { "", "a();;b()", "A\nB\n", "a() b()", "empty pieces are dropped" },
    { "", "f(\"x;y\")", "F", "f(Sx;y)", "a quoted \";\" does not cut" },
    // Calls with and without a parameter list.
    { "", "f", "F", "f-", "no parentheses: Execute()" },
    { "", "f()", "F", "f()", "empty parentheses: Execute with an empty list" },
    { "", "f(", "F", "f-", "no closing parenthesis: Execute()" },
    { "", "Quit (1)", "bye", "quit(N1)", "the name is trimmed and matched regardless of case" },
    { "", "QUIT(1)", "bye", "quit(N1)", "upper case reaches the command" },
    // Arguments.
    { "", "f(1, \"a, b\", x)", "F", "f(N1|Sa, b|Sx)", "number, quoted text with a comma, unknown name" },
    { "", "f(1, \"a, b\", five)", "F", "f(N1|Sa, b|N5)", "a variable passes its value, as a number here" },
    { "", "f(word)", "F", "f(Sabc)", "a variable with a text value passes the text" },
    { "", "f(-2.5)", "F", "f(N-2.5)", "a signed decimal is a number" },
    { "", "f(1e3)", "F", "f(S1e3)", "exponent notation is not made of number characters" },
    { "", "f(1-2, 1.2.3)", "F", "f(N1|N1.2)", "the longest leading number is read" },
    { "", "f(\"\", \" x \")", "F", "f(S|S x )", "quotes are removed, inner blanks stay" },
    { "", "f(\"a::b\", \"c//d\", \"e=f\")", "F", "f(Sa::b|Sc//d|Se=f)", "quoted separators do not cut" },
    { "", "f(\"a, b)", "F", "f(S\"a, b)", "after an unpaired quote no comma is seen" },
    { "", "f(g(1))", "F", "g(N1) f(SG)", "a nested call passes its answer" },
    { "", "f(g(1, 2))", "F", "g- f(SG|S2))", "parentheses protect nothing from the comma" },
    { "", "nosuch(f(), g)", "nosuch(f(), g)", "f() g-", "arguments run even when the name is no command" },
    // Quoted arguments are literals: they are never run.
    { "", "f(\"quit()\")", "F", "f(Squit())", "a quoted call is passed as text" },
    { "", "f( \"g(quit())\" )", "F", "f(Sg(quit()))", "nothing inside a quoted argument runs" },
    { "", "f(\"a\" + \"b\")", "F", "f(Sa\" + \"b)", "two quoted stretches are not one literal" },
    // Namespaces.
    { "", "Game::StartSubTask( Menu )", "StartSubTask( Menu )", "ns[Game|StartSubTask( Menu )]",
      "the namespace and the rest are passed untrimmed" },
    { "", "Game::A::B", "A", "ns[Game|A] a-", "a third part is dropped" },
    { "", "::quit", "", "", "no namespace: nothing runs" },
    { "", "x::quit", "bye", "ns[x|quit] quit-", "a plain console runs the rest itself" },
    { "", "f(\"Game::x\")", "F", "f(SGame::x)", "a quoted \"::\" does not route" },
    // Variables and assignments.
    { "", "x", "x", "", "an unknown name answers itself" },
    { "", "  nosuch(1)  ", "nosuch(1)", "", "an unknown call answers the trimmed line" },
    { "", "x = 5", "5", "", "an assignment creates a variable and answers its value" },
    { "x = 5", "X", "5", "", "variable names match regardless of case" },
    { "x = 5", "f(x)", "F", "f(N5)", "a variable made of digits passes a number" },
    { "", "p = q = 5", "5", "", "assignments chain from the right" },
    { "p = q = 5", "q", "5", "", "the inner assignment happened" },
    { "p = q = 5", "p", "5", "", "the outer one took its value" },
    { "", "v = g()", "G", "g()", "the right-hand side may call a command" },
    { "", "v = word", "abc", "", "the right-hand side may read a variable" },
    { "s = \"a b\"", "s", "\"a b\"", "", "a quoted right-hand side keeps its quotes" },
    { "s = \"a b\"", "f(s)", "F", "f(Sa b)", "passed as an argument the quotes go" },
    { "", "s = \"f(quit())\"", "\"f(quit())\"", "", "a quoted right-hand side is not run" },
    { "", "say \"g(quit())\"", "say \"g(quit())\"", "", "a \"(\" inside quotes opens no call" },
    { "", "x =", "", "", "an empty right-hand side stores the empty text" },
    { "", "f(\"x=1\")", "F", "f(Sx=1)", "a quoted \"=\" does not assign" },
};

TEST( Console, LinesAnswerAndCallAsTheLanguageSays )
{
    for( const LineCase& c : line_cases )
    {
        ConsoleFixture fixture;
        // An empty setup, checked through its first character, is skipped.
        if( *c.setup )
            fixture.console.Execute( c.setup, false );
        // The setup's own calls are dropped, so only the line's calls are compared.
        fixture.TakeCalls();

        EXPECT_EQ( fixture.console.Execute( c.line, false ), c.answer ) << c.line << ": " << c.why;
        EXPECT_EQ( fixture.TakeCalls(), c.calls ) << c.line << ": " << c.why;
    }
}

std::string Repeated( const std::string& text, size_t times )
{
    std::string result;
    // Reserving once keeps a line of several megabytes from reallocating on every append.
    result.reserve( text.size() * times );
    for( size_t i = 0; i < times; ++i )
        result += text;
    return result;
}

std::string NestedCalls( size_t depth )
{
    // depth opening calls around a 1 and as many closing parentheses; depth 2 gives "f(f(1))".
    return Repeated( "f(", depth ) + "1" + Repeated( ")", depth );
}

TEST( Console, NestingBeyondTheBoundIsRefusedWithAnError )
{
    struct Case
    {
        std::string line;
        const char* why;
    };
    // 300 and 5000 levels both exceed the bound of 200 named in the error text.
    const Case cases[] = {
        { NestedCalls( 5000 ), "calls nested thousands deep" },
        { Repeated( "a=", 5000 ) + "1", "a chain of assignments" },
        { "g(1); " + NestedCalls( 300 ) + "; g(2)", "a list stops at the refused piece" },
        { "x = " + NestedCalls( 300 ), "an assignment whose right-hand side nests too deep" },
    };
    for( const Case& c : cases )
    {
        ConsoleFixture fixture;
        testsupport::CLogCapture log;
        // The whole line answers the empty text, even the list whose first piece comes before the
        // refused one.
        EXPECT_EQ( fixture.console.Execute( c.line, false ), "" ) << c.why;
        const std::string calls = fixture.TakeCalls();
        EXPECT_EQ( calls.find( "f(" ), std::string::npos ) << c.why << ": no command of the refused line runs";
        EXPECT_EQ( calls.find( "g(N2)" ), std::string::npos ) << c.why;
        ASSERT_EQ( log.lines.size(), 1u ) << c.why;
        // rfind at position 0 checks that the log line starts with this text; what follows it is
        // not checked.
        EXPECT_EQ( log.lines[ 0 ].rfind( "[ERROR] Console line not run on: calls or assignments nested more than 200", 0 ),
                   0u )
            << log.lines[ 0 ];
        // No assignment of a refused line takes effect, so neither a nor x exists afterwards.
        EXPECT_EQ( fixture.console.GetVariable( "a" ), nullptr ) << c.why;
        EXPECT_EQ( fixture.console.GetVariable( "x" ), nullptr ) << c.why;

        // The next line runs as usual.
        EXPECT_EQ( fixture.console.Execute( "f(1)", false ), "F" ) << c.why;
        EXPECT_EQ( fixture.TakeCalls(), "f(N1)" ) << c.why;
    }
}

TEST( Console, NestingWithinTheBoundRuns )
{
    ConsoleFixture fixture;
    testsupport::CLogCapture log;
    // 150 levels lie within the bound, so the innermost f(1) and each enclosing f run once.
    EXPECT_EQ( fixture.console.Execute( NestedCalls( 150 ), false ), "F" );
    EXPECT_EQ( calls.size(), 150u );
    // Every link in the chain assigns to the same name a, so a ends as 7.
    EXPECT_EQ( fixture.console.Execute( Repeated( "a=", 150 ) + "7", false ), "7" );
    EXPECT_EQ( fixture.console.GetVariableValue( "a" ), "7" );
    EXPECT_TRUE( log.lines.empty() );
}

// Each of these took time growing with the square of the length; now they run in linear time
// (the test's time limit catches a return to the old way).
TEST( Console, LongLinesOfSeparatorsRunInLinearTime )
{
    // Each line is about one mebibyte of separators.
    const size_t megabyte = 1 << 20;
    struct Case
    {
        std::string line;
        const char* answer;
        const char* calls;
    };
    // A null expectation skips that check; for the long runs of "1," and "g();" only finishing
    // within the time limit matters. A run of "::" names no namespace, so nothing runs.
    const Case cases[] = {
        { std::string( megabyte, ';' ), "", "" },
        { "f(" + std::string( megabyte, ',' ) + ")", "F", "f()" },
        { Repeated( "::", megabyte / 2 ), "", "" },
        { "f(" + Repeated( "1,", megabyte / 2 ) + ")", "F", nullptr },
        { Repeated( "g();", megabyte / 4 ), nullptr, nullptr },
    };
    for( const Case& c : cases )
    {
        ConsoleFixture fixture;
        const std::string answer = fixture.console.Execute( c.line, false );
        if( c.answer )
        {
            EXPECT_EQ( answer, c.answer ) << c.line.substr( 0, 16 );
        }
        const std::string made = fixture.TakeCalls();
        if( c.calls )
        {
            EXPECT_EQ( made, c.calls ) << c.line.substr( 0, 16 );
        }
    }
}

TEST( Console, ParseParametersMakesNoListWithoutBothParentheses )
{
    CConsole console;
    // A list needs both a "(" and a ")"; otherwise the result is null, which the line language
    // runs as Execute() without a list.
    EXPECT_EQ( console.ParseParameters( "name" ), nullptr );
    EXPECT_EQ( console.ParseParameters( "name(" ), nullptr );
    EXPECT_EQ( console.ParseParameters( "name)" ), nullptr );

    // Each non-null list is held in a unique_ptr so that the test deletes it.
    std::unique_ptr<CParameterList> empty( console.ParseParameters( "name()" ) );
    ASSERT_NE( empty, nullptr );
    EXPECT_EQ( empty->size(), 0u );

    std::unique_ptr<CParameterList> reversed( console.ParseParameters( "f)(1" ) );
    ASSERT_NE( reversed, nullptr ); // a ")" before the "(": the rest of the line is the inside
    ASSERT_EQ( reversed->size(), 1u );
    EXPECT_EQ( reversed->GetNum( 0 ), 1.0 );

    std::unique_ptr<CParameterList> blank( console.ParseParameters( "f( , 2)" ) );
    ASSERT_NE( blank, nullptr );
    ASSERT_EQ( blank->size(), 2u );
    EXPECT_TRUE( blank->IsOfType( 0, ceng::CV_NUMBER ) ); // a blank piece counts as a number
    EXPECT_EQ( blank->GetNum( 1 ), 2.0 );
}

TEST( Console, BoundFieldsParseOrKeepTheirValue )
{
    CConsole console;
    int level = 3;
    bool flag = false;
    // The name is bound to the int field itself, so assignments write the field and reads see its
    // current value.
    console.AddVariable( "level", level );
    console.AddVariable( "Flag", flag );

    EXPECT_EQ( console.Execute( "level = 7", false ), "7" );
    EXPECT_EQ( level, 7 );
    EXPECT_EQ( console.Execute( "LEVEL = abc", false ), "7" ); // does not parse: unchanged
    EXPECT_EQ( console.Execute( "level =", false ), "7" );     // the empty text neither
    // The field takes the leading 12 and ignores the rest, as a read from the front does.
    EXPECT_EQ( console.Execute( "level = 12abc", false ), "12" );
    EXPECT_EQ( level, 12 );

    EXPECT_EQ( console.Execute( "flag = 1", false ), "1" );
    EXPECT_TRUE( flag );
    // A word does not parse as a bool, so flag stays 1.
    EXPECT_EQ( console.Execute( "flag = true", false ), "1" );
    EXPECT_EQ( console.GetVariable( "flag" )->GetName(), "Flag" ); // the name keeps its case

    level = 40;
    EXPECT_EQ( console.Execute( "level", false ), "40" ); // reads the field as it is now
    console.RemoveVariable( "level" );
    // Once removed, the name is unknown and answers itself; the field is not touched.
    EXPECT_EQ( console.Execute( "level", false ), "level" );
    EXPECT_EQ( console.GetVariableValue( "level" ), "" );
}

// Counts live references, to show which the console deletes.
class CCountedRef : public ceng::CVarRefEmpty<std::string>
{
public:
    // The constructor and destructor keep alive equal to the number of live instances.
    CCountedRef() : CVarRefEmpty( "counted", false ) { ++alive; }
    ~CCountedRef() override { --alive; }
    static int alive;
};
int CCountedRef::alive = 0;

TEST( Console, OwnsItsVariables )
{
    {
        CConsole console;
        console.AddVariable( "v", new CCountedRef );
        // Variable keys ignore case, so "V" replaces "v" and the console deletes the reference it
        // held.
        console.AddVariable( "V", new CCountedRef ); // same key: the first is deleted
        EXPECT_EQ( CCountedRef::alive, 1 );

        ceng::CVarRefBase* kept = console.GetVariable( "v" );
        console.AddVariable( "v", kept ); // re-adding the registered reference keeps it
        EXPECT_EQ( console.GetVariable( "v" ), kept );
        EXPECT_EQ( CCountedRef::alive, 1 );

        // Removing a variable deletes its reference, because the console owns it.
        console.RemoveVariable( "v" );
        EXPECT_EQ( CCountedRef::alive, 0 );
        console.AddVariable( "w", new CCountedRef );
    }
    EXPECT_EQ( CCountedRef::alive, 0 ); // the destructor deletes what is left
}

TEST( Console, CommandsAreBorrowedAndReplacedByName )
{
    // The probes are declared before the console, so they outlive it; the console only borrows
    // commands.
    CProbe first( "first", "1" );
    CProbe second( "second", "2" );
    CConsole console;
    console.AddCommand( "Cmd", &first );
    console.AddCommand( "cmd", &second ); // replaces, whatever the case
    EXPECT_EQ( console.GetMap().size(), 1u );
    EXPECT_EQ( console.GetMap().count( "CMD" ), 1u ); // stored upper-cased
    EXPECT_EQ( console.Execute( "CMD", false ), "2" );

    console.RemoveCommand( "cMd" );
    // Removal also ignores case.
    EXPECT_EQ( console.GetCCommand( "cmd" ), nullptr );
    EXPECT_EQ( console.Execute( "cmd", false ), "cmd" );
    // Executing pushed calls onto the shared list, so it is cleared for the next test.
    calls.clear();
}

TEST( Console, ExactCaseFindsEarlierNamesOnlyInCapitals )
{
    CProbe probe( "p", "P" );
    CConsole console;
    console.AddCommand( "Probe", &probe );
    console.Execute( "Var = 1", false );
    // Lookups become exact. Names added earlier were stored upper-cased, so only the capitalised
    // spelling finds them.
    console.SetCaseI( true );
    EXPECT_TRUE( console.GetCaseI() );

    EXPECT_EQ( console.GetCCommand( "Probe" ), nullptr );
    EXPECT_EQ( console.GetCCommand( "PROBE" ), &probe );
    EXPECT_EQ( console.Execute( "Var", false ), "Var" );
    EXPECT_EQ( console.Execute( "VAR", false ), "1" );
    calls.clear();
}

// Runs a line in its own console while it is being run: lines may nest.
class CReentrant : public ceng::CConsoleCommand
{
public:
    explicit CReentrant( CConsole& console ) : myConsole( console ) {}
    // The inner line is a list of two pieces, so it answers "1\n1\n": first the assignment's
    // value, then the variable's.
    std::string Execute() override { return myConsole.Execute( "inner = 1; inner", false ); }

private:
    CConsole& myConsole;
};

TEST( Console, CommandsMayRunLinesInTheirOwnConsole )
{
    CConsole console;
    CReentrant reentrant( console );
    console.AddCommand( "again", &reentrant );
    // A single-piece outer line passes the inner answer through unchanged.
    EXPECT_EQ( console.Execute( "again", false ), "1\n1\n" );
    EXPECT_EQ( console.Execute( "x = again()", false ), "1\n1\n" ); // trimming keeps line ends
}

// Runs a script file in the console that runs it: a script that loads itself.
class CRunFile : public ceng::CConsoleCommand
{
public:
    CRunFile( CConsole& console, const std::string& file ) : myConsole( console ), myFile( file ) {}
    std::string Execute() override { return myConsole.ExecuteFile( myFile ); }

private:
    CConsole& myConsole;
    std::string myFile;
};

class ConsoleFile : public ::testing::Test
{
protected:
    // myBundle is declared before myBundleEnv, so the folder exists when the initializer reads its
    // path; the scoped variable then points relative script names at it.
    ConsoleFile() : myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() ) {}

    testsupport::CTempFolder myBundle;
    testsupport::CScopedEnv myBundleEnv;
    ConsoleFixture myFixture;
};

TEST_F( ConsoleFile, RunsEveryLineOfABundleScriptSilently )
{
    // Line ends are mixed, and there are a comment, an empty line and a blank line. Only f(1), the
    // assignment and g(2) run, and a script run answers the empty text.
    myBundle.Write( "script.txt", "f(1)\nx = 5\r\n// f(99)\n\n  \ng(2)" ); // no line end at the end
    testsupport::CLogCapture log;

    EXPECT_EQ( myFixture.console.ExecuteFile( "script.txt" ), "" );
    EXPECT_EQ( myFixture.TakeCalls(), "f(N1) g(N2)" );
    EXPECT_EQ( myFixture.console.GetVariableValue( "x" ), "5\r" ); // a carriage return stays in its line
    EXPECT_TRUE( log.lines.empty() );
}

TEST_F( ConsoleFile, AnAbsolutePathIsUsedAsItIs )
{
    // Write returns the full path, which does not go through the bundle folder.
    const std::string path = myBundle.Write( "elsewhere/run.txt", "f(\"abs\")\n" ).string();
    EXPECT_EQ( myFixture.console.ExecuteFile( path ), "" );
    EXPECT_EQ( myFixture.TakeCalls(), "f(Sabs)" );
}

TEST_F( ConsoleFile, AFileThatCannotBeReadRunsNothingWithAnErrorNamingIt )
{
    const std::string locked = myBundle.Write( "locked.txt", "f(1)\n" ).string();
    // With every permission removed, an ordinary user cannot open the file.
    std::filesystem::permissions( locked, std::filesystem::perms::none );
    const bool lockHolds = !std::ifstream( locked ).is_open(); // not for a user who reads everything
    const struct
    {
        std::string name;
        bool check;
        const char* reason;
        const char* why;
    } cases[] = {
        { "nosuch.txt", true, "No such file or directory", "a bundle name of no file" },
        { "/nonexistent", true, "No such file or directory", "a full path of no file" },
        { locked, lockHolds, "Permission denied", "a file that may not be read" },
    };
    for( const auto& c : cases )
    {
        // A case whose condition does not hold in this environment is skipped.
        if( !c.check )
            continue;
        testsupport::CLogCapture log;
        EXPECT_EQ( myFixture.console.ExecuteFile( c.name ), "" ) << c.why;
        EXPECT_EQ( myFixture.TakeCalls(), "" ) << c.why;
        // The log names the file as it was passed and gives the system's reason for the failed
        // open.
        EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Script \"" + c.name + "\" not run: it cannot be opened: " +
                                                        c.reason + ".\n" } )
            << c.why;
    }
}

TEST_F( ConsoleFile, AScriptThatLoadsItselfStopsWithAnError )
{
    myBundle.Write( "self.txt", "f()\nagain\n" );
    // again runs self.txt from within self.txt, so each load nests one level deeper.
    CRunFile again( myFixture.console, "self.txt" );
    myFixture.console.AddCommand( "again", &again );
    testsupport::CLogCapture log;

    EXPECT_EQ( myFixture.console.ExecuteFile( "self.txt" ), "" );
    // The 17th load is refused, and the refusal is logged once rather than at every level as the
    // nesting unwinds.
    EXPECT_EQ( calls.size(), 16u ); // once per level of nesting
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ], "[ERROR] Script \"self.txt\" not run: scripts nested more than 16 deep.\n" );
    calls.clear();

    // The console is usable again afterwards.
    myFixture.console.RemoveCommand( "again" );
    // Without again, the script runs only its f().
    myFixture.console.ExecuteFile( "self.txt" );
    EXPECT_EQ( myFixture.TakeCalls(), "f()" );
}

TEST_F( ConsoleFile, AScriptThatLoadsItselfSeveralTimesALineStopsAfter256Loads )
{
    // Within the depth bound this would be 3^16 loads.
    myBundle.Write( "self.txt", "f()\nagain; again; again\n" );
    CRunFile again( myFixture.console, "self.txt" );
    myFixture.console.AddCommand( "again", &again );
    testsupport::CLogCapture log;

    myFixture.console.ExecuteFile( "self.txt" );
    // Each loaded script runs f() once, and every load after the 256th is refused.
    EXPECT_EQ( calls.size(), 256u ); // once per script loaded
    ASSERT_EQ( log.lines.size(), 2u ) << "each kind of refusal is said once";
    EXPECT_EQ( log.lines[ 0 ], "[ERROR] Script \"self.txt\" not run: scripts nested more than 16 deep.\n" );
    EXPECT_EQ( log.lines[ 1 ], "[ERROR] Script \"self.txt\" not run: one script loaded more than 256 scripts.\n" );
    calls.clear();

    // The count starts anew with the next outermost script.
    myFixture.console.RemoveCommand( "again" );
    myFixture.console.ExecuteFile( "self.txt" );
    EXPECT_EQ( myFixture.TakeCalls(), "f()" );
}

TEST_F( ConsoleFile, ScriptsLoadedByAScriptStopAfterAMegabyte )
{
    // 64 bytes a line, 5120 lines a file: four loads hold 1.25 MiB.
    const std::string line = "f()" + std::string( 60, ' ' ) + "\n";
    myBundle.Write( "big.txt", Repeated( line, 5120 ) );
    myBundle.Write( "outer.txt", "again\nagain\nagain\nagain\nagain\nf(2)\n" );
    CRunFile again( myFixture.console, "big.txt" );
    myFixture.console.AddCommand( "again", &again );
    testsupport::CLogCapture log;

    myFixture.console.ExecuteFile( "outer.txt" );
    // 16384 calls of f() from the loaded scripts, then the outer f(2). The rest of the fourth load
    // and the whole fifth are refused, and that is logged once.
    EXPECT_EQ( calls.size(), ( 1u << 20 ) / 64 + 1 ) << "every line up to the megabyte, then the outer script's own";
    EXPECT_EQ( calls.back(), "f(N2)" );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Script \"big.txt\" not run on: the scripts one script loaded "
                                                    "hold more than 1048576 bytes.\n" } );
}

TEST_F( ConsoleFile, ALineNestedTooDeepIsSkippedAndTheScriptRunsOn )
{
    // The 1000-deep line exceeds the bound of 200, so only that line is skipped.
    myBundle.Write( "deep.txt", "f(1)\n" + NestedCalls( 1000 ) + "\nf(3)\n" );
    testsupport::CLogCapture log;
    myFixture.console.ExecuteFile( "deep.txt" );
    EXPECT_EQ( myFixture.TakeCalls(), "f(N1) f(N3)" );
    EXPECT_EQ( log.lines.size(), 1u );
}

// A pipe with no writer is refused at once, never waited on.
TEST_F( ConsoleFile, ANameThatIsNoFileRunsNothingWithAnError )
{
    // A folder, a character device and a named pipe each make one case.
    std::filesystem::create_directories( myBundle.Path() / "folder" );
    // The pipe is readable and writable only by its owner, and no writer is ever attached to it.
    ASSERT_EQ( mkfifo( ( myBundle.Path() / "pipe.txt" ).c_str(), 0600 ), 0 );
    for( const std::string& name : { std::string( "folder" ), std::string( "/dev/zero" ), std::string( "pipe.txt" ) } )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( myFixture.console.ExecuteFile( name ), "" );
        EXPECT_EQ( myFixture.TakeCalls(), "" );
        ASSERT_EQ( log.lines.size(), 1u ) << name;
        EXPECT_EQ( log.lines[ 0 ],
                   "[ERROR] Script \"" + name + "\" not run: it is not a regular file (a folder, device or pipe).\n" );
    }
}

} // namespace
