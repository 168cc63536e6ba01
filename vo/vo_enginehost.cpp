#include "vo/vo_enginehost.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Direct3D/d3d_device.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "mySDL/input_script.h"
#include "platform/file_replace.h"
#include "platform/folder_layout.h"
#include "platform/folder_lock.h"
#include "platform/gl_layer.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"
#include "vo/eaglview.h"
#include "vo/mywindow.h"
#include "vo/quillophysicsappdelegate.h"
#include "vo/vo_enginerunner.h"
#include "vo/vo_framecapture.h"
#include "vo/vo_levelrun.h"
#include "vo/vo_quitsignals.h"
#include "vo/vo_runloop.h"

namespace {

const int exit_ok = 0;
const int exit_missing_file = 1;
const int exit_not_captured = 1;
const int exit_usage = 2;
const int exit_folder_unusable = 4;
// A replay stops after this many frames (51 s of play) unless --frames says otherwise.
const long replay_frames = 3000;

bool IsCount( const std::string& text )
{
    if( text.empty() || text.size() > 9 )
        return false;
    for( char c : text )
        if( !std::isdigit( static_cast<unsigned char>( c ) ) )
            return false;
    return true;
}

bool IsPositiveCount( const std::string& text )
{
    return IsCount( text ) && ceng::CastFromString<long>( text ) > 0;
}

// The script opens where the console will look for it: in the bundle, else as given. Empty
// when it is a readable file; otherwise why not, naming where it was looked for.
std::string ScriptProblem( const std::string& script )
{
    const char* resolved = relativePathToFullResourcePath( script.c_str() );
    const std::string path = resolved != nullptr ? resolved : "";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status( path, error );
    if( std::filesystem::is_directory( status ) )
        return "is a folder, not a file (" + ceng::QuotedFileName( path ) + ")";
    std::string problem;
    if( platform::OpenRegularFile( path, problem ).Get() >= 0 )
        return std::string();
    if( std::filesystem::exists( status ) )
        return "cannot be read (" + ceng::QuotedFileName( path ) + ")";
    if( !script.empty() && script[ 0 ] == '/' )
        return "does not exist";
    return "does not exist in the bundle folder " + ceng::QuotedFileName( platform::BundleFolder() )
           + " (QUILLO_BUNDLE chooses another) nor in the current folder";
}

// The view's GL layer: a window when there is a display to show it on, else headless.
std::unique_ptr<platform::CGLLayer> MakeViewLayer( bool headless )
{
    std::unique_ptr<platform::CGLLayer> layer;
    if( !headless && platform::HasDisplay() )
        layer = platform::CreateWindowLayer( platform::window_scale_fit_screen );
    if( !layer )
        layer = platform::CreateHeadlessLayer();
    return layer;
}

} // namespace

bool VoParseHostOptions( int argc, char** argv, VoHostOptions& options, std::string& error )
{
    for( int i = 1; i < argc; ++i )
    {
        const std::string arg = argv[ i ] ? argv[ i ] : "";
        const bool hasValue = i + 1 < argc && argv[ i + 1 ] != nullptr;
        if( arg == "--help" )
        {
            options.help = true;
        }
        else if( arg == "--headless" )
        {
            options.headless = true;
        }
        else if( arg == "--script" && hasValue )
        {
            options.script = argv[ ++i ];
        }
        else if( arg == "--passes" && hasValue && IsCount( argv[ i + 1 ] ) )
        {
            options.passes = ceng::CastFromString<long>( argv[ ++i ] );
        }
        else if( arg == "--events" && hasValue )
        {
            options.events = argv[ ++i ];
        }
        else if( arg == "--replay" && hasValue )
        {
            options.replay = argv[ ++i ];
        }
        else if( arg == "--capture" && hasValue )
        {
            options.capture = argv[ ++i ];
        }
        else if( arg == "--frames" && hasValue && IsPositiveCount( argv[ i + 1 ] ) )
        {
            options.frames = ceng::CastFromString<long>( argv[ ++i ] );
        }
        else if( arg == "--capture-every" && hasValue && IsPositiveCount( argv[ i + 1 ] ) )
        {
            options.captureEvery = ceng::CastFromString<long>( argv[ ++i ] );
        }
        else if( arg == "--script" || arg == "--events" || arg == "--replay" )
        {
            error = arg + " needs a file name";
            return false;
        }
        else if( arg == "--capture" )
        {
            error = "--capture needs a folder";
            return false;
        }
        else if( arg == "--passes" )
        {
            error = "--passes needs a count of passes (0 or more)";
            return false;
        }
        else if( arg == "--frames" || arg == "--capture-every" )
        {
            error = arg + " needs a count of frames (1 or more)";
            return false;
        }
        else
        {
            error = "unknown argument " + ceng::QuotedText( arg );
            return false;
        }
    }
    return true;
}

