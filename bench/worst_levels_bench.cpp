// What the worst level a file can make costs, next to the game's own levels: each worst case
// (bench/worst_levels.h: every bound on what a level file may cost pushed as far as it goes)
// and each of the 50 bundled levels is played as the game plays it headless (levelrun): a
// fresh gameplay loads the level, cold (its pictures decoded anew, its brushes read anew), and
// plays 2 s of 17 ms steps with its scripts, on a stage that draws nothing and keeps its
// textures in memory; the movie bars its scripts open are shown as the level task shows them,
// and where a case asks for it (CWorstLevel::starDisplay) the game's star display hears of the
// stars the ball collects, as the level task's map does.
// Each play is played twice (Play): its peak memory from a heap given back to the kernel, its
// times from the same level played again at once, in steady state, as a player restarting it.
// Figures, each the median of a case's plays: "load_ms" the load's CPU time, "step_ms" a
// step's mean CPU time, "worst_step_ms" the slowest step's, "peak_mib" the process's peak
// resident memory during load and play and "added_mib" that peak above what the process held
// before (both -1 where the kernel does not let the mark be reset), and for a worst case the
// bodies and timers its level ended up with. With --frames=FOLDER the screen draws: each
// step is followed by the frame the graphics task draws of it, "frame_ms" is a step's mean CPU
// time with its drawing (every thread's: the software rasteriser draws on threads of its own)
// and "worst_frame_ms" the slowest's, and each case's last frame is saved as
// FOLDER/<case>.png; the peak figures then hold the GL context too. The reference is the bundled levels' worst of each figure, each named
// by its level. The table at the end gives each worst case's figures divided by the
// reference's and whether each stays within the goal; a case with a twin (the same content
// shown from the start) has its peak memory set beside the twin's too.
// Run build-bench/bench/quillo_worst_levels_bench [--frames=FOLDER].
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/designpatterns/singleton.h"
#include "cpu_figures.h"
#include "peak_memory.h"
#include "platform/platform_files.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/menus/moviebars.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/physics/physicsbroke.h"
#include "support/fresh_options.h"
#include "vo/vo_levelstage.h"
#include "worst_levels.h"

namespace {

const int shipped_level_count = 50;
// Steps of each play: 2 s of the game.
const int steps_per_play = 120;
// Plays of each worst case, and rounds of all bundled levels, whose medians are taken.
const int plays = 3;
// A worst case is within the goal below twice the reference's figure.
const double goal_ratio = 2.0;
// What a case makes later holds no more memory than this beside the same made at the start.
const double twin_goal_ratio = 1.2;
// Every frame of a worst case is within this of the bundled levels' slowest frame.
const double frame_goal_ratio = 3.0;

double ProcessCpuMs()
{
    return benchsupport::CpuMs( CLOCK_PROCESS_CPUTIME_ID );
}

// What one play of a level cost.
struct CPlay
{
    bool loaded = false;
    double loadMs = 0.0;
    double stepMs = 0.0;
    double worstStepMs = 0.0;
    double frameMs = 0.0;
    double worstFrameMs = 0.0;
    benchsupport::CPeakMemory peak;
    int bodies = 0;
    size_t timers = 0;
    // The world still stepped at the play's end: no step wanted more contacts than it holds.
    bool stepping = false;
};

// The level task's part in a play: the movie bars its scripts open are the game's own, shown
// as the level task shows them; everything else is the gameplay's.
class CLevelTaskStandIn : public quillo::IQuilloGameplayInterface
{
public:
    explicit CLevelTaskStandIn( quillo::CQuilloGameplay& gameplay ) : myGameplay( gameplay ) {}

