/*
 * Runs the registered self-tests when a task of type "unittest" starts, and turns their results
 * into verdict lines. Start runs them and then fails, and each line reaches the log only when an
 * environment setting asks for it.
 */
#include "ceng/tester/testertask.h"

#include <cstdlib>
#include <cstring>

#include "ceng/taskfactory.h"
#include "ceng/tester/tester.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {
namespace tester {

namespace {

bool VerdictsWanted()
{
    const char* setting = std::getenv( "QUILLO_SELFTEST_VERDICTS" );
    // Only the exact value "1" turns logging on; "true" or "01" leave it off.
    return setting != nullptr && std::strcmp( setting, "1" ) == 0;
}

const CTaskRegisterer<CTesterTask> theRegisterer( "unittest" );

} // namespace

bool CTesterTask::Start()
{
    RunTests();
    return false;
}

void CTesterTask::Update()
{
}

void CTesterTask::RunTests()
{
    CTester* tester = CTester::GetSingletonPtr();
    const bool toLog = VerdictsWanted();
    bool allPassed = true;
    for( unsigned int i = 0; i < tester->GetSize(); ++i )
    {
        if( tester->ExecuteTest( i ) == 0 )
        {
            Report( tester->GetName( i ) + " [OK]", toLog );
            continue;
        }
        allPassed = false;
        // The reason joins the assertion text and the error with "; " only when both are
        // non-empty; since GetAssertation returns "", the reason is the error alone.
        std::string reason = tester->GetAssertation();
        const std::string error = tester->GetError();
        if( !reason.empty() && !error.empty() )
            reason += "; ";
        reason += error;
        Report( tester->GetName( i ) + " [FAILED] " + tester->GetFile( i ) + ": " + reason, toLog );
    }
    Report( allPassed ? "Self-tests: all passed" : "Self-tests: some failed", toLog );
}

void CTesterTask::Report( const std::string& line, bool toLog )
{
    // Otherwise the line is for the debug stream, ceng::CLogDummy, which writes nothing.
    if( toLog )
        CLog::GetSingletonPtr()->Write( line + "\n" );
}

} // namespace tester
} // namespace ceng
