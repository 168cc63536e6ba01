#ifndef VO_VO_QUITSIGNALS_H
#define VO_VO_QUITSIGNALS_H

#include <csignal>
#include <thread>

/// While one lives, SIGINT (Ctrl+C) and SIGTERM only note that the player asked to quit, so the
/// main loop can end the game through its normal quit. Whatever the engine is doing, the game
/// then ends within quit_deadline_ms of the signal: a watchdog thread ends the process with
/// exit_quit_overdue when the normal quit has not ended it by then (an engine pass that does
/// not come back, such as a level whose scripts keep it busy). Saves replace their files by a
/// rename, so an end at any moment leaves each file whole, the old or the new. A second such
/// signal is not caught: it ends the process at once. The handlers in place before are back
/// when it goes. One at a time; made and destroyed on the main thread.
class CQuitSignals
{
public:
    /// How long the normal quit may take, in ms, once it has been asked for.
    static constexpr int quit_deadline_ms = 1000;
    /// The exit status of a process the watchdog ended.
    static constexpr int exit_quit_overdue = 5;

    CQuitSignals();
    /// Restores the handlers and stops the watchdog (after EndTeardownByDeadline: leaves it
    /// watching).
    ~CQuitSignals();
    CQuitSignals( const CQuitSignals& ) = delete;
    CQuitSignals& operator=( const CQuitSignals& ) = delete;

    /// True once SIGINT or SIGTERM arrived.
    static bool IsQuitAsked();
    /// Starts the deadline for a quit asked another way (the window's close button): unless
    /// this object is gone within quit_deadline_ms from now, the watchdog ends the process. A
    /// deadline already running (a signal started it) is kept. Any thread.
    void StartDeadline();
    /// The game's own end is done (its files saved, its sound device closed, its output
    /// flushed here); only tearing down is left (the window, the libraries, static objects). A
    /// deadline that runs, now or later, then ends the process at its time quietly with
    /// status, however far the teardown has got: the watchdog outlives this object for it.
    void EndTeardownByDeadline( int status );

private:
    // The watchdog: waits for a deadline to start, then for the end of the object (or its
    // process) until it passes. Reads nothing of the object, which it may outlive.
    static void Watch( int wakeFd );

    struct sigaction myOldInterrupt;
    struct sigaction myOldTerminate;
    // Written to by the signal handler, StartDeadline and the destructor; read by the watchdog.
    int myPipe[ 2 ];
    std::thread myWatchdog;
    bool myTeardownWatched = false;
};

#endif
