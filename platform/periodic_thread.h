#ifndef PLATFORM_PERIODIC_THREAD_H
#define PLATFORM_PERIODIC_THREAD_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

/// A thread of its own that calls one function every period while the object lives. The
/// destructor lets a call under way finish, then joins the thread; it must not be run from
/// inside the function.
class CPeriodicThread
{
public:
    /// Starts the thread; the first call comes one period (in milliseconds) from now.
    CPeriodicThread( std::chrono::milliseconds period, std::function<void()> work );
    ~CPeriodicThread();
    CPeriodicThread( const CPeriodicThread& ) = delete;
    CPeriodicThread& operator=( const CPeriodicThread& ) = delete;

private:
    void Run();

    const std::chrono::milliseconds myPeriod;
    const std::function<void()> myWork;
    std::mutex myMutex;
    std::condition_variable myWake;
    bool myStopping = false;
    // Last: it starts once everything it reads is made.
    std::thread myThread;
};

} // namespace platform

#endif
