#ifndef CENG_UTILS_TIMER_GLOBALAPPTIMER_H
#define CENG_UTILS_TIMER_GLOBALAPPTIMER_H

#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {

/// The application-wide timer on the root timer. It pauses while the application has lost
/// the focus (a window-focus event of the event bridge) and resumes when it regains it;
/// widget, menu, camera and gameplay timers are made as its children, so that they stop
/// with it.
class CGlobalAppTimer : public CSingleton<CGlobalAppTimer>, public CTimer
{
public:
    /// The window listener that pauses and resumes the timer on focus changes.
    class CGlobalAppFocusHandler;

    /// A running timer, listening to the event bridge for focus changes.
    CGlobalAppTimer();
    ~CGlobalAppTimer() override;

private:
    std::unique_ptr<CGlobalAppFocusHandler> myFocusHandler;
};

} // namespace ceng

#endif
