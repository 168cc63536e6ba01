// Ctrl+C and a kill end the game as closing its window does: the handlers only take note, the
// main loop quits normally, and the player's progress file is left as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "vo/vo_quitsignals.h"

extern char** environ;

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
        std::vector<std::string> env;
        for( char** entry = environ; *entry != nullptr; ++entry )
            if( std::strncmp( *entry, "QUILLO_DOCUMENTS=", 17 ) != 0 && std::strncmp( *entry, "ASAN_OPTIONS=", 13 ) != 0 )
                env.push_back( *entry );
        env.push_back( "QUILLO_DOCUMENTS=" + myDocuments.Path().string() );
        env.push_back( "QUILLO_NO_SCORES=1" );
        env.push_back( "ALSOFT_DRIVERS=null" );
        // The end is timed: a sanitizer build's leak scan at exit is left out.
        env.push_back( "ASAN_OPTIONS=detect_leaks=0" );
        std::vector<std::string> args = { QUILLO_PROGRAM, "--headless", "--capture", frames.string(), "--capture-every", "30" };
        std::vector<char*> argv, envp;
        for( std::string& arg : args )
            argv.push_back( arg.data() );
        argv.push_back( nullptr );
        for( std::string& entry : env )
            envp.push_back( entry.data() );
        envp.push_back( nullptr );
        pid_t child = 0;
        return posix_spawn( &child, QUILLO_PROGRAM, nullptr, nullptr, argv.data(), envp.data() ) == 0 ? child : 0;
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

} // namespace
