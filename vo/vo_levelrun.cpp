// The headless level run shared by the levelrun tool and the quillo program's --replay: one
// frame is one 17 ms gameplay step on a fake clock.
#include "vo/vo_levelrun.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/platform_files.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/levelstars.h"
#include "vo/vo_framecapture.h"
#include "vo/vo_levelstage.h"

namespace {

const int exit_ok = 0;
const int exit_failed = 1;

std::string AbsolutePath( const std::string& file )
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute( file, error );
    return error ? file : path.string();
}

// A file on disk is named by its absolute path, which the path rules take as it is; anything
// else is a level name ("data/...", or a file of the player's folder).
std::string LevelName( const std::string& argument )
{
    std::error_code error;
    if( argument.compare( 0, 5, "data/" ) != 0 && std::filesystem::is_regular_file( argument, error ) )
        return AbsolutePath( argument );
    return argument;
}

// Prints each star as the ball collects it.
class CStarReporter : public quillo::ICollectableListener
{
public:
    CStarReporter() { quillo::Collectable::mGlobalListener = this; }
    ~CStarReporter() override { quillo::Collectable::mGlobalListener = nullptr; }

    void CollectableKilled( int index, const ceng::math::CVector2<float>& ) override
    {
        std::printf( "frame %ld: star %d collected\n", frame, index );
    }

    long frame = 0;
};

// The bodies of the world with their ids, to notice the ones made and released in a frame.
std::map<const b2Body*, std::string> BodyIds( const quillo::CPhysicsTask& task )
{
    std::map<const b2Body*, std::string> ids;
    const quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
    {
        const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body );
        ids[ body ] = bridge ? bridge->GetId() : "";
    }
    return ids;
}

// A new body: its id, fixtures and extent in its own frame (metres).
void PrintMade( long frame, const b2Body* body, const std::string& id )
{
    int fixtures = 0;
    // Set by the first child shape; a body without any keeps a zero extent.
    b2AABB extent;
    extent.lowerBound = b2Vec2_zero;
    extent.upperBound = b2Vec2_zero;
    const b2Transform own( b2Vec2_zero, b2Rot( 0.0f ) );
    for( const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext() )
        for( int child = 0; child < fixture->GetShape()->GetChildCount(); ++child )
        {
            b2AABB box;
            fixture->GetShape()->ComputeAABB( &box, own, child );
            if( fixtures++ == 0 && child == 0 )
                extent = box;
            else
                extent.Combine( box );
        }
    const b2Vec2 size = extent.upperBound - extent.lowerBound;
    std::printf( "frame %ld: body \"%s\" made: %d fixture%s, %.2f x %.2f m, at (%.2f, %.2f)\n", frame, id.c_str(),
                 fixtures, fixtures == 1 ? "" : "s", size.x, size.y, body->GetPosition().x, body->GetPosition().y );
}

// Moves the view by the game's camera animator, as the level task does each frame, and prints
// when an animation starts and where the view stands when it ends.
class CCameraReporter
{
public:
    void AfterFrame( long frame )
    {
        quillo::CCameraAnimator* animator = ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr();
        animator->Update();
        const bool moving = !animator->IsEmpty();
        if( moving == myMoving )
            return;
        myMoving = moving;
        if( moving )
        {
            std::printf( "frame %ld: camera animation starts\n", frame );
            return;
        }
        const quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
        const ceng::math::CVector2<float> offset = camera->GetTransformOffset();
        std::printf( "frame %ld: camera animation ends: zoom %.2f, angle %.2f rad, offset (%.1f, %.1f)\n", frame,
                     static_cast<double>( camera->GetTransformScale() ), static_cast<double>( camera->GetTransformAngle() ),
                     static_cast<double>( offset.x ), static_cast<double>( offset.y ) );
    }

private:
    bool myMoving = false;
};

} // namespace

