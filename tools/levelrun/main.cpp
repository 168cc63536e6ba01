// levelrun: loads a level into a physics task and plays it without a player, on a fake
// clock, printing what happens: stars collected, bodies released, the finish and its result.
// A developer's and the tests' way to see a level work before the game can run it.
//
//   levelrun LEVEL [--frames N] [--save NAME] [--capture DIR] [--capture-every K]
//
// LEVEL is a level name by the game's path rules ("data/levels/level01.xml") or a file on
// disk. Each frame is one 17 ms step. The run stops when the level is finished or after N
// frames (default 60). --save writes the level as it stands then into the player's folder;
// --capture draws every frame headless and saves it as DIR/frame_0001.png, ... Exit status:
// 0 after the run, 1 when the level cannot be read, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "Direct3D/d3d_device.h"
#include "ceng/applicationfactory.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/gl_layer.h"
#include "quillo_full/collectable.h"
#include "quillo_full/cphysicstask.h"
#include "quillo_full/cphysicstaskimpl.h"
#include "quillo_full/cquillographicsbridge.h"
#include "vo/vo_framecapture.h"

namespace {

const int exit_ok = 0;
const int exit_unreadable = 1;
const int exit_usage = 2;

// One frame of play is one physics step: 17 ms of the clock; the gameplay passes 0.016.
const unsigned int frame_ms = 17;
const float step_dt = 0.016f;

struct CRunOptions
{
    std::string level;
    long frames = 60;
    std::string save;
    std::string capture;
    long captureEvery = 1;
};

const char* const usage = "usage: levelrun LEVEL [--frames N] [--save NAME] [--capture DIR] [--capture-every K]\n";

bool ParseCount( const char* text, long& count )
{
    char* end = nullptr;
    const long value = std::strtol( text, &end, 10 );
    if( end == text || *end != '\0' || value < 1 )
        return false;
    count = value;
    return true;
}

bool ParseOptions( int argc, char** argv, CRunOptions& options )
{
    for( int i = 1; i < argc; ++i )
    {
        const std::string arg = argv[ i ];
        const bool hasValue = i + 1 < argc;
        if( arg == "--frames" && hasValue && ParseCount( argv[ i + 1 ], options.frames ) )
            ++i;
        else if( arg == "--capture-every" && hasValue && ParseCount( argv[ i + 1 ], options.captureEvery ) )
            ++i;
        else if( arg == "--save" && hasValue )
            options.save = argv[ ++i ];
        else if( arg == "--capture" && hasValue )
            options.capture = argv[ ++i ];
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

// A file on disk is named by its absolute path, which the path rules take as it is; anything
// else is a level name ("data/...", or a file of the player's folder).
std::string LevelName( const std::string& argument )
{
    std::error_code error;
    if( argument.compare( 0, 5, "data/" ) != 0 && std::filesystem::is_regular_file( argument, error ) )
        return std::filesystem::absolute( argument, error ).string();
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

// The bodies of the world with their ids, to notice the ones released in a step.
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

int Run( const CRunOptions& options )
{
    CRunClock* clock = new CRunClock;
    ceng::CGlobalTimer::myImpl = clock;

    // Sprites are made on the screen's device, so the screen comes before the level.
    CHeadlessScreen screen( options.capture, options.captureEvery );
    const bool capturing = !options.capture.empty();
    if( !screen.Prepare() )
        return exit_unreadable;

    const std::string level = LevelName( options.level );
    quillo::CPhysicsTask task;
    if( !task.LoadFromFile( level, false ) )
    {
        std::fprintf( stderr, "levelrun: the level \"%s\" cannot be read\n", level.c_str() );
        return exit_unreadable;
    }
    const std::vector<quillo::Collectable>& stars = task.GetImpl()->GetCollectables();
    std::printf( "level %s: %d bodies, %d stars\n", level.c_str(), task.GetImpl()->GetWorld()->GetBodyCount(),
                 static_cast<int>( stars.size() ) );

    CStarReporter reporter;
    long frames = 0;
    long drawn = 0;
    bool finished = false;
    while( frames < options.frames && !finished )
    {
        reporter.frame = ++frames;
        const std::map<const b2Body*, std::string> before = BodyIds( task );
        clock->Advance( frame_ms );
        task.Update( step_dt );
        const std::map<const b2Body*, std::string> after = BodyIds( task );
        for( const auto& body : before )
            if( after.count( body.first ) == 0 )
                std::printf( "frame %ld: body \"%s\" released\n", frames, body.second.c_str() );
        if( capturing )
            drawn = screen.Draw( frames );
        finished = task.IsLevelFinished();
    }

    int collected = 0;
    for( const quillo::Collectable& star : stars )
        collected += star.collected ? 1 : 0;
    if( finished )
    {
        std::printf( "frame %ld: level finished\n", frames );
        std::printf( "result: time %.3f s, objects %d, kicks %d\n", static_cast<double>( frames * frame_ms ) / 1000.0,
                     task.GetObjectCount(), task.GetKickingCount() );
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
    return exit_ok;
}

} // namespace

int main( int argc, char** argv )
{
    CRunOptions options;
    if( !ParseOptions( argc, argv, options ) )
    {
        std::fprintf( stderr, "%s", usage );
        return exit_usage;
    }
    ceng::CLogListenerForFile toStderr;
    return Run( options );
}
