// The headless level run shared by the levelrun tool and the quillo program's --replay: one
// frame is one 17 ms gameplay step on a fake clock.
#include "vo/vo_levelrun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include <box2d/b2_fixture.h>

#include "Direct3D/d3d_device.h"
#include "ceng/applicationfactory.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mySDL/input_script.h"
#include "platform/gl_layer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/gameplay/cplaybackplayer.h"
#include "quillo_full/gameplay/cplaybackrecorder.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "vo/vo_framecapture.h"

namespace {

const int exit_ok = 0;
const int exit_unreadable = 1;

// One frame of play is 17 ms of the clock: one physics step of the gameplay.
const unsigned int frame_ms = 17;
// The game has run for a while when a level starts: launch pads, switches and the kick's
// cool-down time their shots by the application clock, which is well past their time-outs by
// then, so they act at their first contact. The run gives its application clock that lead.
const unsigned int app_clock_lead_ms = 60000;
const unsigned int random_seed = 17;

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

// The engine's clock, moved on by hand.
class CRunClock : public ceng::IGlobalTimerImpl
{
public:
    unsigned int GetTime() const override { return myNowMs; }
    void Advance( unsigned int ms ) { myNowMs += ms; }

private:
    unsigned int myNowMs = 1000;
};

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
    b2AABB extent;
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
    const b2Vec2 size = fixtures > 0 ? extent.upperBound - extent.lowerBound : b2Vec2_zero;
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

// Stands in for the manager task "Game" while a level runs: script lines addressed to
// "Game::" go to the gameplay's commands, as the level task passes them on in the game.
class CGameTaskStandIn : public ceng::CTask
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

const ceng::CTaskRegisterer<CGameTaskStandIn> theGameRegisterer( "levelrun_game" );

// Stands in for the sound task "Audio": a level run plays nothing, so the effects a level's
// scripts ask for are taken and dropped.
class CSilentAudioStandIn : public ceng::CTask
{
public:
    void Update() override {}
    bool Execute( const std::string& ) override { return true; }
};

const ceng::CTaskRegisterer<CSilentAudioStandIn> theAudioRegisterer( "levelrun_audio" );

// Hands every pointer event of the engine's mouse to the gameplay, as the level task does.
class CGameplayPointer : public ceng::CMouseableImpl
{
public:
    explicit CGameplayPointer( quillo::CQuilloGameplay& gameplay ) : myGameplay( gameplay )
    {
        ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    }

    void MouseMove( int x, int y ) override { myGameplay.MouseMove( x, y ); }
    void MouseButtonDown( unsigned int button ) override { myGameplay.MouseButtonDown( button ); }
    void MouseButtonUp( unsigned int button ) override { myGameplay.MouseButtonUp( button ); }
    void MouseScroll( int dx, int dy ) override { myGameplay.MouseScroll( dx, dy ); }
    void MouseZoom( int first, int amount ) override { myGameplay.MouseZoom( first, amount ); }
    void MouseZoom( unsigned short x, unsigned short y, int amount ) override { myGameplay.MouseZoom( x, y, amount ); }

private:
    quillo::CQuilloGameplay& myGameplay;
};

// The input records of an events file, delivered through the event queue and the engine's
// event task before each frame.
class CScriptedInput
{
public:
    ~CScriptedInput()
    {
        if( myStarted )
            myEvents.Stop();
    }

