// A hostile probe over every command a level's lines can run: for each command registered on
// the level console (read from the console when the probe starts, so a command added later is
// probed too) and the sound line a level may run, each hostile use of bench/command_probe.h is
// played as the game plays a level, through the level task (menus, tutorial and movie bars
// included) on a headless stage that draws nothing: 360 steps of 17 ms. Its timers make as
// many calls of the command a step as the step's console calls let: a first play with one call
// a step finds what a call is charged, and later plays move the number of calls up or down
// until the level's lines run without stopping; the worst play is played twice, and the lower
// of its two worst steps counts. Each play runs in a process of its own, bounded in CPU time
// and memory, so that a use the engine cannot bear is reported, not waited for. Each world the
// uses play over is played without timers too, for what it costs itself.
//
// Each command's row gives its worst use: "worst_ms" the CPU time of its worst step (pass),
// "median_ms" the median step, "start_ms" the worst of the level's first two passes (its
// start-up script, which queues the timers, and its first step: apart, as no call of the
// command runs in them), "peak_mib" the process's peak resident memory during the play,
// "calls" the command's calls a step in that play, "stopped" 1 when the level's lines stopped
// in it, "log_lines" the lines the play wrote to the log, "over" 1 when the worst step passes
// a third of a 60 Hz frame (5.6 ms). The reference row plays the 50 bundled levels alike, each
// figure the worst level's. A table of every use follows, the commands over the goal flagged.
// Run build-bench/bench/quillo_command_probe_bench (a Release build; it takes a quarter of an
// hour, more while commands are over the goal by far).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "command_probe.h"
#include "mySDL/sdl_mixer.h"
#include "cpu_figures.h"
#include "peak_memory.h"
#include "platform/platform_files.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/world/clevelconsole.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "support/engine_pass.h"
#include "support/loopback_sound.h"
#include "support/fresh_options.h"
#include "vo/vo_levelstage.h"
#include "worst_levels.h"

