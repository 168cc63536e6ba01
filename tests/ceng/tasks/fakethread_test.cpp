/*
 * Tests the cooperative fake thread scheduler. A thread is in the shared static list as soon as it
 * is built, and RunThreads walks that list, running each thread whose period has passed since its
 * last run and deleting stopped ones, repeating passes until its millisecond budget on the fake
 * clock is spent. CProbeThread records runs and its deletion in the fixture's event list, and
 * PassAt sets the clock and runs one pass. The list pointer is null whenever no thread is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ceng/tasks/fakethread.h"
#include "ceng/tester/scenarios/fakethread_scenarios.h"
#include "support/fake_clock.h"

using ceng::CFakeThread;
using testsupport::CFakeClock;

namespace {

using Events = std::vector<std::string>;

// Records its runs and its deletion; an optional action runs inside Run().
class CProbeThread : public CFakeThread
{
public:
    // The run period in milliseconds, 10 unless given.
    CProbeThread( const std::string& name, Events& events, unsigned int periodMs = 10 ) :
        myName( name ), myEvents( events )
    {
        SetFrequency( periodMs );
    }
    // Deletion is recorded because the scheduler deletes stopped threads; the tests never delete a
    // probe themselves.
    ~CProbeThread() override { myEvents.push_back( "delete " + myName ); }

    void Run() override
    {
        myEvents.push_back( "run " + myName );
        // A copy, so the action may replace itself.
        const auto action = onRun;
        if( action )
            action( *this );
    }

    // Runs at the end of each Run; tests use it to stop the thread, clear itself or start a new
    // thread.
    std::function<void( CProbeThread& )> onRun;

private:
    std::string myName;
    // Refers to the fixture's list, so the thread must be gone before the fixture is; TearDown
    // ends every thread for that reason.
    Events& myEvents;
};

class FakeThreadTest : public ::testing::Test
{
protected:
    // One scheduler pass at the given clock time; the events it caused.
    Events PassAt( unsigned int ms )
    {
        clock.Set( ms );
        events.clear();
        // With a budget of 0 RunThreads makes a single pass.
        CFakeThread::RunThreads( 0 );
        return events;
    }

    // The RunThreads after the Stop calls is what deletes the stopped threads and drops the list.
    void TearDown() override
    {
        // Threads belong to the scheduler: end the ones a test left alive.
        if( CFakeThread::myAutoListPointerList != nullptr )
            for( CFakeThread* thread : CFakeThread::GetList() )
                thread->Stop();
        CFakeThread::RunThreads( 0 );
    }

    // Starts at 1000 ms, so a thread that has not run yet is already due at the first pass.
    CFakeClock clock{ 1000 };
    Events events;
};

TEST_F( FakeThreadTest, NoThreadsMeansNoList )
{
    // Running with no thread must not create the list.
    CFakeThread::RunThreads( 100 );
    EXPECT_EQ( CFakeThread::myAutoListPointerList, nullptr );
}

TEST_F( FakeThreadTest, RunsAtItsPeriodFromTheTimeAfterEachRun )
{
    // Trace: runs at 1000, due next at 1010; at 1025 it is 5 ms late, and the next due time is
    // 1035, counted from that run and not from 1020.
    CProbeThread* a = new CProbeThread( "a", events );
    a->Start();
    EXPECT_EQ( PassAt( 1000 ), Events{ "run a" } ) << "a new thread runs at once";
    EXPECT_EQ( PassAt( 1009 ), Events{} );
    EXPECT_EQ( PassAt( 1010 ), Events{ "run a" } );
    EXPECT_EQ( PassAt( 1025 ), Events{ "run a" } ) << "late by 5 ms";
    EXPECT_EQ( PassAt( 1034 ), Events{} ) << "the next run counts from the late run";
    EXPECT_EQ( PassAt( 1035 ), Events{ "run a" } );
}

TEST_F( FakeThreadTest, BudgetRepeatsPassesUntilItHasPassed )
{
    // Each reading of the clock moves it on by 1 ms, so the budget is spent by the passes.
    std::vector<unsigned int> runTimes;
    CProbeThread* a = new CProbeThread( "a", events );
    // Records the clock inside each run; with every reading moving it 1 ms, gaps land between 10
    // and 14 ms, so a 100 ms budget allows 8 to 10 runs.
    a->onRun = [ & ]( CProbeThread& ) { runTimes.push_back( clock.Now() ); };
    a->Start();
    clock.SetStepPerReading( 1 );
    // Returns only once the clock has passed the start time plus the budget, as the final check of
    // at least 1100 shows.
    CFakeThread::RunThreads( 100 );

    ASSERT_GE( runTimes.size(), 8u );
    EXPECT_LE( runTimes.size(), 10u );
    EXPECT_LE( runTimes.front(), 1002u ) << "the first run comes at once";
    for( size_t i = 1; i < runTimes.size(); ++i )
    {
        EXPECT_GE( runTimes[ i ] - runTimes[ i - 1 ], 10u );
        EXPECT_LE( runTimes[ i ] - runTimes[ i - 1 ], 14u );
    }
    EXPECT_GE( clock.Now(), 1100u );
}

TEST_F( FakeThreadTest, PausedThreadRunsAtMostOnceMoreUntilResumed )
{
    CProbeThread* a = new CProbeThread( "a", events );
    a->Start();
    PassAt( 1000 );
    clock.Set( 1010 );
    // Paused at 1010 while already due, so the 1020 pass still runs it once; later passes skip it.
    a->Pause();
    EXPECT_EQ( PassAt( 1020 ), Events{ "run a" } ) << "it was due when paused";
    EXPECT_EQ( PassAt( 1100 ), Events{} );
    EXPECT_EQ( PassAt( 1500 ), Events{} );

    // Resumed at clock 1500: not due at 1509, due at 1510, one period later.
    a->Resume();
    EXPECT_EQ( PassAt( 1509 ), Events{} ) << "its time continues from 10, next run at 20";
    EXPECT_EQ( PassAt( 1510 ), Events{ "run a" } );
}

TEST_F( FakeThreadTest, NeverStartedThreadRunsOnceAtTimeZero )
{
    // Never started: it runs in the first pass and not again, though the clock moves far beyond
    // its period.
    new CProbeThread( "a", events );
    EXPECT_EQ( PassAt( 1000 ), Events{ "run a" } );
    EXPECT_EQ( PassAt( 5000 ), Events{} );
}

TEST_F( FakeThreadTest, StartKeepsTheNextRunButRestartsTheTime )
{
    // Period 50 ms: the Start at 2000 restarts its timing, so it is not due until 2050 though its
    // last run was at 1000.
    CProbeThread* a = new CProbeThread( "a", events, 50 );
    PassAt( 1000 );
    clock.Set( 2000 );
    a->Start();
    EXPECT_EQ( PassAt( 2049 ), Events{} );
    EXPECT_EQ( PassAt( 2050 ), Events{ "run a" } );
}

TEST_F( FakeThreadTest, ThreadStoppingItselfIsDeletedInTheSamePassAndTheNextIsExamined )
{
    CProbeThread* a = new CProbeThread( "a", events );
    CProbeThread* b = new CProbeThread( "b", events );
    // The thread stops itself inside Run; it is deleted right after, in the same pass, and the
    // pass still goes on to b.
    a->onRun = []( CProbeThread& self ) { self.Stop(); };
    a->Start();
    b->Start();
    EXPECT_EQ( PassAt( 1000 ), ( Events{ "run a", "delete a", "run b" } ) );
    EXPECT_EQ( CFakeThread::GetList().size(), 1u );
}

TEST_F( FakeThreadTest, LastThreadStoppingItselfEndsTheBudgetAtOnce )
{
    CProbeThread* a = new CProbeThread( "a", events );
    // Stops itself on the first run at or after 1030; with the list then empty, RunThreads returns
    // well before the 500 ms budget is spent.
    a->onRun = [ this ]( CProbeThread& self ) {
        if( clock.Now() >= 1030 )
            self.Stop();
    };
    a->Start();
    clock.SetStepPerReading( 1 );
    CFakeThread::RunThreads( 500 );
    EXPECT_EQ( events.back(), "delete a" );
    EXPECT_LT( clock.Now(), 1060u ) << "the rest of the budget was not spun out";
    EXPECT_EQ( CFakeThread::myAutoListPointerList, nullptr );
}

TEST_F( FakeThreadTest, DeadThreadsAreDeletedWithoutRunning )
{
    CProbeThread* a = new CProbeThread( "a", events );
    CProbeThread* b = new CProbeThread( "b", events );
    CProbeThread* c = new CProbeThread( "c", events );
    a->Start();
    b->Start();
    c->Start();
    // b is stopped and then started again; it is still deleted without running, so Start does not
    // undo Stop.
    a->Stop();
    b->Stop();
    b->Start();
    EXPECT_EQ( PassAt( 1000 ), ( Events{ "delete a", "delete b", "run c" } ) )
        << "two dead threads in a row, one of them started again after its stop";
}

TEST_F( FakeThreadTest, ThreadNotYetDueDoesNotHoldBackALaterOne )
{
    // slow is earlier in the list and not due at 1010 or 1020, yet the pass must still reach fast.
    CProbeThread* slow = new CProbeThread( "slow", events, 100 );
    CProbeThread* fast = new CProbeThread( "fast", events, 10 );
    slow->Start();
    fast->Start();
    PassAt( 1000 );
    EXPECT_EQ( PassAt( 1010 ), Events{ "run fast" } );
    EXPECT_EQ( PassAt( 1020 ), Events{ "run fast" } );
}

TEST_F( FakeThreadTest, ThreadStartedInsideRunIsReachedInTheSamePass )
{
    CProbeThread* a = new CProbeThread( "a", events );
    // Clears its own action first, which the copy in Run allows, so only one child is made; the
    // child is reached and run in this same pass.
    a->onRun = [ this ]( CProbeThread& self ) {
        self.onRun = nullptr;
        ( new CProbeThread( "child", events ) )->Start();
    };
    a->Start();
    EXPECT_EQ( PassAt( 1000 ), ( Events{ "run a", "run child" } ) );
}

TEST_F( FakeThreadTest, OrdersRunningBeforePausedBeforeDead )
{
    // The scenario returns an empty string when its checks hold and leaves its threads dead, so
    // the next pass deletes them all.
    EXPECT_EQ( ceng::test::FakeThreadStatesScenario(), "" );
    EXPECT_EQ( PassAt( 1000 ), Events{} ) << "the scenario's threads are left dead";
    EXPECT_EQ( CFakeThread::myAutoListPointerList, nullptr );
}

TEST_F( FakeThreadTest, RunningThreadsOrderByTheLongerWait )
{
    CProbeThread* soon = new CProbeThread( "soon", events, 5 );
    CProbeThread* late = new CProbeThread( "late", events, 50 );
    soon->Start();
    late->Start();
    PassAt( 1000 );

    // After both ran at 1000, late with period 50 compares less than soon with period 5.
    EXPECT_TRUE( *late < *soon );
    EXPECT_FALSE( *soon < *late );
}

} // namespace
