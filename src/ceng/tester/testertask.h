#ifndef CENG_TESTER_TESTERTASK_H
#define CENG_TESTER_TESTERTASK_H

#include <string>

#include "ceng/tasks/task.h"

namespace ceng {
namespace tester {

/// The task type "unittest": starting it runs every registered self-test once, in
/// registration order, and reports a verdict per test and one for the whole run. Its start
/// then fails on purpose, so the kernel parks it and never updates it; start another to run
/// the tests again.
///
/// The verdicts go to the engine's debug stream (ceng::CLogDummy), which shows nothing.
/// To see them, set the environment variable QUILLO_SELFTEST_VERDICTS to 1 (it is read at
/// each run): each verdict then becomes a ceng::CLog line ("CSmartPtrTest [OK]",
/// "<name> [FAILED] <file>: <reason>", then "Self-tests: all passed" or
/// "Self-tests: some failed").
class CTesterTask : public CTask
{
public:
    /// Runs the tests; returns false, so the kernel parks the task.
    bool Start() override;
    /// Does nothing.
    void Update() override;

    /// Runs every registered test, re-reading the count before each, and reports the
    /// verdicts. A failing test does not stop the run.
    void RunTests();

private:
    // Hands one verdict line to ceng::CLog when toLog, otherwise to the debug stream.
    static void Report( const std::string& line, bool toLog );
};

} // namespace tester
} // namespace ceng

#endif