namespace {

const int shipped_level_count = 50;
// Passes of each play: 6 s of play, long enough for an element hidden and shown again to be
// built anew four times. The first passes run the level's start-up script (which queues the
// probe's timers) and its first step, what the level's load leaves to its play: they are
// reported apart, as no call of the command runs in them.
const int play_passes = 360;
const int start_passes = 2;
// The music the game opens its sound device with, at its title.
const char* const title_music = "data/sfx/quillo_BGM1.m4a";
// A third of a frame at 60 Hz: the most a step's script work may cost.
const double goal_step_ms = 1000.0 / 60.0 / 3.0;
// What one play may take: past the soft bounds the play ends after its step (cut short);
// past the hard ones the process is ended by the kernel, in the middle of a step.
const double soft_cpu_ms = 10000.0;
const long soft_rss_kib = 2L << 20;
const rlim_t hard_cpu_s = 60;
const rlim_t address_room_bytes = rlim_t( 4 ) << 30;
// A use whose worst step passes this is not tried with more calls: it is over the goal by far.
const double enough_ms = 100.0;
// Plays of one use, the first finding what a call is charged.
const int plays_per_use = 5;

// The CPU time of the engine's thread, the play's only one. (The process's clock moves in
// whole ticks while a CPU bound is set on it.)
double CpuMs()
{
    return benchsupport::CpuMs( CLOCK_THREAD_CPUTIME_ID );
}

// What a play reports of itself, after its load and after each pass.
struct CPlayFigures
{
    double loadMs = 0.0;
    // The worst of the level's first passes: its start-up script and first step.
    double startMs = 0.0;
    // The worst of the other passes, and their median.
    double worstStepMs = 0.0;
    double medianStepMs = 0.0;
    double cpuMs = 0.0;
    double peakMib = -1.0;
    int passes = 0;
    // The pass in which the level's lines stopped (their calls passed the step's), or -1.
    int stoppedAt = -1;
    size_t mostStepCalls = 0;
    size_t logLines = 0;
    bool cutShort = false;
    bool complete = false;
};

// A play as the probe saw it: the figures the play last reported and, for a play the kernel
// ended, why; its worst step is then at least the CPU time of the step that did not end.
struct CPlayOutcome
{
    CPlayFigures figures;
    std::string ended;
    bool worstAtLeast = false;
};

// Counts the log's lines.
class CLineCounter : public ceng::ILogListener
{
public:
    CLineCounter() { ceng::CLog::GetSingletonPtr()->AddListener( this ); }
    ~CLineCounter() override { ceng::CLog::GetSingletonPtr()->RemoveListener( this ); }
    CLineCounter( const CLineCounter& ) = delete;
    CLineCounter& operator=( const CLineCounter& ) = delete;
    void WriteLine( const std::string&, int ) override { ++lines; }
    size_t lines = 0;
};

// Runs work in a process of its own, bounded in CPU time and address space, and answers what
// it wrote to the descriptor it is given and its wait status.
std::string RunBounded( const std::function<void( int fd )>& work, int& status )
{
    int fds[ 2 ];
    if( pipe( fds ) != 0 )
    {
        status = -1;
        return std::string();
    }
    std::fflush( stdout );
    const pid_t child = fork();
    if( child == 0 )
    {
        close( fds[ 0 ] );
        const rlimit cpu{ hard_cpu_s, hard_cpu_s + 5 };
        setrlimit( RLIMIT_CPU, &cpu );
        const rlimit core{ 0, 0 };
        setrlimit( RLIMIT_CORE, &core );
        const rlim_t space = static_cast<rlim_t>( benchsupport::StatusKib( "VmSize:" ) ) * 1024 + address_room_bytes;
        const rlimit memory{ space, space };
        setrlimit( RLIMIT_AS, &memory );
        work( fds[ 1 ] );
        // Nothing of the parent's (its temporary folder) is undone by the child.
        _exit( 0 );
    }
    close( fds[ 1 ] );
    std::string bytes;
    char buffer[ 4096 ];
    for( ssize_t got; ( got = read( fds[ 0 ], buffer, sizeof( buffer ) ) ) != 0; )
        if( got > 0 )
            bytes.append( buffer, static_cast<size_t>( got ) );
        else if( errno != EINTR )
            break;
    close( fds[ 0 ] );
    status = -1;
    if( child > 0 )
        waitpid( child, &status, 0 );
    return bytes;
}

// Plays the level file as the game does, reporting its figures to fd after its load and after
// each pass.
void Play( const std::string& level, VoStageClock& clock, int fd )
{
    CPlayFigures figures;
    const auto report = [&]() {
        figures.cpuMs = CpuMs();
        figures.peakMib = static_cast<double>( benchsupport::StatusKib( "VmHWM:" ) ) / 1024.0;
        if( write( fd, &figures, sizeof( figures ) ) != static_cast<ssize_t>( sizeof( figures ) ) )
            _exit( 1 );
    };
    // The game's sound device is open before any level, made for its title's music: a play's
    // process opens it likewise, its own thread not forked from the probe's.
    Mix_FreeMusic( Mix_LoadMUS( title_music ) );
    // The game writes its log to standard error, a line at a time.
    const ceng::CLogListenerForFile log( "/dev/null", false );
    const CLineCounter lines;
    benchsupport::MeasurePeakMemory( [&]() {
        clock.StartRun();
        const double start = CpuMs();
        quillo::CQuilloTask task;
        ceng::CParameterList params;
        params.Add( level );
        task.Start( &params );
        figures.loadMs = CpuMs() - start;
        report();
        const quillo::CLevelConsole* console = quillo::CLevelConsole::GetSingletonPtr();
        std::vector<double> stepMs;
        for( int pass = 0; pass < play_passes; ++pass )
        {
            clock.Advance( vo_stage_frame_ms );
            const double before = CpuMs();
            task.Update();
            testsupport::RunEngineJobsAndThreads();
            const double ms = CpuMs() - before;
            if( pass < start_passes )
                figures.startMs = std::max( figures.startMs, ms );
            else
            {
                stepMs.push_back( ms );
                figures.worstStepMs = std::max( figures.worstStepMs, ms );
                figures.medianStepMs = benchsupport::Median( stepMs );
            }
            figures.passes = pass + 1;
            figures.mostStepCalls = std::max( figures.mostStepCalls, console->GetStepCalls() );
            if( figures.stoppedAt < 0 && console->HasStopped() )
                figures.stoppedAt = pass;
            figures.logLines = lines.lines;
            figures.cutShort = CpuMs() - start > soft_cpu_ms || benchsupport::StatusKib( "VmRSS:" ) > soft_rss_kib;
            report();
            if( figures.cutShort )
                break;
        }
        task.Stop();
    } );
    figures.complete = true;
    report();
}

CPlayOutcome PlayBounded( const std::string& level, VoStageClock& clock )
{
    int status = 0;
    const std::string bytes = RunBounded( [&]( int fd ) { Play( level, clock, fd ); }, status );
    CPlayOutcome outcome;
    if( bytes.size() >= sizeof( CPlayFigures ) )
        std::memcpy( &outcome.figures, bytes.data() + ( bytes.size() / sizeof( CPlayFigures ) - 1 ) * sizeof( CPlayFigures ),
                     sizeof( CPlayFigures ) );
    if( WIFSIGNALED( status ) )
    {
        const int signal = WTERMSIG( status );
        const bool cpu = signal == SIGXCPU || signal == SIGKILL;
        outcome.ended = cpu ? "ended at the CPU bound" : std::string( "ended by signal " ) + strsignal( signal );
        // The step under way when the bound struck took all the time since the last report.
        if( cpu && outcome.figures.cpuMs > 0.0 )
        {
            outcome.figures.worstStepMs =
                std::max( outcome.figures.worstStepMs, static_cast<double>( hard_cpu_s ) * 1e3 - outcome.figures.cpuMs );
            outcome.worstAtLeast = true;
        }
    }
    else if( !outcome.figures.complete )
        outcome.ended = "ended without its figures";
    return outcome;
}

// How a play ended when it did not end as it should: "" for a whole play.
std::string Ending( const CPlayOutcome& outcome )
{
    if( !outcome.ended.empty() )
        return outcome.ended;
    return outcome.figures.cutShort ? "cut short after pass " + std::to_string( outcome.figures.passes ) : std::string();
}

void WriteText( const std::string& path, const std::string& text )
{
    std::ofstream( path, std::ios::binary ) << text;
}

// A step's CPU time may stand high once from the machine (a page reclaimed, a cache lost): the
// level of a worst play is played again, and the play with the lower worst step counts. A play
// the kernel ended counts as it is.
CPlayOutcome Confirmed( const CPlayOutcome& outcome, const std::string& level, VoStageClock& clock )
{
    if( !outcome.ended.empty() )
        return outcome;
    const CPlayOutcome again = PlayBounded( level, clock );
    return again.figures.worstStepMs < outcome.figures.worstStepMs ? again : outcome;
}

// The probe of one hostile use: its plays and the worst of them.
struct CUseProbe
{
    benchsupport::CHostileUse use;
    // The play with the worst step, and its calls of the command a step.
    CPlayOutcome worst;
    size_t worstCalls = 0;
    // The most calls a step of which the lines ran through a whole play without stopping (0 for none).
    size_t mostRunning = 0;
    int plays = 0;
};

CUseProbe ProbeUse( const benchsupport::CHostileUse& use, VoStageClock& clock )
{
    const std::string folder = platform::DocumentsFolder();
    CUseProbe probe;
    probe.use = use;
    size_t calls = 1;
    size_t stoppedCalls = 0;
    for( int play = 0; play < plays_per_use; ++play )
    {
        WriteText( folder + "/" + benchsupport::probe_level_file, benchsupport::ProbeLevelText( use, calls ) );
        const CPlayOutcome outcome = PlayBounded( benchsupport::probe_level_file, clock );
        ++probe.plays;
        if( play == 0 || outcome.figures.worstStepMs > probe.worst.figures.worstStepMs )
        {
            probe.worst = outcome;
            probe.worstCalls = calls;
        }
        const bool stopped = outcome.figures.stoppedAt >= 0;
        if( !stopped && outcome.ended.empty() )
            probe.mostRunning = std::max( probe.mostRunning, calls );
        else
            stoppedCalls = stoppedCalls == 0 ? calls : std::min( stoppedCalls, calls );
        if( !outcome.ended.empty() || outcome.figures.worstStepMs > enough_ms )
            break;
        size_t next = calls;
        if( play == 0 )
            // One call a step: what the step was charged is what a call costs.
            next = quillo::max_script_calls_per_step / std::max<size_t>( 1, outcome.figures.mostStepCalls );
        else if( stopped )
            next = probe.mostRunning > 0 ? ( probe.mostRunning + calls ) / 2 : calls * 7 / 10;
        else
            next = stoppedCalls > 0 ? ( calls + stoppedCalls ) / 2 : calls * 14 / 10;
        next = std::min( std::max<size_t>( next, 1 ), quillo::max_script_calls_per_step );
        if( next == calls || ( stoppedCalls > 0 && next >= stoppedCalls ) || next <= probe.mostRunning )
            break;
        calls = next;
    }
    WriteText( folder + "/" + benchsupport::probe_level_file, benchsupport::ProbeLevelText( use, probe.worstCalls ) );
    probe.worst = Confirmed( probe.worst, benchsupport::probe_level_file, clock );
    return probe;
}

// Every use probed, in order, for the table at the end.
std::vector<CUseProbe> theProbes;

void SetCounters( benchmark::State& state, const CPlayOutcome& outcome )
{
    state.counters[ "worst_ms" ] = outcome.figures.worstStepMs;
    state.counters[ "median_ms" ] = outcome.figures.medianStepMs;
    state.counters[ "start_ms" ] = outcome.figures.startMs;
    state.counters[ "peak_mib" ] = outcome.figures.peakMib;
    state.counters[ "stopped" ] = outcome.figures.stoppedAt >= 0 ? 1 : 0;
    state.counters[ "log_lines" ] = static_cast<double>( outcome.figures.logLines );
    state.counters[ "over" ] = outcome.figures.worstStepMs > goal_step_ms ? 1 : 0;
}

void ProbeCommand( benchmark::State& state, const std::string& command, VoStageClock* clock )
{
    std::vector<CUseProbe> probes;
    for( auto _ : state )
        for( const benchsupport::CHostileUse& use : benchsupport::HostileUses( command ) )
            probes.push_back( ProbeUse( use, *clock ) );
    if( probes.empty() )
        return;
    const CUseProbe& worst = *std::max_element( probes.begin(), probes.end(), []( const CUseProbe& a, const CUseProbe& b ) {
        return a.worst.figures.worstStepMs < b.worst.figures.worstStepMs;
    } );
    SetCounters( state, worst.worst );
    state.counters[ "calls" ] = static_cast<double>( worst.worstCalls );
    const std::string ending = Ending( worst.worst );
    state.SetLabel( "(" + worst.use.args + ") " + benchsupport::WorldName( worst.use.world ) +
                    ( ending.empty() ? "" : ", " + ending ) );
    theProbes.insert( theProbes.end(), probes.begin(), probes.end() );
}

// A world with no timers: what it costs of itself, next to which its commands are seen.
void PlayWorld( benchmark::State& state, benchsupport::EProbeWorld world, VoStageClock* clock )
{
    benchsupport::CHostileUse nothing;
    nothing.world = world;
    CPlayOutcome play;
    for( auto _ : state )
    {
        WriteText( platform::DocumentsFolder() + "/" + benchsupport::probe_level_file,
                   benchsupport::ProbeLevelText( nothing, 0 ) );
        play = PlayBounded( benchsupport::probe_level_file, *clock );
    }
    SetCounters( state, play );
    state.SetLabel( Ending( play ) );
}

// Every bundled level in turn, each figure the worst level's.
void PlayShipped( benchmark::State& state, VoStageClock* clock )
{
    std::vector<std::pair<std::string, CPlayOutcome>> plays;
    double peak = 0.0;
    double startup = 0.0;
    size_t logLines = 0;
    for( auto _ : state )
        for( int i = 0; i < shipped_level_count; ++i )
        {
            char name[ 64 ];
            std::snprintf( name, sizeof( name ), "data/levels/level%02d.xml", i + 1 );
            const CPlayOutcome play = PlayBounded( name, *clock );
            if( !play.ended.empty() || play.figures.stoppedAt >= 0 )
                state.SkipWithError( ( std::string( name ) + ": " + play.ended + " (or its lines stopped)" ).c_str() );
            plays.emplace_back( name, play );
            peak = std::max( peak, play.figures.peakMib );
            if( play.figures.startMs > startup )
            {
                startup = play.figures.startMs;
                state.counters[ "start_level" ] = i + 1;
            }
            logLines = std::max( logLines, play.figures.logLines );
        }
    // The worst levels confirmed, worst first, until no level left is worse than one confirmed.
    std::sort( plays.begin(), plays.end(), []( const auto& a, const auto& b ) {
        return a.second.figures.worstStepMs > b.second.figures.worstStepMs;
    } );
    size_t worst = 0;
    for( size_t i = 0; i < plays.size() && ( i == 0 || plays[ i ].second.figures.worstStepMs >
                                                                plays[ worst ].second.figures.worstStepMs ); ++i )
    {
        plays[ i ].second = Confirmed( plays[ i ].second, plays[ i ].first, *clock );
        if( plays[ i ].second.figures.worstStepMs > plays[ worst ].second.figures.worstStepMs || i == 0 )
            worst = i;
    }
    if( plays.empty() )
        return;
    state.SetLabel( "worst step: " + plays[ worst ].first );
    SetCounters( state, plays[ worst ].second );
    state.counters[ "peak_mib" ] = peak;
    state.counters[ "start_ms" ] = startup;
    state.counters[ "log_lines" ] = static_cast<double>( logLines );
}

// The table of every use, the commands whose worst step passes the goal flagged.
void PrintTable()
{
    std::printf( "\nEvery hostile use (worst step: CPU ms of a pass; peak: the process's resident MiB; calls: the "
                 "command's calls a step in the worst play, and the most a step ran with; goal: %.1f ms)\n",
                 goal_step_ms );
    std::printf( "%-26s %-40s %-8s %7s %7s %10s %9s %9s %8s %8s %9s  %s\n", "command", "arguments", "world", "calls",
                 "ran", "worst ms", "median", "start", "peak MiB", "stopped", "log lines", "" );
    for( const CUseProbe& probe : theProbes )
    {
        const CPlayFigures& f = probe.worst.figures;
        std::string args = probe.use.args + ( probe.use.undo.empty() ? "" : " / " + probe.use.undo );
        if( args.size() > 40 )
            args = args.substr( 0, 37 ) + "...";
        std::printf( "%-26s %-40s %-8s %7zu %7zu %s%9.2f %9.2f %9.2f %8.1f %8s %9zu  %s%s\n", probe.use.command.c_str(),
                     args.c_str(), benchsupport::WorldName( probe.use.world ), probe.worstCalls, probe.mostRunning,
                     probe.worst.worstAtLeast ? ">" : " ", f.worstStepMs, f.medianStepMs, f.startMs, f.peakMib,
                     f.stoppedAt >= 0 ? ( "pass " + std::to_string( f.stoppedAt ) ).c_str() : "no", f.logLines,
                     f.worstStepMs > goal_step_ms ? "OVER " : "", Ending( probe.worst ).c_str() );
    }
    std::fflush( stdout );
}

// The commands on the level console, as a level's line sees them: read in a process of its
// own from a level task on a bare level, so that the probe starts from nothing of a level.
std::vector<std::string> CommandsOnTheLevelConsole( VoStageClock& clock )
{
    WriteText( platform::DocumentsFolder() + "/" + benchsupport::probe_level_file,
               benchsupport::ProbeLevelText( benchsupport::CHostileUse(), 0 ) );
    int status = 0;
    const std::string text = RunBounded(
        [&]( int fd ) {
            clock.StartRun();
            quillo::CQuilloTask task;
            ceng::CParameterList params;
            params.Add( std::string( benchsupport::probe_level_file ) );
            task.Start( &params );
            std::string names;
            for( const std::string& name : benchsupport::LevelCommandNames() )
                names += name + "\n";
            if( write( fd, names.data(), names.size() ) != static_cast<ssize_t>( names.size() ) )
                _exit( 1 );
            task.Stop();
        },
        status );
    std::vector<std::string> names;
    for( size_t at = 0, end; ( end = text.find( '\n', at ) ) != std::string::npos; at = end + 1 )
        names.push_back( text.substr( at, end - at ) );
    return names;
}

} // namespace

