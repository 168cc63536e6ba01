#ifndef VO_VO_ENGINEHOST_H
#define VO_VO_ENGINEHOST_H

#include <string>

/// What the command line of the quillo program asks for.
struct VoHostOptions
{
    /// The start-up script: a bundle resource name or a path.
    std::string script = "autoexec.txt";
    /// Stop after this many engine passes; negative for no limit.
    long passes = -1;
    /// A file of timed input records to push into the event queue; empty for none.
    std::string events;
    /// Print the usage text and run nothing.
    bool help = false;
    /// Never open a window, even when a display is present.
    bool headless = false;
    /// A folder to save presented frames into as PNG files; empty for none.
    std::string capture;
    /// Stop once this many frames have been presented; negative for no limit.
    long frames = -1;
    /// Save every k-th presented frame (1: each one).
    long captureEvery = 1;
    /// A play recording to replay headless instead of running the start-up script; "" for none.
    std::string replay;
};

/// Reads "--script FILE", "--passes N", "--events FILE", "--headless", "--capture DIR",
/// "--frames N", "--capture-every K", "--replay FILE" and "--help" from the arguments after the program name.
/// Returns false, with error set to a one-line reason, for anything else.
bool VoParseHostOptions( int argc, char** argv, VoHostOptions& options, std::string& error );

/// The usage text of the quillo program, ending in a line end.
std::string VoHostUsage();

/// Runs the application: writes the log to standard error, makes the application window (a
/// window of the largest whole scale of 480 x 320 that fits the screen, see
/// platform::FitWindowScale, when a display is present and --headless is not given, else
/// headless)
/// and hands its GL layer to the device layer, makes the game view (which builds ceng::Ceng
/// with the start-up script) and the application delegate, and launches: the intro splash
/// (first windowed start only), the music, and the frame timer, which runs the engine on its
/// own thread. The main thread then runs the shell's timers and the window's events until the
/// run is over: no task is left, the pass or frame limit is reached, the window is closed, or
/// SIGINT or SIGTERM arrived (see CQuitSignals; the run then ends as a closed window does).
/// A quit so asked (signal or close button) that has not ended the process within a second,
/// because an engine pass does not come back, ends it with exit status 5.
/// Termination pushes a quit at the front of the queue, stops and joins the engine thread,
/// makes one more pass that delivers the quit, and tears the sound down. Before each pass the
/// records of the events file that are due are pushed into the event queue (see
/// platform::CInputScript for the format). Headless with an events file, the engine runs on a
/// stepped clock (CEngineRunner::COptions::steppedClock): one 17 ms gameplay step a pass and
/// no waiting between passes, so pass N (and the run's ms) is the same moment of the game on
/// any machine and the run takes only as long as its passes need. The main loop then makes
/// the passes itself, one a turn (EAGLView::StepGame), and its timers run on the engine's
/// clock, so that what the shell shows over the game (a notice, the loading overlay) stands
/// the same in pass N on any machine. After each pass a newly presented frame is counted
/// and, with --capture, saved (see VoFrameCapture); --frames ends the run once that many
/// frames were presented. Returns the process exit code: 0 after a normal end or --help, 1
/// when the script is no readable file (the "[ERROR]" line names where it was looked for),
/// the events file does not exist, the capture folder cannot be made or a frame could not be
/// saved into it (the summary's "[ERROR]" line counts them), 2 for a bad command
/// line, 4 when another game holds the player's folder or its lock cannot be taken at all
/// (platform::CFolderLock, held for the whole run; an "[ERROR]" line says why, naming a
/// folder that cannot be written as such, and nothing runs), and 4 when the player's folder
/// lies inside the game's data (platform::CFolderLayout::Problem; an "[ERROR]" line names
/// both, and nothing runs, a replay neither).
///
/// With --replay the engine host does not run: the recording's level is played headless on a
/// fake clock, 17 ms (one gameplay step) per frame, with the recorded actions at their steps
/// (VoRunLevel), until it finishes or --frames frames (default 3000) have passed. It prints
/// what happens and the result line "result: time T s, objects O, kicks K"; --capture and
/// --capture-every save its frames as in a run of the engine. The exit status is 0 when the
/// level finished, 3 when it did not and 1 when the recording cannot be read or the capture
/// folder cannot be made or a frame cannot be saved into it.
int VoRunEngineHost( int argc, char** argv );

#endif
