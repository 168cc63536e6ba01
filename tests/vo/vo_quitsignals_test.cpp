// Ctrl+C and a kill end the game as closing its window does: the handlers only take note, the
// main loop quits normally, and the player's progress file is left as it was. When the engine
// does not come back from a pass (a level's scripts keep it busy), a watchdog ends the game a
// second after the signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_files.h"
#include "game_program.h"
#include "support/temp_folder.h"
#include "vo/vo_quitsignals.h"

namespace {

std::string ReadFile( const std::filesystem::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST( QuitSignals, ASignalIsNotedAndTheFormerHandlerComesBack )
{
    struct sigaction before = {};
    sigaction( SIGINT, nullptr, &before );
    {
        CQuitSignals signals;
        EXPECT_FALSE( CQuitSignals::IsQuitAsked() );
        raise( SIGINT ); // caught: the test goes on
        EXPECT_TRUE( CQuitSignals::IsQuitAsked() );
    }
    struct sigaction after = {};
    sigaction( SIGINT, nullptr, &after );
    EXPECT_EQ( after.sa_handler, before.sa_handler );
    // A new watch starts with no quit noted.
    CQuitSignals again;
    EXPECT_FALSE( CQuitSignals::IsQuitAsked() );
}

// The game program headless from the title, in a process of its own; its frames go to a
// capture folder, so the test sees that it runs.
class QuitSignalRun : public ::testing::Test
{
protected:
    pid_t Start( const std::filesystem::path& frames )
    {
        return Spawn( { "--headless", "--capture", frames.string(), "--capture-every", "30" }, "" );
    }

    // The game program with args and no sound device; its standard error goes to the file
    // errors unless "".
    pid_t Spawn( const std::vector<std::string>& programArgs, const std::string& errors )
    {
        // The end is timed: a sanitizer build's leak scan at exit is left out.
        const std::vector<std::string> env = testsupport::EnvironmentWith(
            { "QUILLO_DOCUMENTS=" + myDocuments.Path().string(), "QUILLO_NO_SCORES=1", "ALSOFT_DRIVERS=null",
              "ASAN_OPTIONS=detect_leaks=0" } );
        return testsupport::StartGame( programArgs, env, errors );
    }

    testsupport::CTempFolder myFolder;
    testsupport::CTempFolder myDocuments;
};

TEST_F( QuitSignalRun, HeadlessGameEndsNormallyWithinASecondOfTheSignalAndKeepsTheProgressFile )
{
    const std::string progress = "<LevelList>\n<Level position=\"1\" filename=\"data/levels/level01.xml\">\n"
                                 "</Level>\n</LevelList>\n";
    const std::filesystem::path progressFile = myDocuments.Write( "dataplayer_level_list.xml", progress );
    myDocuments.Write( "havePrintedINTRO", "" );

    for( int signal : { SIGINT, SIGTERM } )
    {
        const std::filesystem::path frames = myFolder.Path() / ( "frames" + std::to_string( signal ) );
        const pid_t child = Start( frames );
        ASSERT_GT( child, 0 );
        // Running: the title has presented frames.
        const auto startBy = std::chrono::steady_clock::now() + std::chrono::seconds( 120 );
        while( !std::filesystem::exists( frames / "frame_0060.png" ) && std::chrono::steady_clock::now() < startBy )
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
        ASSERT_TRUE( std::filesystem::exists( frames / "frame_0060.png" ) ) << "the game did not run";

        kill( child, signal );
        const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds( 1 );
        int status = 0;
        pid_t ended = 0;
        while( ( ended = waitpid( child, &status, WNOHANG ) ) == 0 && std::chrono::steady_clock::now() < endBy )
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        if( ended == 0 )
        {
            kill( child, SIGKILL );
            waitpid( child, &status, 0 );
            ADD_FAILURE() << "signal " << signal << ": the game ran on for over a second";
            continue;
        }
        ASSERT_TRUE( WIFEXITED( status ) ) << "signal " << signal << ": the game was killed by it";
        EXPECT_EQ( WEXITSTATUS( status ), 0 ) << "signal " << signal;
        EXPECT_EQ( ReadFile( progressFile ), progress ) << "signal " << signal;
    }
}

// A level whose start-up script queues thousands of repeating timers, each running a line of
// explosions at every step, on a slab under the ball: 12,000 commands a step, which would hold
// the engine in one pass for seconds. First the script names a time that is no number, so the
// log shows that the level's scripts run (the line's length alone is charged within a step's
// calls, so its first piece runs).
std::string BusyLevel()
{
    std::string line = "SetTimeout(busy, 1e9)";
    const std::string blasts = "Game::PhysicsAddExplosion(0, 0, 100, 1); Game::PhysicsAddExplosion(0, 0, 100, 1); "
                               "Game::PhysicsAddExplosion(0, 0, 100, 1); Game::PhysicsAddExplosion(0, 0, 100, 1)";
    for( int i = 0; i < 3000; ++i )
        line += "; SetTimeout(\"" + blasts + "\", 1, 1)";
    return "<Level version=\"1.6.1\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>" + line +
           "</ExecuteScript></OnEvent></Events>"
           "<World><Bodies>"
           "<Body><Position x=\"0\" y=\"0\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"0\">"
           "<Density>1</Density><Radius>0.75</Radius></Shape></Shapes>"
           "<Gfx type=\"file\"><GameSpecificData>da_ball</GameSpecificData>"
           "<GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx></Body>"
           "<Body><Position x=\"0\" y=\"5\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"1\">"
           "<Density>0</Density></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>slab</GameSpecificData></Gfx>"
           "</Body></Bodies></World></Level>";
}

// Its scripts pass what one step may run, so they are stopped and the level plays on without
// them: the engine never stays busy, and a signal ends the game as on any level.
TEST_F( QuitSignalRun, AGameWhoseLevelWouldKeepTheEngineBusyEndsAsOnAnyLevel )
{
    const std::string progress = "<LevelList>\n<Level position=\"1\" filename=\"data/levels/level01.xml\">\n"
                                 "</Level>\n</LevelList>\n";
    const std::filesystem::path progressFile = myDocuments.Write( "dataplayer_level_list.xml", progress );
    const std::filesystem::path level = myFolder.Write( "busy.xml", BusyLevel() );
    // The bundle's start-up script, but straight into the level.
    const std::string script = ReadFile( std::filesystem::path( platform::BundleFolder() ) / "autoexec.txt" );
    const std::string title = "starttask( \"quillo\", \"Game\", 100, \"Menu\" )";
    ASSERT_NE( script.find( title ), std::string::npos );
    const std::filesystem::path start = myFolder.Write(
        "busy_autoexec.txt",
        script.substr( 0, script.find( title ) ) + "starttask( \"quillo\", \"Game\", 100, \"Game\", \"" + level.string() + "\" )\n" );

    for( int signal : { SIGTERM, SIGINT } )
    {
        const std::filesystem::path errors = myFolder.Path() / ( "errors" + std::to_string( signal ) + ".txt" );
        const pid_t child = Spawn( { "--headless", "--script", start.string() }, errors.string() );
        ASSERT_GT( child, 0 );
        const auto startBy = std::chrono::steady_clock::now() + std::chrono::seconds( 120 );
        while( ReadFile( errors ).find( "SetTimeout(\"busy\", 1e9): the time \"1e9\" is no number" ) == std::string::npos &&
               std::chrono::steady_clock::now() < startBy )
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
        ASSERT_NE( ReadFile( errors ).find( "[WARNING] Level \"" + level.string() + "\": SetTimeout(\"busy\", 1e9)" ),
                   std::string::npos )
            << "the level's scripts did not run:\n" << ReadFile( errors );
        while( ReadFile( errors ).find( "the level's scripts are stopped" ) == std::string::npos &&
               std::chrono::steady_clock::now() < startBy )
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
        ASSERT_NE( ReadFile( errors ).find( "the level's scripts are stopped" ), std::string::npos )
            << "the level's scripts ran on:\n" << ReadFile( errors );
        // Well into the steps after.
        std::this_thread::sleep_for( std::chrono::milliseconds( 500 ) );

        const auto signalled = std::chrono::steady_clock::now();
        kill( child, signal );
        const int status = testsupport::WaitForEnd( child, std::chrono::seconds( 10 ) );
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now() - signalled ).count();
        ASSERT_NE( status, -1 ) << "signal " << signal << ": the game ran on for 10 s";
        // A sanitized process's end (hundreds of MB to unmap) on a loaded machine takes seconds.
        EXPECT_LT( tookMs, 5000 ) << "signal " << signal;
        ASSERT_TRUE( WIFEXITED( status ) ) << "signal " << signal << ": the game was killed by it";
        EXPECT_EQ( WEXITSTATUS( status ), 0 ) << "signal " << signal;
        EXPECT_EQ( ReadFile( errors ).find( "[ERROR] The game did not end within a second of being asked to quit" ),
                   std::string::npos )
            << "signal " << signal;
        EXPECT_EQ( ReadFile( progressFile ), progress ) << "signal " << signal;
    }
}

// The watchdog of a quit the player asked for another way (the window's close button): the
// process ends when the quit has not ended it in time, and lives on when it has.
TEST( QuitSignals, ADeadlineStartedEndsTheProcessOnlyWhenTheQuitOverruns )
{
    EXPECT_EXIT(
        {
            CQuitSignals signals;
            signals.StartDeadline();
            std::this_thread::sleep_for( std::chrono::seconds( 5 ) );
            std::_Exit( 0 );
        },
        ::testing::ExitedWithCode( CQuitSignals::exit_quit_overdue ), "did not end within a second" );
    const auto began = std::chrono::steady_clock::now();
    {
        CQuitSignals signals;
        signals.StartDeadline();
    }
    std::this_thread::sleep_for( std::chrono::milliseconds( CQuitSignals::quit_deadline_ms + 200 ) );
    EXPECT_GE( std::chrono::steady_clock::now() - began, std::chrono::milliseconds( CQuitSignals::quit_deadline_ms ) )
        << "still running after the deadline of a quit that ended in time";
}

// Once the game's own end is done, only its teardown left, the deadline covers that too: a
// teardown still going at the deadline is cut short, quietly, with the game's own status.
TEST( QuitSignals, ATeardownPastTheDeadlineEndsWithTheGamesOwnStatus )
{
    EXPECT_EXIT(
        {
            {
                CQuitSignals signals;
                signals.StartDeadline();
                signals.EndTeardownByDeadline( 3 );
            }
            // A teardown that would take seconds.
            std::this_thread::sleep_for( std::chrono::seconds( 5 ) );
            std::_Exit( 0 );
        },
        ::testing::ExitedWithCode( 3 ), "" );
}

} // namespace
