/*
 * Tests the D3D event task: each Update drains the queued SDL records, translates them and hands
 * them to the event bridge's mouse, keyboard and window listeners, ending every pass with one
 * EventEnd. CBridgeListener turns each bridge call into a line of text, and the record builders
 * fill one kind of SDL_Event. Positions depend on the screen direction and the window size in the
 * global D3D coordinates: direction 1 mirrors a point across a 480 x 320 space before scaling. The
 * fixture resets the queue and the direction around each test and deletes the global D3D object
 * afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "ceng/appbridges/eventbridge.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/kernel.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "mySDL/input_records.h"
#include "mySDL/sdl_video.h"
#include "support/probe_task.h"

namespace {

using ceng::CTaskEventD3D;
typedef std::vector<std::string> Log;

// Hears everything the event bridge hands out, as text.
class CBridgeListener : public ceng::IMouseListener, public ceng::IKeyboardListener, public ceng::IWindowListener
{
public:
    // Adds itself to all three listener lists of the bridge singleton as soon as it is built.
    CBridgeListener()
    {
        ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
        bridge->AddMouseListener( this );
        bridge->AddKeyboardListener( this );
        bridge->AddWindowListener( this );
    }

    void MouseMove( int x, int y ) override { Note( "move " + Pair( x, y ) ); }
    void MouseDelta( int dx, int dy ) override { Note( "delta " + Pair( dx, dy ) ); }
    void MouseButtonDown( unsigned int button ) override { Note( "down " + std::to_string( button ) ); }
    void MouseButtonUp( unsigned int button ) override { Note( "up " + std::to_string( button ) ); }
    void MouseScroll( int dx, int dy ) override { Note( "scroll " + Pair( dx, dy ) ); }
    void MouseZoom( unsigned short x, unsigned short y, int ratio ) override
    {
        Note( "zoom " + Pair( x, y ) + " " + std::to_string( ratio ) );
    }
    void EventEnd() override { Note( "end" ); }
    // GetAsCharacter gives the character that came with the key, 0 for one above 127, as the
    // table's cases show.
    void KeyDown( int key ) override { Note( "key_down " + std::to_string( key ) + " " + std::to_string( GetAsCharacter() ) ); }
    void KeyUp( int key ) override { Note( "key_up " + std::to_string( key ) + " " + std::to_string( GetAsCharacter() ) ); }
    void Resize( int w, int h ) override { Note( "resize " + Pair( w, h ) ); }
    void OnFocus( bool focus ) override { Note( focus ? "focus" : "blur" ); }

    Log log;

private:
    static std::string Pair( int a, int b ) { return std::to_string( a ) + " " + std::to_string( b ); }
    void Note( const std::string& line ) { log.push_back( line ); }
};

SDL_Event OfType( int type )
{
    // Starts from a quit record so every field has a value, then changes only the type.
    SDL_Event event = platform::QuitRecord();
    event.type = static_cast<Uint8>( type );
    return event;
}

SDL_Event Active( int gain, int state )
{
    SDL_Event event = OfType( SDL_ACTIVEEVENT );
    event.active.gain = static_cast<Uint8>( gain );
    event.active.state = static_cast<Uint8>( state );
    return event;
}

SDL_Event Resize( int w, int h )
{
    SDL_Event event = OfType( SDL_VIDEORESIZE );
    event.resize.w = w;
    event.resize.h = h;
    return event;
}

// MotionRecord sets only the position; the relative motion is written after it.
SDL_Event Motion( int x, int y, int dx, int dy )
{
    SDL_Event event = platform::MotionRecord( x, y );
    event.motion.xrel = static_cast<Sint16>( dx );
    event.motion.yrel = static_cast<Sint16>( dy );
    return event;
}

class EventTask : public ::testing::Test
{
protected:
    EventTask()
    {
        mySDL_ClearAllEvent();
        unlockScreenDirection();
        setScreenDirection( 0 );
        // Started here so it handles the bridge's calls for the whole test; the destructor stops
        // it.
        myTask.Start();
    }
    ~EventTask() override
    {
        myTask.Stop();
        unlockScreenDirection();
        setScreenDirection( 0 );
        mySDL_ClearAllEvent();
        // Drops the window size a test set, so it does not carry into the next test.
        ceng::impl::CGlobalD3D::Delete();
    }

    // Queues the records, runs one pass of the task and returns what the bridge handed out.
    Log Pass( const std::vector<SDL_Event>& records )
    {
        for( const SDL_Event& record : records )
            mySDL_PushEventAt( record, 1 );
        myListener.log.clear();
        myTask.Update();
        return myListener.log;
    }

    CTaskEventD3D myTask;
    CBridgeListener myListener;
};

TEST_F( EventTask, TranslationTable )
{
    using namespace platform;
    // Each case sets the direction and window size, sends one record and lists the lines the
    // listener must hear.
    struct Case { const char* why; int direction; int windowW, windowH; SDL_Event record; Log expected; };
    // Worked: reversed, (10, 20) mirrors to (480 - 10, 320 - 20) = (470, 300). A 640 x 480 window
    // scales by 3/4 and 2/3, so (320, 240) gives (240, 160) and relative (64, 48) gives (48, 32).
    // Mirrored first, 320 becomes 160 then 120 and 240 becomes 80 then 53. Button n gives bit 1 <<
    // (n - 1) for 1 to 7, so 3 is 4 and 7 is 64; 0 and 9 give 0. Negating INT_MIN is held at
    // INT_MAX.
    const Case cases[] = {
        { "motion as it comes", 0, 480, 320, Motion( 10, 20, 3, -4 ), { "move 10 20", "delta 3 -4", "end" } },
        { "motion on the reversed screen: position mirrored, relative not", 1, 480, 320, Motion( 10, 20, 3, -4 ),
          { "move 470 300", "delta 3 -4", "end" } },
        { "a 640 x 480 window scales positions and relative motion", 0, 640, 480, Motion( 320, 240, 64, 48 ),
          { "move 240 160", "delta 48 32", "end" } },
        { "mirrored before scaled", 1, 640, 480, Motion( 320, 240, 0, 0 ), { "move 120 53", "delta 0 0", "end" } },
        { "button 1 is bit 1", 0, 480, 320, ButtonRecord( true, 1, 5 ), { "down 1", "end" } },
        { "button 3 (a double tap) is bit 4", 0, 480, 320, ButtonRecord( true, 3, 5 ), { "down 4", "end" } },
        { "button 7 is bit 64", 0, 480, 320, ButtonRecord( false, 7, 5 ), { "up 64", "end" } },
        { "button 9 is no button", 0, 480, 320, ButtonRecord( true, 9, 5 ), { "down 0", "end" } },
        { "button 0 is no button", 0, 480, 320, ButtonRecord( false, 0, 5 ), { "up 0", "end" } },
        { "scroll", 0, 480, 320, UserRecord( 0, 5, -3 ), { "scroll 5 -3", "end" } },
        { "scroll on the reversed screen is negated", 1, 480, 320, UserRecord( 0, 5, -3 ), { "scroll -5 3", "end" } },
        { "scroll negation never overflows", 1, 480, 320, UserRecord( 0, INT_MIN, 0 ), { "scroll 2147483647 0", "end" } },
        { "zoom centre unpacked", 0, 480, 320, UserRecord( 1, ZoomCentre( 240, 160 ), 110 ), { "zoom 240 160 110", "end" } },
        { "zoom centre mirrored", 1, 480, 320, UserRecord( 1, ZoomCentre( 100, 50 ), 90 ), { "zoom 380 270 90", "end" } },
        { "zoom centre with the upper bit set", 0, 480, 320, UserRecord( 1, ZoomCentre( 40000, 7 ), 100 ),
          { "zoom 40000 7 100", "end" } },
        { "key with its character", 0, 480, 320, KeyRecord( true, 97, 0, 0, 97 ), { "key_down 97 97", "end" } },
        { "a character above 127 is none", 0, 480, 320, KeyRecord( true, 97, 0, 0, 200 ), { "key_down 97 0", "end" } },
        { "key up", 0, 480, 320, KeyRecord( false, 32, 0, 0x1000, 27 ), { "key_up 32 27", "end" } },
        { "focus gained", 0, 480, 320, Active( 1, SDL_APPINPUTFOCUS ), { "focus", "end" } },
        { "focus lost", 0, 480, 320, Active( 0, SDL_APPINPUTFOCUS | 1 ), { "blur", "end" } },
        { "activity without the focus bit", 0, 480, 320, Active( 1, 1 ), { "end" } },
        { "window resize", 0, 480, 320, Resize( 640, 480 ), { "resize 640 480", "end" } },
        { "unknown user code", 0, 480, 320, UserRecord( 9, 1, 2 ), { "end" } },
        { "unknown record type", 0, 480, 320, OfType( 99 ), { "end" } },
    };
    for( const Case& c : cases )
    {
        setScreenDirection( c.direction );
        // The window size the positions are scaled from into the 480 x 320 space.
        ceng::impl::CGlobalD3D::GetSingletonPtr()->myCoordinates.SetExternalCoordinates( c.windowW, c.windowH );
        EXPECT_EQ( Pass( { c.record } ), c.expected ) << c.why;
    }
}

TEST_F( EventTask, EventEndOncePerPassEvenWhenNothingCame )
{
    // An empty queue still yields one end, and two records in one pass share a single end.
    EXPECT_EQ( Pass( {} ), Log{ "end" } );
    EXPECT_EQ( Pass( { platform::ButtonRecord( true, 1, 0 ), platform::ButtonRecord( false, 1, 0 ) } ),
               ( Log{ "down 1", "up 1", "end" } ) );
}

TEST_F( EventTask, UserRecordsTurnTheScreenUnlessItIsLocked )
{
    // User code 2 turns the screen to direction 1 and code 3 back to 0; while locked, code 2 is
    // ignored.
    Pass( { platform::UserRecord( 2, 0, 0 ) } );
    EXPECT_EQ( getScreenDirection(), 1 );
    Pass( { platform::UserRecord( 3, 0, 0 ) } );
    EXPECT_EQ( getScreenDirection(), 0 );
    lockScreenDirection(); // a stroke is being drawn
    Pass( { platform::UserRecord( 2, 0, 0 ) } );
    EXPECT_EQ( getScreenDirection(), 0 );
    unlockScreenDirection();
    // The turn takes effect for the records behind it in the same pass.
    EXPECT_EQ( Pass( { platform::UserRecord( 2, 0, 0 ), platform::MotionRecord( 10, 20 ) } ),
               ( Log{ "move 470 300", "delta 0 0", "end" } ) );
}

TEST_F( EventTask, QuitDeliversTheRestOfTheQueueThenTheKernelEmpties )
{
    testsupport::CProbeTask other( "Other" );
    ceng::CKernel* kernel = ceng::CKernel::GetSingletonPtr();
    kernel->AddTask( &myTask, nullptr );
    kernel->AddTask( &other, nullptr );
    mySDL_PushEventAt( platform::MotionRecord( 1, 2 ), 1 );
    mySDL_PushEventAt( platform::ButtonRecord( true, 1, 1 ), 1 );
    // Though the quit record is at the front, the motion and button behind it still reach the
    // listeners before the end; Other is still updated in this pass and then stopped, and the
    // kernel is left with no task.
    mySDL_PushEventAt( platform::QuitRecord(), 0 ); // at the front, as the shell pushes it
    myListener.log.clear();
    EXPECT_FALSE( kernel->SingleLoop() ) << "no task is left after the pass";
    EXPECT_EQ( myListener.log, ( Log{ "move 1 2", "delta 0 0", "down 1", "end" } ) );
    EXPECT_EQ( other.Count( "update" ), 1 ) << "the pass runs to its end";
    EXPECT_EQ( other.Count( "stop" ), 1 );
    EXPECT_FALSE( kernel->SingleLoop() );
    EXPECT_EQ( other.Count( "update" ), 1 );
}

// A blocking target in the bottom right corner of the screen.
class CCornerTarget : public ceng::CMouseableImpl
{
public:
    // Registers with the mouse singleton; its rectangle spans 400 to 480 by 250 to 320, the corner
    // where mirrored top left touches land.
    CCornerTarget() { ceng::CMouse::GetSingletonPtr()->AddMouseable( this ); }
    void MouseMove( int x, int y ) override { log.push_back( "move " + std::to_string( x ) + " " + std::to_string( y ) ); }
    void MouseOut( int, int ) override { log.push_back( "out" ); }
    void MouseButtonDown( unsigned int button ) override { log.push_back( "down " + std::to_string( button ) ); }
    void MouseButtonUp( unsigned int button ) override { log.push_back( "up " + std::to_string( button ) ); }
    bool MouseBlockEvents() const override { return true; }
    ceng::CRect<int> GetRect() const override { return ceng::CRect<int>( 400, 250, 80, 70 ); }
    Log log;
};

TEST_F( EventTask, ATouchOnTheReversedScreenReachesTheMouseTargetUnderTheMirroredPoint )
{
    CCornerTarget target;
    setScreenDirection( 1 );
    // A finger near the top left of the turned screen: motion, button 1, a move, the lift.
    Pass( { platform::MotionRecord( 10, 20 ), platform::ButtonRecord( true, 1, 10 ), platform::MotionRecord( 30, 40 ),
            platform::MotionRecord( 200, 200 ), platform::ButtonRecord( false, 1, 200 ) } );
    // Trace: (10, 20) mirrors to (470, 300), inside; (30, 40) to (450, 280), inside; (200, 200) to
    // (280, 120), outside, which gives out; the lift's up 1 still reaches the target.
    EXPECT_EQ( target.log, ( Log{ "move 470 300", "down 1", "move 450 280", "out", "up 1" } ) );
}

// Records what reaches the video layer's cursor calls through the bridge.
TEST_F( EventTask, IsTheBridgesHardwareMouse )
{
    ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
    // Capture goes through to SDL's grab state, read back with SDL_GRAB_QUERY.
    bridge->MouseCaptureInput( true );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_ON );
    bridge->MouseCaptureInput( false );
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_OFF );
    bridge->MouseShowCursor();
    bridge->MouseHideCursor();
    // Every kind from 0 to 9 is sent; only that the calls complete is checked.
    for( int kind = 0; kind <= 9; ++kind )
        bridge->MouseChangeCursorTo( static_cast<ceng::ceng_mouse::hardware_cursor>( kind ) );
    bridge->MouseChangeCursorTo( ceng::ceng_mouse::cursor_none );
    // Once stopped, the task no longer handles the bridge's calls, so the grab stays off; it is
    // started again for the destructor's Stop.
    myTask.Stop();
    bridge->MouseCaptureInput( true ); // released: nobody hears it
    EXPECT_EQ( SDL_WM_GrabInput( SDL_GRAB_QUERY ), SDL_GRAB_OFF );
    myTask.Start();
}

// The task table deletes the tasks still started at exit without stopping them: a deleted task
// must not stay the bridge's hardware mouse, and one that never was leaves it alone.
TEST( EventTaskLifetime, ADeletedStartedTaskIsNoLongerTheBridgesHardwareMouse )
{
    ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
    // One task is started and kept; another is built and deleted without starting, which must
    // leave the started one as the hardware mouse.
    auto started = std::make_unique<CTaskEventD3D>();
    started->Start();
    std::make_unique<CTaskEventD3D>().reset();
    EXPECT_EQ( bridge->GetHardwareMouse(), static_cast<ceng::IMouseHardware*>( started.get() ) );
    // Deleting the started task without stopping it clears the bridge's hardware mouse.
    started.reset();
    EXPECT_EQ( bridge->GetHardwareMouse(), nullptr );
    bridge->MouseShowCursor(); // reaches nothing
}

} // namespace
