/*
 * Checks that jobs given to CEngineThreadQueue::Post run only when
 * CEngineThreadQueue::RunAllQueues drains the queues, on the thread making that call and in
 * posting order. Jobs posted during a drain wait for the next one. A queue's pending jobs are
 * dropped when the queue is destroyed, even if that happens mid-drain. Live queues drain in the
 * order they were made, and each RunAllQueues count is checked against the jobs expected to run.
 */
#include "vo/services/vo_enginethreadqueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ceng/tasks/fakethread.h"

namespace {

// One engine pass, as far as the engine-thread jobs go.
void EnginePass()
{
    // RunAllQueues is static, so one call drains every live queue, not only the one a test made.
    CEngineThreadQueue::RunAllQueues();
}

TEST( EngineThreadQueue, JobsRunAtTheNextEnginePassInPostingOrderAndTheirOwnPostsWait )
{
    std::vector<std::string> ran;
    CEngineThreadQueue queue;
    queue.Post( [&]() {
        ran.push_back( "first" );
        // Posted while the first pass drains, so the check after that pass must not see it yet.
        queue.Post( [&]() { ran.push_back( "posted by first" ); } );
    } );
    queue.Post( [&]() { ran.push_back( "second" ); } );
    EXPECT_TRUE( ran.empty() ) << "nothing runs inside Post";

    EnginePass();
    EXPECT_EQ( ran, ( std::vector<std::string>{ "first", "second" } ) );
    EnginePass();
    EXPECT_EQ( ran, ( std::vector<std::string>{ "first", "second", "posted by first" } ) );
}

TEST( EngineThreadQueue, JobsPostedFromOtherThreadsRunOnTheEngineThread )
{
    CEngineThreadQueue queue;
    // The test's own thread stands in for the engine thread because it is the one calling
    // EnginePass.
    const std::thread::id engine = std::this_thread::get_id();
    int ranOnEngine = 0;
    std::vector<std::thread> posters;
    for( int i = 0; i < 4; ++i )
        posters.emplace_back( [&]() {
            for( int j = 0; j < 50; ++j )
                queue.Post( [&]() { ranOnEngine += std::this_thread::get_id() == engine ? 1 : 0; } );
        } );
    for( std::thread& poster : posters )
        poster.join();
    EnginePass();
    // 4 posters times 50 jobs gives 200, and each job adds 1 only when it ran on the thread that
    // called EnginePass.
    EXPECT_EQ( ranOnEngine, 200 );
}

TEST( EngineThreadQueue, JobsOfADestroyedQueueNeverRun )
{
    bool ran = false;
    std::unique_ptr<CEngineThreadQueue> queue( new CEngineThreadQueue );
    queue->Post( [&]() { ran = true; } );
    // Two passes after the reset show the pending job was dropped rather than only delayed.
    queue.reset();
    EnginePass();
    EnginePass();
    EXPECT_FALSE( ran );
}

TEST( EngineThreadQueue, ALiveQueueLeavesNoCooperativeThreadThatIsDueEveryPass )
{
    // A thread due every pass kept the engine from sleeping, and its clock readings moved a
    // stepping clock on between recorded input and its playback.
    CEngineThreadQueue queue;
    // -1 is what the test takes as no cooperative thread having a run due.
    EXPECT_EQ( ceng::CFakeThread::MsUntilNextRun(), -1 ) << "no cooperative thread is running";
    ceng::CFakeThread::RunThreads( 0 );
    int ran = 0;
    queue.Post( [&]() { ++ran; } );
    ceng::CFakeThread::RunThreads( 0 );
    EXPECT_EQ( ran, 0 ) << "the cooperative threads do not drain the queue";
    EXPECT_EQ( CEngineThreadQueue::RunAllQueues(), 1 );
    EXPECT_EQ( ran, 1 );
}

TEST( EngineThreadQueue, EveryLiveQueueRunsInTheOrderTheQueuesWereMade )
{
    std::vector<std::string> ran;
    CEngineThreadQueue first;
    CEngineThreadQueue second;
    second.Post( [&]() { ran.push_back( "second" ); } );
    first.Post( [&]() { ran.push_back( "first" ); } );
    // second posted before first, yet first's job runs first, so order follows queue creation; the
    // next call finds nothing and returns 0.
    EXPECT_EQ( CEngineThreadQueue::RunAllQueues(), 2 );
    EXPECT_EQ( ran, ( std::vector<std::string>{ "first", "second" } ) );
    EXPECT_EQ( CEngineThreadQueue::RunAllQueues(), 0 );
}

TEST( EngineThreadQueue, AQueueAJobDestroysRunsNothingMoreAndOneAJobMakesWaitsForTheNextPass )
{
    bool lateRan = false;
    bool madeRan = false;
    bool madeInPlaceRan = false;
    CEngineThreadQueue closer;
    std::unique_ptr<CEngineThreadQueue> closed( new CEngineThreadQueue );
    // A queue made where a destroyed one was, at its very address, is a new queue all the same.
    std::optional<CEngineThreadQueue> replaced( std::in_place );
    std::unique_ptr<CEngineThreadQueue> made;
    // Mid-drain, this job destroys one queue, makes a new one and rebuilds replaced at its old
    // address, posting to both new queues.
    closer.Post( [&]() {
        closed.reset();
        made.reset( new CEngineThreadQueue );
        made->Post( [&]() { madeRan = true; } );
        replaced.reset();
        replaced.emplace();
        replaced->Post( [&]() { madeInPlaceRan = true; } );
    } );
    // Still pending when the closer's job destroys closed, so it must never run.
    closed->Post( [&]() { lateRan = true; } );

    EXPECT_EQ( CEngineThreadQueue::RunAllQueues(), 1 );
    EXPECT_FALSE( lateRan );
    EXPECT_FALSE( madeRan );
    EXPECT_FALSE( madeInPlaceRan );
    // Only the two queues made during the first pass hold jobs now, and the reused address must
    // not lose replaced's job.
    EXPECT_EQ( CEngineThreadQueue::RunAllQueues(), 2 );
    EXPECT_TRUE( madeRan );
    EXPECT_TRUE( madeInPlaceRan );
}

} // namespace
