/*
 * Tests CProfileHandler's record type CProfileData: the empty state, the static pool of records,
 * copying a CFunctionId, and copying a record whose timer runs on the fake global clock.
 * ExpectFresh defines the empty state that every new and pooled record must match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "ceng/utils/profiler/profilehandler.h"
#include "support/fake_clock.h"

using Record = ceng::CProfileHandler::CProfileData;

namespace {

void ExpectFresh( const Record& record )
{
    EXPECT_EQ( record.myId.myFunction, "" );
    EXPECT_EQ( record.myId.myFile, "" );
    EXPECT_EQ( record.myId.myLine, 0 );
    for( std::uint32_t counter : { record.myCalls, record.myDepth, record.myTotalTime,
                                   record.myOwnTime, record.myChildTime, record.myLastTime,
                                   record.myMaxTime, record.myMaxOwnTime, record.myMaxChildTime,
                                   record.myMaxDepth, record.myStartTime, record.myStopTime } )
        EXPECT_EQ( counter, 0u );
    // The three minimum fields start at the largest 32-bit value rather than at 0.
    for( std::uint32_t minimum : { record.myMinTime, record.myMinOwnTime, record.myMinChildTime } )
        EXPECT_EQ( minimum, 0xffffffffu );
    EXPECT_TRUE( record.myChildren.empty() );
}

} // namespace

TEST( ProfileHandlerTest, NewRecordIsEmpty )
{
    ExpectFresh( Record() );
}

TEST( ProfileHandlerTest, PoolHoldsTwoHundredFreshRecords )
{
    ASSERT_EQ( ceng::CProfileHandler::myRecordPool.size(), 200u );
    ExpectFresh( ceng::CProfileHandler::myRecordPool.front() );
    ExpectFresh( ceng::CProfileHandler::myRecordPool.back() );
}

TEST( ProfileHandlerTest, FunctionIdCopies )
{
    const ceng::CProfileHandler::CFunctionId id( "Update", "kernel.cpp", 120 );
    const ceng::CProfileHandler::CFunctionId copy = id;
    EXPECT_EQ( copy.myFunction, "Update" );
    EXPECT_EQ( copy.myFile, "kernel.cpp" );
    EXPECT_EQ( copy.myLine, 120 );
}

TEST( ProfileHandlerTest, CopiedRecordKeepsRunningOnTheGlobalClock )
{
    // The original is made at 1000, copied at 1500 and read at 1750, so 750 is the time since the
    // original was made. Copies therefore keep its start time, and they keep running after the
    // original is paused and destroyed.
    testsupport::CFakeClock clock( 1000 );
    auto original = std::make_unique<Record>();
    original->myCalls = 3;
    Record child;
    // Children are pointers; the copy holds the same address, not a copy of the child.
    original->myChildren.push_back( &child );
    clock.Advance( 500 );

    Record copy( *original );
    Record assigned;
    assigned = *original;
    original->myTimer.Pause();   // the copies do not run on the original's timer
    original.reset();            // and outlive it

    clock.Advance( 250 );
    EXPECT_EQ( copy.myTimer.GetTime(), 750u );
    EXPECT_EQ( assigned.myTimer.GetTime(), 750u );
    EXPECT_EQ( copy.myCalls, 3u );
    ASSERT_EQ( copy.myChildren.size(), 1u );
    EXPECT_EQ( copy.myChildren.front(), &child );
}
