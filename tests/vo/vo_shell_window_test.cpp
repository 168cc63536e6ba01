// The shell in a real window on a virtual X display (Xvfb): the intro splash shows once, a
// stroke drawn with the pointer becomes a body, losing the focus pauses the engine and the
// music and regaining it resumes them, and closing the window ends the program cleanly. The
// game's keys and the right button, pressed on the X display, reach the game through the
// window's own callbacks; a restarted level takes a stroke once it plays, and one begun while
// it fades back in leaves no trail. The tests are skipped when no X server can be started.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/taskfactory.h"
#include "mq/quillo_sound.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/cleveleditortask.h"
#include "quillo_full/editor/cleveleditortaskimpl.h"
#include "quillo_full/flow/cquillomainmenutask.h"
#include "quillo_full/flow/cquillomainmenutaskimpl.h"
#include "quillo_full/flow/cquillomanagertask.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/level_start_script.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "virtual_display.h"
#include "vo/vo_enginehost.h"

using testsupport::CVirtualDisplay;
using testsupport::WaitFor;

namespace {

// What the program in the child process tells the test, in memory both share.
struct CSharedState
{
    std::atomic<int> passes;
    std::atomic<int> levelReady;
    std::atomic<int> bodiesMade;
    std::atomic<int> musicPauses;
    std::atomic<int> musicStarts;
    std::atomic<int> silenced;
    // What the game shows (see CGameProbe).
    std::atomic<int> screen;
    std::atomic<int> pauseMenu;
    std::atomic<int> restartOffer;
    std::atomic<int> editorBodies;
    // The level: not yet played (fading in), its bodies, and whether a stroke was drawn (its
    // trail shown) since the test last cleared it.
    std::atomic<int> levelHeld;
    std::atomic<int> levelBodies;
    std::atomic<int> strokeSeen;
};

CSharedState* theShared = nullptr;

// Hands the engine's pointer events to the gameplay, as the level task does.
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

private:
    quillo::CQuilloGameplay& myGameplay;
};

// Plays the first level as the level task will, and counts passes and new bodies.
class CLevelProbe : public ceng::CTask
{
public:
    ~CLevelProbe() override
    {
        if( myPointer )
            ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( myPointer.get() );
    }
    void Update() override
    {
        ++theShared->passes;
        if( !myGameplay )
        {
            const std::string level = "data/levels/level01.xml";
            myTask.LoadFromFile( level, false );
            myGameplay.reset( new quillo::CQuilloGameplay( &myTask ) );
            myGameplay->LoadFromFile( level );
            myPointer.reset( new CGameplayPointer( *myGameplay ) );
            myBodies = myTask.GetImpl()->GetWorld()->GetBodyCount();
            theShared->levelReady = 1;
        }
        myGameplay->Update();
        theShared->bodiesMade = myTask.GetImpl()->GetWorld()->GetBodyCount() - myBodies;
    }

private:
    quillo::CPhysicsTask myTask;
    std::unique_ptr<quillo::CQuilloGameplay> myGameplay;
    std::unique_ptr<CGameplayPointer> myPointer;
    int myBodies = 0;
};

const ceng::CTaskRegisterer<CLevelProbe> level_probe_type( "shell_level_probe" );

// What the game shows, read each pass from the manager task "Game": the title with its intro
// (1) or without (2), a level (3) with its pause menu or restart offer, the editor (4) with
// its bodies.
class CGameProbe : public ceng::CTask
{
public:
    enum { other = 0, title_intro = 1, title = 2, level = 3, editor = 4 };

