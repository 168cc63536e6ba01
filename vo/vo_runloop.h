#ifndef VO_VO_RUNLOOP_H
#define VO_VO_RUNLOOP_H

#include <functional>
#include <vector>

/// The main thread's repeating timers, as the shell's run loop fires them: a timer first fires
/// one interval after it was added (or at the loop's next pass, when asked), then every
/// interval; a timer that fell behind fires once and goes on from then. Times are seconds on
/// the loop's clock. Main thread only.
class CRunLoop
{
public:
    typedef int TimerId;
    /// Seconds on some steady clock.
    typedef std::function<double()> Clock;

    /// A loop on the steady clock of the process, or on clock.
    CRunLoop();
    explicit CRunLoop( Clock clock );

    /// When a new timer first fires.
    enum class EFirstFire
    {
        after_interval,
        /// At the loop's next pass, as a display's refresh can come at once.
        at_once,
    };

    /// Adds a timer that calls fire every interval seconds (at least 1 ms). Returns its id.
    TimerId AddTimer( double interval, std::function<void()> fire, EFirstFire first = EFirstFire::after_interval );
    /// Stops the timer id; an unknown id (or 0) is ignored. A timer may stop itself or others
    /// while it fires.
    void Invalidate( TimerId id );
    /// True while the timer id runs.
    bool IsValid( TimerId id ) const;

    /// Fires every timer that is due now, each at most once, in the order they were added.
    void FireDue();
    /// Seconds until the next timer is due (0 when one is due); a second when none runs.
    double TimeToNextTimer() const;
    /// The clock's reading.
    double Now() const { return myClock(); }

    /// Asks whoever runs the loop to end it.
    void Stop() { myStopped = true; }
    bool IsStopped() const { return myStopped; }

private:
    struct CTimer
    {
        TimerId id;
        double interval;
        double due;
        std::function<void()> fire;
    };

    Clock myClock;
    std::vector<CTimer> myTimers;
    TimerId myNextId = 1;
    bool myStopped = false;
};

#endif
