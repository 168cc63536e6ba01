/*
 * Tests the CEventBridge singleton: mouse, keyboard and window events fan out to registered
 * listeners, resize targets get the new window size, and cursor requests go to the one hardware
 * mouse that is set. CProbe writes every call it hears into a log shared by the test, and each
 * test compares that log with the expected sequence. Its hook lets a listener change registrations
 * in the middle of a dispatch, and the parameterised suites cross every dispatch operation with
 * every such change. They check that a dispatch skips listeners taken out during it and does not
 * call ones added during it, while the next dispatch sees the new set. The fixture deletes the
 * singleton first, so each test starts from a fresh bridge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/rect/rect.h"

using ceng::CEventBridge;
using namespace ceng::ceng_mouse;

namespace {

// Fetches the pointer anew on every call because tests delete the singleton; a pointer kept from
// before a delete would dangle.
CEventBridge* Bridge()
{
    return CEventBridge::GetSingletonPtr();
}

// Listens to everything and writes "name.Call(args)" into a shared log. A hook, run once after
// the next recorded call, lets a test act from inside a dispatch (the hook may delete the probe).
class CProbe : public ceng::IMouseListener, public ceng::IKeyboardListener, public ceng::IWindowListener
{
public:
    // The log is held by reference and must outlive the probe; in the change suite the probes are
    // derived-class members, destroyed before the base fixture's log.
    explicit CProbe( std::vector<std::string>& log ) : myLog( log ) {}

    void RegisterEverywhere()
    {
        Bridge()->AddMouseListener( this );
        Bridge()->AddKeyboardListener( this );
        Bridge()->AddWindowListener( this );
    }

    void UnregisterEverywhere()
    {
        Bridge()->RemoveMouseListener( this );
        Bridge()->RemoveKeyboardListener( this );
        Bridge()->RemoveWindowListener( this );
    }

    void MouseMove( int x, int y ) override { Record( "MouseMove", x, y ); }
    void MouseDelta( int dx, int dy ) override { Record( "MouseDelta", dx, dy ); }
    void MouseButtonDown( unsigned int button ) override { Record( "MouseButtonDown", button ); }
    void MouseButtonUp( unsigned int button ) override { Record( "MouseButtonUp", button ); }
    void MouseScroll( int dx, int dy ) override { Record( "MouseScroll", dx, dy ); }
    // Logged under a different name so a test would notice if the bridge called this overload
    // instead of the three-argument one.
    void MouseZoom( int a, int b ) override { Record( "MouseZoom2", a, b ); }
    void MouseZoom( unsigned short x, unsigned short y, int ratio ) override { Record( "MouseZoom", x, y, ratio ); }
    void EventEnd() override { Record( "EventEnd" ); }
    // Logs the character set just before; the dispatch cases expect SetAsCharacter to arrive
    // before KeyDown and KeyUp.
    void KeyDown( int key ) override { Record( "KeyDown", key, GetAsCharacter() ); }
    void KeyUp( int key ) override { Record( "KeyUp", key, GetAsCharacter() ); }
    void SetAsCharacter( char c ) override
    {
        // The base call stores the character that GetAsCharacter returns, which
        // KeyCharacterStaysUntilTheNextKeyEvent reads.
        IKeyboardListener::SetAsCharacter( c );
        Record( "SetAsCharacter", c );
    }
    void Resize( int w, int h ) override
    {
        // Also logs the bridge's own size, so the log shows the bridge stores the new size before
        // it calls listeners, as in "p.Resize(480,320,480,320)".
        Record( "Resize", w, h, Bridge()->GetWindowWidth(), Bridge()->GetWindowHeight() );
    }
    void OnFocus( bool focus ) override { Record( "OnFocus", focus ); }

    // Prefix of every entry; Heard relies on it being one character when it swaps names.
    std::string myName = "p";
    std::function<void()> myHook;

private:
    template <class... Args>
    void Record( const char* call, Args... args )
    {
        // Every argument goes through std::to_string, so a bool logs as 1 or 0 and a char as its
        // code: 'a' logs as 97.
        const std::vector<std::string> values{ std::to_string( args )... };
        std::string entry = myName + "." + call + "(";
        for( size_t k = 0; k < values.size(); ++k )
            entry += ( k ? "," : "" ) + values[ k ];
        myLog.push_back( entry + ")" );
        // The hook runs after the entry is pushed, so the call that triggered it is always in the
        // log.
        if( myHook )
        {
            // Moved out first: the hook may destroy this probe.
            std::function<void()> hook = std::move( myHook );
            // A moved-from std::function is left in an unspecified state, so it is cleared
            // explicitly to make sure the hook runs only once.
            myHook = nullptr;
            // Nothing after this touches the probe's members, which the hook may already have
            // destroyed.
            hook();
        }
    }

    std::vector<std::string>& myLog;
};

class EventBridgeTest : public ::testing::Test
{
protected:
    // A fresh bridge for every test, even when all tests share one process.
    void SetUp() override { delete CEventBridge::GetSingletonPtr(); }

    // Shared by every probe a test makes, so the order of entries shows the order of calls across
    // listeners.
    std::vector<std::string> log;
};

TEST_F( EventBridgeTest, MouseListenerAddedTwiceHearsOnceAndGoesWithOneRemoval )
{
    CProbe probe( log );
    Bridge()->AddMouseListener( &probe );
    // A second add of the same mouse listener is ignored: one call is heard, and a single removal
    // silences it.
    Bridge()->AddMouseListener( &probe );
    Bridge()->MouseButtonDown( 1 );
    EXPECT_EQ( log, ( std::vector<std::string>{ "p.MouseButtonDown(1)" } ) );

    Bridge()->RemoveMouseListener( &probe );
    Bridge()->MouseButtonDown( 1 );
    EXPECT_EQ( log.size(), 1u );
}

TEST_F( EventBridgeTest, WindowListenerAddedTwiceGetsOneFocusButTwoResizes )
{
    CProbe probe( log );
    Bridge()->AddWindowListener( &probe );
    Bridge()->AddWindowListener( &probe );
    // Unlike the mouse list, a window listener added twice hears resizes twice but focus once, and
    // the single removal below ends both.
    Bridge()->WindowFocus( true );
    Bridge()->WindowResize( 480, 320 );
    EXPECT_EQ( log, ( std::vector<std::string>{ "p.OnFocus(1)", "p.Resize(480,320,480,320)",
                                                "p.Resize(480,320,480,320)" } ) );

    log.clear();
    Bridge()->RemoveWindowListener( &probe );
    Bridge()->WindowFocus( false );
    Bridge()->WindowResize( 960, 640 );
    EXPECT_TRUE( log.empty() );
}

// fire triggers one bridge operation; heard is what one probe named "p" logs for it, in order, and
// Heard reuses it for other names.
struct DispatchCase
{
    const char* name;
    std::function<void()> fire;
    std::vector<std::string> heard;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo( const DispatchCase& c, std::ostream* out ) { *out << c.name; }

class EventBridgeDispatch : public EventBridgeTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P( EventBridgeDispatch, ReachesTheListenerOfItsKind )
{
    CProbe probe( log );
    probe.RegisterEverywhere();
    GetParam().fire();
    EXPECT_EQ( log, GetParam().heard );
}

const DispatchCase dispatch_cases[] = {
    { "MouseMove", [] { Bridge()->MouseMove( 1, 2, 3, 4 ); }, { "p.MouseMove(1,2)", "p.MouseDelta(3,4)" } },
    { "MouseButtonDown", [] { Bridge()->MouseButtonDown( 4 ); }, { "p.MouseButtonDown(4)" } },
    { "MouseButtonUp", [] { Bridge()->MouseButtonUp( 0x40 ); }, { "p.MouseButtonUp(64)" } },
    { "MouseScroll", [] { Bridge()->MouseScroll( -5, 6 ); }, { "p.MouseScroll(-5,6)" } },
    // The bridge only ever calls the three-argument zoom.
    { "MouseZoom", [] { Bridge()->MouseZoom( 7, 8, 9 ); }, { "p.MouseZoom(7,8,9)" } },
    { "EventEnd", [] { Bridge()->EventEnd(); }, { "p.EventEnd()" } },
    { "KeyDown", [] { Bridge()->KeyDown( 97, 'a' ); }, { "p.SetAsCharacter(97)", "p.KeyDown(97,97)" } },
    { "KeyUp", [] { Bridge()->KeyUp( 273, 0 ); }, { "p.SetAsCharacter(0)", "p.KeyUp(273,0)" } },
    { "WindowFocus", [] { Bridge()->WindowFocus( false ); }, { "p.OnFocus(0)" } },
    { "WindowResize", [] { Bridge()->WindowResize( 480, 320 ); }, { "p.Resize(480,320,480,320)" } },
};

// The case names become test names, so they must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P( Events, EventBridgeDispatch, ::testing::ValuesIn( dispatch_cases ),
                          []( const ::testing::TestParamInfo<DispatchCase>& info ) { return info.param.name; } );

// Changes to the listeners made from inside a dispatch, by the first of three listeners (in
// address order) at its first call. Each runs for every dispatch operation above.
enum class Change { removes_itself, destroys_itself, removes_next, destroys_next, re_adds_next, adds_another };

// Used both for test names and for PrintTo.
std::string ChangeName( Change change )
{
    switch( change )
    {
    case Change::removes_itself: return "RemovesItself";
    case Change::destroys_itself: return "DestroysItself";
    case Change::removes_next: return "RemovesNext";
    case Change::destroys_next: return "DestroysNext";
    case Change::re_adds_next: return "ReAddsNext";
    case Change::adds_another: return "AddsAnother";
    }
    return "";
}

void PrintTo( Change change, std::ostream* out ) { *out << ChangeName( change ); }

class EventBridgeChangeDuringDispatch
    : public EventBridgeTest,
      public ::testing::WithParamInterface<std::tuple<DispatchCase, Change> >
{
protected:
    void SetUp() override
    {
        EventBridgeTest::SetUp();
        // Probes are sorted by address and named a, b, c in that order because the first dispatch
        // is compared exactly, expecting the listeners in address order.
        for( int k = 0; k < 3; ++k )
            probes.push_back( std::make_unique<CProbe>( log ) );
        std::sort( probes.begin(), probes.end() );
        for( size_t k = 0; k < probes.size(); ++k )
        {
            probes[ k ]->myName = std::string( 1, static_cast<char>( 'a' + k ) );
            probes[ k ]->RegisterEverywhere();
        }
    }

    // What the named probes hear of this dispatch, as the case's log with the name swapped in.
    std::vector<std::string> Heard( const std::vector<std::string>& names, size_t firstStepsOfA ) const
    {
        const std::vector<std::string>& calls = std::get<0>( GetParam() ).heard;
        std::vector<std::string> expected;
        for( const std::string& name : names )
        {
            // substr( 1 ) drops the one-character "p" of the stored entry.
            const size_t steps = name == "a" ? firstStepsOfA : calls.size();
            for( size_t k = 0; k < steps; ++k )
                expected.push_back( name + calls[ k ].substr( 1 ) );
        }
        return expected;
    }

    // Owned here so a hook can reset one and destroy a probe mid-dispatch.
    std::vector<std::unique_ptr<CProbe> > probes;
};

TEST_P( EventBridgeChangeDuringDispatch, WalksTheListenersRegisteredWhenItBegan )
{
    const DispatchCase& dispatch = std::get<0>( GetParam() );
    const size_t allSteps = dispatch.heard.size();
    std::unique_ptr<CProbe> another;
    std::vector<std::string> expected;
    std::vector<std::string> expectedNext; // order aside: a re-added entry moves

    switch( std::get<1>( GetParam() ) )
    {
    case Change::removes_itself:
        // a leaves after its first call, so its later calls in this dispatch go unheard while b
        // and c hear everything; the next dispatch reaches only b and c.
        probes[ 0 ]->myHook = [ this ] { probes[ 0 ]->UnregisterEverywhere(); };
        expected = Heard( { "a", "b", "c" }, 1 );
        expectedNext = Heard( { "b", "c" }, allSteps );
        break;
    case Change::destroys_itself:
        // Same expectations as removal, so destroying a probe also takes it out of every list, and
        // the bridge must not call it again in this dispatch.
        probes[ 0 ]->myHook = [ this ] { probes[ 0 ].reset(); };
        expected = Heard( { "a", "b", "c" }, 1 );
        expectedNext = Heard( { "b", "c" }, allSteps );
        break;
    case Change::removes_next:
        // b is removed before the walk reaches it and is skipped in this dispatch too, so a
        // listener removed mid-walk is never called.
        probes[ 0 ]->myHook = [ this ] { probes[ 1 ]->UnregisterEverywhere(); };
        expected = Heard( { "a", "c" }, allSteps );
        expectedNext = expected;
        break;
    case Change::destroys_next:
        probes[ 0 ]->myHook = [ this ] { probes[ 1 ].reset(); };
        expected = Heard( { "a", "c" }, allSteps );
        expectedNext = expected;
        break;
    case Change::re_adds_next:
        // b counts as removed for this dispatch and is not heard, but it is back for the next one,
        // possibly in another position.
        probes[ 0 ]->myHook = [ this ] {
            probes[ 1 ]->UnregisterEverywhere();
            probes[ 1 ]->RegisterEverywhere();
        };
        expected = Heard( { "a", "c" }, allSteps );
        expectedNext = Heard( { "a", "b", "c" }, allSteps );
        break;
    case Change::adds_another:
        // another is captured by reference and lives until the test ends; d is not called in this
        // dispatch and is heard in the next.
        probes[ 0 ]->myHook = [ this, &another ] {
            another = std::make_unique<CProbe>( log );
            another->myName = "d";
            another->RegisterEverywhere();
        };
        expected = Heard( { "a", "b", "c" }, allSteps );
        expectedNext = Heard( { "a", "b", "c", "d" }, allSteps );
        break;
    }

    dispatch.fire();
    // The first dispatch is compared in exact order.
    EXPECT_EQ( log, expected );

    log.clear();
    dispatch.fire();
    // Both sides are sorted because a re-added or newly added listener may be visited in another
    // position.
    std::sort( log.begin(), log.end() );
    std::sort( expectedNext.begin(), expectedNext.end() );
    EXPECT_EQ( log, expectedNext );
}

// Every dispatch case is run with every change: ten cases times six changes, named like
// MouseMove_RemovesItself.
INSTANTIATE_TEST_SUITE_P(
    Changes, EventBridgeChangeDuringDispatch,
    ::testing::Combine( ::testing::ValuesIn( dispatch_cases ),
                        ::testing::Values( Change::removes_itself, Change::destroys_itself, Change::removes_next,
                                           Change::destroys_next, Change::re_adds_next, Change::adds_another ) ),
    []( const ::testing::TestParamInfo<std::tuple<DispatchCase, Change> >& info ) {
        return std::string( std::get<0>( info.param ).name ) + "_" + ChangeName( std::get<1>( info.param ) );
    } );

TEST_F( EventBridgeTest, SoleListenerRemovingItselfOnButtonUpEndsTheDispatch )
{
    CProbe probe( log );
    Bridge()->AddMouseListener( &probe );
    // Removing the only listener during its own button-up must end that dispatch cleanly, and the
    // second button-up below finds no listener.
    probe.myHook = [ &probe ] { Bridge()->RemoveMouseListener( &probe ); };
    Bridge()->MouseButtonUp( 1 );
    Bridge()->MouseButtonUp( 1 );
    EXPECT_EQ( log, ( std::vector<std::string>{ "p.MouseButtonUp(1)" } ) );
}

// Stands in for the window task: a resize target with a Resize member of its own.
struct CWindowStandIn
{
    // Logs under the name "window" into the same log, so its order against probe entries can be
    // checked.
    void Resize( int w, int h ) { log->push_back( "window.Resize(" + std::to_string( w ) + "," + std::to_string( h ) + ")" ); }
    std::vector<std::string>* log;
};

TEST_F( EventBridgeTest, RectangleGetsTheSizeAndKeepsItsPosition )
{
    // The arguments are x, y, w, h; a resize replaces w and h and keeps x and y.
    ceng::CRect<int> rect( 5, 6, 7, 8 );
    Bridge()->AddResize<ceng::CRect<int> >( &rect );
    Bridge()->WindowResize( 480, 320 );
    EXPECT_EQ( rect, ceng::CRect<int>( 5, 6, 480, 320 ) );

    Bridge()->RemoveResize<ceng::CRect<int> >( &rect );
    // After removal the rectangle keeps the last size it was given.
    Bridge()->WindowResize( 1, 1 );
    EXPECT_EQ( rect.w, 480 );
}

TEST_F( EventBridgeTest, EntryAddedAtTheFrontIsUpdatedBeforeEarlierEntries )
{
    CProbe probe( log );
    ceng::CRect<int> rect;
    CWindowStandIn window{ &log };
    Bridge()->AddWindowListener( &probe );
    Bridge()->AddResize<ceng::CRect<int> >( &rect );
    // Added last but at the front, so it is resized before the probe, which was added earlier.
    Bridge()->AddResizeFront( &window );
    Bridge()->WindowResize( 100, 50 );
    EXPECT_EQ( log, ( std::vector<std::string>{ "window.Resize(100,50)", "p.Resize(100,50,100,50)" } ) );
    EXPECT_EQ( rect.w, 100 );

    log.clear();
    // The type is deduced from the pointer here.
    Bridge()->RemoveResize( &window );
    Bridge()->WindowResize( 10, 20 );
    EXPECT_EQ( log, ( std::vector<std::string>{ "p.Resize(10,20,10,20)" } ) );
}

TEST_F( EventBridgeTest, WindowSizeIsZeroUntilTheFirstResize )
{
    // Until the first resize, both sizes are 0.
    EXPECT_EQ( Bridge()->GetWindowWidth(), 0 );
    EXPECT_EQ( Bridge()->GetWindowHeight(), 0 );
    Bridge()->WindowResize( 640, 480 );
    EXPECT_EQ( Bridge()->GetWindowWidth(), 640 );
    EXPECT_EQ( Bridge()->GetWindowHeight(), 480 );
}

TEST_F( EventBridgeTest, KeyCharacterStaysUntilTheNextKeyEvent )
{
    CProbe probe( log );
    Bridge()->AddKeyboardListener( &probe );
    EXPECT_EQ( probe.GetAsCharacter(), 0 );
    Bridge()->KeyDown( 120, 'x' );
    EXPECT_EQ( probe.GetAsCharacter(), 'x' );
    // A mouse event leaves the stored character unchanged; only the next key event replaces it.
    Bridge()->MouseButtonDown( 1 );
    EXPECT_EQ( probe.GetAsCharacter(), 'x' );
    Bridge()->KeyUp( 121, 'y' );
    EXPECT_EQ( probe.GetAsCharacter(), 'y' );
}

// Overrides only what it must; everything else falls to the empty defaults.
class CMinimalMouse : public ceng::IMouseListener
{
public:
    void MouseMove( int, int ) override { ++calls; }
    void MouseButtonDown( unsigned int ) override { ++calls; }
    void MouseButtonUp( unsigned int ) override { ++calls; }
    int calls = 0;
};

TEST_F( EventBridgeTest, MinimalMouseListenerIgnoresTheOptionalEvents )
{
    CMinimalMouse mouse;
    Bridge()->AddMouseListener( &mouse );
    // Scroll, zoom and end of event reach only the empty defaults, so none of them counts.
    Bridge()->MouseScroll( 1, 1 );
    Bridge()->MouseZoom( 1, 1, 1 );
    Bridge()->EventEnd();
    EXPECT_EQ( mouse.calls, 0 );
    Bridge()->MouseMove( 1, 1, 1, 1 );
    Bridge()->MouseButtonDown( 1 );
    Bridge()->MouseButtonUp( 1 );
    EXPECT_EQ( mouse.calls, 3 );
}

TEST_F( EventBridgeTest, ListenerDestroyedAfterRemovalOrNeverAddedIsHarmless )
{
    {
        CProbe probe( log );
        probe.RegisterEverywhere();
        probe.UnregisterEverywhere();
    }
    {
        CProbe never( log );
    }
    // Removing or adding a null listener is ignored, as are the two probes gone above: nothing
    // logs and nothing breaks on the dispatches that follow.
    Bridge()->RemoveMouseListener( nullptr );
    Bridge()->AddMouseListener( nullptr );
    Bridge()->AddWindowListener( nullptr );
    Bridge()->MouseButtonDown( 1 );
    Bridge()->WindowResize( 1, 1 );
    EXPECT_TRUE( log.empty() );
}

TEST_F( EventBridgeTest, DestroyingTheBridgeCallsNoListener )
{
    CProbe probe( log );
    ceng::CRect<int> rect;
    probe.RegisterEverywhere();
    Bridge()->AddResize<ceng::CRect<int> >( &rect );
    // Deleting the bridge with listeners and a resize target still registered calls none of them.
    delete Bridge();
    EXPECT_TRUE( log.empty() );
    Bridge()->WindowResize( 3, 3 ); // a fresh bridge knows none of them
    EXPECT_TRUE( log.empty() );
    // The fresh bridge's resize leaves the rectangle at its default width of 0, so no registration
    // carries over.
    EXPECT_EQ( rect.w, 0 );
}

class CFakeHardwareMouse : public ceng::IMouseHardware
{
public:
    void MouseCursorShow() override { calls.push_back( "show" ); }
    void MouseCursorHide() override { calls.push_back( "hide" ); }
    void MouseChangeCursorTo( hardware_cursor kind ) override { calls.push_back( "shape " + std::to_string( kind ) ); }
    void MouseCaptureInput( bool capture ) override { calls.push_back( "capture " + std::to_string( capture ) ); }
    std::vector<std::string> calls;
};

// One request of each kind, in a fixed order that the expected call lists follow.
void RequestEveryCursorChange()
{
    Bridge()->MouseShowCursor();
    Bridge()->MouseHideCursor();
    Bridge()->MouseChangeCursorTo( cursor_hand );
    Bridge()->MouseCaptureInput( true );
}

TEST_F( EventBridgeTest, CursorRequestsReachOnlyTheHardwareMouseThatIsSet )
{
    RequestEveryCursorChange(); // none set: dropped without harm

    CFakeHardwareMouse first, second;
    Bridge()->SetHardwareMouse( &first );
    RequestEveryCursorChange();
    EXPECT_EQ( first.calls, ( std::vector<std::string>{ "show", "hide", "shape 4", "capture 1" } ) );

    // Setting a second hardware mouse replaces the first, which receives nothing more.
    Bridge()->SetHardwareMouse( &second );
    Bridge()->MouseCaptureInput( false );
    EXPECT_EQ( second.calls, ( std::vector<std::string>{ "capture 0" } ) );

    // After release, requests are dropped again, and neither fake's count changes.
    Bridge()->ReleaseHardwareMouse();
    RequestEveryCursorChange();
    EXPECT_EQ( first.calls.size(), 4u );
    EXPECT_EQ( second.calls.size(), 1u );
}

} // namespace
