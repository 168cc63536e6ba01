#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/profiler/profiler.h"

using ceng::CProfiler;

namespace {

// Installs itself for its lifetime and puts the handler it found back, keeping the line of
// the last start and the second argument of the last stop.
class CRecordingHandler : public ceng::IProfileHandler
{
public:
    CRecordingHandler() : myPrevious( CProfiler::GetHandler() ) { CProfiler::SetHandler( this ); }
    ~CRecordingHandler() override { CProfiler::SetHandler( myPrevious ); }

    void StartProfile( const std::string&, unsigned int line, const std::string&,
                       const std::string& ) override
    {
        myLine = line;
    }
    void StopProfile( unsigned int, unsigned int elapsedMs ) override { myElapsedMs = elapsedMs; }

    ceng::IProfileHandler* myPrevious;
    unsigned int myLine = 0;
    unsigned int myElapsedMs = 0;
};

} // namespace

TEST( ProfilerTest, SlotStartsEmpty )
{
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
    EXPECT_EQ( CProfiler::FunctionName, "" );
    EXPECT_EQ( CProfiler::Filename, "" );
}

TEST( ProfilerTest, DestroyedHandlerPutsThePreviousOneBack )
{
    {
        CRecordingHandler outer;
        EXPECT_EQ( CProfiler::GetHandler(), &outer );
        {
            CRecordingHandler inner;
            EXPECT_EQ( CProfiler::GetHandler(), &inner );
        }
        EXPECT_EQ( CProfiler::GetHandler(), &outer );
    }
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
}

TEST( ProfilerTest, InstalledHandlerReceivesStartAndStop )
{
    CRecordingHandler handler;
    CProfiler::GetHandler()->StartProfile( "Update", 120, "kernel.cpp", "" );
    CProfiler::GetHandler()->StopProfile( 120, 16 );
    EXPECT_EQ( handler.myLine, 120u );
    EXPECT_EQ( handler.myElapsedMs, 16u );
    CProfiler::SetHandler( nullptr );
    EXPECT_EQ( CProfiler::GetHandler(), nullptr );
    CProfiler::SetHandler( &handler );
}
