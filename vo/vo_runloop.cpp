/*
 * Runs repeating timers against an injectable clock that reads steady seconds by default. A timer
 * is added with an interval and a callback and is stopped by its id. FireDue fires each timer that
 * is due at most once per call. TimeToNextTimer tells the caller how long it may wait before the
 * next one is due.
 */
#include "vo/vo_runloop.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Intervals shorter than 1 ms are raised to 1 ms.
const double shortest_interval = 0.001;
// The wait reported when there are no timers, in seconds.
const double idle_wait = 1.0;

double SteadySeconds()
{
    return std::chrono::duration<double>( std::chrono::steady_clock::now().time_since_epoch() ).count();
}

} // namespace

CRunLoop::CRunLoop() : myClock( SteadySeconds ) {}

CRunLoop::CRunLoop( Clock clock ) : myClock( std::move( clock ) ) {}

CRunLoop::TimerId CRunLoop::AddTimer( double interval, std::function<void()> fire, EFirstFire first )
{
    const double every = std::max( interval, shortest_interval );
    const TimerId id = myNextId++;
    // With at_once the timer is due immediately; otherwise it is due one interval from now.
    const double due = first == EFirstFire::at_once ? Now() : Now() + every;
    myTimers.push_back( CTimer{ id, every, due, std::move( fire ) } );
    return id;
}

void CRunLoop::Invalidate( TimerId id )
{
    // Removing an unknown id does nothing.
    myTimers.erase( std::remove_if( myTimers.begin(), myTimers.end(), [ id ]( const CTimer& t ) { return t.id == id; } ),
                    myTimers.end() );
}

bool CRunLoop::IsValid( TimerId id ) const
{
    return std::any_of( myTimers.begin(), myTimers.end(), [ id ]( const CTimer& t ) { return t.id == id; } );
}

void CRunLoop::FireDue()
{
    // Timers fired here may add or stop timers: walk a list of ids and look each up anew.
    std::vector<TimerId> ids;
    for( const CTimer& timer : myTimers )
        ids.push_back( timer.id );
    for( TimerId id : ids )
    {
        // The clock is read anew for each timer, because earlier callbacks take time.
        const double now = Now();
        auto it = std::find_if( myTimers.begin(), myTimers.end(), [ id ]( const CTimer& t ) { return t.id == id; } );
        if( it == myTimers.end() || it->due > now )
            continue;
        it->due += it->interval;
        // A late timer skips the firings it missed instead of catching up. For example, with
        // interval 0.1, due 1.0 and now 1.35, the due time becomes 1.1, which is still ≤ 1.35, so
        // it is set to 1.45.
        if( it->due <= now )
            it->due = now + it->interval;
        // A copy: the timer may be stopped, and the list changed, while it fires.
        const std::function<void()> fire = it->fire;
        fire();
    }
}

double CRunLoop::TimeToNextTimer() const
{
    if( myTimers.empty() )
        return idle_wait;
    double next = myTimers.front().due;
    for( const CTimer& timer : myTimers )
        next = std::min( next, timer.due );
    // An overdue timer gives 0, never a negative wait.
    return std::max( 0.0, next - Now() );
}
