#include "ceng/tasks/fakethread.h"

#include <iterator>

namespace ceng {

CFakeThread::CFakeThread() :
    myPaused( true ),
    myFrequency( 10 ),
    myNextRun( 0 ),
    myLastSeenMs( 0 ),
    myDead( false )
{
    // A new thread counts no time until it is started.
    myTimer.Reset();
    myTimer.Pause();
}

CFakeThread::~CFakeThread() = default;

bool CFakeThread::operator<( const CFakeThread& other ) const
{
    if( other.myDead )
        return true;
    if( myDead )
        return false;
    if( other.myPaused )
        return true;
    if( myPaused )
        return false;
    return myNextRun - GetTime() > other.myNextRun - other.GetTime();
}

void CFakeThread::Start()
{
    if( !myPaused )
        return;
    myPaused = false;
    myTimer.Reset();
    myTimer.Resume();
    myLastSeenMs = 0;
}

void CFakeThread::Stop()
{
    myPaused = true;
    myDead = true;
}

void CFakeThread::Pause()
{
    myPaused = true;
    myTimer.Pause();
}

void CFakeThread::Resume()
{
    myPaused = false;
    myTimer.Resume();
}

unsigned int CFakeThread::GetTime() const
{
    return myTimer.GetTime();
}

void CFakeThread::SetFrequency( unsigned int ms )
{
    myFrequency = ms;
}

void CFakeThread::RunThreads( unsigned int budgetMs )
{
    if( myAutoListPointerList == nullptr )
        return;
    CTimer stopwatch;
    do
    {
        if( !RunPass() )
            return;
    } while( stopwatch.GetTime() < budgetMs );
}

int CFakeThread::MsUntilNextRun()
{
    if( myAutoListPointerList == nullptr )
        return -1;
    int soonest = -1;
    for( const CFakeThread* thread : *myAutoListPointerList )
    {
        if( thread->myDead || thread->myPaused )
            continue;
        const unsigned int time = thread->myLastSeenMs;
        const int wait = time >= thread->myNextRun ? 0 : static_cast<int>( thread->myNextRun - time );
        if( soonest < 0 || wait < soonest )
            soonest = wait;
    }
    return soonest;
}

bool CFakeThread::RunPass()
{
    if( myAutoListPointerList == nullptr )
        return false;
    std::list<CFakeThread*>& threads = *myAutoListPointerList;
    auto entry = threads.begin();
    while( entry != threads.end() )
    {
        CFakeThread* thread = *entry;
        // A thread that is not due yet is passed over, so it never holds back a later one.
        if( !thread->myDead )
        {
            const unsigned int time = thread->GetTime();
            thread->myLastSeenMs = time;
            if( time >= thread->myNextRun )
            {
                thread->Run();
                // Scheduled from the time after the run, so a late pass delays the next run.
                const unsigned int after = thread->GetTime();
                thread->myNextRun = after + thread->myFrequency;
                thread->myLastSeenMs = after;
            }
        }
        if( !thread->myDead )
        {
            ++entry;
            continue;
        }
        // Threads may start new threads in Run(), which only append to the list, so the
        // entry after the dead one stays valid across its deletion.
        entry = std::next( entry );
        delete thread;
        if( myAutoListPointerList == nullptr || entry == threads.end() )
            return false;
    }
    return true;
}

} // namespace ceng
