#include "vo/services/vo_enginethreadqueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ceng/tasks/fakethread.h"

namespace {

// One engine pass, as far as the cooperative threads go.
void EnginePass()
{
    ceng::CFakeThread::RunThreads( 0 );
}

TEST( EngineThreadQueue, JobsRunAtTheNextEnginePassInPostingOrderAndTheirOwnPostsWait )
{
    std::vector<std::string> ran;
    CEngineThreadQueue queue;
    queue.Post( [&]() {
        ran.push_back( "first" );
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
    EXPECT_EQ( ranOnEngine, 200 );
}

TEST( EngineThreadQueue, JobsOfADestroyedQueueNeverRun )
{
    bool ran = false;
    std::unique_ptr<CEngineThreadQueue> queue( new CEngineThreadQueue );
    queue->Post( [&]() { ran = true; } );
    queue.reset();
    EnginePass();
    EnginePass();
    EXPECT_FALSE( ran );
}

} // namespace
