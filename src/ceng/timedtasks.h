#ifndef CENG_TIMEDTASKS_H
#define CENG_TIMEDTASKS_H

#include <list>

#include "ceng/tasks/task.h"

namespace ceng {

class CKernel;

/// The kernel's runner of timed tasks (tasks with a period). It is itself an ordinary task
/// "TimedTasks" of priority 100, live in its kernel while it holds running timed tasks.
/// Each of its updates runs every timed task whose next due time has passed, in due-time
/// order, once per period missed, so a task that fell behind catches up. Times are ms of
/// the global clock.
class CTaskTimedTasks : public CTask
{
public:
    /// A timed task and the global time (ms) at which it is next due. Entries order by
    /// due time alone.
    class CTimedHelper
    {
    public:
        /// Due one period from now.
        explicit CTimedHelper( CTask* task );
        /// True when this entry is due before other.
        bool operator<( const CTimedHelper& other ) const;

        CTask* myTask;
        unsigned int myNextDue;
    };

    /// A runner for the given kernel, which it asks to resume it when it gets work.
    explicit CTaskTimedTasks( CKernel* kernel );
    ~CTaskTimedTasks() override;

    using CTask::Start;
    /// True while some timed task is running.
    bool Start() override;
    /// Runs the due timed tasks (see the class comment); dead ones are dropped unrun.
    void Update() override;
    /// Ms until the first running timed task is due (0 when one is due now), from the time
    /// its last update read (asking reads no clock); no_own_timing when none is scheduled.
    int GetMsUntilDue() const override;
    /// Removes every running timed task (as RemoveEverything()).
    void Stop() override;

    /// Starts a timed task: running when its Start() succeeds, paused otherwise.
    void AddTask( CTask* task );
    /// Schedules a timed task one period from now, after others due at the same time.
    void InsertTask( CTask* task );
    /// Stops the task (unless already dead) and marks it dead.
    void RemoveTask( CTask* task );
    /// Takes a running timed task out of the schedule; unknown tasks are ignored.
    void PauseTask( CTask* task );
    /// Schedules a paused timed task again, one period from now; unknown tasks are ignored.
    void ResumeTask( CTask* task );
    /// Removes every running timed task; paused ones keep their state.
    void RemoveEverything();
    /// Drops every entry of a task that is being destroyed.
    void ForgetTask( CTask* task );

private:
    void Unschedule( std::list<CTimedHelper>::iterator entry );
    std::list<CTimedHelper>::iterator FindScheduled( CTask* task );

    CKernel* myKernel;
    std::list<CTimedHelper> myTimedTasks;
    std::list<CTask*> myPausedTasks;
    bool myTrash;
    // The entry whose task is being updated, and whether it was taken out meanwhile.
    const CTimedHelper* myRunning;
    bool myRunningGone;
    // The global time (ms) the last update read.
    unsigned int myLastSeenMs;
};

} // namespace ceng

#endif
