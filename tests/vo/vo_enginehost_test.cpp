/*
 * Tests the engine host in three ways: parsing command lines into VoHostOptions, whole runs of
 * VoRunEngineHost with their standard output, standard error and exit code captured, and launches
 * of the built program as a child process to see which shared libraries it loads. The fixture
 * points QUILLO_BUNDLE and QUILLO_DOCUMENTS at fresh temporary folders, so each run reads its
 * scripts from its own bundle and locks its own player's folder. Probe tasks are registered under
 * names that the start-up scripts pass to starttask. They keep what they saw in function-local
 * statics that outlive the run, so a test reads them after the host has returned. Tests that
 * compare those statics clear them with CClockProbe::Forget before and after the run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/taskfactory.h"
#include "ceng/tester/tester.h"
#include "ceng/utils/timer/globaltimer.h"
#include "platform/folder_lock.h"
#include "support/fake_clock.h"
#include "support/own_process.h"
#include "support/probe_task.h"
#include "support/queued_events.h"
#include "support/read_only_folder.h"
#include "support/temp_folder.h"
#include "vo/vo_enginehost.h"

namespace {

// Registered at static initialisation, so a script's starttask( "host_probe", name ) can create
// it; tests later find the instance by that name through the task factory, even after the run has
// ended.
const ceng::CTaskRegisterer<testsupport::CProbeTask> probe_type( "host_probe" );

// Drains the event queue every pass and notes what it found: "pass 2: motion 5 6 rel 0 0".
class CQueueProbe : public ceng::CTask
{
public:
    void Update() override
    {
        // Incremented before draining, so the first Update is pass 1 and the records carry 1-based
        // pass numbers.
        ++myPass;
        // Draining empties the queue, so each record is noted once, in the first pass that runs
        // after it was queued.
        for( const std::string& record : testsupport::DrainQueue() )
            Seen().push_back( "pass " + std::to_string( myPass ) + ": " + record );
    }
    // A function-local static keeps the records after the task is destroyed at the end of a run;
    // it is shared by every run in the process, so it must be cleared before a comparison (Forget
    // does so).
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    int myPass = 0;
};

const ceng::CTaskRegisterer<CQueueProbe> queue_probe_type( "queue_probe" );

// Reads the engine's clock twice every pass and notes the first reading, and whether the
// second was the same.
class CClockProbe : public ceng::CTask
{
public:
    // Still stays true only while every pass's two readings matched; once false it stays false
    // until Forget.
    void Update() override
    {
        const unsigned int now = ceng::CGlobalTimer::GetTime();
        Readings().push_back( now );
        // The && short-circuits: after the first mismatch only one reading is taken per pass,
        // which matters to a clock that steps on every reading.
        Still() = Still() && ceng::CGlobalTimer::GetTime() == now;
    }
    static std::vector<unsigned int>& Readings()
    {
        static std::vector<unsigned int> readings;
        return readings;
    }
    static bool& Still()
    {
        static bool still = true;
        return still;
    }
    // Also clears CQueueProbe's records, so a single call gives both probes a fresh start.
    static void Forget()
    {
        Readings().clear();
        Still() = true;
        CQueueProbe::Seen().clear();
    }
};

const ceng::CTaskRegisterer<CClockProbe> clock_probe_type( "clock_probe" );

// Puts the program name before args and returns argv for them (null-terminated); args must
// outlive it.
std::vector<char*> CommandLine( std::vector<std::string>& args )
{
    // The program name is inserted into args itself, so afterwards args.size() is argc;
    // {"--passes","5"} becomes argc 3 with argv "quillo", "--passes", "5", null.
    args.insert( args.begin(), "quillo" );
    std::vector<char*> argv;
    // The pointers point into the strings held by args, so args must not be resized or reassigned
    // while argv is in use.
    for( std::string& arg : args )
        argv.push_back( arg.data() );
    // A null pointer after the last argument, as in the argv that main receives.
    argv.push_back( nullptr );
    return argv;
}

// Reads a command line (without the program name) into host options.
struct CParsedOptions
{
    // args is taken by value so CommandLine can insert the program name into this copy; the size
    // is read after that call, so it includes the program name.
    explicit CParsedOptions( std::vector<std::string> args )
    {
        std::vector<char*> argv = CommandLine( args );
        ok = VoParseHostOptions( static_cast<int>( args.size() ), argv.data(), options, error );
    }

    // Set only by the constructor, from the parser's return value; options and error are read only
    // for the outcome it reports.
    bool ok;
    VoHostOptions options;
    std::string error;
};

// Runs the host on a command line and keeps what it wrote.
struct CHostRun
{
    // Both streams are captured around the whole call, so everything the host prints, errors
    // included, ends up in out and err instead of the test log.
    explicit CHostRun( std::vector<std::string> args )
    {
        std::vector<char*> argv = CommandLine( args );
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The tests expect 0 for a normal end, 1 for a script, events file or capture that fails,
        // 2 for bad arguments, and 4 when the player's folder cannot be used.
        exitCode = VoRunEngineHost( static_cast<int>( args.size() ), argv.data() );
        err = testing::internal::GetCapturedStderr();
        out = testing::internal::GetCapturedStdout();
    }

    int exitCode;
    std::string out;
    std::string err;
};

TEST( EngineHostOptions, ReadsScriptPassesAndHelp )
{
    // A case expected to fail checks only that an error text was given. Without options the script
    // is autoexec.txt and passes is -1. "--passes 0" is accepted but -1 and "2x" are not.
    // Positional arguments, unknown flags and a flag without its value are refused.
    struct Case { std::vector<std::string> args; bool ok; const char* script; long passes; bool help; bool headless; };
    const Case cases[] = {
        { {}, true, "autoexec.txt", -1, false, false },
        { { "--script", "s.txt" }, true, "s.txt", -1, false, false },
        { { "--passes", "5", "--script", "/tmp/x" }, true, "/tmp/x", 5, false, false },
        { { "--passes", "0" }, true, "autoexec.txt", 0, false, false },
        { { "--help" }, true, "autoexec.txt", -1, true, false },
        { { "--headless", "--passes", "2" }, true, "autoexec.txt", 2, false, true },
        { { "--script" }, false, "", 0, false, false },
        { { "--passes", "-1" }, false, "", 0, false, false },
        { { "--passes", "2x" }, false, "", 0, false, false },
        { { "--passes" }, false, "", 0, false, false },
        { { "script.txt" }, false, "", 0, false, false },
        { { "--verbose" }, false, "", 0, false, false },
        { { "--events" }, false, "", 0, false, false },
    };
    for( const Case& c : cases )
    {
        const CParsedOptions parsed( c.args );
        const VoHostOptions& options = parsed.options;
        const std::string line = ::testing::PrintToString( c.args );
        // ASSERT stops the test at the first case whose outcome differs, since the checks below
        // would then read options from a parse that went the other way.
        ASSERT_EQ( parsed.ok, c.ok ) << line;
        if( !c.ok )
        {
            EXPECT_FALSE( parsed.error.empty() ) << line;
            continue;
        }
        EXPECT_EQ( options.script, c.script ) << line;
        EXPECT_EQ( options.passes, c.passes ) << line;
        EXPECT_EQ( options.help, c.help ) << line;
        EXPECT_EQ( options.headless, c.headless ) << line;
    }

    // The events, replay and frames options are checked on their own because Case has no fields
    // for them; "--replay" without a file is refused like any flag missing its value.
    const CParsedOptions events( { "--events", "input.txt" } );
    ASSERT_TRUE( events.ok );
    EXPECT_EQ( events.options.events, "input.txt" );
    const CParsedOptions replay( { "--replay", "data/recordings/level01.xml", "--frames", "600" } );
    ASSERT_TRUE( replay.ok );
    EXPECT_EQ( replay.options.replay, "data/recordings/level01.xml" );
    EXPECT_EQ( replay.options.frames, 600 );
    EXPECT_FALSE( CParsedOptions( { "--replay" } ).ok );
}

TEST( EngineHostOptions, ReadsTheCaptureFolderFrameCountAndStep )
{
    // Defaults are no capture folder, frames -1 and a step of 1. Unlike "--passes 0", "--frames 0"
    // is refused, and so is a step of 0 or one that is not a number.
    struct Case { std::vector<std::string> args; bool ok; const char* capture; long frames; long every; };
    const Case cases[] = {
        { {}, true, "", -1, 1 },
        { { "--capture", "out", "--frames", "60" }, true, "out", 60, 1 },
        { { "--frames", "10", "--capture-every", "5", "--capture", "/tmp/f" }, true, "/tmp/f", 10, 5 },
        { { "--capture" }, false, "", 0, 0 },
        { { "--frames", "0" }, false, "", 0, 0 },
        { { "--frames", "-3" }, false, "", 0, 0 },
        { { "--frames" }, false, "", 0, 0 },
        { { "--capture-every", "0" }, false, "", 0, 0 },
        { { "--capture-every", "two" }, false, "", 0, 0 },
    };
    for( const Case& c : cases )
    {
        const CParsedOptions parsed( c.args );
        const VoHostOptions& options = parsed.options;
        const std::string line = ::testing::PrintToString( c.args );
        ASSERT_EQ( parsed.ok, c.ok ) << line;
        if( !c.ok )
        {
            EXPECT_FALSE( parsed.error.empty() ) << line;
            continue;
        }
        EXPECT_EQ( options.capture, c.capture ) << line;
        EXPECT_EQ( options.frames, c.frames ) << line;
        EXPECT_EQ( options.captureEvery, c.every ) << line;
    }
}

// A bundle and a player's folder of its own: a run holds its player's folder for itself.
class EngineHost : public ::testing::Test
{
protected:
    // Members are built in declaration order, so each folder exists before the CScopedEnv that
    // points an environment variable at its path.
    EngineHost() : myBundleEnv( "QUILLO_BUNDLE", myBundle.Path().c_str() ) {}

    testsupport::CTempFolder myBundle;
    testsupport::CScopedEnv myBundleEnv;
    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( EngineHost, AScriptThatQuitsEndsNormallyWithItsErrorsOnStandardError )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // The unknown task only produces an error line on standard error; the quit still ends the run
    // with 0.
    myBundle.Write( "s.txt", "starttask(\"nosuch\")\nquit\n" );
    const CHostRun run( { "--script", "s.txt" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( run.err, "[ERROR] Trying to start a task nosuch that doesn't exist.\n" );
}

TEST_F( EngineHost, AScriptThatIsNoReadableFileIsReportedWithWhereItWasLookedFor )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // A "scripts" folder in the bundle lets both the relative name and the absolute path name a
    // folder instead of a file.
    std::filesystem::create_directories( myBundle.Path() / "scripts" );
    const std::string bundle = myBundle.Path().string();
    struct Case
    {
        std::string script;
        std::string error;
    };
    // A relative name is looked for in the bundle and then in the current folder, and both places
    // are named in the message. An absolute path is named as given. A folder is reported together
    // with its full path.
    const Case cases[] = {
        { "missing.txt", "[ERROR] The start-up script \"missing.txt\" does not exist in the bundle folder \"" + bundle
                             + "\" (QUILLO_BUNDLE chooses another) nor in the current folder.\n" },
        { "scripts", "[ERROR] The start-up script \"scripts\" is a folder, not a file (\"" + bundle + "/scripts\").\n" },
        { bundle + "/scripts", "[ERROR] The start-up script \"" + bundle + "/scripts\" is a folder, not a file (\"" + bundle
                                   + "/scripts\").\n" },
        { "/nonexistent/s.txt", "[ERROR] The start-up script \"/nonexistent/s.txt\" does not exist.\n" },
    };
    for( const Case& c : cases )
    {
        const CHostRun run( { "--script", c.script } );
        EXPECT_EQ( run.exitCode, 1 ) << c.script;
        EXPECT_EQ( run.err, c.error ) << c.script;
    }
}

TEST_F( EngineHost, TheGraphicsTesterAloneEndsWithAnErrorInsteadOfWaitingForFrames )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "s.txt", "starttask( \"gfxtest\" )\n" );
    // The graphics tester cannot start in a headless run; the host logs why and still ends with 0
    // after the asked frames instead of waiting for frames that never come.
    const CHostRun run( { "--headless", "--script", "s.txt", "--frames", "5" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_NE( run.err.find( "[ERROR] Task gfxtest not started" ), std::string::npos ) << run.err;
}

TEST_F( EngineHost, StopsAfterTheAskedNumberOfPasses )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // Written as autoexec.txt, the default script, so the run needs no --script.
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Forever\" )\n" );
    const CHostRun run( { "--passes", "3" } );
    EXPECT_EQ( run.exitCode, 0 );
    const auto* task = dynamic_cast<testsupport::CProbeTask*>(
        ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Forever" ) );
    ASSERT_NE( task, nullptr );
    // Three passes mean exactly three updates of the task named Forever, which the factory still
    // holds after the run.
    EXPECT_EQ( task->Count( "update" ), 3 );
}

TEST_F( EngineHost, EventsFileRecordsReachTheQueueBeforeTheirPass )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"queue_probe\" )\n" );
    // A "pN" prefix queues the record for pass N. The expected order below has the quit before the
    // key_down in pass 3, although the file lists the key_down first; a motion record is shown
    // with "rel 0 0".
    const std::string events = myBundle.Write( "events.txt", "p2 motion 5 6\np3 key_down 0 0 32\np3 quit\n" ).string();
    const CHostRun run( { "--events", events, "--passes", "5" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( CQueueProbe::Seen(), ( std::vector<std::string>{ "pass 2: motion 5 6 rel 0 0", "pass 3: quit",
                                                                 "pass 3: key_down 32 scan 0 mod 0 char 32" } ) );
}

TEST_F( EngineHost, AHeadlessReplayRunsOnAClockSteppedOneGameplayStepAPassAndGivesTheClockBack )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // The clock the run had moves on by itself with every reading; the run's clock must not.
    testsupport::CFakeClock before( 5000 );
    // Every reading advances this clock by 3, so the expected 17 between passes only holds if the
    // run reads its own clock instead of this one.
    before.SetStepPerReading( 3 );
    // Records may remain from earlier tests in this process.
    CClockProbe::Forget();
    myBundle.Write( "autoexec.txt", "starttask( \"queue_probe\" )\nstarttask( \"clock_probe\" )\n" );
    const std::string events =
        myBundle.Write( "events.txt", "0ms motion 1 2\n17ms key_down 0 0 32\n40ms key_up 0 0 32\n" ).string();
    const CHostRun run( { "--headless", "--events", events, "--passes", "5" } );
    EXPECT_EQ( run.exitCode, 0 );

    const std::vector<unsigned int> readings = CClockProbe::Readings();
    ASSERT_EQ( readings.size(), 5u );
    // One gameplay step of 17 per pass: pass 1 reads t, pass 2 t+17, pass 3 t+34, pass 4 t+51.
    for( size_t pass = 1; pass < readings.size(); ++pass )
        EXPECT_EQ( readings[ pass ] - readings[ pass - 1 ], 17u ) << "pass " << pass + 1;
    EXPECT_TRUE( CClockProbe::Still() ) << "the clock stands still within a pass";
    // The ms records follow that clock: 0 ms falls in pass 1 and 17 ms in pass 2; 40 ms is not
    // reached at pass 3 (34), so it arrives in pass 4 (51).
    EXPECT_EQ( CQueueProbe::Seen(), ( std::vector<std::string>{ "pass 1: motion 1 2 rel 0 0",
                                                                 "pass 2: key_down 32 scan 0 mod 0 char 32",
                                                                 "pass 4: key_up 32 scan 0 mod 0 char 0" } ) )
        << "ms records are timed on the stepped clock: 0 ms is the first pass";

    const unsigned int source = before.Now();
    // The global timer's implementation reads the same time as the fake clock, which shows the run
    // put the earlier clock back.
    EXPECT_EQ( ceng::CGlobalTimer::myImpl->GetTime(), source ) << "the clock the run had is back";
    // Cleared again so later tests in the process do not see these records.
    CClockProbe::Forget();
}

TEST_F( EngineHost, WithoutAnEventsFileTheEngineKeepsTheClockItHad )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // No step per reading is set, so this clock stands still; without an events file the host
    // keeps it, so all three readings must be equal.
    testsupport::CFakeClock before( 5000 );
    CClockProbe::Forget();
    myBundle.Write( "autoexec.txt", "starttask( \"clock_probe\" )\n" );
    const CHostRun run( { "--headless", "--passes", "3" } );
    EXPECT_EQ( run.exitCode, 0 );
    const std::vector<unsigned int> readings = CClockProbe::Readings();
    ASSERT_EQ( readings.size(), 3u );
    EXPECT_EQ( readings, std::vector<unsigned int>( 3, readings[ 0 ] ) ) << "a clock that stands still is not stepped";
    CClockProbe::Forget();
}

// Neither a missing file nor one that is no file (a device read for ever, a pipe that would
// hold the start) starts the game: each ends it at once with the reason.
TEST_F( EngineHost, AnEventsFileThatCannotBeReadIsReportedWithAFailure )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Forever\" )\n" );
    const std::string pipe = ( myBundle.Path() / "events.pipe" ).string();
    // A named pipe: opening it for reading would wait for a writer. The expected text for it stops
    // before the parenthesis, so only the reason is checked.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    struct Case
    {
        std::string events;
        std::string error;
    };
    const Case cases[] = {
        { "/nonexistent/events.txt", "[ERROR] Input script \"/nonexistent/events.txt\" not read: it cannot be opened: No such file or directory." },
        { "/dev/zero", "[ERROR] Input script \"/dev/zero\" not read: it is not a regular file (a folder, device or pipe)." },
        { pipe, "[ERROR] Input script \"" + pipe + "\" not read: it is not a regular file" },
    };
    for( const Case& c : cases )
    {
        // Each case must end the run with 1 and name the file with its reason.
        const CHostRun run( { "--events", c.events, "--passes", "1" } );
        EXPECT_EQ( run.exitCode, 1 ) << c.events;
        EXPECT_NE( run.err.find( c.error ), std::string::npos ) << run.err;
    }
}

TEST_F( EngineHost, UnitTestTaskPrintsOneOkLinePerCoreSelfTestWhenAsked )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // A player's folder of this test's own, replacing the fixture's for the run.
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // With this variable set to 1, the unittest task is expected to print one verdict line per
    // self-test.
    testsupport::CScopedEnv verdicts( "QUILLO_SELFTEST_VERDICTS", "1" );
    myBundle.Write( "s.txt", "starttask(\"unittest\")\nquit\n" );
    const CHostRun run( { "--script", "s.txt" } );
    EXPECT_EQ( run.exitCode, 0 );

    const ceng::tester::CTester* tester = ceng::tester::CTester::GetSingletonPtr();
    // A non-empty registry keeps the expected text from being just the summary line.
    ASSERT_GT( tester->GetSize(), 0u );
    std::string expected;
    for( unsigned int i = 0; i < tester->GetSize(); ++i )
        expected += tester->GetName( i ) + " [OK]\n";
    EXPECT_EQ( run.err, expected + "Self-tests: all passed\n" );
}

TEST_F( EngineHost, ASecondGameOnThePlayersFolderSaysSoAndRunsNothing )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Second\" )\n" );
    {
        // This process holds the lock on the player's folder; the run below must be refused with 4
        // before its autoexec script creates "Second".
        const platform::CFolderLock first( myDocuments.Path().string() ); // the game already running
        ASSERT_TRUE( first.IsHeld() );
        const CHostRun second( { "--headless", "--passes", "2" } );
        EXPECT_EQ( second.exitCode, 4 );
        EXPECT_NE( second.err.find( "[ERROR] Another game is already running on the player's folder \"" +
                                    myDocuments.Path().string() + "\"" ),
                   std::string::npos )
            << second.err;
        EXPECT_EQ( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Second" ), nullptr ) << "nothing ran";
    }

    // The first game has ended (or crashed: the system drops its lock either way).
    const CHostRun next( { "--headless", "--passes", "2" } );
    EXPECT_EQ( next.exitCode, 0 ) << next.err;
    EXPECT_NE( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Second" ), nullptr );
    // A fresh lock can be taken after the run, so the run released the lock it held.
    EXPECT_TRUE( platform::CFolderLock( myDocuments.Path().string() ).IsHeld() ) << "the run let it go";
}

TEST_F( EngineHost, AGameThatCannotLockThePlayersFolderSaysWhyAndRunsNothing )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Unlocked\" )\n" );
    testsupport::CTempFolder elsewhere;
    // The path where the host makes its lock file; each case puts something else there first.
    const std::filesystem::path lock = myDocuments.Path() / platform::CFolderLock::lock_file;
    // Each lambda puts something other than a regular file at the lock path and returns whether it
    // could.
    const auto folder = [ & ] { return std::filesystem::create_directory( lock ); };
    const auto link = [ & ] {
        std::filesystem::create_symlink( elsewhere.Path() / "lock", lock );
        return true;
    };
    const auto pipe = [ & ] { return mkfifo( lock.c_str(), 0644 ) == 0; };
    // A device like /dev/null; only a privileged process can make one.
    const auto device = [ & ] { return mknod( lock.c_str(), S_IFCHR | 0644, makedev( 1, 3 ) ) == 0; };
    for( const auto& inTheWay : { std::function<bool()>( folder ), std::function<bool()>( link ),
                                  std::function<bool()>( pipe ), std::function<bool()>( device ) } )
    {
        // Clears what the previous case left; remove_all removes a symlink itself, not what it
        // points to.
        std::filesystem::remove_all( lock );
        // A case the process cannot set up, such as the device without privileges, is skipped
        // instead of failed.
        if( !inTheWay() )
            continue;
        const CHostRun run( { "--headless", "--passes", "2" } );
        EXPECT_EQ( run.exitCode, 4 ) << run.err;
        EXPECT_NE( run.err.find( "[ERROR] The player's folder \"" + myDocuments.Path().string() + "\" cannot be locked (\"" +
                                 lock.string() + "\": " ),
                   std::string::npos )
            << run.err;
        // Every case also tells the player what to move away.
        EXPECT_NE( run.err.find( "Move away what stands at \"quillo.lock\" there" ), std::string::npos ) << run.err;
        EXPECT_EQ( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Unlocked" ), nullptr ) << "nothing ran";
    }
    // The link pointed into elsewhere; no file there means the host did not create its lock
    // through the link.
    EXPECT_FALSE( std::filesystem::exists( elsewhere.Path() / "lock" ) ) << "no lock file is made through the link";
}

TEST_F( EngineHost, AGameOnAPlayersFolderThatCannotBeWrittenSaysSoAndRunsNothing )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"ReadOnly\" )\n" );
    // While unwritable is in scope, the run must end with 4 and report that the folder cannot be
    // written.
    const testsupport::CReadOnlyFolder unwritable( myDocuments.Path() );
    const CHostRun run( { "--headless", "--passes", "2" } );
    EXPECT_EQ( run.exitCode, 4 ) << run.err;
    EXPECT_NE( run.err.find( "[ERROR] The player's folder \"" + myDocuments.Path().string() + "\" cannot be written (" ),
               std::string::npos )
        << run.err;
    // The "Move away" advice belongs to the lock-path cases and must not appear for a folder that
    // cannot be written.
    EXPECT_EQ( run.err.find( "Move away" ), std::string::npos ) << run.err;
    EXPECT_EQ( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "ReadOnly" ), nullptr ) << "nothing ran";
}

// A player's folder inside the game's data would mix the player's files with the game's: the
// game says so and runs nothing, a replay neither. The bundle itself as the player's folder (a
// program in ~/.local/bin with the default folder) runs.
TEST_F( EngineHost, APlayersFolderInsideTheGamesDataIsRefusedAtStartTheBundleItselfIsNot )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Mixed\" )\n" );
    // A player's folder under the bundle's data folder.
    const std::string saves = ( myBundle.Path() / "data" / "saves" ).string();
    {
        const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", saves.c_str() );
        // Both a normal headless run and a replay are refused with 4; r.xml is never written, so
        // the folder is checked before the replay would be read.
        for( const std::vector<std::string>& args :
             { std::vector<std::string>{ "--headless", "--passes", "2" }, std::vector<std::string>{ "--replay", "r.xml" } } )
        {
            const CHostRun run( args );
            EXPECT_EQ( run.exitCode, 4 ) << run.err;
            EXPECT_NE( run.err.find( "[ERROR] The game cannot start: the player's folder \"" + saves +
                                     "\" lies inside the game's data \"" + myBundle.Path().string() +
                                     "/data\", so the player's files could not be told from the game's. Choose" ),
                       std::string::npos )
                << run.err;
        }
        EXPECT_EQ( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Mixed" ), nullptr ) << "nothing ran";
    }
    // The bundle folder itself as the player's folder is not inside its data folder, so this run
    // ends with 0 and starts "Mixed".
    const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", myBundle.Path().c_str() );
    const CHostRun run( { "--headless", "--passes", "2" } );
    EXPECT_EQ( run.exitCode, 0 ) << run.err;
    EXPECT_NE( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Mixed" ), nullptr );
}

TEST_F( EngineHost, HelpAndBadArgumentsRunNothing )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const CHostRun help( { "--help" } );
    EXPECT_EQ( help.exitCode, 0 );
    // Help goes to standard output and lists each option with its argument, and the run ends with
    // 0.
    EXPECT_NE( help.out.find( "--script FILE" ), std::string::npos );
    EXPECT_NE( help.out.find( "--passes N" ), std::string::npos );
    EXPECT_NE( help.out.find( "--events FILE" ), std::string::npos );
    EXPECT_NE( help.out.find( "--headless" ), std::string::npos );
    EXPECT_NE( help.out.find( "--capture DIR" ), std::string::npos );
    EXPECT_NE( help.out.find( "--frames N" ), std::string::npos );
    EXPECT_NE( help.out.find( "--capture-every K" ), std::string::npos );

    const CHostRun bad( { "--passes", "many" } );
    // A bad value ends with 2 and prints usage on standard error.
    EXPECT_EQ( bad.exitCode, 2 );
    EXPECT_NE( bad.err.find( "Usage: quillo" ), std::string::npos );
}

TEST( EngineHostBundle, TheBundledStartUpScriptRunsWithoutErrors )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // The test environment points QUILLO_BUNDLE at the repository's bundle. The script starts
    // tasks that run until quit, so the run is bounded by a pass count.
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // The bundled script starts tasks that run until quit, so 30 passes bound the run; no line of
    // its standard error may be an error.
    const CHostRun run( { "--headless", "--passes", "30" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( run.err.find( "[ERROR]" ), std::string::npos ) << run.err;
}

// The shared libraries a run of the game program loads, as the dynamic loader reports them
// ("calling init: /lib/.../libEGL_mesa.so.0"), and the run's exit status.
struct CProgramLibraries
{
    // Launches the built program, not the host function, so the loader can report what the program
    // itself loads.
    CProgramLibraries( std::vector<std::string> args, const testsupport::CTempFolder& documents )
    {
        std::vector<std::string> environment;
        for( char** entry = environ; *entry != nullptr; ++entry )
        {
            const std::string variable = *entry;
            // The name is the text before the first '='; an entry without '=' is taken whole.
            const std::string name = variable.substr( 0, variable.find( '=' ) );
            // These variables are dropped and then set below or left unset; without DISPLAY and
            // WAYLAND_DISPLAY the child has no display to use.
            if( name != "QUILLO_DOCUMENTS" && name != "ASAN_OPTIONS" && name != "LD_DEBUG" && name != "DISPLAY" &&
                name != "WAYLAND_DISPLAY" )
                environment.push_back( variable );
        }
        environment.push_back( "QUILLO_DOCUMENTS=" + documents.Path().string() );
        // The null backend of OpenAL Soft, so the child opens no audio device.
        environment.push_back( "ALSOFT_DRIVERS=null" );
        environment.push_back( "ASAN_OPTIONS=detect_leaks=0" );
        // Makes the glibc dynamic loader report the libraries it loads into the child's output.
        environment.push_back( "LD_DEBUG=libs" );
        // QUILLO_PROGRAM is placed first, as the program to run and its argv[0].
        args.insert( args.begin(), QUILLO_PROGRAM );
        exitCode = testsupport::RunProgram( args, environment, output );
    }

    // True when a loader "calling init: " line contains "/" followed by the name; for example,
    // "calling init: /lib/x86_64-linux-gnu/libc.so.6" matches "libc.so".
    bool Loaded( const std::string& library ) const
    {
        std::istringstream lines( output );
        for( std::string line; std::getline( lines, line ); )
            if( line.find( "calling init: " ) != std::string::npos && line.find( "/" + library ) != std::string::npos )
                return true;
        return false;
    }

    int exitCode;
    std::string output;
};

// The music decoder's libraries (FFmpeg's) come with the first music played, and the renderer
// (Mesa's EGL) only with a run that draws pictures.
TEST( EngineHostStart, LoadsTheMusicDecoderAndTheRendererOnlyWhereARunNeedsThem )
{
    testsupport::CTempFolder documents;
    const std::string quit = documents.Write( "quit.txt", "quit\n" ).string();
    const std::string frames = ( documents.Path() / "frames" ).string();
    // Two folders above this source file, then quillo_full/data/recordings.
    const std::string recording =
        ( std::filesystem::path( __FILE__ ).parent_path().parent_path() / "quillo_full/data/recordings/level01_tap_only.xml" )
            .string();
    // The exit code the replay cases below are expected to end with when --frames 5 stops them.
    const int unfinished = 3;
    struct Case { const char* why; std::vector<std::string> args; int exitCode; bool renderer; };
    const Case cases[] = {
        { "the options", { "--help" }, 0, false },
        { "a headless run, which plays no music", { "--headless", "--script", quit }, 0, false },
        { "a replay", { "--replay", recording, "--frames", "5" }, unfinished, false },
        { "a replay saving its frames", { "--replay", recording, "--frames", "5", "--capture", frames }, unfinished,
          true },
    };
    for( const Case& c : cases )
    {
        const CProgramLibraries run( c.args, documents );
        // If the loader reported nothing, the absence checks below would pass for the wrong
        // reason; libc must show up in every run.
        ASSERT_TRUE( run.Loaded( "libc.so" ) ) << c.why << ": the loader reports what it loads\n" << run.output;
        EXPECT_EQ( run.exitCode, c.exitCode ) << c.why << "\n" << run.output;
        // No case plays music, so none may load libavcodec; of these cases, only the one saving
        // frames may load Mesa's EGL.
        EXPECT_FALSE( run.Loaded( "libavcodec.so" ) ) << c.why;
        EXPECT_EQ( run.Loaded( "libEGL_mesa.so" ), c.renderer ) << c.why;
    }
}

} // namespace
