#ifndef CENG_UTILS_TIMER_TIMER_H
#define CENG_UTILS_TIMER_TIMER_H

#include <cstdint>

namespace ceng {

class CXmlFileSys;

/// A nestable millisecond stopwatch. It measures the time of its source timer (its parent)
/// since its own start, and can be paused, resumed, reset, set and moved back. A running
/// timer's reading is computed from its source's reading on demand, so pausing a timer
/// freezes every timer that uses it as its source. All readings are unsigned 32-bit
/// milliseconds. Engine thread only.
///
/// Every operation reaches the others through the virtual slots, so a subclass that replaces
/// GetTime() changes them all.
class CTimer
{
public:
    /// A running timer on the root timer (the global clock), reading 0 now.
    CTimer();

    /// Not a copy: a new running timer whose source is `source`, reading 0 now. The source is
    /// not owned and must outlive this timer. Explicit, so that a timer is never passed or
    /// returned by value by accident (the result would run on a temporary).
    explicit CTimer( const CTimer& source );

    virtual ~CTimer() = default;

    /// Takes over the other timer's start, paused state, frozen value and last update; the
    /// source stays this timer's own.
    virtual CTimer& operator=( const CTimer& other );

    /// A new timer reading this one's time less the other timer's current reading.
    virtual CTimer operator-( const CTimer& other ) const;
    /// A new timer reading this one's time less t ms (0 while that is below 0), paused when
    /// this one is. It runs on this timer's own source (the root timer runs on itself), not
    /// on this timer, so it outlives this timer but not its source.
    virtual CTimer operator-( unsigned int t ) const;

    /// Moves the timer back by the other timer's current reading.
    virtual CTimer& operator-=( const CTimer& other );
    /// Moves the timer back by t ms, running or paused; a reading below 0 reads 0, and a
    /// running timer then reads 0 until its source has caught up.
    virtual CTimer& operator-=( unsigned int t );

    /// The reading in ms: the frozen value while paused (0 when it is below 0); running, the
    /// source's reading minus the start, or 0 while the source is behind the start.
    virtual unsigned int GetTime() const;
    /// The reading in seconds.
    virtual float GetSeconds() const;
    /// Milliseconds since the last Updated() (wrapping around like the readings do).
    virtual unsigned int GetDerivate() const;
    /// Seconds since the last Updated().
    virtual float GetDerivateSeconds() const;
    /// Remembers the current reading for GetDerivate().
    virtual void Updated();

    /// Freezes the reading; a second Pause() changes nothing.
    virtual void Pause();
    /// Continues from the frozen reading; does nothing on a running timer.
    virtual void Resume();
    /// Reads 0 from now on (running) or reads 0 and counts from 0 after Resume() (paused).
    /// The paused state is kept.
    virtual void Reset();
    /// Makes the timer read t ms now (and count on from there when running), also when t is
    /// ahead of the source's reading. The paused state is kept.
    virtual void SetTime( unsigned int t );
    /// True while paused.
    virtual bool IsPaused() const;
    /// Writes or reads the reading as child elements of the cursor's element: "time" (ms)
    /// and, for a paused timer only, "pause" ("1"). Reading, a missing "time" keeps the
    /// reading and a missing "pause" keeps the paused state; a running timer read back
    /// counts on from the saved reading.
    virtual void Serialize( CXmlFileSys* fs );

protected:
    /// The root timer's constructor: the timer is its own source, so the subclass must
    /// replace GetTime(). The argument only selects this constructor.
    explicit CTimer( int );

    // Start and frozen value are 64-bit so that SetTime() ahead of the source and moving a
    // paused timer back below 0 stay exact; readings are their low 32 bits.
    const CTimer* myParent;
    std::int64_t myStart;
    std::int64_t myPauseValue;
    bool myPaused;
    unsigned int myLastUpdate;

private:
    // The result of operator-: a timer on timer's source, in its state, t ms behind it.
    CTimer( const CTimer& timer, unsigned int t );

    // SetTime() for a value that may lie below 0 (a paused timer moved back by -=).
    void SetTime64( std::int64_t t );
};

} // namespace ceng

#endif
