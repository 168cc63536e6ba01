/*
 * Tests the D3D window task: starting it from a parameter list of width, height and further
 * numbers and texts, its console lines for resizing, fullscreen, the icon and the name, and what
 * it leaves behind when stopped or destroyed. A listener on the event bridge records every size
 * handed to the resize targets. The fixture stops the task and deletes the D3D global, so
 * coordinates and the fullscreen flag do not carry into the next test. Live SDL surface counts
 * show that display surfaces and icons are freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/tasks/task_d3d/taskwindowd3d.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/rect/rect.h"
#include "mySDL/sdl_video.h"
#include "platform/frame_image.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using ceng::CPoint;
using ceng::CTaskWindowD3D;

CPoint<int> ConvertExternalToInternal( const CPoint<int>& p )
{
    // Maps a window position to the engine's coordinates through the shared D3D global.
    return ceng::impl::CGlobalD3D::GetSingletonPtr()->myCoordinates.ConvertExternalToInternal( p );
}

bool IsFullscreen()
{
    return ceng::impl::CGlobalD3D::GetSingletonPtr()->myFullscreen;
}

// Hears the window sizes the event bridge hands to its resize targets.
class CResizeListener : public ceng::IWindowListener
{
public:
    // Registers itself on construction; every size the bridge sends reaches Resize and is recorded
    // as "WxH".
    CResizeListener() { ceng::CEventBridge::GetSingletonPtr()->AddWindowListener( this ); }
    void Resize( int w, int h ) override { sizes.push_back( std::to_string( w ) + "x" + std::to_string( h ) ); }
    void OnFocus( bool ) override {}
    std::vector<std::string> sizes;
};

class WindowTask : public ::testing::Test
{
protected:
    ~WindowTask() override
    {
        // Stopping here covers tests that leave the task running; deleting the global resets
        // fullscreen and coordinates.
        myTask.Stop();
        ceng::impl::CGlobalD3D::Delete();
    }

    // Runs a line on the task's console, as a line "window::..." does.
    void Line( const std::string& line ) { ASSERT_TRUE( myTask.Execute( line ) ) << line; }

    CTaskWindowD3D myTask;
    CResizeListener myListener;
    // Captures the log for the whole test, so a test can check that nothing was written.
    testsupport::CLogCapture myLog;
};

TEST_F( WindowTask, StartingWith480By320OpensTheScreenAndLeavesPositionsUnscaled )
{
    ceng::CParameterList params;
    params.Add( 480.0 );
    params.Add( 320.0 );
    // The surfaces alive before Start, so the one display surface it opens can be counted here and
    // seen freed after Stop.
    const int live = mySDL_GetLiveSurfaceCount();
    EXPECT_FALSE( myTask.Start( &params ) ); // no work per pass
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live + 1 ) << "a display surface";
    EXPECT_EQ( myListener.sizes, std::vector<std::string>{ "480x320" } );
    // At the engine's own 480 x 320, a window position maps to itself.
    EXPECT_EQ( ConvertExternalToInternal( CPoint<int>( 479, 319 ) ), CPoint<int>( 479, 319 ) );
    EXPECT_FALSE( myTask.Start() ) << "already open";
    EXPECT_TRUE( myLog.lines.empty() );
    myTask.Stop();
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
}

TEST_F( WindowTask, TheDefault640By480IsRefusedAndScalesInput )
{
    // With no parameters the size is 640 x 480; the display's refusal is only a warning, and the
    // targets still get 640 x 480.
    EXPECT_FALSE( myTask.Start() );
    EXPECT_EQ( myListener.sizes, std::vector<std::string>{ "640x480" } );
    // The engine's screen stays 480 x 320, so input is scaled: 320 * 480 / 640 = 240 and 240 * 320
    // / 480 = 160.
    EXPECT_EQ( ConvertExternalToInternal( CPoint<int>( 320, 240 ) ), CPoint<int>( 240, 160 ) );
    EXPECT_TRUE( myLog.Contains( "[WARNING] Window: the display refuses 640 x 480" ) );
}

TEST_F( WindowTask, SizeParametersAreTruncatedNumbersAndOthersAreIgnored )
{
    ceng::CParameterList params;
    // Truncated to a width of 480.
    params.Add( 480.9 );
    params.Add( std::string( "tall" ) ); // not a number: the height keeps 480
    params.Add( 32.0 );
    params.Add( 0.0 );
    params.Add( 1.0 );
    params.Add( 7.0 );                   // no text: the title stays
    params.Add( std::string( "" ) );
    params.Add( 0.0 );
    myTask.Start( &params );
    // One resize only, with the truncated width and the default height.
    EXPECT_EQ( myListener.sizes, std::vector<std::string>{ "480x480" } );
}

TEST_F( WindowTask, ItIsResizedBeforeEveryOtherTarget )
{
    ceng::CRect<int> screen( 0, 0, 1, 1 );
    // Although this rect sits at the front of the bridge's targets, it still ends up with the
    // window's new size.
    ceng::CEventBridge::GetSingletonPtr()->AddResizeFront( &screen );
    ceng::CParameterList params;
    params.Add( 480.0 );
    params.Add( 320.0 );
    myTask.Start( &params );
    Line( "Resize( 640 )" ); // one number: the width changes, the height stays
    EXPECT_EQ( screen.w, 640 );
    EXPECT_EQ( screen.h, 320 );
    // The window grew to 640 wide while the engine's screen stays 480 x 320, so x 640 maps to 480.
    EXPECT_EQ( ConvertExternalToInternal( CPoint<int>( 640, 320 ) ), CPoint<int>( 480, 320 ) );
    Line( "Resize( \"wide\", \"high\" )" ); // texts keep the size and still resize every target
    Line( "Resize( 480, 320 )" );
    // One entry from Start and one for each Resize line, the text-only line repeating 640x320.
    EXPECT_EQ( myListener.sizes, ( std::vector<std::string>{ "480x320", "640x320", "640x320", "480x320" } ) );
    EXPECT_EQ( ConvertExternalToInternal( CPoint<int>( 10, 10 ) ), CPoint<int>( 10, 10 ) );
    // The rect is a local, so it must leave the bridge's targets before it goes out of scope.
    ceng::CEventBridge::GetSingletonPtr()->RemoveResize( &screen );
}

TEST_F( WindowTask, ConsoleCommands )
{
    EXPECT_FALSE( myTask.Execute( "Fullscreen" ) ) << "no console before Start";
    ceng::CParameterList params;
    params.Add( 480.0 );
    params.Add( 320.0 );
    myTask.Start( &params );

    // The command objects are bound to the task and added to a separate console, so their answers
    // can be compared.
    CTaskWindowD3D::CCommandResize resize( &myTask );
    CTaskWindowD3D::CCommandSetIcon setIcon( &myTask );
    CTaskWindowD3D::CCommandSetName setName( &myTask );
    ceng::CConsole console;
    console.AddCommand( "Resize", &resize );
    console.AddCommand( "SetIcon", &setIcon );
    console.AddCommand( "SetName", &setName );
    struct Case { const char* line; const char* answer; };
    // An empty answer means success; SetName without parameters answers nothing as well.
    const Case cases[] = {
        { "Resize", "[ERROR] You should give atleast two parameters" },
        { "Resize()", "[ERROR] You should give atleast two parameters" },
        { "Resize( 480, 320 )", "" },
        { "SetIcon", "[ERROR] You have to give atleast one parameter" },
        { "SetIcon()", "[ERROR] You have to give atleast one parameter" },
        { "SetIcon( \"/nonexistent/icon.png\" )", "" }, // an icon that does not load is ignored
        { "SetName( \"Quillo\" )", "" },
        { "SetName", "" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( console.Execute( c.line, false ), c.answer ) << c.line;
}

TEST_F( WindowTask, TheIconIsABundleNameOrAFullPathAndOneThatCannotBeUsedIsReported )
{
    struct Case
    {
        const char* file;
        const char* warning;
    };
    // A bundle name resolves inside the game's data; a 40 x 40 image is over the 32 x 32 limit and
    // is not set.
    const Case cases[] = {
        { "data/gui/text_cursor.png", nullptr },
        { "data/gui/close.png", "[WARNING] Window icon \"data/gui/close.png\" not set: it is 40 x 40 pixels, more than "
                                "32 x 32\n" },
        { "/nonexistent/icon.png", "[WARNING] Window icon \"/nonexistent/icon.png\" not set: the image cannot be read\n" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        // SetWindowIcon only warns, so each case checks nothing but the log.
        myTask.SetWindowIcon( c.file );
        if( c.warning )
            EXPECT_TRUE( log.Contains( c.warning ) ) << c.file;
        else
            EXPECT_TRUE( log.lines.empty() ) << c.file << ": " << ::testing::PrintToString( log.lines );
    }
}

TEST_F( WindowTask, FullscreenTogglesAndResizesEveryTarget )
{
    ceng::CParameterList params;
    params.Add( 480.0 );
    params.Add( 320.0 );
    myTask.Start( &params );
    EXPECT_FALSE( IsFullscreen() );
    Line( "Fullscreen" );
    EXPECT_TRUE( IsFullscreen() );
    Line( "Fullscreen" );
    EXPECT_FALSE( IsFullscreen() );
    // Start and each toggle send the unchanged size to every target.
    EXPECT_EQ( myListener.sizes, ( std::vector<std::string>{ "480x320", "480x320", "480x320" } ) );

    ceng::CParameterList fullscreen;
    for( double value : { 480.0, 320.0, 0.0, 1.0 } )
        fullscreen.Add( value );
    CTaskWindowD3D other;
    // The list 480, 320, 0, 1 starts this second task fullscreen; the flag lives on the shared
    // global, so IsFullscreen sees it.
    other.Start( &fullscreen );
    EXPECT_TRUE( IsFullscreen() );
    other.Stop();
}

// A screen layer that counts requests to redraw the whole screen.
class CRedrawCounter : public ceng::CScreenLayerNull
{
public:
    explicit CRedrawCounter( int& count ) : myCount( count ) {}
    // Counting these calls is this layer's only change from the null layer.
    void SetDrawAll() override { ++myCount; }

private:
    int& myCount;
};

TEST_F( WindowTask, SwitchingFullScreenRedrawsTheWholeScreen )
{
    int redraws = 0;
    // Installed before Start, so the toggle's redraw request lands on the counter.
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<CRedrawCounter>( redraws ) );
    myTask.Start();
    Line( "Fullscreen" );
    EXPECT_GE( redraws, 1 );
    // Removed before redraws, which the counter refers to, goes out of scope.
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
}

TEST_F( WindowTask, IconsAreLoadedAndFreedWhateverTheirSize )
{
    testsupport::CTempFolder folder;
    platform::CFrameImage small( 32, 32 );
    // 33 pixels wide is over the 32 limit, so one icon is set and one refused; both surfaces must
    // still be freed.
    platform::CFrameImage large( 33, 8 );
    const std::string smallFile = ( folder.Path() / "small.png" ).string();
    const std::string largeFile = ( folder.Path() / "large.png" ).string();
    ASSERT_TRUE( small.SaveAsPng( smallFile ) );
    ASSERT_TRUE( large.SaveAsPng( largeFile ) );
    const int live = mySDL_GetLiveSurfaceCount();
    myTask.SetWindowIcon( smallFile );
    myTask.SetWindowIcon( largeFile );
    EXPECT_EQ( mySDL_GetLiveSurfaceCount(), live );
}

TEST_F( WindowTask, TheTaskFactoryMakesItAsWindowWithPriority1000 )
{
    ceng::CPlugFactory<std::string, ceng::CTask> factory;
    // The factory keeps a copy of this prototype; GetObject returns a new task that the caller
    // deletes.
    factory.Register( "window", CTaskWindowD3D() );
    ceng::CTask* task = factory.GetObject( "window" );
    ASSERT_NE( task, nullptr );
    EXPECT_EQ( task->GetName(), "window" );
    EXPECT_EQ( task->GetPriority(), 1000 );
    delete task;
}

TEST_F( WindowTask, DestroyedWithoutStopItLeavesNoResizeEntry )
{
    {
        CTaskWindowD3D window;
        ceng::CParameterList params;
        params.Add( 480.0 );
        params.Add( 320.0 );
        // Started and destroyed without Stop; the destructor must take the task off the bridge's
        // resize targets.
        window.Start( &params );
    }
    ceng::CEventBridge::GetSingletonPtr()->WindowResize( 480, 320 ); // would call the dead task
    SDL_Quit();
    SUCCEED();
}

} // namespace
