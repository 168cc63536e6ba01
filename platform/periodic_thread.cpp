#include "platform/periodic_thread.h"

#include <utility>

namespace platform {

CPeriodicThread::CPeriodicThread( std::chrono::milliseconds period, std::function<void()> work ) :
    myPeriod( period ),
    myWork( std::move( work ) ),
    myThread( &CPeriodicThread::Run, this )
{
}

CPeriodicThread::~CPeriodicThread()
{
    {
        std::lock_guard<std::mutex> lock( myMutex );
        myStopping = true;
    }
    myWake.notify_one();
    myThread.join();
}

void CPeriodicThread::Run()
{
    std::unique_lock<std::mutex> lock( myMutex );
    while( !myWake.wait_for( lock, myPeriod, [ this ] { return myStopping; } ) )
    {
        // The work runs unlocked, so that the destructor can ask for the end meanwhile.
        lock.unlock();
        myWork();
        lock.lock();
    }
}

} // namespace platform
