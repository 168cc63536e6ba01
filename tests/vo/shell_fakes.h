#ifndef QUILLO_TESTS_VO_SHELL_FAKES_H
#define QUILLO_TESTS_VO_SHELL_FAKES_H

// A game view on a headless window with a fake engine and a fake music engine, on a run loop
// whose clock the test sets.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mq/quillo_sound.h"
#include "platform/gl_layer.h"
#include "vo/eaglview.h"
#include "vo/mywindow.h"
#include "vo/vo_enginerunner.h"
#include "vo/vo_runloop.h"

namespace testsupport {

/// Counts passes. The engine thread's passes can be held until the test lets them go; the
/// pass numbered endAtPass reports the kernel empty.
class CFakeEngine : public IEngineRunner
{
public:
    void CreateEngine() override { ++created; }
    bool SingleLoop() override
    {
        const int pass = ++passes;
        if( std::this_thread::get_id() == myMainThread )
        {
            ++mainPasses;
            if( duringMainPass )
                duringMainPass();
        }
        else
        {
            std::unique_lock<std::mutex> lock( myLock );
            holding = hold;
            myChanged.notify_all();
            myChanged.wait( lock, [ this ] { return !hold; } );
            holding = false;
        }
        return endAtPass < 0 || pass < endAtPass;
    }
    bool SingleLoopOnlyGfx() override
    {
        ++gfxPasses;
        return true;
    }
    int MsUntilNextPass() override { return waitMs; }
    bool IsOnGameTime() const override { return onGameTime; }

    /// Holds the engine thread's next pass until Release.
    void Hold()
    {
        std::lock_guard<std::mutex> lock( myLock );
        hold = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock( myLock );
        hold = false;
        myChanged.notify_all();
    }
    /// Waits until the engine thread is held in a pass.
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock( myLock );
        return myChanged.wait_for( lock, std::chrono::seconds( 20 ), [ this ] { return holding; } );
    }

    std::atomic<int> created{ 0 };
    std::atomic<int> passes{ 0 };
    std::atomic<int> mainPasses{ 0 };
    std::atomic<int> gfxPasses{ 0 };
    std::atomic<int> endAtPass{ -1 };
    /// Called in each pass the main thread makes (set before the passes begin).
    std::function<void()> duringMainPass;
    /// What the engine says it may wait between passes, in ms.
    std::atomic<int> waitMs{ 1 };
    /// Whether it runs on the game's own time (set before the passes begin).
    bool onGameTime = false;

private:
    std::thread::id myMainThread = std::this_thread::get_id();
    std::mutex myLock;
    std::condition_variable myChanged;
    bool hold = false;
    bool holding = false;
};

/// Records the music engine's calls as text ("volume 0.50", "start", "pause", "load <file>").
class CFakeMusic : public IQuilloSoundEngine
{
public:
    bool IsPlayingOtherSound() override { return false; }
    int Initialize( float ) override { return Record( "init" ); }
    int Teardown() override { return Record( "teardown" ); }
    int LoadTrack( const char* path, bool, bool ) override
    {
        const std::string file( path );
        return Record( "load " + file.substr( file.find_last_of( '/' ) + 1 ) );
    }
    int UnloadTrack() override { return Record( "unload" ); }
    int Start() override { return Record( "start" ); }
    int Stop( bool ) override { return Record( "stop" ); }
    int Pause() override { return Record( "pause" ); }
    int SetVolume( float volume ) override
    {
        char text[ 32 ];
        std::snprintf( text, sizeof( text ), "volume %.2f", volume );
        return Record( text );
    }

    /// The calls since the last Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap( calls );
        return taken;
    }

private:
    int Record( const std::string& call )
    {
        calls.push_back( call );
        return 0;
    }
    std::vector<std::string> calls;
};

/// Polls until done() holds, for at most 20 s; the result of the last poll.
inline bool WaitFor( const std::function<bool()>& done )
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
    while( !done() )
    {
        if( std::chrono::steady_clock::now() > deadline )
            return false;
        std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
    }
    return true;
}

/// A game view on a headless window, a fake engine and fake music, and a run loop on now.
class CShell
{
public:
    CShell() :
        myWindow( platform::CreateHeadlessLayer() ), myLoop( [ this ] { return myNow; } )
    {
        QuilloSound::setEngine( &myMusic );
        QuilloSound::beginSound();
        myMusic.Take();
        myView.reset( new EAGLView( myWindow, myLoop, myEngine ) );
    }
    ~CShell()
    {
        myEngine.Release();
        myView.reset();
        QuilloSound::setEngine( nullptr );
        QuilloSound::setPlayOnStartOption( nullptr );
    }

    /// Moves the clock on and fires what is due.
    void Advance( double seconds )
    {
        myNow += seconds;
        myLoop.FireDue();
    }

    double myNow = 0;
    CFakeEngine myEngine;
    CFakeMusic myMusic;
    MyWindow myWindow;
    CRunLoop myLoop;
    std::unique_ptr<EAGLView> myView;
};

/// The shell above as a test's fixture.
class CShellFixture : public ::testing::Test, public CShell
{
};

} // namespace testsupport

#endif