std::string VoHostUsage()
{
    return "Usage: quillo [--script FILE] [--passes N] [--events FILE] [--headless]\n"
           "              [--capture DIR] [--frames N] [--capture-every K] [--replay FILE] [--help]\n"
           "Runs the engine with the start-up script until no task is left or the window is closed.\n"
           "  --script FILE      run FILE instead of the bundle's autoexec.txt (a bundle name or a path)\n"
           "  --passes N         stop after N engine passes\n"
           "  --events FILE      push the timed input records of FILE into the event queue\n"
           "  --headless         open no window, even when a display is present\n"
           "  --capture DIR      save presented frames into DIR as frame_0001.png, ...\n"
           "  --frames N         stop once N frames have been presented\n"
           "  --capture-every K  save only every K-th frame (default 1: each one)\n"
           "  --replay FILE      play the level of a play recording headless with its actions and\n"
           "                     print the result (--capture, --capture-every and --frames apply);\n"
           "                     exit status 3 when the level does not finish\n"
           "  --help             show this text\n"
           "Exit status: 0 after a normal end, 1 for a missing or unreadable file, 2 for a bad command\n"
           "line, 3 when a replayed level does not finish, 4 when another game runs on the player's folder,\n"
           "5 when the game, asked to quit, did not stop within a second and was ended.\n";
}

