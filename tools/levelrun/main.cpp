// levelrun: loads a level into a gameplay and plays it on a fake clock, without a player or
// with the input records of an events file, printing what happens: stars collected, bodies
// made and released, strokes, kicks, the finish and the result the gameplay reported. A
// developer's and the tests' way to see a level work before the game can run it.
//
//   levelrun LEVEL [--frames N] [--events FILE] [--record FILE] [--save NAME] [--capture DIR]
//                  [--capture-every K]
//
// LEVEL is a level name by the game's path rules ("data/levels/level01.xml") or a file on
// disk. Each frame is 17 ms of play: one physics step (the first frame makes none, as the
// gameplay steps only past 17 ms). The run stops when the level is finished or after N frames
// (default 60). The game's camera animator moves the view each frame, as the level task does;
// a camera animation's start and end are printed. --events pushes the records of an input
// script (the format of the quillo program's --events; "p<N>" is frame N) into the event
// queue before their frame, as the shell pushes touches; the engine's event task hands them
// to the gameplay. Lines for "Game::" reach the gameplay's commands. --record writes the play
// as a "Playback" recording to FILE at the end (quillo --replay FILE plays it again); a level
// outside the game's data and the player's folder cannot be named by a recording, and is
// refused before the run. --save
// writes the level as it stands then into the player's folder; --capture draws every frame
// headless and saves it as DIR/frame_0001.png, ... Exit status: 0 after the run, 1 when the
// level or the events file cannot be read or the saved level, the recording or a frame
// cannot be written (an "[ERROR]" line says why), 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ceng/utils/logger/loglistenerforfile.h"
#include "vo/vo_levelrun.h"

namespace {

const int exit_usage = 2;

const char* const usage = "usage: levelrun LEVEL [--frames N] [--events FILE] [--record FILE] [--save NAME]\n"
                          "                [--capture DIR] [--capture-every K]\n";

bool ParseCount( const char* text, long& count )
{
    char* end = nullptr;
    const long value = std::strtol( text, &end, 10 );
    if( end == text || *end != '\0' || value < 1 )
        return false;
    count = value;
    return true;
}

bool ParseOptions( int argc, char** argv, VoLevelRunOptions& options )
{
    for( int i = 1; i < argc; ++i )
    {
        const std::string arg = argv[ i ];
        const bool hasValue = i + 1 < argc;
        if( arg == "--frames" && hasValue && ParseCount( argv[ i + 1 ], options.frames ) )
            ++i;
        else if( arg == "--capture-every" && hasValue && ParseCount( argv[ i + 1 ], options.captureEvery ) )
            ++i;
        else if( arg == "--events" && hasValue )
            options.events = argv[ ++i ];
        else if( arg == "--record" && hasValue )
            options.record = argv[ ++i ];
        else if( arg == "--save" && hasValue )
            options.save = argv[ ++i ];
        else if( arg == "--capture" && hasValue )
            options.capture = argv[ ++i ];
        else if( arg.compare( 0, 2, "--" ) != 0 && options.level.empty() )
            options.level = arg;
        else
        {
            std::fprintf( stderr, "levelrun: unknown or incomplete option \"%s\"\n", arg.c_str() );
            return false;
        }
    }
    return !options.level.empty();
}

} // namespace

int main( int argc, char** argv )
{
    VoLevelRunOptions options;
    if( !ParseOptions( argc, argv, options ) )
    {
        std::fprintf( stderr, "%s", usage );
        return exit_usage;
    }
    ceng::CLogListenerForFile toStderr;
    return VoRunLevel( options );
}
