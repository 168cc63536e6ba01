// The two readers of recorded input: an events file of timed records (--events), pushed into
// the event queue, and a mouse recording of the developer tools, played back through the
// event bridge.
#include <climits>

#include "ceng/tasks/task_debug/playbackmouse.h"
#include "fuzz_support.h"
#include "mySDL/input_script.h"
#include "mySDL/sdl_events.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    platform::CInputScript script;
    script.Parse( fuzz::Text( data, size ), "fuzz" );
    script.PushDue( LONG_MAX, ULONG_MAX );
    SDL_Event event;
    while( SDL_PollEvent( &event ) )
        ;

    fuzz::WriteScratch( "documents/recording.txt", data, size );
    ceng::CPlaybackMouse player( "recording.txt" );
    player.Update();
    player.Update();
}
