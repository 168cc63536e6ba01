#include "vo/services/vo_enginethreadqueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A live queue and the number it was made with: a queue made where a destroyed one was has
// the address of the old one but never its number.
using CLiveQueue = std::pair<CEngineThreadQueue*, unsigned long long>;

// The live queues, in the order they were made. Only the engine thread (or the thread that
// runs before it starts) makes, destroys and drains queues, so the list needs no lock. It is
// never destroyed: queues of singletons that end at exit still take themselves off it.
std::vector<CLiveQueue>& LiveQueues()
{
    static std::vector<CLiveQueue>* const queues = new std::vector<CLiveQueue>;
    return *queues;
}

// How many queues were made: each new one's number.
unsigned long long theQueuesMade = 0;

bool IsLive( const CLiveQueue& queue )
{
    const std::vector<CLiveQueue>& queues = LiveQueues();
    return std::find( queues.begin(), queues.end(), queue ) != queues.end();
}

} // namespace

CEngineThreadQueue::CEngineThreadQueue()
{
    LiveQueues().emplace_back( this, ++theQueuesMade );
}

CEngineThreadQueue::~CEngineThreadQueue()
{
    std::vector<CLiveQueue>& queues = LiveQueues();
    queues.erase( std::remove_if( queues.begin(), queues.end(), [this]( const CLiveQueue& queue ) { return queue.first == this; } ),
                  queues.end() );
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
    // A job may destroy another queue (its owner closes) or make one, even at the address of
    // one it destroyed: walk a copy and ask before each queue whether it still lives, by the
    // number it was made with.
    const std::vector<CLiveQueue> queues = LiveQueues();
    int ran = 0;
    for( const CLiveQueue& queue : queues )
        if( IsLive( queue ) )
            ran += queue.first->RunPosted();
    return ran;
}
