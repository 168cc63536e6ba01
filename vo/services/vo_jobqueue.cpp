/*
 * Post appends under the mutex from any thread. RunPosted swaps the whole list out under the lock
 * and runs it unlocked, so jobs posted meanwhile wait for the next call.
 */
#include "vo/services/vo_jobqueue.h"

#include <utility>

void CJobQueue::Post( std::function<void()> job )
{
    std::lock_guard<std::mutex> hold( myLock );
    myJobs.push_back( std::move( job ) );
}

int CJobQueue::RunPosted()
{
    std::deque<std::function<void()> > due;
    {
        std::lock_guard<std::mutex> hold( myLock );
        due.swap( myJobs );
    }
    // Outside the lock: a job may post more.
    for( std::function<void()>& job : due )
        job();
    return static_cast<int>( due.size() );
}
