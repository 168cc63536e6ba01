#ifndef QUILLO_TESTS_SUPPORT_FAKE_CLOCK_H
#define QUILLO_TESTS_SUPPORT_FAKE_CLOCK_H

#include "ceng/utils/timer/globaltimer.h"

namespace testsupport {

/// While it lives, the engine's global clock reads this settable clock instead of the tick
/// count; the previous time source comes back when it ends. All times in ms.
class CFakeClock
{
public:
    explicit CFakeClock( unsigned int startMs = 0 ) :
        myNowMs( startMs ),
        myPrevious( ceng::CGlobalTimer::myImpl )
    {
        ceng::CGlobalTimer::myImpl = new CSource( *this );
    }

    ~CFakeClock() { ceng::CGlobalTimer::myImpl = myPrevious; }

    CFakeClock( const CFakeClock& ) = delete;
    CFakeClock& operator=( const CFakeClock& ) = delete;

    /// The source's reading from now on.
    void Set( unsigned int ms ) { myNowMs = ms; }
    /// Moves the source's reading on.
    void Advance( unsigned int ms ) { myNowMs += ms; }
    /// The source's current reading.
    unsigned int Now() const { return myNowMs; }
    /// After each reading the source moves on by stepMs by itself, for code that waits for
    /// time to pass (0, the default, keeps it still).
    void SetStepPerReading( unsigned int stepMs ) { myStepMs = stepMs; }

private:
    class CSource : public ceng::IGlobalTimerImpl
    {
    public:
        explicit CSource( CFakeClock& clock ) : myClock( clock ) {}
        unsigned int GetTime() const override
        {
            const unsigned int now = myClock.myNowMs;
            myClock.myNowMs += myClock.myStepMs;
            return now;
        }

    private:
        CFakeClock& myClock;
    };

    unsigned int myNowMs;
    unsigned int myStepMs = 0;
    ceng::CSmartPtr<ceng::IGlobalTimerImpl> myPrevious;
};

} // namespace testsupport

#endif
