// levelaudit: plays many short headless runs of levels in one process and says of each
// whether it finished the level. The level audit (tools/levels/audit_levels.py) makes
// thousands of runs; started one levelrun process a run, most of their cost is the start-up
// that this program pays once.
//
//   levelaudit RUNS
//
// RUNS is a text file, one run a line: LEVEL FRAMES [EVENTS], blank-separated; LEVEL is a
// level name by the game's path rules ("data/levels/level01.xml") or a file on disk, FRAMES
// the most frames of 17 ms the run may take, EVENTS an input file as levelrun's --events
// takes it (none: no input). Files on disk named by relative paths are found from the RUNS
// file's folder. "#" starts a comment line. Each run plays as levelrun plays it:
// the same fake clock from the same start, the same random seeds, its own world, gameplay and
// input. One line a run, in order:
//   run N: finished at frame F
//   run N: not finished after F frames, the ball at (X, Y) (metres)
//   run N: cannot be played (the level or the events file cannot be read)
// Exit status: 0 after every run, 1 when a run could not be played or RUNS cannot be read,
// 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "Direct3D/d3d_device.h"
#include "ceng/applicationfactory.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/timer/globaltimer.h"
#include "mySDL/input_script.h"
#include "platform/gl_layer.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

namespace {

const int exit_ok = 0;
const int exit_failed = 1;
const int exit_usage = 2;

// Frames and clock as levelrun has them: 17 ms a frame, the application clock 60 s ahead of
// the level's start (so that pads and switches act at their first contact), fixed seeds.
const unsigned int frame_ms = 17;
const unsigned int clock_start_ms = 1000;
const unsigned int app_clock_lead_ms = 60000;
const unsigned int random_seed = 17;

const char* const usage = "usage: levelaudit RUNS\n";

// The engine's clock, moved on by hand and set back for each run.
class CAuditClock : public ceng::IGlobalTimerImpl
{
public:
    unsigned int GetTime() const override { return myNowMs; }
    void Set( unsigned int ms ) { myNowMs = ms; }
    void Advance( unsigned int ms ) { myNowMs += ms; }

private:
    unsigned int myNowMs = clock_start_ms;
};

// Passes "Game::" lines of the level's scripts to the gameplay of the current run.
class CAuditGameTask : public ceng::CTask
{
public:
    void Update() override {}
    bool Execute( const std::string& line ) override
    {
        if( !gameplay )
            return false;
        gameplay->Execute( line );
        return true;
    }

    static inline quillo::CQuilloGameplay* gameplay = nullptr;
};

const ceng::CTaskRegisterer<CAuditGameTask> theGameRegisterer( "levelaudit_game" );

// Hands every pointer event of the engine's mouse to one run's gameplay while it lives.
class CRunPointer : public ceng::CMouseableImpl
{
public:
    explicit CRunPointer( quillo::CQuilloGameplay& gameplay ) : myGameplay( gameplay )
    {
        ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    }
    ~CRunPointer() override { ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this ); }
    CRunPointer( const CRunPointer& ) = delete;
    CRunPointer& operator=( const CRunPointer& ) = delete;

    void MouseMove( int x, int y ) override { myGameplay.MouseMove( x, y ); }
    void MouseButtonDown( unsigned int button ) override { myGameplay.MouseButtonDown( button ); }
    void MouseButtonUp( unsigned int button ) override { myGameplay.MouseButtonUp( button ); }

private:
    quillo::CQuilloGameplay& myGameplay;
};

// One run's input records, pushed through the event queue and the engine's event task before
// each frame.
class CRunInput
{
public:
    CRunInput() = default;
    CRunInput( const CRunInput& ) = delete;
    CRunInput& operator=( const CRunInput& ) = delete;
    ~CRunInput()
    {
        if( myStarted )
            myEvents.Stop();
    }

    bool Load( const std::string& file )
    {
        if( !file.empty() && !myScript.Load( file ) )
            return false;
        myStarted = myEvents.Start();
        return true;
    }
    void BeforeFrame( long frame )
    {
        myScript.PushDue( frame, static_cast<unsigned long>( frame - 1 ) * frame_ms );
        myEvents.Update();
    }

private:
    platform::CInputScript myScript;
    ceng::CTaskEventD3D myEvents;
    bool myStarted = false;
};

// The headless screen on which sprites and brushes are made, for the whole process.
class CHeadlessScreen
{
public:
    CHeadlessScreen() : myLayer( platform::CreateHeadlessLayer() )
    {
        setD3DLayer( myLayer.get() );
        myGfx.Start();
        ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "d3d_use_sprite_device = 0", false );
    }
    ~CHeadlessScreen()
    {
        myGfx.Stop();
        myLayer->ReleaseCurrent();
        setD3DLayer( nullptr );
    }
    CHeadlessScreen( const CHeadlessScreen& ) = delete;
    CHeadlessScreen& operator=( const CHeadlessScreen& ) = delete;

