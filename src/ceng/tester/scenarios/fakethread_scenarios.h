#ifndef CENG_TESTER_SCENARIOS_FAKETHREAD_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_FAKETHREAD_SCENARIOS_H

// Cooperative-thread scenarios that do not step the scheduler, so they disturb no thread of
// a running program. Each returns "" when every check held, or the first failed check.

#include <string>

namespace ceng {
namespace test {

/// Running threads order before paused ones (never started, or paused after starting),
/// paused ones before dead ones, and anything before a dead thread; a stopped thread stays
/// dead when started again. The threads are stopped at the end, for the scheduler to delete.
std::string FakeThreadStatesScenario();

/// The self-test "CFakeThreadTest"; 0 when the scenario held.
int CFakeThreadTest();

} // namespace test
} // namespace ceng

#endif
