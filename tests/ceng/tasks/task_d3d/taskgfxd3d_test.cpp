/*
 * Drives the D3D graphics task on the headless device. The fixture starts it at whole seconds of a
 * fake clock, runs single passes at chosen milliseconds after that start, counts the frames
 * presented and reads pixels of the last frame. Sprites come from the sprite factory, made from
 * PNGs written into a temp folder that the environment names as the player's documents. The tests
 * cover which task set registers the task, the 16 ms frame pacing, the sprite-device console flag,
 * animated cells, stopping and starting with sprites that outlive a run, refusing a second task,
 * and the device reset on a window resize.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/console/console.h"
#include "support/fake_clock.h"
#include "support/headless_device.h"
#include "support/log_capture.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

using ceng::CSprite;
using ceng::CTaskGfxD3D;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::Near;

namespace {

// The fake clock's reading at construction; the first StartTask moves it 1000 ms on, to 101000.
const unsigned int start_ms = 100000;

ceng::CConsole* AppConsole()
{
    return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
}

ceng::impl::CGlobalD3D* Global()
{
    return ceng::impl::CGlobalD3D::GetSingletonPtr();
}

// The graphics task on the headless layer, its frames timed by a fake clock (ms since the
// task started, through At()), and a folder for the pictures sprites show.
class GfxTask : public ::testing::Test
{
protected:
    // Calling Get() here makes the headless device exist before any test body starts the task.
    GfxTask() : myClock( start_ms ) { testsupport::CHeadlessDevice::Get(); }

    int Presents() const { return testsupport::CHeadlessDevice::Get().Layer()->GetPresentCount(); }
    CFrameImage Frame() const { return testsupport::CHeadlessDevice::Get().Frame(); }

    // Starts the task 1 s after the last start (or the fake clock's start).
    void StartTask()
    {
        // Each start is a full second past the previous one, so each run's passes are timed from a
        // fresh origin: the second start is at 102000 ms.
        myStartMs += 1000;
        myClock.Set( myStartMs );
        myTask.Start();
    }

    // One pass of the task at ms after its start; the number of frames it presented.
    int PassAt( unsigned int ms )
    {
        // Presents are counted before and after, so the result covers this pass only: 0 when it
        // skipped drawing, 1 when it drew.
        const int before = Presents();
        myClock.Set( myStartMs + ms );
        myTask.Update();
        return Presents() - before;
    }

    // A w x h PNG made by pixel( x, y ); its full path.
    template <class F>
    std::string Png( const std::string& name, int w, int h, F pixel )
    {
        CFrameImage picture( w, h );
        for( int y = 0; y < h; ++y )
            for( int x = 0; x < w; ++x )
                picture.SetPixel( x, y, pixel( x, y ) );
        const std::string path = ( myFolder.Path() / name ).string();
        // EXPECT rather than ASSERT: a failed save marks the test failed but still returns the
        // path.
        EXPECT_TRUE( picture.SaveAsPng( path ) );
        return path;
    }

    // A 40 x 40 opaque red picture; drawn at (x, y) it covers x..x+39 by y..y+39.
    std::string RedSquare() { return Png( "red.png", 40, 40, []( int, int ) { return CRgba{ 255, 0, 0, 255 }; } ); }

    testsupport::CFakeClock myClock;
    unsigned int myStartMs = start_ms;
    // myDocuments below reads this folder's path, so the folder must stay declared before it.
    testsupport::CTempFolder myFolder;
    // Sprite files name their pictures in the player's folder (or the game's data) only.
    testsupport::CScopedEnv myDocuments{ "QUILLO_DOCUMENTS", myFolder.Path().c_str() };
    // Declared last, so it is destroyed first, while the folder and the environment variable still
    // exist.
    CTaskGfxD3D myTask;
};

TEST( GfxTaskSets, LoadingD3dMakesTheWindowEventAndGraphicsTasksStartable )
{
    // GetObject returns a new task that the caller owns, or null for an unregistered type; Make
    // wraps it in a unique_ptr.
    ceng::CPlugFactory<std::string, ceng::CTask>& factory = ceng::CTaskFactory::GetSingletonPtr()->GetPlugFactory();
    const auto Make = [&factory]( const std::string& type ) { return std::unique_ptr<ceng::CTask>( factory.GetObject( type ) ); };
    EXPECT_EQ( Make( "gfx" ), nullptr ) << "nothing before the set is loaded";
    ceng::RegisterTasks( "opengl" );
    ceng::RegisterTasks( "D3D" );
    EXPECT_EQ( Make( "gfx" ), nullptr ) << "other names load nothing";

    // Only the exact lower-case "d3d" registers gfx (a CTaskGfxD3D), event and window together.
    ceng::RegisterTasks( "d3d" );
    EXPECT_NE( dynamic_cast<CTaskGfxD3D*>( Make( "gfx" ).get() ), nullptr );
    EXPECT_NE( Make( "event" ), nullptr );
    const auto window = Make( "window" );
    ASSERT_NE( window, nullptr );
    EXPECT_EQ( window->GetPriority(), 1000 );
    EXPECT_EQ( window->GetName(), "window" );

    // Audio is not part of the d3d set; it comes only with "sdl_mixer".
    EXPECT_EQ( Make( "audio" ), nullptr );
    ceng::RegisterTasks( "sdl_mixer" );
    EXPECT_NE( Make( "audio" ), nullptr );
}

TEST_F( GfxTask, DrawsAFrameOnThePassesAtLeastSixteenMillisecondsAfterTheLast )
{
    StartTask();
    const struct
    {
        unsigned int atMs;
        int frames;
    } passes[] = { { 0, 0 }, { 10, 0 }, { 16, 1 }, { 26, 0 }, { 32, 1 }, { 40, 0 }, { 48, 1 }, { 100, 1 }, { 101, 0 } };
    // A frame is drawn once at least 16 ms have passed since the last drawn one, with the start
    // counting as a frame at 0. So 16 and 32 draw, 26 and 40 do not, 100 draws after a 52 ms gap,
    // and 101 is only 1 ms after it.
    for( const auto& pass : passes )
        EXPECT_EQ( PassAt( pass.atMs ), pass.frames ) << "pass at " << pass.atMs << " ms";
    myTask.Stop();
}

TEST_F( GfxTask, WhileTheSpriteDeviceFlagIsOnNothingReachesTheScreen )
{
    StartTask();
    // The task adds this console variable when it starts; its default of 1 keeps sprites out of
    // the frame, which stays black.
    ASSERT_NE( AppConsole()->GetVariable( "d3d_use_sprite_device" ), nullptr );
    EXPECT_EQ( AppConsole()->GetVariableValue( "d3d_use_sprite_device" ), "1" ) << "on by default";
    std::unique_ptr<CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( RedSquare() ) );
    // The square then covers 100..139 by 60..99: (120, 80) lies inside it and (99, 80) is one
    // pixel to its left.
    sprite->MoveTo( 100, 60 );

    ASSERT_EQ( PassAt( 16 ), 1 );
    EXPECT_TRUE( Near( Frame().GetPixel( 120, 80 ), 0, 0, 0 ) ) << "black";

    // Setting the variable to 0 through the console writes through to the global flag, and the
    // next frame shows the sprite.
    AppConsole()->Execute( "d3d_use_sprite_device = 0", false );
    EXPECT_FALSE( Global()->myUseSpriteDevice );
    ASSERT_EQ( PassAt( 32 ), 1 );
    EXPECT_TRUE( Near( Frame().GetPixel( 120, 80 ), 255, 0, 0 ) );
    EXPECT_TRUE( Near( Frame().GetPixel( 99, 80 ), 0, 0, 0 ) );

    myTask.Stop();
    EXPECT_EQ( AppConsole()->GetVariable( "d3d_use_sprite_device" ), nullptr ) << "the variable goes with the task";
}

TEST_F( GfxTask, ATwoFrameAnimatedSpriteAlternatesItsCellsOnTheFrameClock )
{
    // Cell 0 (left half) red, cell 1 (right half) green.
    const std::string sheet = Png( "sheet.png", 64, 32, []( int x, int ) {
        return x < 32 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 0, 255, 0, 255 };
    } );
    // A 64 x 32 sheet; the walk animation loops over two 32 x 32 rect frames of 100 ms each.
    const std::string xml = myFolder
                                .Write( "walker.xml",
                                        "<Walker type=\"sprite_animated\">\n<ImageFilename>" + sheet +
                                            "</ImageFilename>\n<ImageRect x=\"0\" y=\"0\" w=\"64\" h=\"32\"/>\n"
                                            "<CurrentAnimation>walk</CurrentAnimation>\n<Animation name=\"walk\" loop=\"1\">\n"
                                            "<Frame type=\"frame_rect\">\n<Rect x=\"0\" y=\"0\" w=\"32\" h=\"32\"/>\n"
                                            "<FrameLength>100</FrameLength>\n</Frame>\n"
                                            "<Frame type=\"frame_rect\">\n<Rect x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>\n"
                                            "<FrameLength>100</FrameLength>\n</Frame>\n</Animation>\n</Walker>\n" )
                                .string();
    StartTask();
    // Turned off directly on the global, without the console, so the sprite reaches the frame.
    Global()->myUseSpriteDevice = false;
    std::unique_ptr<CSprite> walker( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( xml ) );
    ASSERT_EQ( walker->GetType(), CSprite::sprite_animated );
    walker->MoveTo( 200, 100 );

    // The updater's time is the frame timer's. A cell changes on the first frame at or after
    // its due time and then stays 100 ms, so on a 16 ms frame grid each stays 7 frames: cell 0
    // until 208 ms (due at 200), cell 1 until 320 (due at 308), and so on.
    for( unsigned int atMs = 16; atMs <= 560; atMs += 16 )
    {
        ASSERT_EQ( PassAt( atMs ), 1 ) << atMs;
        // Continuing the grid: cell 0 returns at 320 and, due at 420, stays until 432; cell 1 then
        // shows from 432 until 544, inside the loop's last frame at 560.
        const bool green = ( atMs >= 208 && atMs < 320 ) || ( atMs >= 432 && atMs < 544 );
        // (216, 116) lies inside the cell drawn at (200, 100); (240, 116) is past its 32 pixel
        // width.
        const CRgba shown = Frame().GetPixel( 216, 116 );
        EXPECT_TRUE( green ? Near( shown, 0, 255, 0 ) : Near( shown, 255, 0, 0 ) ) << "at " << atMs << " ms";
        EXPECT_TRUE( Near( Frame().GetPixel( 240, 116 ), 0, 0, 0 ) ) << "one cell wide";
    }
    // The sprite is released while the task is still running.
    walker.reset();
    myTask.Stop();
}

TEST_F( GfxTask, StopThenStartAgainWithSpritesOutlivingTheTask )
{
    StartTask();
    Global()->myUseSpriteDevice = false;
    std::unique_ptr<CSprite> early( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( RedSquare() ) );
    std::unique_ptr<CSprite> kept( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( RedSquare() ) );
    // early stays at the origin, so (10, 10) falls inside it; kept covers 200..239 across the top.
    kept->MoveTo( 200, 0 );
    ASSERT_EQ( PassAt( 16 ), 1 );
    EXPECT_TRUE( Near( Frame().GetPixel( 10, 10 ), 255, 0, 0 ) );

    myTask.Stop();
    // Stop clears the installed graphics factory, the screen and the device.
    EXPECT_EQ( ceng::Gfx::myFactory, nullptr );
    EXPECT_TRUE( ceng::Gfx::myScreen->IsNull() );
    EXPECT_EQ( Global()->myDevice, nullptr );
    // Sprites that die after the task leave an empty screen layer and give their surfaces back.
    early->MoveTo( 5, 5 );
    early.reset();

    // This start is 1000 ms after the first, so PassAt( 16 ) again falls exactly on the new run's
    // first frame.
    StartTask();
    Global()->myUseSpriteDevice = false;
    std::unique_ptr<CSprite> late( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( RedSquare() ) );
    late->MoveTo( 100, 100 );
    ASSERT_EQ( PassAt( 16 ), 1 );
    EXPECT_TRUE( Near( Frame().GetPixel( 110, 110 ), 255, 0, 0 ) ) << "a sprite of the new run";
    EXPECT_TRUE( Near( Frame().GetPixel( 210, 10 ), 0, 0, 0 ) ) << "sprites of the old run are not drawn";
    // kept, from the first run, is released while the second run is going; late is released only
    // after Stop.
    kept.reset();
    myTask.Stop();
    late.reset();
}

TEST_F( GfxTask, StartingClearsTheBackgroundCaptureFlag )
{
    // Set before the start, so the check afterwards shows that Start is what clears it.
    CSprite::myGlobalBackgroundCaptureInUse = true;
    StartTask();
    EXPECT_FALSE( CSprite::myGlobalBackgroundCaptureInUse ) << "a new screen holds no capture";
    myTask.Stop();
}

TEST_F( GfxTask, ATaskDestroyedWithoutStopReleasesWhatItInstalled )
{
    {
        // This local task is started and never stopped; its destructor alone must remove the
        // factory, the screen and the console variable.
        CTaskGfxD3D task;
        task.Start();
    }
    EXPECT_EQ( ceng::Gfx::myFactory, nullptr );
    EXPECT_TRUE( ceng::Gfx::myScreen->IsNull() );
    EXPECT_EQ( AppConsole()->GetVariable( "d3d_use_sprite_device" ), nullptr );
}

TEST_F( GfxTask, ASecondGraphicsTaskIsRefusedAndLeavesTheFirstAlone )
{
    StartTask();
    // The first task's factory, compared after the refusal to show the second task installed
    // nothing over it.
    ceng::CGfxFactory* factory = ceng::Gfx::myFactory;
    {
        testsupport::CLogCapture log;
        CTaskGfxD3D second;
        second.SetName( "Second" );
        // Start returns false and logs one error naming both tasks; the running fixture task has
        // no name set, which shows as AnonymousTask.
        EXPECT_FALSE( second.Start() );
        EXPECT_EQ( log.lines, std::vector<std::string>{
            "[ERROR] Graphics task Second not started: the graphics task AnonymousTask is running.\n" } );
        EXPECT_EQ( ceng::Gfx::myFactory, factory );
        second.Update(); // resumed by hand: draws nothing
    }
    EXPECT_EQ( ceng::Gfx::myFactory, factory ) << "the refused task released nothing of the first";
    // The first task's console variable also survives the refused task's destructor.
    EXPECT_NE( AppConsole()->GetVariable( "d3d_use_sprite_device" ), nullptr );
    myTask.Stop();

    // Once the first has stopped, another may start.
    CTaskGfxD3D next;
    EXPECT_TRUE( next.Start() );
    next.Stop();
}

TEST_F( GfxTask, MakingTheDeviceSetsTheScreenSizeAndWindowResizesResetIt )
{
    // Set before starting; making the device replaces this internal size with the screen's.
    Global()->myCoordinates.SetInternalCoordinates( 100, 100 );
    StartTask();
    // An external 960 x 640 against the internal 480 x 320 halves both axes: (100, 50) maps to
    // (50, 25).
    Global()->myCoordinates.SetExternalCoordinates( 960, 640 );
    EXPECT_EQ( Global()->myCoordinates.ConvertExternalToInternal( ceng::CPoint<int>( 100, 50 ) ), ceng::CPoint<int>( 50, 25 ) )
        << "the engine's screen is 480 x 320";
    ASSERT_NE( Global()->myDevice, nullptr );

    // A reset keeps what was drawn into off-screen buffers.
    ceng::IPixel* buffer = ceng::Gfx::NewBuffer( 8, 8 );
    buffer->PutPixel( 2, 3, ceng::CColor<unsigned char>( 10, 200, 30, 255 ) );
    const auto drawn = buffer->GetPixelData();
    ASSERT_EQ( drawn.At( 2, 3 ).g, 200 );
    // The task is one of the event bridge's resize targets, so this resets the device, and the
    // engine's screen rect follows the new size.
    ceng::CEventBridge::GetSingletonPtr()->WindowResize( 480, 320 );
    EXPECT_EQ( ceng::Gfx::ScreenRect.w, 480 );
    EXPECT_EQ( ceng::Gfx::ScreenRect.h, 320 );
    const auto kept = buffer->GetPixelData();
    for( int y = 0; y < 8; ++y )
        for( int x = 0; x < 8; ++x )
            EXPECT_EQ( kept.At( x, y ).Get32(), drawn.At( x, y ).Get32() ) << x << ", " << y;
    ceng::Gfx::FreeImage( buffer );
    EXPECT_EQ( PassAt( 16 ), 1 ) << "the screen draws on the reset device";

    myTask.Stop();
    // After Stop the task is no longer among the bridge's targets, so the rect keeps 480.
    ceng::CEventBridge::GetSingletonPtr()->WindowResize( 100, 100 );
    EXPECT_EQ( ceng::Gfx::ScreenRect.w, 480 ) << "no longer a resize target";
}

} // namespace