int VoRunLevel( const VoLevelRunOptions& options )
{
    VoStageClock* clock = VoStageClock::Install();
    // Fixed seeds, so that two runs draw the same strokes in the same colours.
    clock->StartRun();

    // Sprites are made on the screen's device, so the screen comes before the level; only a
    // run that saves its frames draws them.
    const bool capturing = !options.capture.empty();
    VoStageScreen screen( capturing );
    VoFrameCapture capture( screen.Layer(), options.capture, options.captureEvery );
    if( !capture.Prepare() )
        return exit_failed;

    std::unique_ptr<quillo::CPlaybackPlayer> player;
    std::string level = LevelName( options.level );
    if( !options.replay.empty() )
    {
        player.reset( new quillo::CPlaybackPlayer );
        player->LoadFromFile( LevelName( options.replay ) );
        level = player->GetLevel();
        if( level.empty() )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s The recording %s cannot be read or names no level\n",
                                                  ceng::error_prefix, ceng::QuotedFileName( options.replay ).c_str() );
            return exit_failed;
        }
    }
    // A recording names its level as the game's data or the player's folder know it, so that
    // it replays on any machine; a level from anywhere else cannot be recorded.
    const std::string recordedLevel = quillo::StoredFileName( level );
    if( !options.record.empty() && !recordedLevel.empty() && recordedLevel[ 0 ] == '/' )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "%s Nothing recorded: the level %s lies outside the game's data and the "
            "player's folder %s, and a recording can name only a level from there. Copy "
            "the level into the player's folder and record it by its name.\n",
            ceng::error_prefix, ceng::QuotedFileName( level ).c_str(),
            ceng::QuotedFileName( platform::DocumentsFolder() ).c_str() );
        return exit_failed;
    }
    // The gameplay loads the level, once, as a new level starts in the game; an attached
    // player has it load the level of its recording.
    quillo::CPhysicsTask task;
    quillo::CQuilloGameplay gameplay( &task );
    quillo::CPlaybackRecorder* recorder = nullptr;
    if( player )
        gameplay.SetPlayback( player.release() );
    else
        gameplay.LoadFromFile( level );
    if( !gameplay.IsLevelLoaded() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s The level %s cannot be read\n", ceng::error_prefix,
                                              ceng::QuotedFileName( level ).c_str() );
        return exit_failed;
    }
    if( !options.record.empty() )
    {
        recorder = new quillo::CPlaybackRecorder;
        gameplay.SetPlayback( recorder );
        recorder->SetLevel( recordedLevel );
    }
    VoStageSetGameplay( &gameplay );
    VoStageStartTasks();
    VoStagePointer pointer( gameplay );
    VoStageInput input;
    if( !options.events.empty() && !input.Load( options.events ) )
        return exit_failed;

    const std::vector<quillo::Collectable>& stars = task.GetImpl()->GetCollectables();
    std::printf( "level %s: %d bodies, %d stars\n", level.c_str(), task.GetImpl()->GetWorld()->GetBodyCount(),
                 static_cast<int>( stars.size() ) );
    if( options.stars )
    {
        for( const quillo::Collectable& star : stars )
            std::printf( "star %d: at (%g, %g) m, radius %g, picture %s\n", star.index, static_cast<double>( star.position.x ),
                         static_cast<double>( star.position.y ), static_cast<double>( star.radius ),
                         ceng::QuotedFileName( star.spriteFile ).c_str() );
        std::printf( "star total: %d\n", quillo::CountStarTotal( *quillo::CQuilloLevelList::GetSingletonPtr() ) );
        return exit_ok;
    }

    CStarReporter reporter;
    CCameraReporter camera;
    long frames = 0;
    bool finished = false;
    bool drawing = false;
    while( frames < options.frames && !finished )
    {
        reporter.frame = ++frames;
        const std::map<const b2Body*, std::string> before = BodyIds( task );
        const int kicks = task.GetKickingCount();
        input.BeforeFrame( frames );
        if( gameplay.GetMouseController()->IsMouseDown() != drawing )
        {
            drawing = !drawing;
            std::printf( "frame %ld: stroke %s\n", frames, drawing ? "begins" : "ends" );
        }
        clock->Advance( vo_stage_frame_ms );
        gameplay.Update();
        camera.AfterFrame( frames );

        const std::map<const b2Body*, std::string> after = BodyIds( task );
        for( const auto& body : before )
            if( after.count( body.first ) == 0 )
                std::printf( "frame %ld: body \"%s\" released\n", frames, body.second.c_str() );
        for( const auto& body : after )
            if( before.count( body.first ) == 0 )
                PrintMade( frames, body.first, body.second );
        if( task.GetKickingCount() != kicks )
        {
            const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
            const b2Vec2 v = ball ? ball->GetLinearVelocity() : b2Vec2_zero;
            std::printf( "frame %ld: ball kicked (kicks %d), velocity (%.2f, %.2f) m/s\n", frames,
                         task.GetKickingCount(), v.x, v.y );
        }
        if( options.afterFrame )
            options.afterFrame( frames, task );
        if( capturing )
        {
            screen.Draw();
            capture.AfterPass( frames );
        }
        finished = task.IsLevelFinished();
    }

    int collected = 0;
    for( const quillo::Collectable& star : stars )
        collected += star.collected ? 1 : 0;
    if( finished )
    {
        // What the gameplay reported to the level list, once, when the level ended.
        const quillo::CQuilloLevelList* levels = quillo::CQuilloLevelList::GetSingletonPtr();
        std::printf( "frame %ld: level finished\n", frames );
        std::printf( "result: time %.3f s, objects %d, kicks %d\n", static_cast<double>( levels->runClearTime ),
                     levels->runObjectCount, levels->runKickingCount );
    }
    else
        std::printf( "after %ld frames: %d of %d stars collected, not finished\n", frames, collected,
                     static_cast<int>( stars.size() ) );
    // Every file asked for is tried; one that is not written (its writer logged why) fails the
    // run.
    bool written = capture.PrintSummary();
    if( !options.save.empty() )
    {
        if( task.SaveToFile( options.save ) )
            std::printf( "saved as %s\n", ceng::XmlSavePath( options.save ).c_str() );
        else
            written = false;
    }
    VoStageSetGameplay( nullptr );
    if( recorder )
    {
        const std::string path = AbsolutePath( options.record );
        if( recorder->SaveRecording( path ) )
            std::printf( "recording saved as %s\n", path.c_str() );
        else
            written = false;
    }
    if( !written )
        return exit_failed;
    if( !options.replay.empty() && !finished )
        return vo_level_unfinished;
    return exit_ok;
}

