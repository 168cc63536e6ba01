#include "vo/vo_quitsignals.h"

namespace {

volatile std::sig_atomic_t the_quit_asked = 0;

void NoteQuit( int )
{
    the_quit_asked = 1;
}

} // namespace

CQuitSignals::CQuitSignals() : myOldInterrupt(), myOldTerminate()
{
    the_quit_asked = 0;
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
}

bool CQuitSignals::IsQuitAsked()
{
    return the_quit_asked != 0;
}
