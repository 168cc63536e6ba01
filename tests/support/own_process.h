#ifndef QUILLO_TESTS_SUPPORT_OWN_PROCESS_H
#define QUILLO_TESTS_SUPPORT_OWN_PROCESS_H

#include <string>
#include <vector>

namespace testsupport {

/// Runs the program args[0] (a path) with the arguments args[1..] and exactly the variables
/// environment ("NAME=value"). Returns its exit status (-1 when it could not start or did not
/// exit normally) and everything it wrote to standard output and error, interleaved. SIGXFSZ
/// starts at its default action there (ending the program), whatever this process does with it.
int RunProgram( const std::vector<std::string>& args, const std::vector<std::string>& environment,
                std::string& output );

/// For a test of what a process does only once (OpenAL reads its settings at its first call,
/// the GL set-up runs once, a host run keeps the engine's singletons): runs the current test
/// again, alone, in a new process of this program started with the environment the test
/// began with, and reports that run's failures (with its output) as failures here. Returns
/// true in the first process, whose test body then returns at once; false in the new process,
/// where the body runs. Call it first in the body:
///     if( testsupport::RanInOwnProcess() )
///         return;
bool RanInOwnProcess();
/// RanInOwnProcess, the new process started from program (this program's file under another
/// name or in another folder) instead of this program's own file.
bool RanInOwnProcess( const std::string& program );

} // namespace testsupport

#endif
