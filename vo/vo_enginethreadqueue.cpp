#include "vo/vo_enginethreadqueue.h"

#include <utility>

#include "ceng/tasks/fakethread.h"

// Drains its queue at every engine pass. Cooperative threads are deleted by the pass after
// they stop, so the queue only stops its pump and never deletes it.
class CEngineThreadQueuePump : public ceng::CFakeThread
{
public:
    explicit CEngineThreadQueuePump( CEngineThreadQueue* queue ) : myQueue( queue )
    {
        SetFrequency( 0 );
        Start();
    }

    void Run() override { myQueue->RunPosted(); }

private:
    CEngineThreadQueue* myQueue;
};

CEngineThreadQueue::CEngineThreadQueue() : myPump( new CEngineThreadQueuePump( this ) ) {}

CEngineThreadQueue::~CEngineThreadQueue()
{
    myPump->Stop();
}

void CEngineThreadQueue::Post( std::function<void()> job )
{
    std::lock_guard<std::mutex> hold( myLock );
    myJobs.push_back( std::move( job ) );
}

int CEngineThreadQueue::RunPosted()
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
