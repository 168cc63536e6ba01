#ifndef VO_SERVICES_VO_ENGINETHREADQUEUE_H
#define VO_SERVICES_VO_ENGINETHREADQUEUE_H

#include <functional>

#include "vo/services/vo_jobqueue.h"

/// Jobs handed to the engine thread: Post() may be called from any thread, and the jobs run
/// on the engine thread, in posting order, at the next engine pass: the host that makes the
/// passes calls RunAllQueues() once before each. Jobs still waiting when the queue is
/// destroyed never run, so a job may safely use the object that owns the queue. Make and
/// destroy the queue on the engine thread, or before the engine thread starts.
class CEngineThreadQueue
{
public:
    CEngineThreadQueue();
    ~CEngineThreadQueue();

    CEngineThreadQueue( const CEngineThreadQueue& ) = delete;
    CEngineThreadQueue& operator=( const CEngineThreadQueue& ) = delete;

    /// Queues job for the engine thread. Any thread.
    void Post( std::function<void()> job );
    /// Runs the jobs posted before the call; jobs they post wait for the next call. Returns
    /// how many ran. Engine thread only; a job must not destroy the queue.
    int RunPosted();

    /// Runs the jobs posted to every live queue before the call, queue by queue in the order
    /// the queues were made; a queue a job destroys runs nothing more, one a job makes waits
    /// for the next call. Returns how many jobs ran. Engine thread only, once per engine pass.
    static int RunAllQueues();

private:
    CJobQueue myJobs;
};

#endif
