#include "vo/vo_quitsignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

volatile std::sig_atomic_t the_quit_asked = 0;
// The watchdog's wake-up pipe for the handler, which may only make async-signal-safe calls.
volatile std::sig_atomic_t the_wake_fd = -1;
// The status a deadline ends the process with once only its teardown is left; -1 before.
std::atomic<int> the_teardown_status{ -1 };

const char start_deadline = 'q';
const char stop_watching = 's';
const char interrupted = 'i';

void Send( int fd, char what )
{
    const int saved = errno;
    while( write( fd, &what, 1 ) < 0 && errno == EINTR )
    {
    }
    errno = saved;
}

void NoteQuit( int )
{
    the_quit_asked = 1;
    if( the_wake_fd >= 0 )
        Send( the_wake_fd, start_deadline );
}

// What the pipe says next: 0 when nothing came within timeoutMs (never with -1), interrupted
// when a signal cut the wait short, stop_watching when the pipe says nothing more.
char Receive( int fd, int timeoutMs )
{
    pollfd wait = { fd, POLLIN, 0 };
    const int ready = poll( &wait, 1, timeoutMs );
    if( ready == 0 )
        return 0;
    if( ready < 0 )
        return errno == EINTR ? interrupted : stop_watching;
    char what = stop_watching;
    const ssize_t got = read( fd, &what, 1 );
    if( got < 0 && ( errno == EINTR || errno == EAGAIN ) )
        return interrupted;
    return got == 1 ? what : stop_watching;
}

} // namespace

CQuitSignals::CQuitSignals() : myOldInterrupt(), myOldTerminate(), myPipe{ -1, -1 }
{
    the_quit_asked = 0;
    the_teardown_status = -1;
    // Never blocking: the handler must not wait on a full pipe.
    if( pipe2( myPipe, O_CLOEXEC | O_NONBLOCK ) == 0 )
    {
        the_wake_fd = myPipe[ 1 ];
        myWatchdog = std::thread( &CQuitSignals::Watch, myPipe[ 0 ] );
    }
    struct sigaction action = {};
    action.sa_handler = NoteQuit;
    sigemptyset( &action.sa_mask );
    // The first signal puts the default back: a second one ends the process.
    action.sa_flags = SA_RESETHAND;
    sigaction( SIGINT, &action, &myOldInterrupt );
    sigaction( SIGTERM, &action, &myOldTerminate );
}

CQuitSignals::~CQuitSignals()
{
    sigaction( SIGINT, &myOldInterrupt, nullptr );
    sigaction( SIGTERM, &myOldTerminate, nullptr );
    the_wake_fd = -1;
    if( myTeardownWatched && myWatchdog.joinable() )
    {
        // It watches the teardown to the process's end, its pipe open.
        myWatchdog.detach();
        return;
    }
    if( myWatchdog.joinable() )
    {
        Send( myPipe[ 1 ], stop_watching );
        myWatchdog.join();
    }
    for( int fd : myPipe )
        if( fd >= 0 )
            close( fd );
}

bool CQuitSignals::IsQuitAsked()
{
    return the_quit_asked != 0;
}

void CQuitSignals::StartDeadline()
{
    if( myPipe[ 1 ] >= 0 )
        Send( myPipe[ 1 ], start_deadline );
}

void CQuitSignals::EndTeardownByDeadline( int status )
{
    std::fflush( nullptr );
    the_teardown_status = status;
    myTeardownWatched = true;
}

void CQuitSignals::Watch( int wakeFd )
{
    char what = 0;
    while( ( what = Receive( wakeFd, -1 ) ) != start_deadline )
        if( what == stop_watching )
            return;
    // From here on only the end of this object or the deadline counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds( quit_deadline_ms );
    for( ;; )
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>( deadline - std::chrono::steady_clock::now() );
        if( left.count() <= 0 || ( what = Receive( wakeFd, static_cast<int>( left.count() ) + 1 ) ) == 0 )
            break;
        if( what == stop_watching )
            return;
    }
    const int teardownStatus = the_teardown_status;
    if( teardownStatus >= 0 )
        _exit( teardownStatus );
    // Straight to the standard error, where the log goes: the engine thread may hold the log.
    static const char message[] = "[ERROR] The game did not end within a second of being asked to quit (its engine "
                                  "is busy, maybe with a level's scripts); it ends now.\n";
    ssize_t written = write( STDERR_FILENO, message, sizeof message - 1 );
    static_cast<void>( written );
    _exit( exit_quit_overdue );
}
