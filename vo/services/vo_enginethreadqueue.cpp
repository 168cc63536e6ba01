#include "vo/services/vo_enginethreadqueue.h"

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
    myJobs.Post( std::move( job ) );
}

int CEngineThreadQueue::RunPosted()
{
    return myJobs.RunPosted();
}
