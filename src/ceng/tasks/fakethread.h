#ifndef CENG_TASKS_FAKETHREAD_H
#define CENG_TASKS_FAKETHREAD_H

#include "ceng/designpatterns/autolist.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {

/// A cooperative thread: a small periodic job run on the engine thread. A subclass
/// implements Run(), sets its period with SetFrequency() and calls Start(); the kernel then
/// calls RunThreads(0) once per engine pass, and every thread whose own time has reached its
/// next run time gets one Run(). Threads are made with new and never deleted by their
/// creator: Stop() marks a thread dead and the next pass deletes it.
class CFakeThread : public CAutoList<CFakeThread>
{
public:
    /// A paused thread whose time stands at 0, with a period of 10 ms and its first run due
    /// at once (at time 0).
    CFakeThread();
    ~CFakeThread() override;

    /// Orders running threads before paused ones before dead ones; running ones by the
    /// time left until their next run, the longer wait first.
    virtual bool operator<( const CFakeThread& other ) const;

    /// The job, called when the thread's time has reached its next run time.
    virtual void Run() = 0;

    /// Starts a paused thread with its time counting from 0 again (the next run time is
    /// kept); does nothing on a running thread. A dead thread stays dead.
    virtual void Start();
    /// Marks the thread dead (and paused); the next pass of RunThreads() deletes it.
    /// Overrides must call this one.
    virtual void Stop();
    /// Freezes the thread's time, so that it does not run.
    virtual void Pause();
    /// Lets the thread's time continue from where it was frozen.
    virtual void Resume();
    /// The thread's own time in ms.
    virtual unsigned int GetTime() const;

    /// The period between two runs in ms; set it before Start().
    void SetFrequency( unsigned int ms );

    /// Runs every due thread once, in order of construction, and deletes dead threads.
    /// Repeats such passes until budgetMs of global time have gone by (0: exactly one pass).
    /// Returns at once when the last thread has been deleted.
    static void RunThreads( unsigned int budgetMs );
    /// Ms until the first running thread is due (0 when one is due now), from each thread's
    /// time as the last pass read it (asking reads no clock); -1 when no thread runs.
    static int MsUntilNextRun();

private:
    // One pass over the threads; false when the last thread was deleted or no thread
    // follows a deleted one, which ends RunThreads() at once.
    static bool RunPass();

    CTimer myTimer;
    bool myPaused;
    unsigned int myFrequency;
    unsigned int myNextRun;
    // The thread's time when a pass last looked at it.
    unsigned int myLastSeenMs;
    bool myDead;
};

} // namespace ceng

#endif
