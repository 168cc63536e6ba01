/*
 * Ties this timer to window focus: a nested listener, registered with the event bridge when the
 * timer is built, pauses the timer when focus is lost and resumes it when focus returns.
 */
#include "ceng/utils/timer/globalapptimer.h"

#include "ceng/appbridges/eventbridge.h"

namespace ceng {

class CGlobalAppTimer::CGlobalAppFocusHandler : public IWindowListener
{
public:
    explicit CGlobalAppFocusHandler( CGlobalAppTimer* timer ) : myTimer( timer ) {}

    void Resize( int, int ) override {}

    void OnFocus( bool gained ) override
    {
        if( gained )
            myTimer->Resume();
        else
            myTimer->Pause();
    }

private:
    CGlobalAppTimer* myTimer;
};

CGlobalAppTimer::CGlobalAppTimer() : myFocusHandler( new CGlobalAppFocusHandler( this ) )
{
    // The handler is built in the initializer list, so it exists before it is registered here; the
    // timer keeps ownership of it through myFocusHandler.
    CEventBridge::GetSingletonPtr()->AddWindowListener( myFocusHandler.get() );
}

// The handler's listener destructor takes it off the event bridge.
CGlobalAppTimer::~CGlobalAppTimer() = default;

} // namespace ceng
