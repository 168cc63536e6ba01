#ifndef CENG_KERNEL_H
#define CENG_KERNEL_H

#include <list>
#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/timedtasks.h"

namespace ceng {

class CParameterList;
class CTask;

/// The engine's scheduler. Once per engine pass (SingleLoop) it updates every live task in
/// ascending priority value, then steps the cooperative threads. It keeps paused tasks
/// aside, runs timed tasks through its timed-task runner, and pauses the tasks that ask for
/// it while the application has lost the focus. The kernel owns no task: it only orders
/// and calls them. Tasks may add, pause and remove tasks (themselves included) during their
/// own Update(). One engine thread only; no locks.
class CKernel : public CStaticSingleton<CKernel>
{
public:
    /// The window listener through which the event bridge reports focus changes: focus
    /// loss pauses the focus losers, focus gain resumes them.
    class CWindowFocusHandler;

    /// A kernel with its timed-task runner (paused until it has work), listening to the
    /// event bridge for focus changes.
    CKernel();
    ~CKernel() override;

    /// Starts a task (Start(params), or Start() when params is null) and makes it live, or
    /// parks it paused when the start fails. A timed task goes to the timed-task runner,
    /// which starts it without params.
    void AddTask( CTask* task, CParameterList* params );
    /// Stops the task (unless already dead) and marks it dead; a live dead task leaves the
    /// live list at the start of the next pass.
    void RemoveTask( CTask* task );
    /// Same as RemoveTask().
    void StopTask( CTask* task );
    /// Moves a live task to the paused list (calling its OnSuspend()); unknown tasks are
    /// ignored.
    void PauseTask( CTask* task );
    /// Makes a paused task live again by priority (calling its OnResume(), not Start());
    /// unknown tasks are ignored.
    void ResumeTask( CTask* task );
    /// Places a task in the live list before every task it is not greater than (so among
    /// equal priorities the newest runs first).
    void InsertTask( CTask* task );
    /// Drops every entry of a task that is being destroyed, so it is never called again.
    /// Called by the task's destructor.
    void ForgetTask( CTask* task );

    /// Focus loss: when enabled, pauses every live task that asks to be paused then.
    void PauseFocusLosers();
    /// Focus gain: resumes every task paused by focus loss (whatever the setting).
    void ResumeFocusLosers();
    /// Whether focus loss pauses tasks (on by default).
    void SetPauseThreadsOnFocusLose( bool pause );

    /// Asks for every live task to be removed at the end of the current (or next) pass.
    /// There is no way back: afterwards every pass ends by removing all live tasks.
    void RemoveEverything();
    /// Removes every live task at once; paused tasks are left as they are.
    void RemoveEverythingTrue();
    /// Unlinks dead tasks from the live list.
    void RemoveTheTrash();

    /// One engine pass: updates the live tasks, then the cooperative threads. False, without
    /// running the threads, when there was no live task; otherwise true while tasks remain.
    bool SingleLoop();
    /// A pass that updates only the live task named exactly "Gfx" (no threads). False when
    /// there was no live task; otherwise true while tasks remain.
    bool SingleLoopOnlyGfx();

    /// Ms the host may wait before the next pass without delaying anything: the soonest
    /// time a live task (a frame, a timed task) or a cooperative thread is due, and at most
    /// pass_period_ms, so that tasks without timing of their own still run once a frame.
    /// 0 when something is due now, or when the next pass ends the run (no live task, or
    /// everything is to be removed). Times are those the last pass read: asking reads no
    /// clock, so a clock that moves as it is read keeps its pace.
    int GetMsUntilNextPass() const;
    /// The longest wait between two passes, in ms: one frame at 60 frames per second.
    static const int pass_period_ms = 16;

private:
    using TaskList = std::list<CTask*>;

    // Unlinks a live entry; when it is the entry being updated, the pass goes on with the
    // entry that followed it.
    void UnlinkLive( TaskList::iterator entry );
    // The start of a pass: false when no task is live.
    bool PrepareLoop();

    TaskList myTasks;
    TaskList myPausedTasks;
    TaskList myFocusLosers;
    std::unique_ptr<CWindowFocusHandler> myFocusHandler;
    bool myTrash;
    bool myRemoveEverything;
    bool myRunFakeThreads;
    CTaskTimedTasks myTimedTasks;
    bool myPauseOnFocusLose;

    // The pass in progress: the entry being updated, and whether it was unlinked (the
    // position then already stands on its follower).
    bool myWalking;
    TaskList::iterator myWalkEntry;
    bool myWalkEntryUnlinked;
    // Set while the kernel is destroyed: its runner's lists are gone before the runner's
    // task part tells the kernel it is being destroyed.
    bool myTearingDown;
};

} // namespace ceng

#endif
