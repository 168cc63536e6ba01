// levelrun: loads a level into a gameplay and plays it on a fake clock, without a player or
// with the input records of an events file, printing what happens: stars collected, bodies
// made and released, strokes, kicks, the finish and the result the gameplay reported. A
// developer's and the tests' way to see a level work before the game can run it.
//
//   levelrun LEVEL [--frames N] [--events FILE] [--record FILE] [--save NAME] [--capture DIR]
//                  [--capture-every K] [--boxes FILE] [--stars]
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
// headless and saves it as DIR/frame_0001.png, ...; --boxes writes, each frame, where the ball and
// every moving body stand on the screen, one line "FRAME ball|body X Y W H" (pixels) for each of
// their shapes (vo/vo_movingboxes.h): the paths the lesson plates keep clear of
// (tools/levels/record_paths.py); --stars prints the stars the level's load keeps and the star
// total of the game's list instead of playing (the level tools' one source of a level's
// stars). Exit status: 0 after the run, 1 when the
// level or the events file cannot be read or the saved level, the recording, a frame or the
// boxes cannot be written (an "[ERROR]" line says why), 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/string/string_utils.h"
#include "vo/vo_levelrun.h"
#include "vo/vo_movingboxes.h"

namespace {

const int exit_failed = 1;
const int exit_usage = 2;

const char* const usage = "usage: levelrun LEVEL [--frames N] [--events FILE] [--record FILE] [--save NAME]\n"
                          "                [--capture DIR] [--capture-every K] [--boxes FILE] [--stars]\n";

bool ParseCount( const char* text, long& count )
{
    char* end = nullptr;
    const long value = std::strtol( text, &end, 10 );
    if( end == text || *end != '\0' || value < 1 )
        return false;
    count = value;
    return true;
}

bool ParseOptions( int argc, char** argv, VoLevelRunOptions& options, std::string& boxes )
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
        else if( arg == "--stars" )
            options.stars = true;
        else if( arg == "--boxes" && hasValue )
            boxes = argv[ ++i ];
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
    std::string boxes;
    if( !ParseOptions( argc, argv, options, boxes ) )
    {
        std::fprintf( stderr, "%s", usage );
        return exit_usage;
    }
    ceng::CLogListenerForFile toStderr;
    const std::unique_ptr<std::FILE, int ( * )( std::FILE* )> out( boxes.empty() ? nullptr : std::fopen( boxes.c_str(), "w" ),
                                                                  &std::fclose );
    if( !boxes.empty() )
    {
        if( !out )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s The boxes file %s cannot be written\n", ceng::error_prefix,
                                                  ceng::QuotedFileName( boxes ).c_str() );
            return exit_failed;
        }
        options.afterFrame = [ &out ]( long frame, const quillo::CPhysicsTask& level ) {
            for( const VoMovingBox& box : VoMovingBoxes( level ) )
                std::fprintf( out.get(), "%ld %s %d %d %d %d\n", frame, box.ball ? "ball" : "body", box.rect.x,
                              box.rect.y, box.rect.w, box.rect.h );
        };
    }
    const int status = VoRunLevel( options );
    if( out && ( std::fflush( out.get() ) != 0 || std::ferror( out.get() ) ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s The boxes file %s could not be written whole\n", ceng::error_prefix,
                                              ceng::QuotedFileName( boxes ).c_str() );
        return exit_failed;
    }
    return status;
}