    quillo::CBackgroundHandler* GetBackgroundHandler() override { return myGameplay.GetBackgroundHandler(); }
    quillo::CPhysicsTask* GetPhysicsTask() override { return myGameplay.GetPhysicsTask(); }
    quillo::CScriptedEvents* GetScriptedEvents() override { return myGameplay.GetScriptedEvents(); }
    quillo::CMouseController* GetMouseController() override { return myGameplay.GetMouseController(); }
    void SetPlayback( quillo::IPlayback* playback ) override { myGameplay.SetPlayback( playback ); }
    void OpenMovieBars() override { quillo::OpenMovieBars( myBars ); }
    void CloseMovieBars() override { quillo::CloseMovieBars( myBars ); }

private:
    quillo::CQuilloGameplay& myGameplay;
    quillo::MovieBars myBars;
};

// Draws the frame once more, read back, and saves it as a PNG at path.
void Capture( VoStageScreen& screen, const std::string& path )
{
    screen.Layer().SetReadBack( true );
    screen.Draw();
    screen.Layer().SetReadBack( false );
    if( !screen.Layer().GetLastFrame().SaveAsPng( path ) )
        std::fprintf( stderr, "The frame \"%s\" cannot be saved\n", path.c_str() );
}

// Where the plays draw their frames: the screen when it draws, and the folder the last frame
// of each case goes to ("" for none).
struct CFrames
{
    VoStageScreen* screen = nullptr;
    std::string folder;
};

// One play, as cold as a restart leaves it: nothing of an earlier play is kept (its sprites go
// with its gameplay, and the shared brush masks are forgotten after it) but the pages of the
// heap it freed. eachStep, when set, is done before each step,
// outside the step's time; playerStep at the start of each step, inside its time. When the screen draws, each step's frame is drawn after it, and
// the play's last frame, drawn once more after its steps, is saved as capture unless "".
// With starDisplay the game's star display hears of the stars collected, each new to the
// player, and is updated in each step, as the level task has it.
CPlay PlayOnce( const std::string& level, VoStageClock& clock, const CFrames& frames,
                const std::function<void( int )>& eachStep, const std::string& capture,
                const std::function<void( int, quillo::CPhysicsTask& )>& playerStep, bool starDisplay )
{
    CPlay play;
    clock.StartRun();
    // The view starts where the game starts a level's: an earlier play's camera animation
    // may have left it zoomed or panned.
    ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Clear();
    std::unique_ptr<quillo::CQuilloLevelMap> map;
    if( starDisplay )
    {
        quillo::CQuilloLevelList::GetSingletonPtr()->stars.Clear();
        map.reset( new quillo::CQuilloLevelMap );
        map->SetCurrentLevel( level );
        map->OpenSmallDisplay();
    }
    quillo::CPhysicsTask task;
    quillo::CQuilloGameplay gameplay( &task );
    CLevelTaskStandIn levelTask( gameplay );
    gameplay.SetQuilloGameplayInterface( &levelTask );
    double start = ProcessCpuMs();
    gameplay.LoadFromFile( level );
    play.loadMs = ProcessCpuMs() - start;
    play.loaded = gameplay.IsLevelLoaded();
    VoStageSetGameplay( &gameplay );
    double stepsMs = 0.0;
    double framesMs = 0.0;
    for( int step = 0; step < steps_per_play; ++step )
    {
        if( eachStep )
            eachStep( step );
        start = ProcessCpuMs();
        if( playerStep )
            playerStep( step, task );
        clock.Advance( vo_stage_frame_ms );
        if( map )
            map->Update();
        gameplay.Update();
        ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Update();
        const double stepMs = ProcessCpuMs() - start;
        stepsMs += stepMs;
        play.worstStepMs = std::max( play.worstStepMs, stepMs );
        if( frames.screen == nullptr )
            continue;
        frames.screen->Draw();
        const double frameMs = ProcessCpuMs() - start;
        framesMs += frameMs;
        play.worstFrameMs = std::max( play.worstFrameMs, frameMs );
    }
    play.stepMs = stepsMs / steps_per_play;
    play.frameMs = framesMs / steps_per_play;
    if( frames.screen != nullptr && !capture.empty() )
    {
        clock.Advance( vo_stage_frame_ms );
        Capture( *frames.screen, capture );
    }
    play.bodies = task.GetImpl()->GetWorld()->GetBodyCount();
    play.timers = task.GetScriptedEvents()->GetTimedScripts().size();
    play.stepping = !b2GetPhysicsBroke();
    VoStageSetGameplay( nullptr );
    ceng::CBrush::ForgetSharedImages();
    return play;
}

// A level played twice: once for its peak memory, the heap given back to the kernel first so
// that the peak is what the level adds, and at once again for its times, in steady state: the
// level reloaded as a player restarting it reloads it, the heap and the processor's caches warm
// from the first play (a cold heap charges every page the level touches to the first touch).
// The times, the counts and the capture are the second play's.
CPlay Play( const std::string& level, VoStageClock& clock, const CFrames& frames,
            const std::function<void( int )>& eachStep = nullptr, const std::string& capture = "",
            const std::function<void( int, quillo::CPhysicsTask& )>& playerStep = nullptr,
            bool starDisplay = false )
{
    const benchsupport::CPeakMemory peak = benchsupport::MeasurePeakMemory(
        [&]() { PlayOnce( level, clock, frames, eachStep, "", playerStep, starDisplay ); } );
    CPlay play = PlayOnce( level, clock, frames, eachStep, capture, playerStep, starDisplay );
    play.peak = peak;
    return play;
}

using benchsupport::Median;

// The figures of a case, one entry a play.
struct CFigures
{
    std::vector<double> loadMs;
    std::vector<double> stepMs;
    std::vector<double> worstStepMs;
    std::vector<double> peakMib;
    std::vector<double> addedMib;
    std::vector<double> frameMs;
    std::vector<double> worstFrameMs;

