// levelaudit: plays many short headless runs of levels in one process and says of each
// whether it finished the level. The level audit (tools/levels/audit_levels.py) makes
// thousands of runs; started one levelrun process a run, most of their cost is the start-up
// that this program pays once.
//
//   levelaudit RUNS
//
// RUNS is a text file, one run a line: LEVEL FRAMES [EVENTS [KICKS]], blank-separated; LEVEL
// is a level name by the game's path rules ("data/levels/level01.xml") or a file on disk,
// FRAMES the most frames of 17 ms the run may take, EVENTS an input file as levelrun's
// --events takes it (none: no input; "-" for none before KICKS). KICKS are taps on the ball
// wherever it is at the time, as a player follows it: comma-separated, each a frame and "r"
// (a kick to the right) or "l" (to the left), such as "120r,280l"; each presses at its frame
// and lets go at the next. "R" and "L" kick as a player who waits for the ball to lie still:
// from their frame on, at the first frame the ball moves slower than rest_speed against what
// it lies on (or after waiting max_rest_wait frames), and the wait delays every later kick
// and the run's end alike. Files on disk named by relative paths are found from the RUNS
// file's folder. "#" starts a comment line. Each run plays as levelrun plays it:
// the same fake clock from the same start, the same random seeds, its own world, gameplay and
// input (vo/vo_levelstage.h). One line a run, in order:
//   run N: finished at frame F
//   run N: not finished after F frames, the ball at (X, Y) (metres)
//   run N: cannot be played (the level or the events file cannot be read)
// Exit status: 0 after every run, 1 when a run could not be played or RUNS cannot be read,
// 2 for a usage error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/gfx.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/world/ballmotion.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "vo/vo_levelstage.h"

namespace {

const int exit_ok = 0;
const int exit_failed = 1;
const int exit_usage = 2;

const char* const usage = "usage: levelaudit RUNS\n";

// A tap on the ball where it is at frame (from 1), with the button that kicks it its way;
// one that waits for the ball to lie still comes at the first frame from then on that it does.
struct CKick
{
    long frame = 0;
    unsigned int button = 0;
    bool waitsForRest = false;
};

// A ball slower than this (m/s) against what it lies on is at rest for a player waiting to
// kick it: a hand does not wait for the last creep of a roll.
const float rest_speed = 0.3f;
// The longest a kick waits for the ball to lie still (frames, 10 s); then it kicks anyway.
const long max_rest_wait = 600;

struct CRun
{
    std::string level;
    long frames = 0;
    std::string events;
    std::vector<CKick> kicks;
};

// The mouse buttons that kick the ball to the right and to the left.
const unsigned int kick_right_button = 1;
const unsigned int kick_left_button = 4;

// The kicks of a KICKS field ("120r,280l"), in frame order; false when it is not one.
bool ReadKicks( const std::string& field, std::vector<CKick>& kicks )
{
    std::istringstream items( field );
    std::string item;
    while( std::getline( items, item, ',' ) )
    {
        size_t used = 0;
        CKick kick;
        try
        {
            kick.frame = std::stol( item, &used );
        }
        catch( const std::exception& )
        {
            return false;
        }
        const std::string ways = "rlRL";
        if( kick.frame < 1 || used + 1 != item.size() || ways.find( item[ used ] ) == std::string::npos )
            return false;
        kick.button = item[ used ] == 'r' || item[ used ] == 'R' ? kick_right_button : kick_left_button;
        kick.waitsForRest = item[ used ] == 'R' || item[ used ] == 'L';
        if( !kicks.empty() && kick.frame <= kicks.back().frame + 1 )
            return false;
        kicks.push_back( kick );
    }
    return !kicks.empty();
}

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
        std::string kicks, rest;
        if( !( fields >> run.frames ) || run.frames < 1 ||
            ( fields >> run.events && fields >> kicks && ( fields >> rest || !ReadKicks( kicks, run.kicks ) ) ) )
        {
            std::fprintf( stderr, "levelaudit: %s line %d is not \"LEVEL FRAMES [EVENTS [KICKS]]\"\n", file.c_str(),
                          number );
            return false;
        }
        if( run.events == "-" )
            run.events.clear();
        if( run.level.compare( 0, 5, "data/" ) != 0 )
            run.level = FromFolder( folder, run.level );
        if( !run.events.empty() )
            run.events = FromFolder( folder, run.events );
        runs.push_back( run );
    }
    return true;
}

// What every run of a level would decode anew, none of which touches the play, kept for the
// whole process instead: a file's picture leaves the texture cache with its last user, so one
// use of every picture file a level loaded is held and later loads find it decoded.
class CRunLeftovers
{
public:
    CRunLeftovers() = default;
    ~CRunLeftovers()
    {
        for( ceng::IPixel* picture : myPictures )
            ceng::Gfx::FreeImage( picture );
    }
    CRunLeftovers( const CRunLeftovers& ) = delete;
    CRunLeftovers& operator=( const CRunLeftovers& ) = delete;