    bool Load( const std::string& file )
    {
        if( !myScript.Load( file ) )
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

// The headless screen: the device on which sprites and brushes are made, as in the game; it
// draws frames only for a capture.
class CHeadlessScreen
{
public:
    CHeadlessScreen( const std::string& folder, long every ) :
        myLayer( platform::CreateHeadlessLayer() ), myCapture( *myLayer, folder, every )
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

    bool Prepare() const { return myCapture.Prepare(); }
    /// Draws the frame and saves it when it is due; returns the frames drawn so far.
    long Draw( long frame )
    {
        myGfx.Update();
        return myCapture.AfterPass( frame );
    }

private:
    std::unique_ptr<platform::CGLLayer> myLayer;
    VoFrameCapture myCapture;
    ceng::CTaskGfxD3D myGfx;
};

} // namespace

int VoRunLevel( const VoLevelRunOptions& options )
{
    CRunClock* clock = new CRunClock;
    ceng::CGlobalTimer::myImpl = clock;
    ceng::CGlobalAppTimer::GetSingletonPtr();
    clock->Advance( app_clock_lead_ms );
    // Fixed seeds, so that two runs draw the same strokes in the same colours: the first call
    // of Random seeds from the clock, and is made here to get that over with.
    ceng::Random( 0, 1 );
    std::srand( random_seed );
    ceng::LGMRandom::SetSeed( random_seed );

    // Sprites are made on the screen's device, so the screen comes before the level.
    CHeadlessScreen screen( options.capture, options.captureEvery );
    const bool capturing = !options.capture.empty();
    if( !screen.Prepare() )
        return exit_unreadable;

    std::unique_ptr<quillo::CPlaybackPlayer> player;
    std::string level = LevelName( options.level );
    if( !options.replay.empty() )
    {
        player.reset( new quillo::CPlaybackPlayer );
        player->LoadFromFile( LevelName( options.replay ) );
        level = player->GetLevel();
        if( level.empty() )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s The recording \"%s\" cannot be read or names no level\n",
                                                  ceng::error_prefix, options.replay.c_str() );
            return exit_unreadable;
        }
    }
    quillo::CPhysicsTask task;
    if( !task.LoadFromFile( level, false ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s The level \"%s\" cannot be read\n", ceng::error_prefix, level.c_str() );
        return exit_unreadable;
    }
    // The gameplay loads the level again, as a new level starts in the game; an attached
    // player has it load the level of its recording.
    quillo::CQuilloGameplay gameplay( &task );
    quillo::CPlaybackRecorder* recorder = nullptr;
    if( player )
        gameplay.SetPlayback( player.release() );
    else
        gameplay.LoadFromFile( level );
    if( !options.record.empty() )
    {
        recorder = new quillo::CPlaybackRecorder;
        gameplay.SetPlayback( recorder );
    }
    CGameTaskStandIn::gameplay = &gameplay;
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "levelrun_game", "Game", 100, nullptr );
    ceng::CTaskFactory::GetSingletonPtr()->StartTask( "levelrun_audio", "Audio", 100, nullptr );
    CGameplayPointer pointer( gameplay );
    CScriptedInput input;
    if( !options.events.empty() && !input.Load( options.events ) )
        return exit_unreadable;

    const std::vector<quillo::Collectable>& stars = task.GetImpl()->GetCollectables();
    std::printf( "level %s: %d bodies, %d stars\n", level.c_str(), task.GetImpl()->GetWorld()->GetBodyCount(),
                 static_cast<int>( stars.size() ) );

    CStarReporter reporter;
    CCameraReporter camera;
    long frames = 0;
    long drawn = 0;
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
        clock->Advance( frame_ms );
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
        if( capturing )
            drawn = screen.Draw( frames );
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
    if( capturing )
        std::printf( "%ld frames captured into %s\n", drawn, options.capture.c_str() );
    if( !options.save.empty() )
    {
        task.SaveToFile( options.save );
        std::printf( "saved as %s\n", ceng::XmlSavePath( options.save ).c_str() );
    }
    CGameTaskStandIn::gameplay = nullptr;
    if( recorder )
    {
        const std::string path = AbsolutePath( options.record );
        if( !recorder->SaveRecording( path ) )
            return exit_unreadable;
        std::printf( "recording saved as %s\n", path.c_str() );
    }
    if( !options.replay.empty() && !finished )
        return vo_level_unfinished;
    return exit_ok;
}