    void Add( const CPlay& play )
    {
        frameMs.push_back( play.frameMs );
        worstFrameMs.push_back( play.worstFrameMs );
        loadMs.push_back( play.loadMs );
        stepMs.push_back( play.stepMs );
        worstStepMs.push_back( play.worstStepMs );
        peakMib.push_back( play.peak.wholeMib );
        addedMib.push_back( play.peak.growthMib );
    }
};

void PlayWorst( benchmark::State& state, const benchsupport::CWorstLevel& level, VoStageClock* clock,
                const CFrames* frames )
{
    CFigures figures;
    CPlay play;
    for( auto _ : state )
    {
        // Each play's last frame over the one before: the last play's stays.
        const std::string capture = frames->folder.empty() ? "" : frames->folder + "/" + level.bound + ".png";
        play = Play( level.file, *clock, *frames, level.eachStep, capture, level.playerStep, level.starDisplay );
        figures.Add( play );
        if( play.loaded == level.refused )
            state.SkipWithError( level.refused ? "the level loaded, where it is to be refused" : "the level did not load" );
        else if( level.refused )
            continue;
        else if( !play.stepping )
            state.SkipWithError( "the level's world stopped stepping (more contacts than it holds)" );
    }
    state.counters[ "load_ms" ] = Median( figures.loadMs );
    state.counters[ "step_ms" ] = Median( figures.stepMs );
    state.counters[ "worst_step_ms" ] = Median( figures.worstStepMs );
    state.counters[ "peak_mib" ] = Median( figures.peakMib );
    state.counters[ "added_mib" ] = Median( figures.addedMib );
    if( frames->screen != nullptr )
    {
        state.counters[ "frame_ms" ] = Median( figures.frameMs );
        state.counters[ "worst_frame_ms" ] = Median( figures.worstFrameMs );
    }
    state.counters[ "bodies" ] = play.bodies;
    state.counters[ "timers" ] = static_cast<double>( play.timers );
}

// Every bundled level an iteration in turn; each figure is the worst level's median.
void PlayShipped( benchmark::State& state, VoStageClock* clock, const CFrames* frames )
{
    std::vector<CFigures> levels( shipped_level_count );
    for( auto _ : state )
        for( int i = 0; i < shipped_level_count; ++i )
        {
            char name[ 64 ];
            std::snprintf( name, sizeof( name ), "data/levels/level%02d.xml", i + 1 );
            const CPlay play = Play( name, *clock, *frames );
            levels[ i ].Add( play );
            if( !play.loaded || !play.stepping )
                state.SkipWithError( "a bundled level did not load or its world stopped stepping" );
        }
    const auto worst = [&]( std::vector<double> CFigures::*figure, const char* counter, const char* level ) {
        double most = 0.0;
        for( int i = 0; i < shipped_level_count; ++i )
        {
            const double median = Median( levels[ i ].*figure );
            if( i == 0 || median > most )
            {
                most = median;
                state.counters[ level ] = i + 1;
            }
        }
        state.counters[ counter ] = most;
    };
    worst( &CFigures::loadMs, "load_ms", "load_level" );
    worst( &CFigures::stepMs, "step_ms", "step_level" );
    worst( &CFigures::worstStepMs, "worst_step_ms", "worst_step_level" );
    worst( &CFigures::peakMib, "peak_mib", "peak_level" );
    worst( &CFigures::addedMib, "added_mib", "added_level" );
    if( frames->screen == nullptr )
        return;
    worst( &CFigures::frameMs, "frame_ms", "frame_level" );
    worst( &CFigures::worstFrameMs, "worst_frame_ms", "worst_frame_level" );
}

/// The console table, then each worst case's figures next to the reference's: the figure,
/// its ratio and whether the ratio is within the goal.
class CReferenceReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns( const std::vector<Run>& runs ) override
    {
        ConsoleReporter::ReportRuns( runs );
        for( const Run& run : runs )
        {
            if( run.error_occurred || run.run_type == Run::RT_Aggregate )
                continue;
            std::map<std::string, double>& figures = myFigures[ run.run_name.function_name ];
            for( const auto& counter : run.counters )
                figures[ counter.first ] = counter.second.value;
            if( std::find( myOrder.begin(), myOrder.end(), run.run_name.function_name ) == myOrder.end() )
                myOrder.push_back( run.run_name.function_name );
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto reference = myFigures.find( reference_name );
        if( reference == myFigures.end() )
            return;
        std::map<std::string, double>& ref = reference->second;
        std::printf( "\nWorst cases / the bundled levels' worst (load, step: CPU ms; peak: the process's resident MiB, "
                     "whole and added by the play); within the goal below %.0fx\n",
                     goal_ratio );
        std::printf( "%-28s %9s %6s %8s %6s %8s %7s %8s %6s %8s  %s\n", "case", "load ms", "ratio", "peak MiB", "ratio",
                     "added", "ratio", "step ms", "ratio", "worst ms", "within (load/peak/step)" );
        std::printf( "%-28s %9.2f %6s %8.1f %6s %8.1f %7s %8.3f %6s %8.3f  levels %.0f / %.0f, %.0f / %.0f / %.0f\n",
                     reference_name, ref[ "load_ms" ], "-", ref[ "peak_mib" ], "-", ref[ "added_mib" ], "-",
                     ref[ "step_ms" ], "-", ref[ "worst_step_ms" ], ref[ "load_level" ], ref[ "peak_level" ],
                     ref[ "added_level" ], ref[ "step_level" ], ref[ "worst_step_level" ] );
        for( const std::string& name : myOrder )
        {
            if( name == reference_name )
                continue;
            std::map<std::string, double>& figures = myFigures[ name ];
            const double load = figures[ "load_ms" ] / ref[ "load_ms" ];
            const double peak = figures[ "peak_mib" ] / ref[ "peak_mib" ];
            const double added = figures[ "added_mib" ] / ref[ "added_mib" ];
            const double step = figures[ "step_ms" ] / ref[ "step_ms" ];
            std::printf( "%-28s %9.2f %6.2f %8.1f %6.2f %8.1f %7.1f %8.3f %6.2f %8.3f  %s / %s / %s\n", name.c_str(),
                         figures[ "load_ms" ], load, figures[ "peak_mib" ], peak, figures[ "added_mib" ], added,
                         figures[ "step_ms" ], step, figures[ "worst_step_ms" ], Within( load ), Within( peak ),
                         Within( step ) );
        }
        if( ref.count( "frame_ms" ) != 0 )
            PrintFrames( ref );
        PrintTwins();
        std::fflush( stdout );
    }

