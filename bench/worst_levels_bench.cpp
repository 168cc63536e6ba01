// What the worst level a file can make costs, next to the game's own levels: each worst case
// (bench/worst_levels.h: every bound on what a level file may cost pushed as far as it goes)
// and each of the 50 bundled levels is played as the game plays it headless (levelrun): a
// fresh gameplay loads the level, cold (its pictures decoded anew, its brushes read anew), and
// plays 2 s of 17 ms steps with its scripts, on a stage that draws nothing and keeps its
// textures in memory; the movie bars its scripts open are shown as the level task shows them,
// and where a case asks for it (CWorstLevel::starDisplay) the game's star display hears of the
// stars the ball collects, as the level task's map does.
// Each play is played twice (Play): its peak memory and its cold load ("cold_load_ms", a
// player's first play) from a heap given back to the kernel, its other times from the same
// level played again at once, in steady state, as a player restarting it.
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
// shown from the start) has its peak memory set beside the twin's too. Every case is also set
// against the goals at a bound (PastBoundGoals). The complexity table (WriteComplexityLevels:
// each kind of item a level can multiply at n and 4n items) gives each figure's growth from n
// to 4n and the figure at 4n against the bundled levels' worst.
// Run build-bench/bench/quillo_worst_levels_bench [--frames=FOLDER] [--benchmark_filter=...].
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
#include "quillo_full/world/levelstars.h"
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
// The goals of a case at a bound, against the bundled levels' worst of each figure: its cold
// load within load_bound_ratio of their cold load and its steady load of their steady one, its
// peak within peak_bound_ratio, its slowest step and frame within frame_goal_ratio.
const double load_bound_ratio = 5.0;
const double peak_bound_ratio = 1.5;
// A figure of the complexity table growing more than this from n items to 4n grows faster
// than the items; flagged only where the figure at 4n is at least growth_floor of the bundled
// levels' worst (below it the ratio is of noise).
const double growth_flag_ratio = 4.4;
const double growth_floor = 0.1;

double ProcessCpuMs()
{
    return benchsupport::CpuMs( CLOCK_PROCESS_CPUTIME_ID );
}