    void Update() override
    {
        ++theShared->passes;
        auto* game = dynamic_cast<quillo::CQuilloManagerTask*>( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Game" ) );
        ceng::CTask* screen = game != nullptr ? game->GetSubTask() : nullptr;
        int shown = other;
        if( auto* menu = dynamic_cast<quillo::CQuilloMainMenuTask*>( screen ) )
            shown = menu->GetImpl() != nullptr && menu->GetImpl()->HasIntro() ? title_intro : title;
        else if( auto* levelTask = dynamic_cast<quillo::CQuilloTask*>( screen ) )
        {
            shown = level;
            if( quillo::CQuilloTask::CQuilloTaskImpl* impl = levelTask->GetImpl() )
            {
                theShared->pauseMenu = impl->GetGameMenu() != nullptr ? 1 : 0;
                theShared->restartOffer = impl->GetRestartLevelMenu() != nullptr ? 1 : 0;
                theShared->levelHeld = impl->IsHeldUntilUncovered() ? 1 : 0;
                theShared->levelBodies = impl->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount();
                if( impl->GetMouseController()->IsMouseDown() )
                    theShared->strokeSeen = 1;
            }
        }
        else if( auto* editorTask = dynamic_cast<quillo::CLevelEditorTask*>( screen ) )
        {
            shown = editor;
            if( editorTask->GetImpl() != nullptr )
                theShared->editorBodies =
                    editorTask->GetImpl()->GetEditor().GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount();
        }
        theShared->screen = shown;
    }
};

const ceng::CTaskRegisterer<CGameProbe> game_probe_type( "shell_game_probe" );

// The music engine of the child: silent, counting what the shell asks of it.
class CMusicProbe : public IQuilloSoundEngine
{
public:
    bool IsPlayingOtherSound() override { return false; }
    int Initialize( float ) override { return 0; }
    int Teardown() override { return 0; }
    int LoadTrack( const char*, bool, bool ) override { return 0; }
    int UnloadTrack() override { return 0; }
    int Start() override { return ++theShared->musicStarts, 0; }
    int Stop( bool ) override { return 0; }
    int Pause() override { return ++theShared->musicPauses, 0; }
    int SetVolume( float volume ) override
    {
        if( volume == 0.0f )
            ++theShared->silenced;
        return 0;
    }
};

// Draws a square with the left button through the corners (window pixels), 20 moves a side.
void DrawSquare( const CVirtualDisplay& display, Window window, const int ( &corners )[ 5 ][ 2 ] )
{
    display.Pointer( window, corners[ 0 ][ 0 ], corners[ 0 ][ 1 ] );
    display.Button( true );
    for( int side = 0; side + 1 < 5; ++side )
        for( int step = 1; step <= 20; ++step )
        {
            display.Pointer( window, corners[ side ][ 0 ] + ( corners[ side + 1 ][ 0 ] - corners[ side ][ 0 ] ) * step / 20,
                             corners[ side ][ 1 ] + ( corners[ side + 1 ][ 1 ] - corners[ side ][ 1 ] ) * step / 20 );
            std::this_thread::sleep_for( std::chrono::milliseconds( 15 ) );
        }
    display.Button( false );
}

// The tour's restart-and-draw step, over the restart offer of the first level: a tap takes it;
// a square begun as soon as the level is back, while it fades in, shows its trail and is a
// body, and so is the same square drawn again once the level plays.
void RestartAndDraw( const CVirtualDisplay& display, Window window )
{
    display.Pointer( window, 300, 200 );
    std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
    display.Button( true );
    display.Button( false );
    ASSERT_TRUE( WaitFor( [] { return theShared->levelHeld == 1; }, 5 ) ) << "the tap did not restart the level";
    const int corners[ 5 ][ 2 ] = { { 260, 100 }, { 380, 100 }, { 380, 220 }, { 260, 220 }, { 262, 104 } };
    int bodies = theShared->levelBodies;
    theShared->strokeSeen = 0;
    const bool early = theShared->levelHeld == 1;
    DrawSquare( display, window, corners );
    std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
    if( early )
    {
        EXPECT_EQ( theShared->strokeSeen, 1 ) << "a stroke begun while the level fades in shows no trail";
        EXPECT_TRUE( WaitFor( [ & ] { return theShared->levelBodies > bodies; }, 5 ) ) << "and makes no body";
    }

    ASSERT_TRUE( WaitFor( [] { return theShared->levelHeld == 0; }, 5 ) ) << "the restarted level never plays";
    bodies = theShared->levelBodies;
    theShared->strokeSeen = 0;
    DrawSquare( display, window, corners );
    EXPECT_TRUE( WaitFor( [ & ] { return theShared->levelBodies > bodies; }, 5 ) ) << "the square drawn in play made no body";
    EXPECT_EQ( theShared->strokeSeen, 1 );
}

// The logo's blue ground lies at window pixel (304, 144) while the splash shows.
bool ShowsTheLogo( unsigned long pixel )
{
    const int red = static_cast<int>( pixel >> 16 & 0xFF );
    const int blue = static_cast<int>( pixel & 0xFF );
    return blue > 40 && blue > red + 20;
}

class ShellWindow : public ::testing::Test
{
protected:
    ShellWindow()
    {
        void* memory = mmap( nullptr, sizeof( CSharedState ), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0 );
        theShared = memory != MAP_FAILED ? new( memory ) CSharedState() : nullptr;
    }
    ~ShellWindow() override
    {
        if( theShared != nullptr )
            munmap( theShared, sizeof( CSharedState ) );
        theShared = nullptr;
    }

