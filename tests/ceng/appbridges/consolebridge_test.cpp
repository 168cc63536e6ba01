/*
 * Tests CConsoleBridge::Execute: a plain line is evaluated and its answer returned, and with echo
 * on the line and each non-empty answer are logged. A line of the form Name::rest is routed to the
 * task started under exactly that name, which receives rest. A name with no task, or with a task
 * that takes no lines, gets the no_namespace answer. Tasks are started through the factory
 * singleton and never stopped here, so each test uses task names of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/consolebridge.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task.h"
#include "support/log_capture.h"
#include "support/probe_task.h"

using testsupport::CLogCapture;
using testsupport::TaskEvents;

namespace {

// A task that handles no console line.
class CDeafTask : public ceng::CTask
{
public:
    void Update() override {}
};

// Registers the type names that StartTask is given below; these objects are built during static
// initialisation, before any test runs.
const ceng::CTaskRegisterer<testsupport::CProbeTask> probe_type( "bridge_probe" );
const ceng::CTaskRegisterer<CDeafTask> deaf_type( "bridge_deaf" );

// Answer for a routed line that no listening task takes; it is the same text whatever name was
// written, so the tests tell those cases apart by the log.
const char* const no_namespace = "No namespace named space\n";

TEST( ConsoleBridge, EchoLogsTheLineAndANonEmptyAnswer )
{
    ceng::CConsoleBridge bridge;
    CLogCapture log;

    // The answer carries no newline, yet each logged entry ends with one.
    EXPECT_EQ( bridge.Execute( "x = 5", true ), "5" );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "x = 5\n", "5\n" } ) );

    log.lines.clear();
    // An empty answer adds no log entry; only the echoed line is there.
    EXPECT_EQ( bridge.Execute( "// only a comment", true ), "" );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "// only a comment\n" } ) );

    log.lines.clear();
    EXPECT_EQ( bridge.Execute( "y = 1; y", true ), "1\n1\n" ); // logged once, not per piece
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "y = 1; y\n", "1\n", "1\n", "\n" } ) );

    log.lines.clear();
    // Without echo nothing is logged, even for a non-empty answer.
    EXPECT_EQ( bridge.Execute( "z = 2", false ), "2" );
    EXPECT_TRUE( log.lines.empty() );
}

TEST( ConsoleBridge, RoutesNamespaceLinesToTheTaskOfThatExactName )
{
    ceng::CTaskFactory* tasks = ceng::CTaskFactory::GetSingletonPtr();
    ASSERT_TRUE( tasks->StartTask( "bridge_probe", "P1", 10, nullptr ) );
    ASSERT_TRUE( tasks->StartTask( "bridge_deaf", "Deaf", 10, nullptr ) );
    ceng::CConsoleBridge bridge;
    CLogCapture log;
    TaskEvents().clear();

    // The text after "::" reaches the task unchanged, spaces included, and a routed line answers
    // with an empty string.
    EXPECT_EQ( bridge.Execute( "P1::ping( 1 )", false ), "" );
    EXPECT_EQ( TaskEvents(), ( std::vector<std::string>{ "execute ping( 1 ) P1" } ) );
    EXPECT_TRUE( log.lines.empty() );

    // A task that exists but takes no lines gets the same answer as an unknown name, yet logs no
    // error.
    EXPECT_EQ( bridge.Execute( "Deaf::ping", false ), no_namespace ); // there, but not listening
    EXPECT_TRUE( log.lines.empty() );

    // Names must match in case: p1 does not reach P1, and the error log names what was typed.
    EXPECT_EQ( bridge.Execute( "p1::ping", false ), no_namespace ); // task names are exact
    EXPECT_EQ( bridge.Execute( "nosuch::quit", false ), no_namespace );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "[ERROR] Sorry the namespace or task p1 doesn't exist.\n",
                                                      "[ERROR] Sorry the namespace or task nosuch doesn't exist.\n" } ) );
    // Of all the lines above, only the first reached a task.
    EXPECT_EQ( TaskEvents().size(), 1u );
}

TEST( ConsoleBridge, BlanksAroundTheTaskNameDoNotHideTheTask )
{
    ceng::CTaskFactory* tasks = ceng::CTaskFactory::GetSingletonPtr();
    ASSERT_TRUE( tasks->StartTask( "bridge_probe", "P2", 10, nullptr ) );
    ceng::CConsoleBridge bridge;
    CLogCapture log;
    TaskEvents().clear();

    // The piece after "; " starts with a blank; scripts indent lines.
    EXPECT_EQ( bridge.Execute( "x = 1; P2::ping( 2 )", false ), "1\n\n" );
    // Blanks before the name and between the name and "::" are dropped, so this reaches P2 with
    // "ping".
    EXPECT_EQ( bridge.Execute( "  P2 ::ping", false ), "" );
    EXPECT_EQ( TaskEvents(), ( std::vector<std::string>{ "execute ping( 2 ) P2", "execute ping P2" } ) );
    EXPECT_TRUE( log.lines.empty() );
}

TEST( ConsoleBridge, ARoutedLineIsEchoedOnce )
{
    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "bridge_probe", "Echoed", 10, nullptr ) );
    ceng::CConsoleBridge bridge;
    CLogCapture log;
    // With echo on, a routed line is logged once and its empty answer adds nothing.
    EXPECT_EQ( bridge.Execute( "Echoed::ping(2)", true ), "" );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "Echoed::ping(2)\n" } ) );
}

} // namespace
