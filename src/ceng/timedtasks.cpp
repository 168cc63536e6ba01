/*
 * Schedules periodic tasks for the kernel. Update runs entries from the front of a list kept
 * sorted by next due time, advancing each by its own period and re-sorting. A removed task is
 * marked dead and dropped lazily, while Unschedule and myRunning let Update notice that the entry
 * it is running was erased meanwhile. The runner asks the kernel to resume it when a task arrives
 * in an empty schedule.
 */
#include "ceng/timedtasks.h"

#include <algorithm>

#include "ceng/kernel.h"
#include "ceng/tasklists.h"
#include "ceng/utils/timer/globaltimer.h"

namespace ceng {

CTaskTimedTasks::CTimedHelper::CTimedHelper( CTask* task ) :
    myTask( task ),
    myNextDue( task->GetTime() + CGlobalTimer::GetTime() )
{
}

bool CTaskTimedTasks::CTimedHelper::operator<( const CTimedHelper& other ) const
{
    return myNextDue < other.myNextDue;
}

CTaskTimedTasks::CTaskTimedTasks( CKernel* kernel ) :
    myKernel( kernel ),
    myTrash( false ),
    myRunning( nullptr ),
    myRunningGone( false ),
    myLastSeenMs( 0 )
{
    SetName( "TimedTasks" );
    SetPriority( 100 );
}

CTaskTimedTasks::~CTaskTimedTasks() = default;

bool CTaskTimedTasks::Start()
{
    return !myTimedTasks.empty();
}

int CTaskTimedTasks::GetMsUntilDue() const
{
    const unsigned int now = myLastSeenMs;
    int soonest = no_own_timing;
    for( const CTimedHelper& entry : myTimedTasks )
    {
        if( entry.myTask->IsDead() )
            continue;
        // Due once the clock has passed myNextDue (see Update).
        const int wait = entry.myNextDue < now ? 0 : static_cast<int>( entry.myNextDue - now ) + 1;
        if( soonest == no_own_timing || wait < soonest )
            soonest = wait;
    }
    return soonest;
}

void CTaskTimedTasks::Update()
{
    if( myTrash )
    {
        myTimedTasks.remove_if( []( const CTimedHelper& entry ) { return entry.myTask->IsDead(); } );
        myTrash = false;
    }
    while( !myTimedTasks.empty() )
    {
        CTimedHelper& first = myTimedTasks.front();
        // Removed by another timed task during this update: never run it again.
        if( first.myTask->IsDead() )
        {
            myTimedTasks.pop_front();
            continue;
        }
        myLastSeenMs = CGlobalTimer::GetTime();
        // The clock is read again for each entry, so time spent in one task's update can make
        // later entries due in the same pass.
        if( myLastSeenMs <= first.myNextDue )
            break;

        CTask* task = first.myTask;
        myRunning = &first;
        myRunningGone = false;
        task->Update();
        myRunning = nullptr;
        // The entry was erased while its task ran, so first no longer refers to a list element and
        // must not be touched.
        if( myRunningGone )
            continue;
        // Adding the period to the old due time, not to now, lets a late task run repeatedly in
        // this loop: due at 1010, period 10 and clock at 1035 give runs for 1010, 1020 and 1030.
        first.myNextDue += task->GetTime();
        // Stable, so entries due at the same time keep their order.
        myTimedTasks.sort();
    }
}

void CTaskTimedTasks::Stop()
{
    RemoveEverything();
}

void CTaskTimedTasks::AddTask( CTask* task )
{
    if( task->Start() )
        InsertTask( task );
    else
        myPausedTasks.push_back( task );
}

void CTaskTimedTasks::InsertTask( CTask* task )
{
    // The runner is resumed only when the schedule goes from empty to non-empty, so the kernel
    // updates it again.
    if( myTimedTasks.empty() )
        myKernel->ResumeTask( this );
    myTimedTasks.push_back( CTimedHelper( task ) );
    myTimedTasks.sort();
}

void CTaskTimedTasks::RemoveTask( CTask* task )
{
    RetireTask( task );
    // Only marks for cleanup; the entry stays until the next Update sweeps dead tasks, which also
    // skips a dead entry at the front.
    myTrash = true;
}

void CTaskTimedTasks::PauseTask( CTask* task )
{
    if( FindScheduled( task ) == myTimedTasks.end() )
        return;
    task->OnSuspend();
    // OnSuspend() may have changed the schedule.
    const auto entry = FindScheduled( task );
    if( entry == myTimedTasks.end() )
        return;
    Unschedule( entry );
    myPausedTasks.push_back( task );
}

void CTaskTimedTasks::ResumeTask( CTask* task )
{
    if( std::find( myPausedTasks.begin(), myPausedTasks.end(), task ) == myPausedTasks.end() )
        return;
    if( ResumeFromPaused( myPausedTasks, task ) )
        InsertTask( task );
}

void CTaskTimedTasks::RemoveEverything()
{
    while( !myTimedTasks.empty() )
    {
        // Unscheduled first, so that whatever the task's Stop() does to the schedule, the
        // loop goes on with what is left.
        CTask* task = myTimedTasks.front().myTask;
        Unschedule( myTimedTasks.begin() );
        RemoveTask( task );
    }
}

void CTaskTimedTasks::ForgetTask( CTask* task )
{
    for( auto entry = FindScheduled( task ); entry != myTimedTasks.end(); entry = FindScheduled( task ) )
        Unschedule( entry );
    myPausedTasks.remove( task );
}

void CTaskTimedTasks::Unschedule( std::list<CTimedHelper>::iterator entry )
{
    if( &*entry == myRunning )
        myRunningGone = true;
    myTimedTasks.erase( entry );
}

std::list<CTaskTimedTasks::CTimedHelper>::iterator CTaskTimedTasks::FindScheduled( CTask* task )
{
    return std::find_if( myTimedTasks.begin(), myTimedTasks.end(),
                         [ task ]( const CTimedHelper& entry ) { return entry.myTask == task; } );
}

} // namespace ceng
