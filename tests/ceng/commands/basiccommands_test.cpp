/*
 * Runs the nine basic commands through the shared application console and checks their answers,
 * their log output and their effects on tasks. CArgsTask records in last_start what each Start
 * receives. The "basic_probe_set" task set counts its loads to show that taskload runs the set it
 * names. The console, kernel and task factory are process-wide singletons, so state from one test
 * can reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/commands/basiccommands.h"
#include "ceng/commands/commandfactory.h"
#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "ceng/utils/console/console.h"
#include "support/describe_params.h"
#include "support/log_capture.h"
#include "support/probe_task.h"
#include "support/temp_folder.h"

using testsupport::CLogCapture;
using testsupport::TaskEvents;

namespace {

// What the last started probe saw in its Start: its name, priority and arguments.
std::string last_start;

// A probe that also records its name, its priority and its described arguments before the normal
// probe start.
class CArgsTask : public testsupport::CProbeTask
{
public:
    bool Start( ceng::CParameterList* params ) override
    {
        // As the cases show, DescribeParams writes a string as S plus its text and a number as N
        // plus its value, joined by "|" inside parentheses, for example "(Sa|N7)".
        last_start = GetName() + " " + std::to_string( GetPriority() ) + " " + testsupport::DescribeParams( params );
        // Calls the base Start so the probe's own start event is still recorded.
        return CProbeTask::Start( params );
    }
};

const ceng::CTaskRegisterer<CArgsTask> args_type( "argprobe" );

int probe_set_loads = 0;
// Registers the set during static initialization. The lambda runs only when taskload names the
// set.
const bool probe_set = ceng::AddTaskSet( "basic_probe_set", [] { ++probe_set_loads; } );

ceng::CConsole* App()
{
    return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
}

// StartTask gives this same text for a missing list, an empty list or a non-string first argument.
const char* const start_usage = "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter.";

TEST( BasicCommands, StartTaskReadsTypeNameAndPriorityByKind )
{
    struct Case { const char* line; const char* answer; const char* start; const char* why; };
    // The first argument is the type. A number second is the priority, with a default of 100 and
    // fractions truncated (20.9 gives 20). A string second is the name, and then a number third is
    // the priority. Anything after those is passed to Start: "Gfx", "a", 7 gives priority 100 and
    // "(Sa|N7)".
    const Case cases[] = {
        { "starttask( \"argprobe\" )", "argprobe started", "argprobe 100 ()", "name = type, priority 100, empty list" },
        { "starttask( \"argprobe\", 50 )", "argprobe started", "argprobe 50 ()", "a number second is the priority" },
        { "starttask( \"argprobe\", \"Gfx\", 20.9 )", "Gfx started", "Gfx 20 ()", "the priority is truncated" },
        { "starttask( \"argprobe\", \"Gfx\", -5 )", "Gfx started", "Gfx -5 ()", "negative priorities stay" },
        { "starttask( \"argprobe\", \"Gfx\", \"a\", 7 )", "Gfx started", "Gfx 100 (Sa|N7)",
          "a string third is the task's first argument" },
        { "starttask( argprobe, Bare, 1, x, 2 )", "Bare started", "Bare 1 (Sx|N2)", "bare words are strings" },
        { "StartTask( \"nosuch\" )", "failed to start nosuch", "", "an unknown type" },
        { "starttask( \"nosuch\", \"Other\", 3 )", "failed to start Other", "", "the answer names the task" },
        { "starttask( 3 )", start_usage, "", "a number first" },
        { "starttask()", start_usage, "", "an empty list" },
        { "starttask", start_usage, "", "no list" },
    };
    for( const Case& c : cases )
    {
        // Cleared so that a failed start leaves it empty.
        last_start.clear();
        EXPECT_EQ( App()->Execute( c.line, false ), c.answer ) << c.line << ": " << c.why;
        EXPECT_EQ( last_start, c.start ) << c.line << ": " << c.why;
    }
}

TEST( BasicCommands, StartingAnUnknownTypeIsLogged )
{
    CLogCapture log;
    App()->Execute( "starttask( \"nosuch\", \"Other\" )", false );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "[ERROR] Trying to start a task nosuch that doesn't exist.\n" } ) );
}

TEST( BasicCommands, PauseResumeAndStopReachTheNamedTask )
{
    ASSERT_EQ( App()->Execute( "starttask( \"argprobe\", \"P\" )", false ), "P started" );
    CLogCapture log;
    TaskEvents().clear();

    EXPECT_EQ( App()->Execute( "pausetask( \"P\" )", false ), "" );
    EXPECT_EQ( App()->Execute( "resumetask( \"P\" )", false ), "" );
    EXPECT_EQ( App()->Execute( "stoptask( \"P\" )", false ), "" );
    // P is already gone, so this second stop records no event.
    EXPECT_EQ( App()->Execute( "stoptask( \"P\" )", false ), "" ); // already stopped: no second Stop
    EXPECT_EQ( TaskEvents(), ( std::vector<std::string>{ "suspend P", "resume P", "stop P" } ) );

    log.lines.clear();
    // The answer stays empty, and only the log shows the failure.
    EXPECT_EQ( App()->Execute( "pausetask( \"nosuch\" )", false ), "" ); // the factory reports it
    EXPECT_TRUE( log.Contains( "[ERROR] Trying to pause a task nosuch that doesn't exist." ) );
}

TEST( BasicCommands, UsageTextsForAMissingOrWrongFirstArgument )
{
    struct Case { const char* line; const char* answer; };
    // A non-string first argument, as in load( 1 ), gets the same text as a missing one.
    const Case cases[] = {
        { "load", "Error: Load() You need to give a filename as a parameter." },
        { "load( 1 )", "Error: Load() You need to give a filename as a parameter." },
        { "taskload()", "Error: TaskLoad() You need to give a task library name as a parameter." },
        { "pausetask", "Error: PauseTask( taskname ) requires atleast one parameter." },
        { "resumetask( 2 )", "Error: ResumeTask( taskname ) requires atleast one parameter." },
        { "stoptask()", "Error: StopTask( taskname ) requires atleast one parameter." },
        { "not", "Error: Not( value ) requires at least one parameter." },
        { "not()", "Error: Not( value ) requires at least one parameter." },
        { "setfocuslose", "Error: SetFocusLose( boolean ) requires atleast one parameter." },
        { "setfocuslose()", "Error: SetFocusLose( boolean ) requires atleast one parameter." },
    };
    for( const Case& c : cases )
        EXPECT_EQ( App()->Execute( c.line, false ), c.answer ) << c.line;
}

TEST( BasicCommands, NotNegatesNumbersAndTheExactWords )
{
    struct Case { const char* line; const char* answer; };
    // A number gives 1 only for 0, and any other value gives 0. Strings work only as the exact
    // words true and false, quoted or bare. The inner not runs first, so not( not( 0 ) ) gives
    // not( 1 ), which is 0.
    const Case cases[] = {
        { "not( 0 )", "1" },
        { "not( 2.5 )", "0" },
        { "not( -1 )", "0" },
        { "not( \"true\" )", "0" },
        { "not( false )", "1" },
        { "not( \"TRUE\" )", "Error - Couldn't figure out the whole thing" },
        { "not( \"0\" )", "Error - Couldn't figure out the whole thing" }, // a string, not a number
        { "not( not( 0 ) )", "0" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( App()->Execute( c.line, false ), c.answer ) << c.line;
}

TEST( BasicCommands, SetFocusLoseDecidesWhetherFocusLossPauses )
{
    // focusLoser marks the probe as one that PauseFocusLosers may suspend.
    testsupport::CProbeTask loser( "Loser" );
    loser.focusLoser = true;
    ceng::CKernel* kernel = ceng::CKernel::GetSingletonPtr();
    kernel->AddTask( &loser, nullptr );

    EXPECT_EQ( App()->Execute( "setfocuslose( 0 )", false ), "" );
    // After setfocuslose( 0 ), pausing focus losers suspends nothing.
    kernel->PauseFocusLosers();
    EXPECT_EQ( loser.Count( "suspend" ), 0 );

    EXPECT_EQ( App()->Execute( "setfocuslose( \"1\" )", false ), "" ); // a string is read as a number
    kernel->PauseFocusLosers();
    EXPECT_EQ( loser.Count( "suspend" ), 1 );
    // Resumed so the probe is not left suspended.
    kernel->ResumeFocusLosers();
}

TEST( BasicCommands, TaskLoadRegistersTheNamedSet )
{
    ASSERT_TRUE( probe_set );
    // An unknown set name also answers with an empty string and does not run the lambda, so the
    // count stays at 1.
    EXPECT_EQ( App()->Execute( "taskload( \"basic_probe_set\" )", false ), "" );
    EXPECT_EQ( probe_set_loads, 1 );
    EXPECT_EQ( App()->Execute( "taskload( \"nosuch\" )", false ), "" );
    EXPECT_EQ( probe_set_loads, 1 );
}

TEST( BasicCommands, LoadRunsTheFileInTheApplicationConsole )
{
    testsupport::CTempFolder bundle;
    testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    bundle.Write( "extra.txt", "loaded = yes\n" );

    // The command object reached from another console still runs the file in the shared one.
    ceng::CConsole other;
    // The command object is shared, but it runs the file in the application console, not in other.
    // The trailing // comment is ignored.
    other.AddCommand( "load", App()->GetCCommand( "load" ) );
    EXPECT_EQ( other.Execute( "load( \"extra.txt\" ) // more", false ), "" );
    EXPECT_EQ( App()->GetVariableValue( "loaded" ), "yes" );
    EXPECT_EQ( other.GetVariable( "loaded" ), nullptr );

    CLogCapture log;
    EXPECT_EQ( App()->Execute( "load( \"nosuch.txt\" )", false ), "" );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Script \"nosuch.txt\" not run: it cannot be opened: No such file or directory.\n" } );
}

TEST( BasicCommands, QuitEmptiesTheKernelAtTheEndOfThePass )
{
    ASSERT_EQ( App()->Execute( "starttask( \"argprobe\", \"Q\" )", false ), "Q started" );
    ceng::CKernel* kernel = ceng::CKernel::GetSingletonPtr();
    ASSERT_TRUE( kernel->SingleLoop() );

    // Quit ignores its arguments. The next pass still updates Q, then stops it and returns false.
    EXPECT_EQ( App()->Execute( "quit( 1, 2 )", false ), "bye bye" ); // arguments are ignored
    TaskEvents().clear();
    EXPECT_FALSE( kernel->SingleLoop() );
    EXPECT_EQ( TaskEvents(), ( std::vector<std::string>{ "update Q", "stop Q" } ) );
}

TEST( BasicCommands, TheLibraryIsFilledOnce )
{
    ceng::LoadTheBasicCommands();
    const ceng::CCmdLib* basic = ceng::CCommandFactory::GetSingletonPtr()->GetLibrary( "basic" );
    ASSERT_NE( basic, nullptr );
    const auto before = basic->GetCommands();
    // A second load leaves the library's command list unchanged.
    ceng::LoadTheBasicCommands();
    EXPECT_EQ( basic->GetCommands(), before );
    EXPECT_EQ( before.size(), 9u );
}

} // namespace
