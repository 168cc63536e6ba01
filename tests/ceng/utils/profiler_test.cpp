/*
 * Tests CProfiler's static handler slot. It starts empty, a scenario's handlers are called and
 * restore the handler before them, and SetHandler(nullptr) clears it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/tester/scenarios/random_profiler_scenarios.h"
#include "ceng/utils/profiler/profiler.h"

using ceng::CProfiler;

TEST( ProfilerTest, SlotStartsEmpty )
{
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
    EXPECT_EQ( CProfiler::FunctionName, "" );
    EXPECT_EQ( CProfiler::Filename, "" );
}

TEST( ProfilerTest, HandlersInstallThemselvesReceiveCallsAndPutThePreviousOneBack )
{
    EXPECT_EQ( ceng::test::ProfilerHandlerScenario(), "" );
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
}

TEST( ProfilerTest, NullRemovesTheHandler )
{
    ceng::test::CProfileTestHandler handler;
    CProfiler::SetHandler( nullptr );
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
    // Puts the local handler back, so the slot holds it again before it is destroyed.
    CProfiler::SetHandler( &handler );
}
