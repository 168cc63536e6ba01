#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ceng/taskfactory.h"
#include "ceng/tester/tester.h"
#include "platform/folder_lock.h"
#include "support/own_process.h"
#include "support/probe_task.h"
#include "support/queued_events.h"
#include "support/temp_folder.h"
#include "vo/vo_enginehost.h"

namespace {

const ceng::CTaskRegisterer<testsupport::CProbeTask> probe_type( "host_probe" );

// Drains the event queue every pass and notes what it found: "pass 2: motion 5 6 rel 0 0".
class CQueueProbe : public ceng::CTask
{
public:
    void Update() override
    {
        ++myPass;
        for( const std::string& record : testsupport::DrainQueue() )
            Seen().push_back( "pass " + std::to_string( myPass ) + ": " + record );
    }
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    int myPass = 0;
};

const ceng::CTaskRegisterer<CQueueProbe> queue_probe_type( "queue_probe" );

// Puts the program name before args and returns argv for them (null-terminated); args must
// outlive it.
std::vector<char*> CommandLine( std::vector<std::string>& args )
{
    args.insert( args.begin(), "quillo" );
    std::vector<char*> argv;
    for( std::string& arg : args )
        argv.push_back( arg.data() );
    argv.push_back( nullptr );
    return argv;
}

// Reads a command line (without the program name) into host options.
struct CParsedOptions
{
    explicit CParsedOptions( std::vector<std::string> args )
    {
        std::vector<char*> argv = CommandLine( args );
        ok = VoParseHostOptions( static_cast<int>( args.size() ), argv.data(), options, error );
    }

    bool ok;
    VoHostOptions options;
    std::string error;
};

// Runs the host on a command line and keeps what it wrote.
struct CHostRun
{
    explicit CHostRun( std::vector<std::string> args )
    {
        std::vector<char*> argv = CommandLine( args );
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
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
    myBundle.Write( "s.txt", "starttask(\"nosuch\")\nquit\n" );
    const CHostRun run( { "--script", "s.txt" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( run.err, "[ERROR] Trying to start a task nosuch that doesn't exist.\n" );
}

TEST_F( EngineHost, AScriptThatIsNoReadableFileIsReportedWithWhereItWasLookedFor )
{
    if( testsupport::RanInOwnProcess() )
        return;
    std::filesystem::create_directories( myBundle.Path() / "scripts" );
    const std::string bundle = myBundle.Path().string();
    struct Case
    {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        { "missing.txt", "[ERROR] The start-up script missing.txt does not exist in the bundle folder " + bundle
                             + " (QUILLO_BUNDLE chooses another) nor in the current folder.\n" },
        { "scripts", "[ERROR] The start-up script scripts is a folder, not a file (" + bundle + "/scripts).\n" },
        { bundle + "/scripts", "[ERROR] The start-up script " + bundle + "/scripts is a folder, not a file (" + bundle
                                   + "/scripts).\n" },
        { "/nonexistent/s.txt", "[ERROR] The start-up script /nonexistent/s.txt does not exist.\n" },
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
    const CHostRun run( { "--headless", "--script", "s.txt", "--frames", "5" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_NE( run.err.find( "[ERROR] Task gfxtest not started" ), std::string::npos ) << run.err;
}

TEST_F( EngineHost, StopsAfterTheAskedNumberOfPasses )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Forever\" )\n" );
    const CHostRun run( { "--passes", "3" } );
    EXPECT_EQ( run.exitCode, 0 );
    const auto* task = dynamic_cast<testsupport::CProbeTask*>(
        ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Forever" ) );
    ASSERT_NE( task, nullptr );
    EXPECT_EQ( task->Count( "update" ), 3 );
}

TEST_F( EngineHost, EventsFileRecordsReachTheQueueBeforeTheirPass )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"queue_probe\" )\n" );
    const std::string events = myBundle.Write( "events.txt", "p2 motion 5 6\np3 key_down 0 0 32\np3 quit\n" ).string();
    const CHostRun run( { "--events", events, "--passes", "5" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( CQueueProbe::Seen(), ( std::vector<std::string>{ "pass 2: motion 5 6 rel 0 0", "pass 3: quit",
                                                                 "pass 3: key_down 32 scan 0 mod 0 char 32" } ) );
}

TEST_F( EngineHost, AMissingEventsFileIsReportedWithAFailure )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myBundle.Write( "autoexec.txt", "starttask( \"host_probe\", \"Forever\" )\n" );
    const CHostRun run( { "--events", "/nonexistent/events.txt", "--passes", "1" } );
    EXPECT_EQ( run.exitCode, 1 );
    EXPECT_NE( run.err.find( "[ERROR] Input script /nonexistent/events.txt could not be opened." ), std::string::npos ) << run.err;
}

TEST_F( EngineHost, UnitTestTaskPrintsOneOkLinePerCoreSelfTestWhenAsked )
{
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    testsupport::CScopedEnv verdicts( "QUILLO_SELFTEST_VERDICTS", "1" );
    myBundle.Write( "s.txt", "starttask(\"unittest\")\nquit\n" );
    const CHostRun run( { "--script", "s.txt" } );
    EXPECT_EQ( run.exitCode, 0 );

    const ceng::tester::CTester* tester = ceng::tester::CTester::GetSingletonPtr();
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
        const platform::CFolderLock first( myDocuments.Path().string() ); // the game already running
        ASSERT_TRUE( first.IsHeld() );
        const CHostRun second( { "--headless", "--passes", "2" } );
        EXPECT_EQ( second.exitCode, 4 );
        EXPECT_NE( second.err.find( "[ERROR] Another game is already running on the player's folder " +
                                    myDocuments.Path().string() ),
                   std::string::npos )
            << second.err;
        EXPECT_EQ( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Second" ), nullptr ) << "nothing ran";
    }

    // The first game has ended (or crashed: the system drops its lock either way).
    const CHostRun next( { "--headless", "--passes", "2" } );
    EXPECT_EQ( next.exitCode, 0 ) << next.err;
    EXPECT_NE( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Second" ), nullptr );
    EXPECT_TRUE( platform::CFolderLock( myDocuments.Path().string() ).IsHeld() ) << "the run let it go";
}

TEST_F( EngineHost, HelpAndBadArgumentsRunNothing )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const CHostRun help( { "--help" } );
    EXPECT_EQ( help.exitCode, 0 );
    EXPECT_NE( help.out.find( "--script FILE" ), std::string::npos );
    EXPECT_NE( help.out.find( "--passes N" ), std::string::npos );
    EXPECT_NE( help.out.find( "--events FILE" ), std::string::npos );
    EXPECT_NE( help.out.find( "--headless" ), std::string::npos );
    EXPECT_NE( help.out.find( "--capture DIR" ), std::string::npos );
    EXPECT_NE( help.out.find( "--frames N" ), std::string::npos );
    EXPECT_NE( help.out.find( "--capture-every K" ), std::string::npos );

    const CHostRun bad( { "--passes", "many" } );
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
    const CHostRun run( { "--headless", "--passes", "30" } );
    EXPECT_EQ( run.exitCode, 0 );
    EXPECT_EQ( run.err.find( "[ERROR]" ), std::string::npos ) << run.err;
}

} // namespace
