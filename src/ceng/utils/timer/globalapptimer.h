#ifndef CENG_UTILS_TIMER_GLOBALAPPTIMER_H
#define CENG_UTILS_TIMER_GLOBALAPPTIMER_H

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {

/// The application-wide timer on the root timer. Widget, menu, camera and gameplay timers
/// are made as its children, so that they stop with it.
class CGlobalAppTimer : public CSingleton<CGlobalAppTimer>, public CTimer
{
public:
    CGlobalAppTimer() = default;
    ~CGlobalAppTimer() override = default;
};

} // namespace ceng

#endif
