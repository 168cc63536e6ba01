#ifndef QUILLO_TESTS_VO_GAME_PROGRAM_H
#define QUILLO_TESTS_VO_GAME_PROGRAM_H

// The game program itself (QUILLO_PROGRAM) in a process of its own, with nothing of the test's
// but what its environment says, and waited for.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

/// This process's environment with each "NAME=value" of changes in place of its NAME (added
/// when missing); a change of "NAME" alone takes NAME out.
inline std::vector<std::string> EnvironmentWith( const std::vector<std::string>& changes )
{
    const auto nameOf = []( const std::string& entry ) { return entry.substr( 0, entry.find( '=' ) ); };
    std::vector<std::string> env;
    for( char** entry = environ; *entry != nullptr; ++entry )
    {
        bool changed = false;
        for( const std::string& change : changes )
            changed = changed || nameOf( change ) == nameOf( *entry );
        if( !changed )
            env.push_back( *entry );
    }
    for( const std::string& change : changes )
        if( change.find( '=' ) != std::string::npos )
            env.push_back( change );
    return env;
}

/// Starts the game program with args (after its name) and exactly the environment env; its
/// standard error goes to the file errors unless that is "". The process, or 0 when it could
/// not be started.
inline pid_t StartGame( const std::vector<std::string>& args, const std::vector<std::string>& env,
                        const std::string& errors )
{
    std::vector<std::string> all = { QUILLO_PROGRAM };
    all.insert( all.end(), args.begin(), args.end() );
    std::vector<std::string> entries = env;
    std::vector<char*> argv, envp;
    for( std::string& arg : all )
        argv.push_back( arg.data() );
    argv.push_back( nullptr );
    for( std::string& entry : entries )
        envp.push_back( entry.data() );
    envp.push_back( nullptr );
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init( &actions );
    if( !errors.empty() )
        posix_spawn_file_actions_addopen( &actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
    pid_t child = 0;
    const bool started = posix_spawn( &child, QUILLO_PROGRAM, &actions, nullptr, argv.data(), envp.data() ) == 0;
    posix_spawn_file_actions_destroy( &actions );
    return started ? child : 0;
}

/// Waits up to limit for child to end: its wait status, or -1 after killing it when it did not
/// end.
inline int WaitForEnd( pid_t child, std::chrono::milliseconds limit )
{
    const auto endBy = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t ended = 0;
    while( ( ended = waitpid( child, &status, WNOHANG ) ) == 0 && std::chrono::steady_clock::now() < endBy )
        std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
    if( ended != 0 )
        return status;
    kill( child, SIGKILL );
    waitpid( child, &status, 0 );
    return -1;
}

} // namespace testsupport

#endif
