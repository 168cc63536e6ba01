/*
 * Drives the Ceng engine end to end. Constructing it runs a script from a temporary bundle folder:
 * the first argv argument, or autoexec.txt when there are no arguments. SingleLoop then runs one
 * kernel pass. Probe tasks of type "engine_probe" append to the shared TaskEvents list. Tests read
 * and clear that list to check what happened and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/ceng.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "support/log_capture.h"
#include "support/probe_task.h"
#include "support/temp_folder.h"

using testsupport::CLogCapture;
using testsupport::TaskEvents;

namespace {

// Registered during static initialization, before any test runs, so scripts can start
// "engine_probe" tasks.
const ceng::CTaskRegisterer<testsupport::CProbeTask> probe_type( "engine_probe" );

// A bundle of the test's own: the engine looks its script up there.
class Engine : public ::testing::Test
{
protected:
    // myBundle is declared before myBundleEnv, so the folder exists when its path is read here. On
    // destruction the environment object goes first, then the folder.
    Engine() : myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() ) { TaskEvents().clear(); }

    testsupport::CTempFolder myBundle;
    testsupport::CScopedEnv myBundleEnv;
};

// The updates of one pass, in order.
std::vector<std::string> Updates()
{
    // Keeps only events that begin with "update " (rfind at position 0 tests the prefix). It then
    // clears the whole list so the next call sees only the next pass. For example, {"start with
    // params P1", "update P2"} gives {"update P2"}.
    std::vector<std::string> updates;
    for( const std::string& event : TaskEvents() )
        if( event.rfind( "update ", 0 ) == 0 )
            updates.push_back( event );
    TaskEvents().clear();
    return updates;
}

TEST_F( Engine, RunsItsScriptSilentlyAndPassesUntilQuit )
{
    // The comment line is skipped, the unknown type is logged, and "P1::ping(1)" sends ping(1) to
    // the task named P1.
    myBundle.Write( "script.txt", "// two probes and a type nobody registered\n"
                                  "starttask( \"engine_probe\", \"P1\", 20 )\n"
                                  "starttask( \"engine_probe\", \"P2\", 10 )\n"
                                  "starttask( \"nosuch\" )\n"
                                  "P1::ping(1)\n" );
    CLogCapture log;
    char program[] = "quillo";
    char script[] = "script.txt";
    char* argv[] = { program, script, nullptr };
    // argc 2, so argv[1] names the script to run.
    ceng::Ceng engine( 2, argv );

    // Only what a command logs itself appears: no echo of the lines or their answers.
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "[ERROR] Trying to start a task nosuch that doesn't exist.\n" } ) );
    EXPECT_EQ( TaskEvents(),
               ( std::vector<std::string>{ "start with params P1", "start with params P2", "execute ping(1) P1" } ) );
    TaskEvents().clear();

    for( int pass = 0; pass < 3; ++pass )
    {
        ASSERT_TRUE( engine.SingleLoop() );
        // P2, with priority 10, updates before P1, with priority 20.
        EXPECT_EQ( Updates(), ( std::vector<std::string>{ "update P2", "update P1" } ) ) << "pass " << pass;
    }

    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "quit", false );
    // Quit lets this pass finish its updates and then makes it return false.
    EXPECT_FALSE( engine.SingleLoop() ); // the last pass still updates, then empties the kernel
    EXPECT_EQ( Updates(), ( std::vector<std::string>{ "update P2", "update P1" } ) );
    // The kernel is empty now, so no task updates.
    EXPECT_FALSE( engine.SingleLoop() );
    EXPECT_TRUE( Updates().empty() );
}

TEST_F( Engine, WithoutArgumentsRunsAutoexec )
{
    myBundle.Write( "autoexec.txt", "starttask( \"engine_probe\", \"Auto\" )\n" );
    // With argc 0 and no argv, the engine falls back to autoexec.txt.
    ceng::Ceng engine( 0, nullptr );
    EXPECT_NE( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Auto" ), nullptr );
    EXPECT_TRUE( engine.SingleLoop() );
}

TEST_F( Engine, OnlyTheFirstArgumentNamesTheScript )
{
    myBundle.Write( "autoexec.txt", "starttask( \"engine_probe\", \"Auto\" )\n" );
    myBundle.Write( "second.txt", "starttask( \"engine_probe\", \"Second\" )\n" );
    myBundle.Write( "third.txt", "starttask( \"engine_probe\", \"Third\" )\n" );
    char program[] = "quillo", second[] = "second.txt", third[] = "third.txt";
    char* argv[] = { program, second, third, nullptr };
    ceng::Ceng engine( 3, argv );

    ceng::CTaskFactory* tasks = ceng::CTaskFactory::GetSingletonPtr();
    EXPECT_NE( tasks->GetTaskByName( "Second" ), nullptr );
    // Arguments after argv[1] are ignored, and autoexec.txt does not run when a script is named.
    EXPECT_EQ( tasks->GetTaskByName( "Third" ), nullptr );
    EXPECT_EQ( tasks->GetTaskByName( "Auto" ), nullptr );
}

TEST_F( Engine, AMissingScriptLeavesNothingToRun )
{
    CLogCapture log;
    char program[] = "quillo", missing[] = "missing.txt";
    char* argv[] = { program, missing, nullptr };
    ceng::Ceng engine( 2, argv );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Script \"missing.txt\" not run: it cannot be opened: No such file or directory.\n" } )
        << "a start without its script is no silent start";
    // Nothing was started, so the first pass already reports false.
    EXPECT_FALSE( engine.SingleLoop() );
}

TEST_F( Engine, TheGraphicsPassUpdatesOnlyGfx )
{
    // Two statements on one line, separated by a semicolon. Only the task named "Gfx" is updated
    // by SingleLoopOnlyGfx.
    myBundle.Write( "autoexec.txt", "starttask( \"engine_probe\", \"Gfx\" ); starttask( \"engine_probe\", \"Game\" )\n" );
    ceng::Ceng engine( 0, nullptr );
    TaskEvents().clear();
    EXPECT_TRUE( engine.SingleLoopOnlyGfx() );
    EXPECT_EQ( Updates(), ( std::vector<std::string>{ "update Gfx" } ) );
}

} // namespace
