#ifndef QUILLO_TESTS_SUPPORT_TEST_ISOLATION_H
#define QUILLO_TESTS_SUPPORT_TEST_ISOLATION_H

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// Puts the process-wide state every test may touch back as it found it, so that a test
/// program passes run whole as well as one test per process. Before each test: notes the
/// environment, the current folder, the engine's global clock, the screen direction and the
/// graphics camera, and points the player's folder ($QUILLO_DOCUMENTS) at a fresh empty
/// folder of the test's own; when an earlier test ran in the process, first deletes the tasks
/// it started by name, ends its cooperative threads and deletes the engine's kernel, the
/// desktop with its widgets, the graphics device record and the application timer (the next
/// use makes fresh ones).
/// After each test: restores what it noted, empties the event queue and removes the test's
/// folder. Installed by the test programs' main.
class CTestIsolation : public ::testing::EmptyTestEventListener
{
public:
    CTestIsolation();
    ~CTestIsolation() override;

    void OnTestStart( const ::testing::TestInfo& test ) override;
    void OnTestEnd( const ::testing::TestInfo& test ) override;

    /// The environment ("NAME=value" each) as the running test began, before its folder was
    /// set; the process's environment when no test runs.
    static std::vector<std::string> EnvironmentAtStart();

    /// Adds a call that ends what the game or the shell keeps process-wide, for the programs
    /// that link them. Before each test after the first it runs once the earlier test's tasks
    /// are deleted, and before its cooperative threads, the kernel, the desktop and the
    /// application timer go. Call from a static initialiser.
    static void AddLeftoverCleanup( void ( *cleanup )() );

    /// What a test start does when an earlier test of the process ran: deletes the started
    /// tasks, runs the calls AddLeftoverCleanup added, then deletes the cooperative threads,
    /// the kernel, the desktop, the device record and the application timer.
    static void EndLeftoverTasks();

private:

    struct SImpl;
    std::unique_ptr<SImpl> myImpl;
};

} // namespace testsupport

#endif