    // The game's start-up script.
    static std::string BundledScript()
    {
        std::ifstream bundled( std::string( std::getenv( "QUILLO_BUNDLE" ) ) + "/autoexec.txt" );
        std::stringstream script;
        script << bundled.rdbuf();
        return script.str();
    }

    // Starts the program in a child process on the display with the game's start-up script
    // (or startScript) and the probe task of type probe.
    pid_t Start( const std::string& display, const std::string& probe = "shell_level_probe",
                 const std::string& startScript = BundledScript() )
    {
        const std::string path =
            myFolder.Write( "start.txt", startScript + "\nstarttask( \"" + probe + "\" )\n" ).string();
        new( theShared ) CSharedState();
        const pid_t child = fork();
        if( child == 0 )
        {
            setenv( "DISPLAY", display.c_str(), 1 );
            setenv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str(), 1 );
            CMusicProbe music;
            QuilloSound::setEngine( &music );
            std::string program = "quillo", option = "--script";
            std::string file = path;
            char* argv[] = { program.data(), option.data(), file.data(), nullptr };
            const int code = VoRunEngineHost( 3, argv );
            QuilloSound::setEngine( nullptr );
            std::exit( code );
        }
        return child;
    }

    // The child's exit status once it ends; -1 when it did not end normally in time.
    static int Finish( pid_t child )
    {
        int status = 0;
        if( !WaitFor( [ & ] { return waitpid( child, &status, WNOHANG ) == child; } ) )
        {
            kill( child, SIGKILL );
            waitpid( child, &status, 0 );
            return -1;
        }
        return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
    }

    // Watches the window until the engine's first pass: true when the logo showed meanwhile.
    bool LogoShowsBeforeTheFirstPass( const CVirtualDisplay& display, Window& window )
    {
        bool seen = false;
        WaitFor( [ & ] {
            if( window == 0 )
                window = display.FindGameWindow();
            if( window != 0 && theShared->passes == 0 && ShowsTheLogo( display.PixelAt( window, 304, 144 ) ) )
                seen = true;
            return window != 0 && theShared->passes > 0;
        } );
        return seen;
    }

    testsupport::CTempFolder myFolder;
    testsupport::CTempFolder myDocuments;
};

TEST_F( ShellWindow, SplashOnceStrokeFocusAndClose )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NE( theShared, nullptr );
    CVirtualDisplay display;
    if( display.Get() == nullptr )
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    const std::filesystem::path marker = myDocuments.Path() / "havePrintedVoCI";

    // First start: the splash shows before the engine runs, then the marker is there.
    pid_t child = Start( display.Name() );
    Window window = 0;
    EXPECT_TRUE( LogoShowsBeforeTheFirstPass( display, window ) );
    ASSERT_NE( window, 0u );
    EXPECT_TRUE( std::filesystem::exists( marker ) );
    ASSERT_TRUE( WaitFor( [] { return theShared->levelReady != 0; } ) );

    // A square drawn with the left button over the ledge's end becomes a body.
    const int corners[ 5 ][ 2 ] = { { 260, 100 }, { 380, 100 }, { 380, 220 }, { 260, 220 }, { 262, 104 } };
    DrawSquare( display, window, corners );
    EXPECT_TRUE( WaitFor( [] { return theShared->bodiesMade > 0; } ) ) << "the stroke made no body";

    // Focus lost: the music is silenced and paused, and the engine stops.
    display.Focus( window );
    std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
    const int pauses = theShared->musicPauses;
    display.Focus( None );
    ASSERT_TRUE( WaitFor( [ & ] { return theShared->musicPauses > pauses && theShared->silenced > 0; } ) );
    std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
    const int stoppedAt = theShared->passes;
    std::this_thread::sleep_for( std::chrono::milliseconds( 300 ) );
    EXPECT_EQ( theShared->passes, stoppedAt ) << "the engine ran on without the focus";

    // Focus back: the music plays and the engine runs again.
    const int starts = theShared->musicStarts;
    display.Focus( window );
    EXPECT_TRUE( WaitFor( [ & ] { return theShared->musicStarts > starts && theShared->passes > stoppedAt + 5; } ) );

    // Closing the window ends the program normally (a sanitizer report would fail it).
    display.Close( window );
    EXPECT_EQ( Finish( child ), 0 );

    // Second start: no splash, the engine runs at once.
    child = Start( display.Name() );
    window = 0;
    EXPECT_FALSE( LogoShowsBeforeTheFirstPass( display, window ) );
    ASSERT_NE( window, 0u );
    display.Close( window );
    EXPECT_EQ( Finish( child ), 0 );
}