    static constexpr const char* reference_name = "Shipped/worst_of_50";

    /// The case caseName (as registered) has its peak memory set beside that of twin.
    void SetTwin( const std::string& caseName, const std::string& twin ) { myTwins[ caseName ] = twin; }

private:
    static const char* Within( double ratio ) { return ratio < goal_ratio ? "yes" : "NO"; }

    // Each case's frames (step and draw) next to the bundled levels' worst: every frame of a
    // case is to stay within frame_goal_ratio of the slowest frame any of them drew.
    void PrintFrames( std::map<std::string, double>& ref )
    {
        std::printf( "\nFrames (step and draw, CPU ms of every thread) / the bundled levels' worst; every frame "
                     "within %.0fx of their slowest\n",
                     frame_goal_ratio );
        std::printf( "%-28s %9s %6s %9s %6s  %s\n", "case", "frame ms", "ratio", "worst ms", "ratio", "within" );
        std::printf( "%-28s %9.3f %6s %9.3f %6s  levels %.0f / %.0f\n", reference_name, ref[ "frame_ms" ], "-",
                     ref[ "worst_frame_ms" ], "-", ref[ "frame_level" ], ref[ "worst_frame_level" ] );
        for( const std::string& name : myOrder )
        {
            if( name == reference_name )
                continue;
            std::map<std::string, double>& figures = myFigures[ name ];
            const double worst = figures[ "worst_frame_ms" ] / ref[ "worst_frame_ms" ];
            std::printf( "%-28s %9.3f %6.2f %9.3f %6.2f  %s\n", name.c_str(), figures[ "frame_ms" ],
                         figures[ "frame_ms" ] / ref[ "frame_ms" ], figures[ "worst_frame_ms" ], worst,
                         worst <= frame_goal_ratio ? "yes" : "NO" );
        }
    }

