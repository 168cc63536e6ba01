/*
 * Tests the kernel's task loop. Each SingleLoop pass updates live tasks in ascending priority,
 * newest first among equals, and then runs cooperative threads. CProbeTask records its hook calls,
 * such as start, update, stop, suspend, resume and delete, in the shared TaskEvents list. Its
 * onUpdate callback lets a task add, pause, remove or destroy tasks in the middle of a pass, so
 * each test states the exact order of hook calls it expects. Other tests cover pausing on focus
 * loss, the pass that updates only the task named Gfx, tasks destroyed while still listed, and the
 * wait GetMsUntilNextPass reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/kernel.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/console/parameterlist.h"
#include "support/fake_clock.h"
#include "support/probe_task.h"

using ceng::CKernel;
using testsupport::CProbeTask;
using testsupport::TaskEvents;

namespace {

using Events = std::vector<std::string>;

class KernelTest : public ::testing::Test
{
protected:
    // Each test begins with a fresh kernel (support/test_isolation.h).
    KernelTest() { TaskEvents().clear(); }

    // One pass; the events it caused.
    Events Pass()
    {
        // Clearing first makes the returned events those of this one pass.
        TaskEvents().clear();
        kernel->SingleLoop();
        return TaskEvents();
    }

    testsupport::CFakeClock clock{ 1000 };
    // Taken once per test; the test that deletes the kernel does not use this pointer afterwards.
    CKernel* kernel = CKernel::GetSingletonPtr();
};

// A cooperative thread that records its runs among the task events.
class CRecordingThread : public ceng::CFakeThread
{
public:
    // The expected logs show the thread running in the first pass after Start.
    CRecordingThread() { SetFrequency( 0 ); }
    void Run() override { TaskEvents().push_back( "run thread" ); }
};

struct PriorityCase
{
    const char* reason;
    std::vector<int> priorities;  // added in this order, named "0", "1", ...
    Events updates;
};

// Lets gtest print the case's reason in place of the struct's bytes when a case fails.
void PrintTo( const PriorityCase& c, std::ostream* os ) { *os << c.reason; }

class KernelPriorities : public KernelTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P( KernelPriorities, UpdateInAscendingPriorityNewestFirstAmongEquals )
{
    std::vector<std::unique_ptr<CProbeTask>> tasks;
    for( int priority : GetParam().priorities )
    {
        tasks.push_back( std::make_unique<CProbeTask>( std::to_string( tasks.size() ), priority ) );
        kernel->AddTask( tasks.back().get(), nullptr );
    }
    // For 10, 5, 10 the tasks are "0", "1", "2": "1" comes first, then the newer of the two 10s,
    // "2", before "0".
    EXPECT_EQ( Pass(), GetParam().updates ) << GetParam().reason;
}

INSTANTIATE_TEST_SUITE_P( Cases, KernelPriorities, ::testing::Values(
    PriorityCase{ "10, 5, 10: the 5, then the second 10, then the first 10",
        { 10, 5, 10 }, { "update 1", "update 2", "update 0" } },
    PriorityCase{ "negative priorities run before 0",
        { 0, -3, 7, -10 }, { "update 3", "update 1", "update 0", "update 2" } },
    PriorityCase{ "three equal priorities run newest first",
        { 4, 4, 4 }, { "update 2", "update 1", "update 0" } } ) );

// a and b have the same default priority, so once b is resumed the newest-first rule puts b ahead
// of a.
TEST_F( KernelTest, StartResultDecidesLiveOrPaused )
{
    CProbeTask a( "a" );
    CProbeTask b( "b" );
    b.startResult = false;
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    EXPECT_EQ( TaskEvents(), ( Events{ "start a", "start b" } ) );
    EXPECT_EQ( Pass(), Events{ "update a" } );
    EXPECT_EQ( Pass(), Events{ "update a" } );

    TaskEvents().clear();
    kernel->ResumeTask( &b );
    EXPECT_EQ( TaskEvents(), Events{ "resume b" } ) << "resumed without a second Start()";
    EXPECT_EQ( Pass(), ( Events{ "update b", "update a" } ) );
}

TEST_F( KernelTest, StartReceivesTheParamsWhenThereAreAny )
{
    ceng::CParameterList params;
    params.Add( std::string( "Menu" ) );
    CProbeTask with( "with" );
    CProbeTask without( "without" );
    kernel->AddTask( &with, &params );
    kernel->AddTask( &without, nullptr );
    // A task given params is started through the params variant, as the distinct event text shows.
    EXPECT_EQ( TaskEvents(), ( Events{ "start with params with", "start without" } ) );
    EXPECT_EQ( with.startParams, &params );

    // A task that overrides only Start() gets it through the params variant too.
    struct CRefusingTask : public ceng::CTask
    {
        bool Start() override { return false; }
        void Update() override { TaskEvents().push_back( "update refusing" ); }
    } refusing;
    kernel->AddTask( &refusing, &params );
    // The refusing task's Start() is reached through the params variant, so it refuses and stays
    // out of the pass. The other two share a priority and run newest first.
    EXPECT_EQ( Pass(), ( Events{ "update without", "update with" } ) );
}

TEST_F( KernelTest, TaskRemovingItselfIsStoppedOnceAndNotUpdatedAgain )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    a.onUpdate = [ this ]( CProbeTask& self ) { kernel->RemoveTask( &self ); };
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    // b is still updated in the same pass after a stops itself.
    EXPECT_EQ( Pass(), ( Events{ "update a", "stop a", "update b" } ) );
    EXPECT_EQ( Pass(), Events{ "update b" } );

    TaskEvents().clear();
    kernel->RemoveTask( &a );
    EXPECT_EQ( TaskEvents(), Events{} ) << "a dead task is not stopped again";
    EXPECT_TRUE( a.IsDead() );
}

TEST_F( KernelTest, TaskInsertedBehindTheCurrentOneRunsInTheSamePass )
{
    CProbeTask a( "a", 5 );
    CProbeTask b( "b", 20 );
    CProbeTask behind( "behind", 10 );
    CProbeTask before( "before", 1 );
    // Clearing onUpdate first makes this run only once. behind, at priority 10, sorts after the
    // running a, at 5, and is updated in this pass. before, at 1, sorts ahead of a and waits for
    // the next pass. Both are started at once.
    a.onUpdate = [ & ]( CProbeTask& self ) {
        self.onUpdate = nullptr;
        kernel->AddTask( &behind, nullptr );
        kernel->AddTask( &before, nullptr );
    };
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    EXPECT_EQ( Pass(), ( Events{ "update a", "start behind", "start before", "update behind", "update b" } ) );
    EXPECT_EQ( Pass(), ( Events{ "update before", "update a", "update behind", "update b" } ) );
}

TEST_F( KernelTest, PausingDuringAPassLeavesTheWalkIntact )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    CProbeTask c( "c", 3 );
    CProbeTask d( "d", 4 );
    a.onUpdate = [ this ]( CProbeTask& self ) { kernel->PauseTask( &self ); };
    b.onUpdate = [ & ]( CProbeTask& ) { kernel->PauseTask( &c ); };
    for( CProbeTask* task : { &a, &b, &c, &d } )
        kernel->AddTask( task, nullptr );
    // a pauses itself and b pauses c, the next task, yet the walk still reaches d.
    EXPECT_EQ( Pass(), ( Events{ "update a", "suspend a", "update b", "suspend c", "update d" } ) )
        << "pausing the current task and the next one";
    EXPECT_EQ( Pass(), ( Events{ "update b", "update d" } ) );
}

// Pausing or resuming twice calls each hook once. A resumed task goes before b even though both
// are at priority 5.
TEST_F( KernelTest, PauseAndResumeCallTheHooksOnceAndReturnBeforeEquals )
{
    CProbeTask a( "a", 5 );
    CProbeTask b( "b", 5 );
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    EXPECT_EQ( Pass(), ( Events{ "update b", "update a" } ) );

    kernel->PauseTask( &a );
    kernel->PauseTask( &a );
    EXPECT_EQ( a.Count( "suspend" ), 1 );
    EXPECT_EQ( Pass(), Events{ "update b" } );

    kernel->ResumeTask( &a );
    kernel->ResumeTask( &a );
    EXPECT_EQ( a.Count( "resume" ), 1 );
    EXPECT_EQ( Pass(), ( Events{ "update a", "update b" } ) );
}

TEST_F( KernelTest, EmptyPassReturnsFalseRunsNoThreadsAndRemovesEverythingFromThenOn )
{
    ( new CRecordingThread )->Start();
    // With no tasks the pass returns false and runs no threads. The following lines show that
    // tasks added afterwards are stopped after their first update.
    EXPECT_FALSE( kernel->SingleLoop() );
    EXPECT_EQ( TaskEvents(), Events{} ) << "no threads without tasks";

    CProbeTask a( "a" );
    kernel->AddTask( &a, nullptr );
    EXPECT_EQ( Pass(), ( Events{ "update a", "stop a", "run thread" } ) );
    EXPECT_FALSE( kernel->SingleLoop() );
    EXPECT_EQ( a.Count( "update" ), 1 );
}

TEST_F( KernelTest, RemoveEverythingFinishesThePassAndSparesPausedTasks )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    CProbeTask paused( "paused", 3 );
    // The call is made inside the first task's update; the rest of the pass still updates b, and
    // only then are a and b stopped.
    a.onUpdate = [ this ]( CProbeTask& ) { kernel->RemoveEverything(); };
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    kernel->AddTask( &paused, nullptr );
    kernel->PauseTask( &paused );

    TaskEvents().clear();
    EXPECT_FALSE( kernel->SingleLoop() );
    EXPECT_EQ( TaskEvents(), ( Events{ "update a", "update b", "stop a", "stop b" } ) );
    EXPECT_TRUE( a.IsDead() );
    EXPECT_FALSE( paused.IsDead() );

    kernel->ResumeTask( &paused );
    // The paused task is spared only while paused: once resumed it gets one update and is then
    // stopped.
    EXPECT_EQ( Pass(), ( Events{ "update paused", "stop paused" } ) );
}

TEST_F( KernelTest, CooperativeThreadsRunAfterTheTasks )
{
    CProbeTask a( "a" );
    kernel->AddTask( &a, nullptr );
    ( new CRecordingThread )->Start();
    EXPECT_EQ( Pass(), ( Events{ "update a", "run thread" } ) );
    for( ceng::CFakeThread* thread : ceng::CFakeThread::GetList() )
        thread->Stop();
    ceng::CFakeThread::RunThreads( 0 );
}

TEST_F( KernelTest, FocusLossPausesOnlyTasksThatAskForIt )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    b.focusLoser = true;
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );

    // Only b asked to be paused on focus loss, so a keeps running; resuming calls b's resume hook
    // once.
    kernel->PauseFocusLosers();
    EXPECT_EQ( Pass(), Events{ "update a" } );
    kernel->ResumeFocusLosers();
    EXPECT_EQ( b.Count( "resume" ), 1 );
    EXPECT_EQ( Pass(), ( Events{ "update a", "update b" } ) );
}

TEST_F( KernelTest, FocusLossWithPausingOffPausesNothingButGainStillResumes )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    CProbeTask keeper( "keeper", 3 );
    a.focusLoser = true;
    b.focusLoser = true;
    for( CProbeTask* task : { &a, &b, &keeper } )
        kernel->AddTask( task, nullptr );
    // This first call pauses a and b. With pausing turned off, the second call pauses nothing: b,
    // resumed by hand, keeps running. ResumeFocusLosers still brings back a, paused before the
    // switch.
    kernel->PauseFocusLosers();

    kernel->SetPauseThreadsOnFocusLose( false );
    kernel->ResumeTask( &b );
    kernel->PauseFocusLosers();
    EXPECT_EQ( Pass(), ( Events{ "update b", "update keeper" } ) );
    kernel->ResumeFocusLosers();
    EXPECT_EQ( a.Count( "resume" ), 1 );
    EXPECT_EQ( Pass(), ( Events{ "update a", "update b", "update keeper" } ) );
}

TEST_F( KernelTest, WindowFocusEventsReachTheKernel )
{
    CProbeTask a( "a", 1 );
    CProbeTask b( "b", 2 );
    b.focusLoser = true;
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );

    // The bridge's focus events pause and resume the same tasks as the direct calls above.
    ceng::CEventBridge::GetSingletonPtr()->WindowFocus( false );
    EXPECT_EQ( Pass(), Events{ "update a" } );
    ceng::CEventBridge::GetSingletonPtr()->WindowFocus( true );
    EXPECT_EQ( Pass(), ( Events{ "update a", "update b" } ) );
}

TEST_F( KernelTest, GraphicsPassUpdatesOnlyTheTaskNamedGfx )
{
    CProbeTask lower( "gfx", 1 );
    CProbeTask other( "other", 2 );
    kernel->AddTask( &lower, nullptr );
    kernel->AddTask( &other, nullptr );
    ( new CRecordingThread )->Start();

    TaskEvents().clear();
    // The name must match exactly, so the task named "gfx" is not updated; the call returns true
    // while the kernel has tasks, and threads do not run.
    EXPECT_TRUE( kernel->SingleLoopOnlyGfx() );
    EXPECT_EQ( TaskEvents(), Events{} ) << "no task named exactly Gfx, and no threads";

    CProbeTask gfx( "Gfx", 3 );
    kernel->AddTask( &gfx, nullptr );
    TaskEvents().clear();
    EXPECT_TRUE( kernel->SingleLoopOnlyGfx() );
    EXPECT_EQ( TaskEvents(), Events{ "update Gfx" } );

    for( ceng::CFakeThread* thread : ceng::CFakeThread::GetList() )
        thread->Stop();
    ceng::CFakeThread::RunThreads( 0 );
}

TEST_F( KernelTest, GraphicsPassOnAnEmptyKernelReturnsFalse )
{
    EXPECT_FALSE( kernel->SingleLoopOnlyGfx() );
}

// Tasks destroyed while live, paused by hand, paused by focus loss or refused at start are never
// called again, even after the focus losers are resumed.
TEST_F( KernelTest, DestroyedTasksAreNeverCalledAgain )
{
    auto live = std::make_unique<CProbeTask>( "live", 1 );
    auto paused = std::make_unique<CProbeTask>( "paused", 2 );
    auto focus = std::make_unique<CProbeTask>( "focus", 3 );
    auto failed = std::make_unique<CProbeTask>( "failed", 4 );
    CProbeTask keeper( "keeper", 5 );
    focus->focusLoser = true;
    failed->startResult = false;
    for( CProbeTask* task : { live.get(), paused.get(), focus.get(), failed.get(), &keeper } )
        kernel->AddTask( task, nullptr );
    kernel->PauseTask( paused.get() );
    kernel->PauseFocusLosers();

    live.reset();
    paused.reset();
    focus.reset();
    failed.reset();
    EXPECT_EQ( Pass(), Events{ "update keeper" } );
    kernel->ResumeFocusLosers();
    EXPECT_EQ( Pass(), Events{ "update keeper" } );
}

TEST_F( KernelTest, TaskDestroyingOthersDuringItsUpdate )
{
    auto next = std::make_unique<CProbeTask>( "next", 2 );
    auto self = std::make_unique<CProbeTask>( "self", 3 );
    CProbeTask manager( "manager", 1 );
    CProbeTask last( "last", 4 );
    manager.onUpdate = [ & ]( CProbeTask& ) { next.reset(); };
    self->onUpdate = [ & ]( CProbeTask& ) { self.reset(); };
    for( CProbeTask* task : { &manager, next.get(), self.get(), &last } )
        kernel->AddTask( task, nullptr );

    // manager destroys next before its turn comes, and self destroys itself inside its update; the
    // walk goes on to last both times.
    EXPECT_EQ( Pass(), ( Events{ "update manager", "delete next", "update self", "delete self", "update last" } ) );
    manager.onUpdate = nullptr;
    EXPECT_EQ( Pass(), ( Events{ "update manager", "update last" } ) );
}

TEST_F( KernelTest, KernelDestroyedWithTasksListedLeavesThemAlone )
{
    CProbeTask live( "live" );
    CProbeTask timed( "timed", 10, 50 );
    kernel->AddTask( &live, nullptr );
    kernel->AddTask( &timed, nullptr );
    TaskEvents().clear();
    // Deleting the kernel calls no hook on the tasks still listed, and the bridge's next focus
    // event gets a new kernel.
    delete kernel;
    EXPECT_EQ( TaskEvents(), Events{} );
    ceng::CEventBridge::GetSingletonPtr()->WindowFocus( false );
    EXPECT_NE( CKernel::GetSingletonPtr(), nullptr ) << "the next use makes a new kernel";
}

TEST_F( KernelTest, RemovedTaskLeavesTheLiveListAtTheNextPass )
{
    CProbeTask a( "a", 1 );
    kernel->AddTask( &a, nullptr );
    kernel->RemoveTask( &a );
    // RemoveTask stops the task at once; the next pass then finds nothing live and returns false.
    EXPECT_EQ( a.Count( "stop" ), 1 );
    EXPECT_FALSE( kernel->SingleLoop() ) << "the dead task was the only one";
}

} // namespace

namespace {

// A task with timing of its own: due a fixed number of ms from now.
class CDueTask : public CProbeTask
{
public:
    CDueTask( const std::string& name, int dueMs ) : CProbeTask( name ), myDueMs( dueMs ) {}
    // Reports a fixed time until due, so the wait computation sees a known value.
    int GetMsUntilDue() const override { return myDueMs; }

private:
    int myDueMs;
};

TEST_F( KernelTest, WaitBeforeTheNextPassIsTheSoonestDueWorkAtMostAFrame )
{
    struct Case
    {
        const char* reason;
        std::vector<int> dues;  // one task each; no_own_timing for a task without timing
        int threadDueMs;        // a cooperative thread due then; negative for none
        int expected;
    };
    const int none = ceng::CTask::no_own_timing;
    // The wait is the smallest due time among tasks and threads, capped at pass_period_ms, and
    // tasks without their own timing count as one frame. For example, dues 9, 3 and 12 give 3, and
    // a thread due in 4 beats a task due in 7.
    const Case cases[] = {
        { "tasks without timing run once a frame", { none, none }, -1, CKernel::pass_period_ms },
        { "a frame due sooner shortens the wait", { none, 5 }, -1, 5 },
        { "the soonest of several", { 9, 3, 12 }, -1, 3 },
        { "nothing waits longer than a frame", { 100 }, -1, CKernel::pass_period_ms },
        { "a due cooperative thread means no wait", { none }, 0, 0 },
        { "a cooperative thread due soonest", { 7 }, 4, 4 },
    };
    for( const Case& c : cases )
    {
        std::vector<std::unique_ptr<CDueTask>> tasks;
        for( int due : c.dues )
        {
            tasks.push_back( std::make_unique<CDueTask>( "t", due ) );
            kernel->AddTask( tasks.back().get(), nullptr );
        }
        if( c.threadDueMs >= 0 )
        {
            CRecordingThread* thread = new CRecordingThread;
            thread->SetFrequency( static_cast<unsigned int>( c.threadDueMs ) );
            thread->Start();
            // The first run is at once; afterwards the thread is due one period later.
            ceng::CFakeThread::RunThreads( 0 );
        }
        EXPECT_EQ( kernel->GetMsUntilNextPass(), c.expected ) << c.reason;

        // Each case stops its threads and removes its tasks before the next, so their timing
        // cannot count toward the next case's minimum.
        for( ceng::CFakeThread* thread : ceng::CFakeThread::GetList() )
            thread->Stop();
        ceng::CFakeThread::RunThreads( 0 );
        for( const auto& task : tasks )
            kernel->RemoveTask( task.get() );
        kernel->RemoveTheTrash();
    }
}

TEST_F( KernelTest, NoWaitBeforeThePassThatEndsTheRunAndNoneForRemovedTasks )
{
    // An empty kernel reports no wait, because its next pass ends the run.
    EXPECT_EQ( kernel->GetMsUntilNextPass(), 0 ) << "an empty kernel: the next pass ends the run at once";
    CDueTask removed( "removed", 2 );
    CProbeTask kept( "kept" );
    kernel->AddTask( &removed, nullptr );
    kernel->AddTask( &kept, nullptr );
    kernel->RemoveTask( &removed );
    // The removed task's 2 ms no longer counts, and the kept task has no timing of its own, so the
    // wait is one frame.
    EXPECT_EQ( kernel->GetMsUntilNextPass(), CKernel::pass_period_ms ) << "a removed task's timing counts no more";
    kernel->RemoveEverything();
    EXPECT_EQ( kernel->GetMsUntilNextPass(), 0 ) << "the next pass removes everything";
}

} // namespace