// What one play of a level cost.
struct CPlay
{
    bool loaded = false;
    double loadMs = 0.0;
    // The load of the play before it, on a heap given back to the kernel.
    double coldLoadMs = 0.0;
    double stepMs = 0.0;
    double worstStepMs = 0.0;
    double frameMs = 0.0;
    double worstFrameMs = 0.0;
    benchsupport::CPeakMemory peak;
    int bodies = 0;
    size_t timers = 0;
    // The world still stepped at the play's end: no step wanted more contacts than it holds.
    bool stepping = false;
    // The peak of the level played after it (CWorstLevel::after), MiB whole; 0 for none.
    double afterPeakMib = 0.0;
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
// heap it freed. The level's eachStep, when set, is done before each step, outside the step's
// time; its playerStep at the start of each step, inside its time. When the screen draws, each
// step's frame is drawn after it, and the play's last frame, drawn once more after its steps,
// is saved as capture unless "". With the level's starDisplay the game's star display hears of
// the stars collected, each new to the player, and is updated in each step, as the level task
// has it. A star total's play is the count the New Game tap makes, its "load".
CPlay PlayOnce( const benchsupport::CWorstLevel& level, VoStageClock& clock, const CFrames& frames,
                const std::string& capture )
{
    CPlay play;
    if( level.starTotal )
    {
        const double start = ProcessCpuMs();
        play.loaded = quillo::CountStarTotal( *quillo::CQuilloLevelList::GetSingletonPtr() ) > 0;
        play.loadMs = ProcessCpuMs() - start;
        play.stepping = true;
        return play;
    }
    clock.StartRun();
    // The view starts where the game starts a level's: an earlier play's camera animation
    // may have left it zoomed or panned.
    ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Clear();
    std::unique_ptr<quillo::CQuilloLevelMap> map;
    if( level.starDisplay )
    {
        quillo::CQuilloLevelList::GetSingletonPtr()->stars.Clear();
        map.reset( new quillo::CQuilloLevelMap );
        map->SetCurrentLevel( level.file );
        map->OpenSmallDisplay();
    }
    quillo::CPhysicsTask task;
    quillo::CQuilloGameplay gameplay( &task );
    CLevelTaskStandIn levelTask( gameplay );
    gameplay.SetQuilloGameplayInterface( &levelTask );
    double start = ProcessCpuMs();
    gameplay.LoadFromFile( level.file );
    play.loadMs = ProcessCpuMs() - start;
    play.loaded = gameplay.IsLevelLoaded();
    VoStageSetGameplay( &gameplay );
    double stepsMs = 0.0;
    double framesMs = 0.0;
    for( int step = 0; step < steps_per_play; ++step )
    {
        if( level.eachStep )
            level.eachStep( step );
        start = ProcessCpuMs();
        if( level.playerStep )
            level.playerStep( step, task );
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

// A level played twice: cold, the heap given back to the kernel first, for its peak memory
// (what the level adds) and its cold load, as a player's first play of it; and at once again
// for its other times, in steady state: the level reloaded as a player restarting it reloads
// it, the heap and the processor's caches warm from the first play (a cold heap charges every
// page the level touches to the first touch). The times, the counts and the capture are the
// second play's. The level's aroundPlay is done before the first and after the second.
CPlay Play( const benchsupport::CWorstLevel& level, VoStageClock& clock, const CFrames& frames,
            const std::string& capture = "" )
{
    if( level.aroundPlay )
        level.aroundPlay( true );
    double coldLoadMs = 0.0;
    const benchsupport::CPeakMemory peak = benchsupport::MeasurePeakMemory(
        [&]() { coldLoadMs = PlayOnce( level, clock, frames, "" ).loadMs; } );
    CPlay play = PlayOnce( level, clock, frames, capture );
    if( level.aroundPlay )
        level.aroundPlay( false );
    play.peak = peak;
    play.coldLoadMs = coldLoadMs;
    return play;
}

using benchsupport::Median;

// The figures of a case, one entry a play.
struct CFigures
{
    std::vector<double> loadMs;
    std::vector<double> coldLoadMs;
    std::vector<double> stepMs;
    std::vector<double> worstStepMs;
    std::vector<double> peakMib;
    std::vector<double> addedMib;
    std::vector<double> frameMs;
    std::vector<double> worstFrameMs;
    std::vector<double> afterPeakMib;

    void Add( const CPlay& play )
    {
        frameMs.push_back( play.frameMs );
        worstFrameMs.push_back( play.worstFrameMs );
        loadMs.push_back( play.loadMs );
        coldLoadMs.push_back( play.coldLoadMs );
        afterPeakMib.push_back( play.afterPeakMib );
        stepMs.push_back( play.stepMs );
        worstStepMs.push_back( play.worstStepMs );
        peakMib.push_back( play.peak.wholeMib );
        addedMib.push_back( play.peak.growthMib );
    }
};

// A case as registered: "Worst/<bound>", or "Complexity/<kind>/<items>" for a row of the
// complexity table.
std::string CaseName( const benchsupport::CWorstLevel& level )
{
    return ( level.kind.empty() ? "Worst/" : "Complexity/" ) + level.bound;
}

void PlayWorst( benchmark::State& state, const benchsupport::CWorstLevel& level, VoStageClock* clock,
                const CFrames* frames )
{
    CFigures figures;
    CPlay play;
    for( auto _ : state )
    {
        // Each play's last frame over the one before: the last play's stays.
        std::string capture = level.bound;
        std::replace( capture.begin(), capture.end(), '/', '_' );
        capture = frames->folder.empty() ? "" : frames->folder + "/" + capture + ".png";
        play = Play( level, *clock, *frames, capture );
        if( !level.after.empty() )
            play.afterPeakMib = Play( benchsupport::CWorstLevel{ level.after, level.after }, *clock, *frames ).peak.wholeMib;
        figures.Add( play );
        if( play.loaded == level.refused )
            state.SkipWithError( level.refused ? "the level loaded, where it is to be refused" : "the level did not load" );
        else if( level.refused )
            continue;
        else if( !play.stepping )
            state.SkipWithError( "the level's world stopped stepping (more contacts than it holds)" );
    }
    state.counters[ "load_ms" ] = Median( figures.loadMs );
    state.counters[ "cold_load_ms" ] = Median( figures.coldLoadMs );
    if( !level.after.empty() )
        state.counters[ "after_peak_mib" ] = Median( figures.afterPeakMib );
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
            const CPlay play = Play( benchsupport::CWorstLevel{ name, name }, *clock, *frames );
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
    worst( &CFigures::coldLoadMs, "cold_load_ms", "cold_load_level" );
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
        std::printf( "%-34s %9s %6s %9s %6s %8s %6s %8s %7s %8s %6s %8s  %s  %s\n", "case", "cold ms", "ratio", "load ms",
                     "ratio", "peak MiB", "ratio", "added", "ratio", "step ms", "ratio", "worst ms",
                     "within (load/peak/step)", "at a bound: past its goals" );
        std::printf( "%-34s %9.2f %6s %9.2f %6s %8.1f %6s %8.1f %7s %8.3f %6s %8.3f  levels %.0f, %.0f / %.0f, %.0f / "
                     "%.0f / %.0f\n",
                     reference_name, ref[ "cold_load_ms" ], "-", ref[ "load_ms" ], "-", ref[ "peak_mib" ], "-",
                     ref[ "added_mib" ], "-", ref[ "step_ms" ], "-", ref[ "worst_step_ms" ], ref[ "cold_load_level" ],
                     ref[ "load_level" ], ref[ "peak_level" ], ref[ "added_level" ], ref[ "step_level" ],
                     ref[ "worst_step_level" ] );
        for( const std::string& name : myOrder )
        {
            if( name == reference_name )
                continue;
            std::map<std::string, double>& figures = myFigures[ name ];
            const double load = figures[ "load_ms" ] / ref[ "load_ms" ];
            const double peak = figures[ "peak_mib" ] / ref[ "peak_mib" ];
            const double added = figures[ "added_mib" ] / ref[ "added_mib" ];
            const double step = figures[ "step_ms" ] / ref[ "step_ms" ];
            std::printf( "%-34s %9.2f %6.2f %9.2f %6.2f %8.1f %6.2f %8.1f %7.1f %8.3f %6.2f %8.3f  %s / %s / %s  %s\n",
                         name.c_str(), figures[ "cold_load_ms" ], figures[ "cold_load_ms" ] / ref[ "cold_load_ms" ],
                         figures[ "load_ms" ], load, figures[ "peak_mib" ], peak, figures[ "added_mib" ], added,
                         figures[ "step_ms" ], step, figures[ "worst_step_ms" ], Within( load ), Within( peak ),
                         Within( step ), PastBoundGoals( figures, ref ).c_str() );
        }
        if( ref.count( "frame_ms" ) != 0 )
            PrintFrames( ref );
        PrintTwins();
        PrintComplexity( ref );
        std::fflush( stdout );
    }

    static constexpr const char* reference_name = "Shipped/worst_of_50";

    /// The case caseName (as registered) has its peak memory set beside that of twin.
    void SetTwin( const std::string& caseName, const std::string& twin ) { myTwins[ caseName ] = twin; }

    /// The cases of n and of 4n items of one kind of the complexity table (as registered).
    void AddKind( const std::string& kind, const std::string& nCase, const std::string& fourfoldCase )
    {
        myKinds.push_back( { kind, nCase, fourfoldCase } );
    }

private:
    static const char* Within( double ratio ) { return ratio < goal_ratio ? "yes" : "NO"; }

    // A figure of the goals at a bound: its counter, the reference's, and the ratio it is held to.
    struct CBoundGoal
    {
        const char* label;
        const char* counter;
        double ratio;
    };

    static std::vector<CBoundGoal> BoundGoals( const std::map<std::string, double>& ref )
    {
        std::vector<CBoundGoal> goals = { { "cold load", "cold_load_ms", load_bound_ratio },
                                          { "steady load", "load_ms", load_bound_ratio },
                                          { "peak", "peak_mib", peak_bound_ratio },
                                          { "worst step", "worst_step_ms", frame_goal_ratio } };
        if( ref.count( "worst_frame_ms" ) != 0 )
            goals.push_back( { "worst frame", "worst_frame_ms", frame_goal_ratio } );
        return goals;
    }

    // The figures of a case past the goals at a bound ("none" for none), each with its ratio.
    static std::string PastBoundGoals( std::map<std::string, double>& figures, std::map<std::string, double>& ref )
    {
        std::string past;
        for( const CBoundGoal& goal : BoundGoals( ref ) )
        {
            const double ratio = figures[ goal.counter ] / ref[ goal.counter ];
            if( ratio <= goal.ratio )
                continue;
            char text[ 64 ];
            std::snprintf( text, sizeof( text ), "%s%s %.2fx", past.empty() ? "" : ", ", goal.label, ratio );
            past += text;
        }
        return past.empty() ? "none" : past;
    }

    // The complexity table: each kind's figures at n and at 4n items, their ratio (flagged past
    // growth_flag_ratio), and the figure at 4n against the bundled levels' worst and its goal.
    void PrintComplexity( std::map<std::string, double>& ref )
    {
        if( myKinds.empty() )
            return;
        std::printf( "\nComplexity: each kind at n and 4n items; 4n/n flagged past %.1fx (where the figure at 4n is at "
                     "least %.1f of the bundled levels' worst); the figure at 4n / the bundled levels' worst and its goal\n",
                     growth_flag_ratio, growth_floor );
        std::printf( "%-20s %-12s %10s %10s %7s %-7s %10s %8s %-4s\n", "kind", "figure", "n", "4n", "4n/n", "growth",
                     "levels", "4n/lev", "goal" );
        std::vector<CBoundGoal> goals = BoundGoals( ref );
        goals.push_back( { "added MiB", "added_mib", 0.0 } );
        for( const CKind& kind : myKinds )
        {
            // A kind the run's filter left out says nothing.
            if( myFigures.count( kind.nCase ) == 0 && myFigures.count( kind.fourfoldCase ) == 0 )
                continue;
            if( myFigures.count( kind.nCase ) == 0 || myFigures.count( kind.fourfoldCase ) == 0 )
            {
                std::printf( "%-20s (a case did not finish)\n", kind.kind.c_str() );
                continue;
            }
            std::map<std::string, double>& n = myFigures[ kind.nCase ];
            std::map<std::string, double>& fourfold = myFigures[ kind.fourfoldCase ];
            for( const CBoundGoal& goal : goals )
            {
                const double atN = n[ goal.counter ];
                const double at4n = fourfold[ goal.counter ];
                const double growth = atN > 0.0 ? at4n / atN : 0.0;
                const double ofLevels = at4n / ref[ goal.counter ];
                const bool counts = ofLevels >= growth_floor;
                std::printf( "%-20s %-12s %10.3f %10.3f %7.2f %-7s %10.3f %8.2f %-4s\n", kind.kind.c_str(), goal.label,
                             atN, at4n, growth, counts && growth > growth_flag_ratio ? "FASTER" : "",
                             ref[ goal.counter ], ofLevels,
                             goal.ratio <= 0.0 ? "-" : ofLevels <= goal.ratio ? "yes" : "NO" );
            }
        }
    }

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
        std::printf( "%-34s %8s %-34s %8s %6s  %-6s %9s %9s %6s\n", "case", "peak MiB", "twin", "peak MiB", "ratio",
                     "within", "frame ms", "twin's", "ratio" );
        for( const auto& twin : myTwins )
        {
            if( myFigures.count( twin.first ) == 0 || myFigures.count( twin.second ) == 0 )
                continue;
            std::map<std::string, double>& figures = myFigures[ twin.first ];
            std::map<std::string, double>& twinFigures = myFigures[ twin.second ];
            const double ratio = figures[ "peak_mib" ] / twinFigures[ "peak_mib" ];
            std::printf( "%-34s %8.1f %-34s %8.1f %6.2f  %-6s", twin.first.c_str(), figures[ "peak_mib" ],
                         twin.second.c_str(), twinFigures[ "peak_mib" ], ratio, ratio <= twin_goal_ratio ? "yes" : "NO" );
            if( figures.count( "worst_frame_ms" ) != 0 && twinFigures.count( "worst_frame_ms" ) != 0 )
                std::printf( " %9.3f %9.3f %6.2f", figures[ "worst_frame_ms" ], twinFigures[ "worst_frame_ms" ],
                             figures[ "worst_frame_ms" ] / twinFigures[ "worst_frame_ms" ] );
            std::printf( "\n" );
        }
        std::map<std::string, double>& ref = myFigures[ reference_name ];
        for( const std::string& name : myOrder )
            if( myFigures[ name ].count( "after_peak_mib" ) != 0 )
                std::printf( "%-34s a bundled level played after it: %.1f MiB, %.2fx the bundled levels' worst peak\n",
                             name.c_str(), myFigures[ name ][ "after_peak_mib" ],
                             myFigures[ name ][ "after_peak_mib" ] / ref[ "peak_mib" ] );
    }

    std::map<std::string, std::map<std::string, double>> myFigures;
    std::vector<std::string> myOrder;
    std::map<std::string, std::string> myTwins;
    struct CKind
    {
        std::string kind;
        std::string nCase;
        std::string fourfoldCase;
    };
    std::vector<CKind> myKinds;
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
    std::vector<benchsupport::CWorstLevel> levels = benchsupport::WriteWorstLevels( platform::DocumentsFolder() );
    const std::vector<benchsupport::CWorstLevel> complexity =
        benchsupport::WriteComplexityLevels( platform::DocumentsFolder() );
    if( levels.empty() || complexity.empty() )
        return 1;

    benchmark::Initialize( &argc, argv );
    if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
        return 1;
    benchmark::RegisterBenchmark( CReferenceReporter::reference_name, PlayShipped, clock, &frames )
        ->Iterations( plays )
        ->Unit( benchmark::kMillisecond );
    CReferenceReporter reporter;
    // The complexity table's rows after the worst cases.
    levels.insert( levels.end(), complexity.begin(), complexity.end() );
    for( size_t i = 1; i < complexity.size(); ++i )
        if( !complexity[ i ].kind.empty() && complexity[ i - 1 ].kind == complexity[ i ].kind )
            reporter.AddKind( complexity[ i ].kind, CaseName( complexity[ i - 1 ] ), CaseName( complexity[ i ] ) );
    for( const benchsupport::CWorstLevel& level : levels )
        if( !level.twin.empty() )
            reporter.SetTwin( CaseName( level ), "Worst/" + level.twin );
    for( const benchsupport::CWorstLevel& level : levels )
        benchmark::RegisterBenchmark( CaseName( level ).c_str(), PlayWorst, level, clock, &frames )
            ->Iterations( plays )
            ->Unit( benchmark::kMillisecond );
    benchmark::RunSpecifiedBenchmarks( &reporter );
    benchmark::Shutdown();
    return 0;
}
