/*
 * Runs the random-number and profiler-handler scenarios and turns each into a self-test verdict.
 * RandomRangesScenario gathers the distinct values of many draws per range and compares the
 * smallest, the largest and their count with the range bounds. CProfileTestHandler swaps itself
 * into CProfiler's single handler slot when made and restores the handler it found when it ends.
 * Handlers must therefore end in the reverse order of their creation, and ProfilerHandlerScenario
 * nests two to check that.
 */
#include "ceng/tester/scenarios/random_profiler_scenarios.h"

#include <set>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/random/random.h"

namespace ceng {
namespace test {

std::string RandomRangesScenario()
{
    CScenarioCheck check;
    struct Case { int low; int high; };
    // The bounds are inclusive: { 5, 5 } expects the single value 5, and { -10, -8 } expects -10,
    // -9 and -8.
    const Case cases[] = { { 0, 10 }, { -3, 3 }, { 5, 5 }, { -10, -8 } };
    for( const Case& c : cases )
    {
        // A set keeps each value once, so its first and last elements are the lowest and highest
        // draws and its size counts distinct values; all of 0..10 seen gives 11 = 10 - 0 + 1.
        std::set<int> library;
        std::set<int> repeatable;
        for( int i = 0; i < 2000; ++i )
        {
            library.insert( Random( c.low, c.high ) );
            repeatable.insert( TemplateRandom<int, LGMRandom>( c.low, c.high ) );
        }
        const std::string range = std::to_string( c.low ) + ".." + std::to_string( c.high );
        // Both sets get the same three checks; the pointer comparison only picks the label.
        for( const std::set<int>* values : { &library, &repeatable } )
        {
            const std::string what = ( values == &library ? "Random " : "TemplateRandom " ) + range;
            check.ExpectEqual( *values->begin(), c.low, "lowest of 2000 draws of " + what );
            check.ExpectEqual( *values->rbegin(), c.high, "highest of 2000 draws of " + what );
            check.ExpectEqual( static_cast<int>( values->size() ), c.high - c.low + 1, "values seen of " + what );
        }
    }
    return check.Result();
}

// The current handler is read before this one installs itself, so the destructor can put it back.
CProfileTestHandler::CProfileTestHandler() : myPrevious( CProfiler::GetHandler() )
{
    CProfiler::SetHandler( this );
}

// Restoring the handler seen at construction leaves the slot as it started only when handlers end
// in reverse order of creation.
CProfileTestHandler::~CProfileTestHandler()
{
    CProfiler::SetHandler( myPrevious );
}

// Only the line is kept; the function, file and detail arguments are ignored.
void CProfileTestHandler::StartProfile( const std::string&, unsigned int line, const std::string&, const std::string& )
{
    myLine = line;
}

void CProfileTestHandler::StopProfile( unsigned int, unsigned int elapsedMs )
{
    myElapsedMs = elapsedMs;
}

std::string ProfilerHandlerScenario()
{
    CScenarioCheck check;
    IProfileHandler* const before = CProfiler::GetHandler();
    {
        CProfileTestHandler outer;
        check.Expect( CProfiler::GetHandler() == &outer, "a new handler did not install itself" );
        {
            CProfileTestHandler inner;
            check.Expect( CProfiler::GetHandler() == &inner, "a nested handler did not install itself" );
            // The calls go through the slot, so only inner should see them and outer keeps its
            // initial 0.
            CProfiler::GetHandler()->StartProfile( "Update", 120, "kernel.cpp", "" );
            CProfiler::GetHandler()->StopProfile( 120, 16 );
            check.ExpectEqual( inner.myLine, 120u, "line of the last start" );
            check.ExpectEqual( inner.myElapsedMs, 16u, "time of the last stop" );
            check.ExpectEqual( outer.myLine, 0u, "line reaching a handler that is not installed" );
        }
        check.Expect( CProfiler::GetHandler() == &outer, "the nested handler did not put the outer one back" );
    }
    check.Expect( CProfiler::GetHandler() == before, "the outer handler did not put the earlier one back" );
    return check.Result();
}

int RandomTest()
{
    // ScenarioVerdict hands a non-empty result to the tester as the error and returns 1.
    return ScenarioVerdict( { RandomRangesScenario() } );
}

int CProfilerTest()
{
    return ScenarioVerdict( { ProfilerHandlerScenario() } );
}

} // namespace test
} // namespace ceng
