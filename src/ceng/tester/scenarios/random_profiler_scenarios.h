#ifndef CENG_TESTER_SCENARIOS_RANDOM_PROFILER_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_RANDOM_PROFILER_SCENARIOS_H

// Scenarios of the random numbers and the profiler's handler slot. Each returns "" when every
// check held, or the first failed check.

#include <string>

#include "ceng/utils/profiler/profiler.h"

namespace ceng {
namespace test {

/// 2000 draws each of Random and TemplateRandom<int, LGMRandom> over sample ranges stay in
/// the range and reach both ends. Draws from the generators as they stand, so the caller
/// chooses the seed.
std::string RandomRangesScenario();

/// A profile handler that installs itself for its lifetime and puts back the handler it
/// found; it keeps the line of the last start and the time of the last stop.
class CProfileTestHandler : public IProfileHandler
{
public:
    CProfileTestHandler();
    ~CProfileTestHandler() override;

    void StartProfile( const std::string& function, unsigned int line, const std::string& file,
                       const std::string& detail ) override;
    void StopProfile( unsigned int line, unsigned int elapsedMs ) override;

    IProfileHandler* myPrevious;
    unsigned int myLine = 0;
    unsigned int myElapsedMs = 0;
};

/// Nested handlers install themselves and put the one they found back; the installed one
/// receives the start and stop calls.
std::string ProfilerHandlerScenario();

/// The self-tests "RandomTest" and "CProfilerTest"; 0 when the scenario held.
int RandomTest();
int CProfilerTest();

} // namespace test
} // namespace ceng

#endif