    // Each case with a twin: its peak memory beside the twin's.
    void PrintTwins()
    {
        if( myTwins.empty() )
            return;
        std::printf( "\nPeak memory (the process's resident MiB) beside the same content shown from the start; "
                     "within %.1fx\n",
                     twin_goal_ratio );
        std::printf( "%-28s %8s %-28s %8s %6s  %s\n", "case", "peak MiB", "twin", "peak MiB", "ratio", "within" );
        for( const auto& twin : myTwins )
        {
            if( myFigures.count( twin.first ) == 0 || myFigures.count( twin.second ) == 0 )
                continue;
            const double peak = myFigures[ twin.first ][ "peak_mib" ];
            const double twinPeak = myFigures[ twin.second ][ "peak_mib" ];
            const double ratio = peak / twinPeak;
            std::printf( "%-28s %8.1f %-28s %8.1f %6.2f  %s\n", twin.first.c_str(), peak, twin.second.c_str(), twinPeak,
                         ratio, ratio <= twin_goal_ratio ? "yes" : "NO" );
        }
    }

    std::map<std::string, std::map<std::string, double>> myFigures;
    std::vector<std::string> myOrder;
    std::map<std::string, std::string> myTwins;
};

} // namespace

int main( int argc, char** argv )
{
    // The worst levels and their files go into a throwaway player's folder.
    const testsupport::CFreshOptions options;
    VoStageClock* clock = VoStageClock::Install();
    // --frames=FOLDER: the screen draws, and each case's last frame is saved there.
    const std::string frames_flag = "--frames=";
    CFrames frames;
    for( int i = 1; i < argc; ++i )
        if( std::string( argv[ i ] ).compare( 0, frames_flag.size(), frames_flag ) == 0 )
        {
            frames.folder = std::string( argv[ i ] ).substr( frames_flag.size() );
            std::copy( argv + i + 1, argv + argc + 1, argv + i );
            --argc;
            break;
        }
    VoStageScreen screen( !frames.folder.empty() );
    if( !frames.folder.empty() )
        frames.screen = &screen;
    VoStageStartTasks();
    const std::vector<benchsupport::CWorstLevel> levels = benchsupport::WriteWorstLevels( platform::DocumentsFolder() );
    if( levels.empty() )
        return 1;

    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    benchmark::RegisterBenchmark( CReferenceReporter::reference_name, PlayShipped, clock, &frames )
        ->Iterations( plays )
        ->Unit( benchmark::kMillisecond );
    CReferenceReporter reporter;
    for( const benchsupport::CWorstLevel& level : levels )
        if( !level.twin.empty() )
            reporter.SetTwin( "Worst/" + level.bound, "Worst/" + level.twin );
    for( const benchsupport::CWorstLevel& level : levels )
        benchmark::RegisterBenchmark( ( "Worst/" + level.bound ).c_str(), PlayWorst, level, clock, &frames )
            ->Iterations( plays )
            ->Unit( benchmark::kMillisecond );
    benchmark::RunSpecifiedBenchmarks( &reporter );
    benchmark::Shutdown();
    return 0;
}