private:
    std::unique_ptr<platform::CGLLayer> myLayer;
    ceng::CTaskGfxD3D myGfx;
};

struct CRun
{
    std::string level;
    long frames = 0;
    std::string events;
};

// A path of the runs file as an absolute path, relative ones taken from the file's folder.
std::string FromFolder( const std::filesystem::path& folder, const std::string& path )
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute( folder / path, error );
    return error ? path : absolute.lexically_normal().string();
}

// The runs of the file, in order; false (with a message) when it cannot be read or a line is
// not a run. A level not named by the game's rules ("data/...") and every events file are
// files on disk.
bool ReadRuns( const std::string& file, std::vector<CRun>& runs )
{
    const std::filesystem::path folder = std::filesystem::path( file ).parent_path();
    std::ifstream in( file );
    if( !in )
    {
        std::fprintf( stderr, "levelaudit: the runs file \"%s\" cannot be read\n", file.c_str() );
        return false;
    }
    std::string line;
    for( int number = 1; std::getline( in, line ); ++number )
    {
        std::istringstream fields( line );
        CRun run;
        std::string first;
        if( !( fields >> first ) || first[ 0 ] == '#' )
            continue;
        run.level = first;
        std::string rest;
        if( !( fields >> run.frames ) || run.frames < 1 || ( fields >> run.events && fields >> rest ) )
        {
            std::fprintf( stderr, "levelaudit: %s line %d is not \"LEVEL FRAMES [EVENTS]\"\n", file.c_str(), number );
            return false;
        }
        if( run.level.compare( 0, 5, "data/" ) != 0 )
            run.level = FromFolder( folder, run.level );
        if( !run.events.empty() )
            run.events = FromFolder( folder, run.events );
        runs.push_back( run );
    }
    return true;
}

enum class EOutcome
{
    finished,
    unfinished,
    unreadable
};

// Plays one run as levelrun plays it; frames is set to the frames played and ballAt to where
// the ball ended (metres).
EOutcome PlayRun( const CRun& run, CAuditClock& clock, long& frames, b2Vec2& ballAt )
{
    clock.Set( clock_start_ms + app_clock_lead_ms );
    std::srand( random_seed );
    ceng::LGMRandom::SetSeed( random_seed );
    frames = 0;

    quillo::CPhysicsTask task;
    if( !task.LoadFromFile( run.level, false ) )
        return EOutcome::unreadable;
    quillo::CQuilloGameplay gameplay( &task );
    gameplay.LoadFromFile( run.level );
    CAuditGameTask::gameplay = &gameplay;
    CRunPointer pointer( gameplay );
    CRunInput input;
    EOutcome outcome = EOutcome::unreadable;
    if( input.Load( run.events ) )
    {
        outcome = EOutcome::unfinished;
        while( frames < run.frames && outcome == EOutcome::unfinished )
        {
            input.BeforeFrame( ++frames );
            clock.Advance( frame_ms );
            gameplay.Update();
            ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Update();
            if( task.IsLevelFinished() )
                outcome = EOutcome::finished;
        }
    }
    const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
    ballAt = ball != nullptr ? ball->GetPosition() : b2Vec2_zero;
    CAuditGameTask::gameplay = nullptr;
    return outcome;
}

} // namespace

int main( int argc, char** argv )
{
    if( argc != 2 || argv[ 1 ][ 0 ] == '-' )
    {
        std::fprintf( stderr, "%s", usage );
        return exit_usage;
    }
    std::vector<CRun> runs;
    if( !ReadRuns( argv[ 1 ], runs ) )
        return exit_failed;
    ceng::CLogListenerForFile toStderr;

    CAuditClock* clock = new CAuditClock;
    ceng::CGlobalTimer::myImpl = clock;
    ceng::CGlobalAppTimer::GetSingletonPtr();
    // The first call of Random seeds from the clock; each run sets the seeds after it.
    ceng::Random( 0, 1 );
    CHeadlessScreen screen;
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "levelaudit_game", "Game", 100, nullptr );

    int status = exit_ok;
    for( size_t i = 0; i < runs.size(); ++i )
    {
        long frames = 0;
        b2Vec2 ballAt = b2Vec2_zero;
        switch( PlayRun( runs[ i ], *clock, frames, ballAt ) )
        {
        case EOutcome::finished:
            std::printf( "run %zu: finished at frame %ld\n", i + 1, frames );
            break;
        case EOutcome::unfinished:
            std::printf( "run %zu: not finished after %ld frames, the ball at (%.1f, %.1f)\n", i + 1, frames,
                         static_cast<double>( ballAt.x ), static_cast<double>( ballAt.y ) );
            break;
        case EOutcome::unreadable:
            std::printf( "run %zu: cannot be played\n", i + 1 );
            status = exit_failed;
            break;
        }
        std::fflush( stdout );
    }
    return status;
}
