#include "support/own_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_isolation.h"

namespace testsupport {

namespace {

// Set in the new process to the name of the test it runs.
const char* const own_process_variable = "QUILLO_TEST_OWN_PROCESS";

// Variables of the first process's run that must not reach the new one: a shard's share of
// the tests (the new process runs exactly one) and the report file of the whole run.
bool IsLeftOut( const std::string& entry )
{
    for( const char* name : { "GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX=", "GTEST_SHARD_STATUS_FILE=", "GTEST_OUTPUT=",
                              "QUILLO_TEST_OWN_PROCESS=" } )
        if( entry.compare( 0, std::string( name ).size(), name ) == 0 )
            return true;
    return false;
}

} // namespace

int RunProgram( const std::vector<std::string>& args, const std::vector<std::string>& environment, std::string& output )
{
    int pipeEnds[ 2 ];
    if( pipe( pipeEnds ) != 0 )
    {
        output = "no pipe for the new process";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init( &actions );
    posix_spawn_file_actions_adddup2( &actions, pipeEnds[ 1 ], 1 );
    posix_spawn_file_actions_adddup2( &actions, pipeEnds[ 1 ], 2 );
    posix_spawn_file_actions_addclose( &actions, pipeEnds[ 0 ] );
    posix_spawn_file_actions_addclose( &actions, pipeEnds[ 1 ] );
    std::vector<char*> argv;
    for( const std::string& arg : args )
        argv.push_back( const_cast<char*>( arg.c_str() ) );
    argv.push_back( nullptr );
    std::vector<char*> envp;
    for( const std::string& entry : environment )
        envp.push_back( const_cast<char*>( entry.c_str() ) );
    envp.push_back( nullptr );
    // The new process meets a file-size limit as a program started from a shell does: the
    // ignored SIGXFSZ of this one (the game's writers ignore it) is not handed on, so a game
    // run there must ignore it itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init( &attributes );
    sigset_t defaults;
    sigemptyset( &defaults );
    sigaddset( &defaults, SIGXFSZ );
    posix_spawnattr_setsigdefault( &attributes, &defaults );
    posix_spawnattr_setflags( &attributes, POSIX_SPAWN_SETSIGDEF );
    pid_t child = -1;
    const int spawned = posix_spawn( &child, argv[ 0 ], &actions, &attributes, argv.data(), envp.data() );
    posix_spawnattr_destroy( &attributes );
    posix_spawn_file_actions_destroy( &actions );
    close( pipeEnds[ 1 ] );
    char buffer[ 4096 ];
    for( ssize_t got; ( got = read( pipeEnds[ 0 ], buffer, sizeof( buffer ) ) ) != 0; )
        if( got > 0 )
            output.append( buffer, size_t( got ) );
        else if( errno != EINTR )
            break;
    close( pipeEnds[ 0 ] );
    if( spawned != 0 )
    {
        output = "the new process could not be started";
        return -1;
    }
    int status = 0;
    while( waitpid( child, &status, 0 ) < 0 && errno == EINTR )
    {
    }
    return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
}

bool RanInOwnProcess()
{
    return RanInOwnProcess( "/proc/self/exe" );
}

bool RanInOwnProcess( const std::string& program )
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string( test->test_suite_name() ) + "." + test->name();
    const char* running = std::getenv( own_process_variable );
    if( running != nullptr && name == running )
        return false;

    std::vector<std::string> environment;
    for( const std::string& entry : CTestIsolation::EnvironmentAtStart() )
        if( !IsLeftOut( entry ) )
            environment.push_back( entry );
    environment.push_back( std::string( own_process_variable ) + "=" + name );
    std::string output;
    const int status = RunProgram( { program, "--gtest_filter=" + name, "--gtest_color=no" }, environment, output );
    EXPECT_EQ( status, 0 ) << "the test failed in its own process:\n" << output;
    EXPECT_NE( output.find( "[  PASSED  ] 1 test." ), std::string::npos )
        << "the test did not run in its own process:\n" << output;
    return true;
}

} // namespace testsupport
