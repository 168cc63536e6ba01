/*
 * Tests how the mouse device routes pointer events to registered targets. Hit-tested targets get
 * moves and buttons when the pointer is inside their rectangle. They are walked in registration
 * order, and a blocking target stops the walk. Constant targets hear every kind of event first,
 * wherever the pointer is, and delta, scroll and zoom reach only them. The device remembers a
 * hover target, which gets MouseOut at the new position once the pointer leaves it, and a pressed
 * target, which gets the release even off its rectangle. CTarget logs each call and can run a
 * one-shot action inside it, so tests can destroy or register targets in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"

namespace {

using ceng::CMouse;
using ceng::CRect;

// What the targets heard, in order: "A move 10 20", "B out 60 10", "C down 1", ...
typedef std::vector<std::string> Log;

// A target that writes every call it gets into the log and can run an action inside a call.
class CTarget : public ceng::IMouseable
{
public:
    // The rectangle and blocking flag are fixed at construction and answer the device's GetRect
    // and MouseBlockEvents questions.
    CTarget( const std::string& name, const CRect<int>& rect, bool blocks, Log& log ) :
        myName( name ), myRect( rect ), myBlocks( blocks ), myLog( log )
    {}

    void MouseMove( int x, int y ) override { Heard( "move", { x, y } ); }
    void MouseDelta( int dx, int dy ) override { Heard( "delta", { dx, dy } ); }
    void MouseOut( int x, int y ) override { Heard( "out", { x, y } ); }
    void MouseButtonDown( unsigned int button ) override { Heard( "down", { static_cast<int>( button ) } ); }
    void MouseButtonUp( unsigned int button ) override { Heard( "up", { static_cast<int>( button ) } ); }
    bool MouseBlockEvents() const override { return myBlocks; }
    void MouseScroll( int dx, int dy ) override { Heard( "scroll", { dx, dy } ); }
    void MouseZoom( unsigned short x, unsigned short y, int ratio ) override { Heard( "zoom", { x, y, ratio } ); }
    CRect<int> GetRect() const override { return myRect; }
    // Every target reports the same z of 0, leaving registration order to decide the sequences the
    // tests expect.
    int GetZ() const override { return 0; }

    // Runs once, inside the next call of that kind ("down", "move", ...), after it is logged.
    void OnNext( const std::string& kind, std::function<void()> action ) { myActions[ kind ] = action; }

private:
    void Heard( const char* kind, std::initializer_list<int> values )
    {
        // Each line is the name, the kind and the values, such as "A zoom 240 160 110".
        std::string line = myName + " " + kind;
        for( int value : values )
            line += " " + std::to_string( value );
        myLog.push_back( line );
        const auto action = myActions.find( kind );
        if( action == myActions.end() )
            return;
        // Copying the action and erasing its entry before the call keeps the function alive and
        // the map untouched once run() starts, which matters because run() may destroy this target
        // and its map. It also makes the action one-shot.
        const std::function<void()> run = action->second;
        myActions.erase( action );
        run(); // may destroy this target
    }

    std::string myName;
    CRect<int> myRect;
    bool myBlocks;
    Log& myLog;
    // Holds at most one pending action per kind; a second OnNext of the same kind replaces the
    // first.
    std::map<std::string, std::function<void()> > myActions;
};

// Hands one scripted event to the mouse: "move x y", "down b", "up b", "delta dx dy",
// "scroll dx dy", "zoom x y ratio".
void Send( CMouse& mouse, const std::string& action )
{
    // %15s leaves room for the terminator in the 16-byte buffer. Numbers missing from the script
    // stay 0, so "down 1" leaves b and c at 0.
    char kind[ 16 ] = {};
    int a = 0, b = 0, c = 0;
    std::sscanf( action.c_str(), "%15s %d %d %d", kind, &a, &b, &c );
    const std::string k = kind;
    if( k == "move" )
        mouse.MouseMove( a, b );
    else if( k == "down" )
        mouse.MouseButtonDown( static_cast<unsigned int>( a ) );
    else if( k == "up" )
        mouse.MouseButtonUp( static_cast<unsigned int>( a ) );
    else if( k == "delta" )
        mouse.MouseDelta( a, b );
    else if( k == "scroll" )
        mouse.MouseScroll( a, b );
    else if( k == "zoom" )
        mouse.MouseZoom( static_cast<unsigned short>( a ), static_cast<unsigned short>( b ), c );
    else
        ADD_FAILURE() << "unknown action " << action;
}

// Each test gets a fresh mouse device; targets are made on the heap so actions can destroy them.
class Mouse : public ::testing::Test
{
protected:
    ~Mouse() override
    {
        // Targets are destroyed first, then the device, so the next test's Device() call builds a
        // fresh device.
        myTargets.clear();
        delete CMouse::GetSingletonPtr();
    }

    // A hit-tested target (constant when the rectangle is empty and constant is set).
    CTarget& Make( const std::string& name, const CRect<int>& rect, bool blocks, bool constant = false )
    {
        // The map owns targets by name; Destroy resets that pointer without unregistering, which
        // is how tests destroy a target behind the device's back.
        std::unique_ptr<CTarget>& target = myTargets[ name ];
        target.reset( new CTarget( name, rect, blocks, myLog ) );
        if( constant )
            Device().AddConstantMouseable( target.get() );
        else
            Device().AddMouseable( target.get() );
        return *target;
    }

    // The device is not told, and the tests expect it never to call the destroyed target again.
    void Destroy( const std::string& name ) { myTargets[ name ].reset(); }

    static CMouse& Device() { return *CMouse::GetSingletonPtr(); }

    Log Run( const std::vector<std::string>& actions )
    {
        // The log is cleared first, so the result holds only this batch of actions.
        myLog.clear();
        for( const std::string& action : actions )
            Send( Device(), action );
        return myLog;
    }

    Log myLog;
    std::map<std::string, std::unique_ptr<CTarget> > myTargets;
};

struct TargetSetup
{
    const char* name;
    CRect<int> rect;
    bool blocks;
    bool constant;
};

struct Scenario
{
    const char* why;
    std::vector<TargetSetup> targets;
    std::vector<std::string> actions;
    Log expected;
};

TEST_F( Mouse, DispatchTable )
{
    // A default rectangle, given to constant targets, which are not hit-tested.
    const CRect<int> none;
    // In the first case both rectangles hold (60, 60); A was registered first and blocks, so B
    // hears nothing there. At (120, 120) only B holds the point, so B hears the move and A then
    // gets its MouseOut. For the edge case, the rectangle starting at 10 with size 20 contains 10
    // and 29 but not 30 or 9.
    const Scenario scenarios[] = {
        { "overlapping blocking targets: the first registered takes everything in the overlap",
          { { "A", { 0, 0, 100, 100 }, true, false }, { "B", { 50, 50, 100, 100 }, true, false } },
          { "move 60 60", "down 1", "up 1", "move 120 120", "down 4", "up 4" },
          { "A move 60 60", "A down 1", "A up 1", "B move 120 120", "A out 120 120", "B down 4", "B up 4" } },
        { "a non-blocking target before a blocking one: both, in registration order",
          { { "N", { 0, 0, 100, 100 }, false, false }, { "B", { 50, 50, 100, 100 }, true, false } },
          { "move 60 60", "down 1", "up 1" },
          { "N move 60 60", "B move 60 60", "N down 1", "B down 1", "N up 1", "B up 1" } },
        { "a blocking target first hides a non-blocking one behind it",
          { { "B", { 0, 0, 100, 100 }, true, false }, { "N", { 0, 0, 100, 100 }, false, false } },
          { "move 5 5", "down 2", "up 2" },
          { "B move 5 5", "B down 2", "B up 2" } },
        { "a release after moving off reaches the pressed target exactly once",
          { { "A", { 0, 0, 100, 100 }, true, false } },
          { "move 10 10", "down 1", "move 300 300", "up 1", "down 1", "up 1" },
          { "A move 10 10", "A down 1", "A out 300 300", "A up 1" } },
        { "press and release on a target, then a press on empty space and a release elsewhere",
          { { "A", { 0, 0, 100, 100 }, true, false } },
          { "move 10 10", "down 1", "up 1", "move 200 200", "down 1", "move 10 10", "up 1" },
          { "A move 10 10", "A down 1", "A up 1", "A out 200 200", "A move 10 10", "A up 1" } },
        { "a press taken by a non-blocking target sets no pressed target",
          { { "N", { 0, 0, 100, 100 }, false, false } },
          { "move 10 10", "down 1", "move 300 300", "up 1" },
          { "N move 10 10", "N down 1" } },
        { "right and bottom edges are outside, left and top inside",
          { { "N", { 10, 10, 20, 20 }, false, false } },
          { "move 30 15", "move 15 30", "move 29 29", "move 10 10", "move 9 10" },
          { "N move 29 29", "N move 10 10" } },
        { "hover from A to B: B hears the move, then A its MouseOut at B's position",
          { { "A", { 0, 0, 50, 50 }, true, false }, { "B", { 50, 0, 50, 50 }, true, false },
            { "N", { 0, 50, 50, 50 }, false, false } },
          { "move 10 10", "move 20 10", "move 60 10", "move 10 60", "move 300 300" },
          { "A move 10 10", "A move 20 10", "B move 60 10", "A out 60 10", "N move 10 60", "B out 10 60" } },
        { "leaving a blocking target for empty space",
          { { "A", { 0, 0, 50, 50 }, true, false } },
          { "move 10 10", "move 100 100", "move 200 200" },
          { "A move 10 10", "A out 100 100" } },
        { "delta, scroll and zoom reach no hit-tested target",
          { { "A", { 0, 0, 500, 500 }, true, false } },
          { "delta 1 2", "scroll 3 -4", "zoom 240 160 110" },
          {} },
        { "constant targets hear everything first, wherever the pointer is",
          { { "C", none, false, true }, { "A", { 0, 0, 50, 50 }, true, false } },
          { "move 10 10", "delta 1 2", "down 1", "up 1", "scroll 3 -4", "zoom 240 160 110", "move 300 5" },
          { "C move 10 10", "A move 10 10", "C delta 1 2", "C down 1", "A down 1", "C up 1", "A up 1",
            "C scroll 3 -4", "C zoom 240 160 110", "C move 300 5", "A out 300 5" } },
        { "a button before any move is tested at (0, 0)",
          { { "A", { 0, 0, 10, 10 }, true, false }, { "B", { 1, 1, 10, 10 }, true, false } },
          { "down 1", "up 1" },
          { "A down 1", "A up 1" } },
    };
    // Each scenario starts from fresh targets and a fresh device; targets are destroyed before the
    // device, as in the fixture.
    for( const Scenario& scenario : scenarios )
    {
        for( const TargetSetup& setup : scenario.targets )
            Make( setup.name, setup.rect, setup.blocks, setup.constant );
        EXPECT_EQ( Run( scenario.actions ), scenario.expected ) << scenario.why;
        myTargets.clear();
        delete CMouse::GetSingletonPtr();
    }
}

TEST_F( Mouse, TheBridgeReachesTheDevice )
{
    Make( "C", CRect<int>(), false, true );
    ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
    // The bridge call carries a position and a delta, and the device reports them as a move
    // followed by a delta.
    bridge->MouseMove( 7, 8, 1, -1 );
    bridge->MouseButtonDown( 4 );
    bridge->MouseButtonUp( 4 );
    bridge->MouseScroll( 5, 6 );
    bridge->MouseZoom( 240, 160, 90 );
    EXPECT_EQ( myLog, ( Log{ "C move 7 8", "C delta 1 -1", "C down 4", "C up 4", "C scroll 5 6", "C zoom 240 160 90" } ) );
    EXPECT_EQ( Device().GetPosition(), ceng::CPoint<int>( 7, 8 ) );
    delete CMouse::GetSingletonPtr();
    myLog.clear();
    // After the device is deleted, the bridge no longer reaches it, so nothing is logged.
    bridge->MouseMove( 1, 1, 0, 0 ); // the device is gone from the bridge
    EXPECT_TRUE( myLog.empty() );
}

// A is registered twice as hit-tested and once as constant. One removal takes away the first
// hit-tested entry and the constant entry and clears hover and pressed, so the up reaches only the
// remaining entry and moving off sends no MouseOut. The next removal takes the last entry.
TEST_F( Mouse, RemovalForgetsEveryRegistrationAndReference )
{
    CTarget& a = Make( "A", { 0, 0, 50, 50 }, true );
    Device().AddMouseable( &a ); // twice in the hit-tested list
    Device().AddConstantMouseable( &a );
    Send( Device(), "move 10 10" );
    Send( Device(), "down 1" );
    Device().RemoveMouseable( &a ); // first hit-tested and the constant entry; no pressed, no hover
    EXPECT_EQ( Run( { "up 1", "move 100 100" } ), ( Log{ "A up 1" } ) ); // only the second entry
    Device().RemoveMouseable( &a );
    Device().RemoveMouseable( &a ); // not registered: nothing
    EXPECT_EQ( Run( { "move 10 10", "down 1", "up 1" } ), Log{} );
}

TEST_F( Mouse, RemovingAConstantTargetLeavesItsHitTestedRegistration )
{
    CTarget& a = Make( "A", { 0, 0, 50, 50 }, true );
    Device().AddConstantMouseable( &a );
    Device().AddConstantMouseable( &a );
    Device().RemoveConstantMouseable( &a ); // only the first
    // The remaining constant entry hears both moves, and the hit-tested entry hears the move
    // inside its rectangle, which gives three lines.
    EXPECT_EQ( Run( { "move 100 100", "move 10 10" } ), ( Log{ "A move 100 100", "A move 10 10", "A move 10 10" } ) );
}

// Targets that unregister or destroy targets while they are being called. Under the address
// sanitizer any call on a destroyed target fails the test.
TEST_F( Mouse, ATargetDestroyingItselfInAPressEndsThePress )
{
    Make( "A", { 0, 0, 50, 50 }, true ).OnNext( "down", [ this ] { Destroy( "A" ); } );
    Make( "B", { 0, 0, 50, 50 }, true );
    // A is destroyed inside its own press, so no pressed target is kept. The release is then
    // hit-tested at (10, 10) and reaches B, which did not hear the move because A blocked it.
    EXPECT_EQ( Run( { "move 10 10", "down 1", "up 1" } ), ( Log{ "A move 10 10", "A down 1", "B up 1" } ) );
}

TEST_F( Mouse, ATargetDestroyingItselfInAPressKeepsThePreviousPressedTarget )
{
    Make( "P", { 100, 0, 50, 50 }, true );
    Make( "A", { 0, 0, 50, 50 }, false );
    Run( { "move 110 10", "down 1" } ); // P pressed; no release yet
    myTargets[ "A" ]->OnNext( "down", [ this ] { Destroy( "A" ); } );
    // P hovered and was pressed, so it gets MouseOut when the pointer reaches the non-blocking A.
    // A destroys itself in the second press, and P still receives the late release of button 1.
    EXPECT_EQ( Run( { "move 10 10", "down 2", "up 1" } ), ( Log{ "A move 10 10", "P out 10 10", "A down 2", "P up 1" } ) );
}

TEST_F( Mouse, AConstantTargetLeavingInAButtonCallEndsOnlyTheConstantPass )
{
    Make( "C1", CRect<int>(), false, true ).OnNext( "down", [ this ] { Destroy( "C1" ); } );
    Make( "C2", CRect<int>(), false, true );
    Make( "A", { 0, 0, 50, 50 }, true );
    // After C1 is destroyed in its press, C2 misses that press, but the hit-tested A still gets
    // it; the release then reaches C2 and A.
    EXPECT_EQ( Run( { "down 1", "up 1" } ), ( Log{ "C1 down 1", "A down 1", "C2 up 1", "A up 1" } ) );
}

TEST_F( Mouse, AConstantTargetDroppingOnlyItsConstantRegistrationInAButtonCall )
{
    // As a dragged element does on release: the pass goes on to the next constant target.
    CTarget& c1 = Make( "C1", CRect<int>(), false, true );
    c1.OnNext( "up", [ this, &c1 ] { Device().RemoveConstantMouseable( &c1 ); } );
    Make( "C2", CRect<int>(), false, true );
    // Dropping only C1's constant registration does not stop the pass, so C2 hears the first
    // release. The second release reaches only C2.
    EXPECT_EQ( Run( { "up 1", "up 1" } ), ( Log{ "C1 up 1", "C2 up 1", "C2 up 1" } ) );
}

TEST_F( Mouse, TargetsDestroyedByOthersDuringAMoveAreSkipped )
{
    Make( "C1", CRect<int>(), false, true ).OnNext( "move", [ this ] { Destroy( "C2" ); } );
    Make( "C2", CRect<int>(), false, true );
    Make( "N", { 0, 0, 50, 50 }, false ).OnNext( "move", [ this ] { Destroy( "B" ); } );
    Make( "B", { 0, 0, 50, 50 }, true );
    Make( "D", { 0, 0, 50, 50 }, true );
    // C1 destroys C2 and N destroys B during the move, so neither is called. D, the next blocking
    // target, hears every event after N.
    EXPECT_EQ( Run( { "move 10 10", "down 1", "up 1" } ),
               ( Log{ "C1 move 10 10", "N move 10 10", "D move 10 10", "C1 down 1", "N down 1", "D down 1", "C1 up 1",
                      "N up 1", "D up 1" } ) );
}

TEST_F( Mouse, ATargetDestroyingItselfDuringItsMoveEndsTheWalkAndIsNoHover )
{
    Make( "A", { 0, 0, 50, 50 }, true ).OnNext( "move", [ this ] { Destroy( "A" ); } );
    Make( "B", { 0, 0, 50, 50 }, true );
    // A blocked and destroyed itself, so B missed the first move and no hover is left: the move to
    // (100, 100) produces no MouseOut.
    EXPECT_EQ( Run( { "move 10 10", "move 100 100", "move 20 20" } ), ( Log{ "A move 10 10", "B move 20 20" } ) );
}

TEST_F( Mouse, AHoverOrPressedTargetDestroyedBetweenEventsIsNotCalled )
{
    Make( "A", { 0, 0, 50, 50 }, true );
    Run( { "move 10 10", "down 1" } ); // A hovers and is pressed
    Destroy( "A" );
    // A was both hover and pressed when destroyed, yet neither the move off nor the release
    // reaches it.
    EXPECT_EQ( Run( { "move 100 100", "up 1" } ), Log{} );
}

TEST_F( Mouse, ThePressedTargetMayDestroyItselfInItsLateRelease )
{
    Make( "A", { 0, 0, 50, 50 }, true ).OnNext( "up", [ this ] { Destroy( "A" ); } );
    Make( "C", CRect<int>(), false, true );
    // Each event reaches C first. The release after moving off goes to the pressed A, which
    // destroys itself there, so the next press and release at (100, 100) reach only C.
    EXPECT_EQ( Run( { "move 10 10", "down 1", "move 100 100", "up 1", "down 1", "up 1" } ),
               ( Log{ "C move 10 10", "A move 10 10", "C down 1", "A down 1", "C move 100 100", "A out 100 100",
                      "C up 1", "A up 1", "C down 1", "C up 1" } ) );
}

TEST_F( Mouse, AMouseOutDestroyingTheNewHoverLeavesNoStaleHover )
{
    Make( "A", { 0, 0, 50, 50 }, true ).OnNext( "out", [ this ] { Destroy( "B" ); } );
    Make( "B", { 50, 0, 50, 50 }, true );
    // B became hover and was destroyed inside A's MouseOut, so the move to (300, 300) sends no
    // MouseOut to it.
    EXPECT_EQ( Run( { "move 10 10", "move 60 10", "move 300 300" } ), ( Log{ "A move 10 10", "B move 60 10", "A out 60 10" } ) );
}

TEST_F( Mouse, TargetsAddedDuringADispatchHearFromTheNextEvent )
{
    CTarget* late = nullptr;
    Make( "A", { 0, 0, 50, 50 }, false ).OnNext( "move", [ this, &late ] { late = &Make( "L", { 0, 0, 50, 50 }, false ); } );
    // L was registered during A's first move, so it hears only the second move, after A.
    EXPECT_EQ( Run( { "move 10 10", "move 11 11" } ), ( Log{ "A move 10 10", "A move 11 11", "L move 11 11" } ) );
    ASSERT_NE( late, nullptr );
}

} // namespace
