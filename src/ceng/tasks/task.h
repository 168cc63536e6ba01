#ifndef CENG_TASKS_TASK_H
#define CENG_TASKS_TASK_H

#include <string>

namespace ceng {

class CParameterList;

/// A unit of work that the kernel runs: a subclass implements Update(), which the kernel
/// calls once per engine pass while the task is live. Tasks with a period (SetTime) are
/// timed: the kernel runs them once per period instead. Destroying a task takes it out of
/// the kernel, so a destroyed task is never called again.
class CTask
{
public:
    /// A task named "AnonymousTask" of priority 10 and period 0.
    CTask();
    virtual ~CTask();

    // Tasks are listed by address in the kernel and the task factory.
    CTask( const CTask& ) = delete;
    CTask& operator=( const CTask& ) = delete;

    /// The kernel's order: by priority (signed) for an untimed task, by period for a timed
    /// one; the other task's period is not looked at.
    virtual bool operator<( const CTask& other ) const;

    /// Called when the kernel adds the task; false parks it paused. True by default.
    virtual bool Start();
    /// Start with the arguments of the start command (may be null); calls Start() by
    /// default.
    virtual bool Start( CParameterList* params );
    /// The work of one engine pass (or of one period, for a timed task).
    virtual void Update() = 0;
    /// Called once when the kernel removes the task. Does nothing by default.
    virtual void Stop();
    /// Called when the kernel pauses the task. Does nothing by default.
    virtual void OnSuspend();
    /// Called when the kernel resumes the task. Does nothing by default.
    virtual void OnResume();

    /// Lower priorities are updated first.
    virtual void SetPriority( int priority );
    virtual int GetPriority() const;
    /// True once the kernel has removed the task.
    virtual bool IsDead() const;
    virtual void SetDead( bool dead );
    /// The name the task factory started it under.
    virtual std::string GetName() const;
    virtual void SetName( const std::string& name );

    /// A console line addressed to this task; true when handled. False by default.
    virtual bool Execute( const std::string& line );

    /// True when the task has a period.
    virtual bool IsTimed() const;
    /// The period in ms; 0 makes an ordinary task updated every pass.
    virtual void SetTime( unsigned int periodMs );
    virtual unsigned int GetTime() const;

    /// True when the task is to be paused while the application has lost the focus.
    /// False by default.
    virtual bool SuspendIfAppLosesFocus() const;

    /// Ms until the task next has work of its own timing (0: due now), so the engine can
    /// wait instead of polling; no_own_timing (the default) for a task that simply runs
    /// once a pass.
    virtual int GetMsUntilDue() const;
    static const int no_own_timing = -1;

private:
    std::string myName;
    int myPriority;
    bool myDead;
    unsigned int myTime;
};

} // namespace ceng

#endif