// The window's keys and buttons as a player meets them: Esc skips the title's intro, opens
// and closes a level's pause menu, space offers a restart (taken by a tap, the level then
// takes strokes once it plays), and in the editor a right click deletes what lies under the
// pointer.
TEST_F( ShellWindow, EscSpaceAndTheRightButtonReachTheGame )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_NE( theShared, nullptr );
    CVirtualDisplay display;
    if( display.Get() == nullptr )
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    myDocuments.Write( "havePrintedVoCI", "" ); // no window logo: the game starts at once
    const std::filesystem::path introMarker = myDocuments.Path() / "havePrintedINTRO";
    const std::string script = BundledScript();
    const auto shows = []( int screen ) { return [ screen ] { return theShared->screen == screen; }; };
    // The window, focused, once the game shows screen.
    const auto open = [ & ]( int screen ) {
        Window window = 0;
        EXPECT_TRUE( WaitFor( [ & ] { return ( window = display.FindGameWindow() ) != 0 && theShared->screen == screen; } ) )
            << "screen " << screen << " never showed";
        display.Focus( window );
        return window;
    };

    // The title's intro: Esc ends it (so the intro's marker is not written).
    pid_t child = Start( display.Name(), "shell_game_probe", script );
    Window window = open( CGameProbe::title_intro );
    display.Key( XK_Escape );
    EXPECT_TRUE( WaitFor( shows( CGameProbe::title ), 3 ) ) << "Esc did not skip the intro";
    EXPECT_FALSE( std::filesystem::exists( introMarker ) );
    display.Close( window );
    EXPECT_EQ( Finish( child ), 0 );

    // A level: Esc opens the pause menu and Esc closes it; space offers a restart.
    child = Start( display.Name(), "shell_game_probe", flowtest::StartOnFirstLevel( script ) );
    window = open( CGameProbe::level );
    const int settled = theShared->passes + 60;
    WaitFor( [ & ] { return theShared->passes > settled; } );
    display.Key( XK_Escape );
    EXPECT_TRUE( WaitFor( [] { return theShared->pauseMenu == 1; }, 5 ) ) << "Esc opened no pause menu";
    display.Key( XK_Escape );
    EXPECT_TRUE( WaitFor( [] { return theShared->pauseMenu == 0; }, 5 ) ) << "Esc did not close the pause menu";
    EXPECT_EQ( theShared->restartOffer, 0 );
    display.Key( XK_space );
    EXPECT_TRUE( WaitFor( [] { return theShared->restartOffer == 1; }, 5 ) ) << "space offered no restart";
    RestartAndDraw( display, window );
    display.Close( window );
    EXPECT_EQ( Finish( child ), 0 );

    // The editor: a square drawn with the left button becomes a body; a right click on it
    // deletes it.
    const std::string title = "starttask( \"quillo\", \"Game\", 100, \"Menu\" )";
    std::string editorScript = script;
    ASSERT_NE( editorScript.find( title ), std::string::npos );
    editorScript.replace( editorScript.find( title ), title.size(),
                          "starttask( \"quillo\", \"Game\", 100, \"Editor\", \"data/editor/empty_level.xml\" )" );
    child = Start( display.Name(), "shell_game_probe", editorScript );
    window = open( CGameProbe::editor );
    WaitFor( [ & ] { return theShared->passes > 30; } );
    const int bodies = theShared->editorBodies;
    const int corners[ 5 ][ 2 ] = { { 380, 200 }, { 580, 200 }, { 580, 400 }, { 380, 400 }, { 382, 204 } };
    DrawSquare( display, window, corners );
    ASSERT_TRUE( WaitFor( [ & ] { return theShared->editorBodies > bodies; }, 10 ) ) << "the square made no body";
    display.Pointer( window, 480, 300 );
    std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
    display.Button( true, 3 );
    display.Button( false, 3 );
    EXPECT_TRUE( WaitFor( [ & ] { return theShared->editorBodies == bodies; }, 10 ) ) << "the right click deleted nothing";
    display.Close( window );
    EXPECT_EQ( Finish( child ), 0 );
}

} // namespace
