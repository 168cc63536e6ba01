#ifndef VO_VO_QUITSIGNALS_H
#define VO_VO_QUITSIGNALS_H

#include <csignal>

/// While one lives, SIGINT (Ctrl+C) and SIGTERM only note that the player asked to quit, so the
/// main loop can end the game through its normal quit. A second such signal is not caught: it
/// ends the process at once, for a game that no longer answers. The handlers in place before
/// are back when it goes. One at a time; main thread.
class CQuitSignals
{
public:
    CQuitSignals();
    ~CQuitSignals();
    CQuitSignals( const CQuitSignals& ) = delete;
    CQuitSignals& operator=( const CQuitSignals& ) = delete;

    /// True once SIGINT or SIGTERM arrived.
    static bool IsQuitAsked();

private:
    struct sigaction myOldInterrupt;
    struct sigaction myOldTerminate;
};

#endif
