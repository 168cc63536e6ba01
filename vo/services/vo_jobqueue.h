#ifndef VO_SERVICES_VO_JOBQUEUE_H
#define VO_SERVICES_VO_JOBQUEUE_H

#include <deque>
#include <functional>
#include <mutex>

/// Jobs posted from any thread and run, in posting order, by the one thread that drains the
/// queue. Jobs still waiting when the queue is destroyed never run.
class CJobQueue
{
public:
    CJobQueue() = default;
    CJobQueue( const CJobQueue& ) = delete;
    CJobQueue& operator=( const CJobQueue& ) = delete;

    /// Queues job. Any thread.
    void Post( std::function<void()> job );
    /// Runs the jobs posted before the call; jobs they post wait for the next call. Returns
    /// how many ran. The draining thread only; a job must not destroy the queue.
    int RunPosted();

private:
    std::mutex myLock;
    std::deque<std::function<void()> > myJobs;
};

#endif
