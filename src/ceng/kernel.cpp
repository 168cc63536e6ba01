/*
 * Schedules non-timed tasks in a live list ordered by priority, keeps paused tasks aside and hands
 * timed tasks to myTimedTasks. Removing a task only marks it dead and sets myTrash, and
 * PrepareLoop unlinks dead tasks at the start of the next pass. SingleLoop walks the live list
 * through myWalkEntry, and every unlink goes through UnlinkLive, so a task that pauses, removes or
 * destroys tasks inside its Update() leaves the walk on a valid entry. Focus changes reach the
 * kernel through CWindowFocusHandler, and a destroyed task reports itself through ForgetTask.
 */
#include "ceng/kernel.h"

#include <algorithm>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/tasklists.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/tasks/task.h"

namespace ceng {

class CKernel::CWindowFocusHandler : public IWindowListener
{
public:
    explicit CWindowFocusHandler( CKernel* kernel ) : myKernel( kernel ) {}

    void Resize( int, int ) override {}

    void OnFocus( bool focus ) override
    {
        if( focus )
            myKernel->ResumeFocusLosers();
        else
            myKernel->PauseFocusLosers();
    }

private:
    CKernel* myKernel;
};

CKernel::CKernel() :
    myFocusHandler( new CWindowFocusHandler( this ) ),
    myTrash( false ),
    myRemoveEverything( false ),
    myRunFakeThreads( true ),
    myTimedTasks( this ),
    myPauseOnFocusLose( true ),
    myWalking( false ),
    myWalkEntryUnlinked( false ),
    myTearingDown( false )
{
    // The runner has nothing to run yet, so it starts out paused.
    AddTask( &myTimedTasks, nullptr );
    CEventBridge::GetSingletonPtr()->AddWindowListener( myFocusHandler.get() );
}

CKernel::~CKernel()
{
    myTearingDown = true;
}

void CKernel::AddTask( CTask* task, CParameterList* params )
{
    if( task->IsTimed() )
    {
        myTimedTasks.AddTask( task );
        return;
    }
    // When the start fails, the task waits in the paused list, and a later ResumeTask makes it
    // live without calling Start() again.
    const bool started = params != nullptr ? task->Start( params ) : task->Start();
    if( started )
        InsertTask( task );
    else
        myPausedTasks.push_back( task );
}

void CKernel::RemoveTask( CTask* task )
{
    if( task->IsTimed() )
    {
        myTimedTasks.RemoveTask( task );
        return;
    }
    RetireTask( task );
    // Tells the next PrepareLoop to sweep dead tasks out of the live list; only the live list is
    // swept.
    myTrash = true;
}

void CKernel::StopTask( CTask* task )
{
    RemoveTask( task );
}

void CKernel::PauseTask( CTask* task )
{
    // Any task that is not live, whether paused here or timed, is handed to the timed-task runner.
    if( std::find( myTasks.begin(), myTasks.end(), task ) == myTasks.end() )
    {
        myTimedTasks.PauseTask( task );
        return;
    }
    task->OnSuspend();
    // OnSuspend() may have changed the live list, or destroyed the task.
    const auto entry = std::find( myTasks.begin(), myTasks.end(), task );
    if( entry == myTasks.end() )
        return;
    UnlinkLive( entry );
    myPausedTasks.push_back( task );
}

void CKernel::ResumeTask( CTask* task )
{
    // A task that is not in this paused list is handed to the timed-task runner.
    if( std::find( myPausedTasks.begin(), myPausedTasks.end(), task ) == myPausedTasks.end() )
    {
        myTimedTasks.ResumeTask( task );
        return;
    }
    if( ResumeFromPaused( myPausedTasks, task ) )
        InsertTask( task );
}

void CKernel::InsertTask( CTask* task )
{
    auto entry = myTasks.begin();
    // Stops at the first entry that is not less than the task: inserting priority 10 into [5, 10,
    // 20] stops at the old 10 and gives [5, 10 new, 10, 20].
    while( entry != myTasks.end() && **entry < *task )
        ++entry;
    myTasks.insert( entry, task );
}

void CKernel::ForgetTask( CTask* task )
{
    if( myTearingDown )
        return;
    // Every occurrence is unlinked, and the follower is saved first because erasing invalidates
    // the current iterator.
    for( auto entry = myTasks.begin(); entry != myTasks.end(); )
    {
        const auto next = std::next( entry );
        if( *entry == task )
            UnlinkLive( entry );
        entry = next;
    }
    myPausedTasks.remove( task );
    myFocusLosers.remove( task );
    myTimedTasks.ForgetTask( task );
}

void CKernel::PauseFocusLosers()
{
    if( !myPauseOnFocusLose )
        return;
    // Candidates are collected before any OnSuspend() runs, so no suspension happens while myTasks
    // is being iterated.
    for( CTask* task : myTasks )
        if( task->SuspendIfAppLosesFocus() )
            myFocusLosers.push_back( task );
    // A task's OnSuspend() may destroy another task, which leaves the focus list then: pause
    // only what is still listed.
    const std::vector<CTask*> losers( myFocusLosers.begin(), myFocusLosers.end() );
    for( CTask* task : losers )
        if( std::find( myFocusLosers.begin(), myFocusLosers.end(), task ) != myFocusLosers.end() )
            PauseTask( task );
}

void CKernel::ResumeFocusLosers()
{
    while( !myFocusLosers.empty() )
    {
        CTask* task = myFocusLosers.front();
        // Popped before resuming, so whatever ResumeTask sets off sees the list without this task.
        myFocusLosers.pop_front();
        ResumeTask( task );
    }
}

void CKernel::SetPauseThreadsOnFocusLose( bool pause )
{
    myPauseOnFocusLose = pause;
}

void CKernel::RemoveEverything()
{
    myRemoveEverything = true;
}

void CKernel::RemoveEverythingTrue()
{
    while( !myTasks.empty() )
    {
        // Unlinked first, so that whatever the task's Stop() adds or removes, the loop goes
        // on with what is left.
        CTask* task = myTasks.front();
        UnlinkLive( myTasks.begin() );
        RemoveTask( task );
    }
}

void CKernel::RemoveTheTrash()
{
    for( auto entry = myTasks.begin(); entry != myTasks.end(); )
    {
        const auto next = std::next( entry );
        if( ( *entry )->IsDead() )
            UnlinkLive( entry );
        entry = next;
    }
    myTrash = false;
}

bool CKernel::PrepareLoop()
{
    if( myTasks.empty() )
    {
        // This stays set, so a task added to an empty kernel is removed at the end of its first
        // pass.
        myRemoveEverything = true;
        RemoveTheTrash();
        return false;
    }
    if( myTrash )
        RemoveTheTrash();
    return true;
}

bool CKernel::SingleLoop()
{
    if( !PrepareLoop() )
        return false;

    // The next entry is taken after each update: a task inserted behind the current one is
    // updated in this pass, one inserted before it is not.
    myWalking = true;
    myWalkEntry = myTasks.begin();
    while( myWalkEntry != myTasks.end() )
    {
        CTask* task = *myWalkEntry;
        myWalkEntryUnlinked = false;
        if( !task->IsDead() )
            task->Update();
        // If the update unlinked the current entry, UnlinkLive has already moved myWalkEntry to
        // its follower, and advancing again would skip that task.
        if( !myWalkEntryUnlinked )
            ++myWalkEntry;
    }
    myWalking = false;

    if( myRemoveEverything )
        RemoveEverythingTrue();
    // A budget of 0 runs exactly one pass of the cooperative threads.
    if( myRunFakeThreads )
        CFakeThread::RunThreads( 0 );
    return !myTasks.empty();
}

bool CKernel::SingleLoopOnlyGfx()
{
    if( !PrepareLoop() )
        return false;

    // Only the first live task named exactly "Gfx" is considered.
    const auto gfx = std::find_if( myTasks.begin(), myTasks.end(),
                                   []( CTask* task ) { return task->GetName() == "Gfx"; } );
    if( gfx != myTasks.end() && !( *gfx )->IsDead() )
        ( *gfx )->Update();

    if( myRemoveEverything )
        RemoveEverythingTrue();
    return !myTasks.empty();
}

const int CKernel::pass_period_ms;

int CKernel::GetMsUntilNextPass() const
{
    // An empty kernel, or one told to remove everything, ends the run at the next pass.
    if( myTasks.empty() || myRemoveEverything )
        return 0;
    int wait = pass_period_ms;
    // A removed task still listed until the next pass has no work left to wait for.
    for( const CTask* task : myTasks )
    {
        // Overdue times clamp to 0: with a 16 ms period, a task due in 5 gives 5 and a task due at
        // -3 gives 0.
        const int due = task->IsDead() ? CTask::no_own_timing : task->GetMsUntilDue();
        if( due != CTask::no_own_timing )
            wait = std::min( wait, std::max( due, 0 ) );
    }
    if( myRunFakeThreads )
    {
        const int due = CFakeThread::MsUntilNextRun();
        // A result of -1 means no thread runs, so it leaves the wait unchanged.
        if( due >= 0 )
            wait = std::min( wait, due );
    }
    return wait;
}

void CKernel::UnlinkLive( TaskList::iterator entry )
{
    if( myWalking && entry == myWalkEntry )
    {
        // erase returns the follower, which the walk then updates without advancing.
        myWalkEntry = myTasks.erase( entry );
        myWalkEntryUnlinked = true;
        return;
    }
    myTasks.erase( entry );
}

} // namespace ceng