    // Holds one use of each picture file loaded now that is not held yet.
    void HoldLoadedPictures()
    {
        const std::list<ceng::CD3DTexture*>* records = ceng::CD3DTexture::myAutoListPointerList;
        if( records == nullptr )
            return;
        std::vector<std::string> files;
        for( const ceng::CD3DTexture* record : *records )
            if( !record->myFilename.empty() && myFiles.insert( record->myFilename ).second )
                files.push_back( record->myFilename );
        // Loading adds records, so the list is walked before.
        for( const std::string& file : files )
            myPictures.push_back( ceng::Gfx::LoadImage( file, ceng::types::global_color_key ) );
    }

private:
    std::set<std::string> myFiles;
    std::vector<ceng::IPixel*> myPictures;
};

enum class EOutcome
{
    finished,
    unfinished,
    unreadable
};

// Presses (down) or lets go the button on the ball where it is now, as a player who follows
// it with the pointer.
void TapTheBall( quillo::CPhysicsTask& task, quillo::CQuilloGameplay& gameplay, unsigned int button, bool down )
{
    if( down )
    {
        const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
        if( ball == nullptr )
            return;
        const ceng::CPoint<int> at = ceng::CSingletonPtr<quillo::CCamera>::GetSingletonPtr()->ConvertPhysicsToScreen(
            ceng::math::CVector2<float>( ball->GetPosition().x, ball->GetPosition().y ) );
        gameplay.MouseMove( at.x, at.y );
        gameplay.MouseButtonDown( button );
    }
    else
        gameplay.MouseButtonUp( button );
}

// True when the ball lies still enough for a player waiting to kick it (no ball: never).
bool IsBallAtRest( quillo::CPhysicsTask& task )
{
    const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
    if( ball == nullptr )
        return false;
    const quillo::CBallMotion motion = quillo::GetBallMotionOnCarrier( *task.GetImpl()->GetWorld(), *ball );
    return motion.velocity.Length() < rest_speed;
}

// Plays one run as levelrun plays it; frames is set to the frames played and ballAt to where
// the ball ended (metres).
EOutcome PlayRun( const CRun& run, VoStageClock& clock, CRunLeftovers& leftovers, long& frames, b2Vec2& ballAt )
{
    clock.StartRun();
    frames = 0;

    // The gameplay loads the level, once, as a new level starts in the game.
    quillo::CPhysicsTask task;
    quillo::CQuilloGameplay gameplay( &task );
    gameplay.LoadFromFile( run.level );
    if( !gameplay.IsLevelLoaded() )
        return EOutcome::unreadable;
    leftovers.HoldLoadedPictures();
    VoStageSetGameplay( &gameplay );
    VoStagePointer pointer( gameplay );
    VoStageInput input;
    EOutcome outcome = EOutcome::unreadable;
    if( input.Load( run.events ) )
    {
        outcome = EOutcome::unfinished;
        std::vector<CKick>::const_iterator kick = run.kicks.begin();
        // Frames the kicks have waited for the ball so far: later kicks and the end move on.
        long waited = 0;
        long waitedForThisKick = 0;
        long pressedAt = 0;
        while( frames < run.frames + waited && outcome == EOutcome::unfinished )
        {
            input.BeforeFrame( ++frames );
            if( kick != run.kicks.end() && pressedAt == 0 && kick->frame + waited <= frames )
            {
                if( kick->waitsForRest && !IsBallAtRest( task ) && waitedForThisKick < max_rest_wait )
                {
                    ++waited;
                    ++waitedForThisKick;
                }
                else
                {
                    TapTheBall( task, gameplay, kick->button, true );
                    pressedAt = frames;
                    waitedForThisKick = 0;
                }
            }
            else if( pressedAt != 0 && pressedAt + 1 == frames )
            {
                TapTheBall( task, gameplay, ( kick++ )->button, false );
                pressedAt = 0;
            }
            clock.Advance( vo_stage_frame_ms );
            gameplay.Update();
            ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Update();
            if( task.IsLevelFinished() )
                outcome = EOutcome::finished;
        }
    }
    const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
    ballAt = ball != nullptr ? ball->GetPosition() : b2Vec2_zero;
    VoStageSetGameplay( nullptr );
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

    VoStageClock* clock = VoStageClock::Install();
    // The runs are judged by what happens, never by pictures: nothing is drawn.
    VoStageScreen screen( false );
    VoStageStartTasks();
    CRunLeftovers leftovers;

    int status = exit_ok;
    for( size_t i = 0; i < runs.size(); ++i )
    {
        long frames = 0;
        b2Vec2 ballAt = b2Vec2_zero;
        switch( PlayRun( runs[ i ], *clock, leftovers, frames, ballAt ) )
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