int VoRunEngineHost( int argc, char** argv )
{
    // Any file the game writes, a log sent to a file too, fails past a file-size limit as on
    // a full disk, instead of ending the game.
    platform::IgnoreFileSizeSignal();
    VoHostOptions options;
    std::string error;
    if( !VoParseHostOptions( argc, argv, options, error ) )
    {
        std::fprintf( stderr, "quillo: %s\n%s", error.c_str(), VoHostUsage().c_str() );
        return exit_usage;
    }
    if( options.help )
    {
        std::printf( "%s", VoHostUsage().c_str() );
        return exit_ok;
    }

    ceng::CLogListenerForFile toStderr;
    // Whose each file is decides what a level is charged for and what the game trusts.
    const std::string layoutProblem = platform::FolderLayout()->Problem();
    if( !layoutProblem.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The game cannot start: %s. Choose a player's folder outside the "
                                              "game's data with QUILLO_DOCUMENTS.\n",
                                              layoutProblem.c_str() );
        return exit_folder_unusable;
    }
    if( !options.replay.empty() )
    {
        VoLevelRunOptions replay;
        replay.replay = options.replay;
        replay.frames = options.frames > 0 ? options.frames : replay_frames;
        replay.capture = options.capture;
        replay.captureEvery = options.captureEvery;
        return VoRunLevel( replay );
    }
    ceng::CLog* log = ceng::CLog::GetSingletonPtr();
    const std::string scriptProblem = ScriptProblem( options.script );
    if( !scriptProblem.empty() )
    {
        log->Write( "[ERROR] The start-up script %s %s.\n", ceng::QuotedFileName( options.script ).c_str(),
                    scriptProblem.c_str() );
        return exit_missing_file;
    }

    platform::CInputScript events;
    if( !options.events.empty() && !events.Load( options.events ) )
        return exit_missing_file;

    // Two games saving into one folder would each overwrite the other's newer progress.
    const std::string documents = platform::DocumentsFolder();
    const platform::CFolderLock folderLock( documents );
    if( folderLock.IsHeldElsewhere() )
    {
        log->Write( "[ERROR] Another game is already running on the player's folder %s; this one ends so that neither "
                    "overwrites the other's progress. Close the other game, or choose another folder with "
                    "QUILLO_DOCUMENTS.\n",
                    ceng::QuotedFileName( documents ).c_str() );
        return exit_folder_unusable;
    }
    if( folderLock.IsFolderUnwritable() )
    {
        log->Write( "[ERROR] The player's folder %s cannot be written (%s): the game could save nothing there. Give "
                    "yourself write permission on it, or choose another folder with QUILLO_DOCUMENTS.\n",
                    ceng::QuotedFileName( documents ).c_str(), folderLock.GetProblem().c_str() );
        return exit_folder_unusable;
    }
    if( !folderLock.IsHeld() )
    {
        // Without the lock a second game on the folder would go unnoticed, as a held one would.
        log->Write( "[ERROR] The player's folder %s cannot be locked (%s), so another game on it would not be noticed; "
                    "this one ends so that neither overwrites the other's progress. Move away what stands at %s "
                    "there, or choose another folder with QUILLO_DOCUMENTS.\n",
                    ceng::QuotedFileName( documents ).c_str(), folderLock.GetProblem().c_str(),
                    ceng::QuotedFileName( platform::CFolderLock::lock_file ).c_str() );
        return exit_folder_unusable;
    }

    // The window hands its layer to the device layer before the engine exists, and outlives it.
    MyWindow window( MakeViewLayer( options.headless ) );
    VoFrameCapture capture( window.Layer(), options.capture, options.captureEvery );
    if( !capture.Prepare() )
        return exit_missing_file;
    setD3DLayer( &window.Layer() );
    int status = exit_ok;
    {
        // First made, last gone: a signal's deadline covers the whole end of the engine.
        CQuitSignals quitSignals;
        CEngineRunner::COptions passes;
        passes.program = argc > 0 && argv[ 0 ] ? argv[ 0 ] : "quillo";
        passes.script = options.script;
        passes.passes = options.passes;
        passes.frames = options.frames;
        passes.events = options.events.empty() ? nullptr : &events;
        passes.capture = &capture;
        // A replay without a window plays on the game's own time, so that its records meet
        // the same moments of the game on any machine; a window keeps real time.
        passes.steppedClock = passes.events != nullptr && !window.Layer().IsWindow();
        CEngineRunner engine( passes );

        // On the game's own time the shell's timers (the notices, the loading overlay, the
        // main thread's jobs) run on the engine's clock, and each turn of the loop makes one
        // pass: what they show meets the same passes on any machine.
        const bool onGameTime = engine.IsOnGameTime();
        CRunLoop loop = onGameTime ? CRunLoop( [ &engine ] { return engine.GameSeconds(); } ) : CRunLoop();
        EAGLView glView( window, loop, engine );
        glView.SetOnEngineEnded( [ &loop ] { loop.Stop(); } );
        QuilloPhysicsAppDelegate application( window, glView, loop );
        application.applicationDidFinishLaunching();
        while( !loop.IsStopped() )
        {
            // The game's clock moves only with the passes: waiting would bring nothing due.
            const bool stepping = onGameTime && glView.cengStatus( 0 ) == EAGLView::status_run;
            window.Layer().WaitEvents( stepping ? 0.0 : loop.TimeToNextTimer() );
            // Ctrl+C or a kill ends the game as closing its window does.
            if( CQuitSignals::IsQuitAsked() )
                application.CloseRequested();
            else
                glView.StepGame();
            loop.FireDue();
        }
        // The player's quit ends the game within a second, even while the engine is busy.
        if( application.IsCloseRequested() )
            quitSignals.StartDeadline();
        application.applicationWillTerminate();
        // A capture missing frames must not pass for a complete one with whoever reads it.
        status = capture.PrintSummary() ? exit_ok : exit_not_captured;
        // The quit's second covers the teardown too: a loaded machine may take long over it.
        quitSignals.EndTeardownByDeadline( status );
    }
    window.Layer().ReleaseCurrent();
    setD3DLayer( nullptr );
    return status;
}