int main( int argc, char** argv )
{
    // The probe's levels and files go into a throwaway player's folder.
    const testsupport::CFreshOptions options;
    VoStageClock* clock = VoStageClock::Install();
    const VoStageScreen screen( false );
    // The game's own sound task, on a device that plays nothing: a level's effects are read
    // and mixed as in the game.
    const testsupport::CLoopbackSound sound;
    ceng::RegisterTasks( "sdl_mixer" );
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "audio", "Audio", 100, nullptr );

    // A play's process is a fork of this one, which must have no thread beyond the engine's.
    const auto threads = std::distance( std::filesystem::directory_iterator( "/proc/self/task" ),
                                        std::filesystem::directory_iterator() );
    if( threads != 1 )
    {
        std::fprintf( stderr, "The probe runs %ld threads; its plays need it to run one\n", static_cast<long>( threads ) );
        return 1;
    }
    const std::string folder = platform::DocumentsFolder();
    if( benchsupport::WriteWorstLevels( folder ).empty() || !benchsupport::WriteProbeFiles( folder ) )
        return 1;
    const std::vector<std::string> commands = CommandsOnTheLevelConsole( *clock );
    if( commands.empty() )
    {
        std::fprintf( stderr, "No command was found on the level console\n" );
        return 1;
    }

    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    benchmark::RegisterBenchmark( "Shipped/worst_of_50", PlayShipped, clock )->Iterations( 1 )->Unit( benchmark::kMillisecond );
    using W = benchsupport::EProbeWorld;
    for( const W world : { W::bare, W::pile, W::elements, W::shown, W::full } )
        benchmark::RegisterBenchmark( ( std::string( "World/" ) + benchsupport::WorldName( world ) ).c_str(), PlayWorld,
                                      world, clock )
            ->Iterations( 1 )
            ->Unit( benchmark::kMillisecond );
    for( const std::string& command : commands )
        benchmark::RegisterBenchmark( ( "Probe/" + command ).c_str(), ProbeCommand, command, clock )
            ->Iterations( 1 )
            ->Unit( benchmark::kMillisecond );
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
