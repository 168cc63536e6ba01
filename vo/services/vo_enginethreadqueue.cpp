#include "vo/services/vo_enginethreadqueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The live queues, in the order they were made. Only the engine thread (or the thread that
// runs before it starts) makes, destroys and drains queues, so the list needs no lock. It is
// never destroyed: queues of singletons that end at exit still take themselves off it.
std::vector<CEngineThreadQueue*>& LiveQueues()
{
    static std::vector<CEngineThreadQueue*>* const queues = new std::vector<CEngineThreadQueue*>;
    return *queues;
}

bool IsLive( const CEngineThreadQueue* queue )
{
    const std::vector<CEngineThreadQueue*>& queues = LiveQueues();
    return std::find( queues.begin(), queues.end(), queue ) != queues.end();
}

} // namespace

CEngineThreadQueue::CEngineThreadQueue()
{
    LiveQueues().push_back( this );
}

CEngineThreadQueue::~CEngineThreadQueue()
{
    std::vector<CEngineThreadQueue*>& queues = LiveQueues();
    queues.erase( std::remove( queues.begin(), queues.end(), this ), queues.end() );
}

void CEngineThreadQueue::Post( std::function<void()> job )
{
    myJobs.Post( std::move( job ) );
}

int CEngineThreadQueue::RunPosted()
{
    return myJobs.RunPosted();
}

int CEngineThreadQueue::RunAllQueues()
{
    // A job may destroy another queue (its owner closes) or make one: walk a copy and ask
    // before each queue whether it still lives.
    const std::vector<CEngineThreadQueue*> queues = LiveQueues();
    int ran = 0;
    for( CEngineThreadQueue* queue : queues )
        if( IsLive( queue ) )
            ran += queue->RunPosted();
    return ran;
}
