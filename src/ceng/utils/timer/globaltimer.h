#ifndef CENG_UTILS_TIMER_GLOBALTIMER_H
#define CENG_UTILS_TIMER_GLOBALTIMER_H

#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {

class CTimer;

/// A time source of the global clock.
class IGlobalTimerImpl
{
public:
    virtual ~IGlobalTimerImpl() = default;
    /// The source's reading in ms.
    virtual unsigned int GetTime() const = 0;
};

/// The default time source: the platform tick count (ms since its first reading).
class CGlobalTimerImplTimeH : public IGlobalTimerImpl
{
public:
    unsigned int GetTime() const override;
};

/// The engine's global clock, the root of every timer. It reads a replaceable time source
/// and can be frozen as a whole; while frozen it keeps its reading, and after it continues
/// the frozen interval is missing from engine time. Static members only, public so that
/// the input playback can install its own source. Engine thread only.
class CGlobalTimer
{
public:
    /// The global clock in ms: the frozen reading while frozen, 0 without a time source,
    /// else the source's reading minus the offset (wrapping around in 32 bits).
    static unsigned int GetTime();

    /// The root timer, which reads GetTime(); created on first use, lives until exit.
    static CTimer* GetGlobalTimer();

    /// Freezes the clock at its current reading.
    static void Pause();
    /// Continues a frozen clock from its frozen reading; does nothing when it is not frozen.
    static void Resume();

    /// The current time source, a CGlobalTimerImplTimeH from start-up on. Assigning another
    /// releases the previous one.
    static CSmartPtr<IGlobalTimerImpl> myImpl;
    /// Subtracted from the source's reading, in ms.
    static unsigned int myOffSet;
    /// The reading returned while frozen, in ms.
    static unsigned int myPauseTime;
    /// True while the clock is frozen.
    static bool myPause;
};

} // namespace ceng

#endif
