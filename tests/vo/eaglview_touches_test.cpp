/*
 * Checks the finger tracker CEAGLViewTouches and the desktop pointer CDesktopTouch that feeds it.
 * Each check compares the events that reach the global SDL queue, read back as text by DrainQueue.
 * One finger acts as the mouse, a double tap is button 3, two fingers give pan and pinch user
 * events, dragging near the edge auto-scrolls, and a shake is a key. CDesktopTouch turns window
 * pixels, buttons and the wheel into fingers, dividing by the window scale. The queue is global,
 * so it is cleared around each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_touch.h"
#include "support/queued_events.h"
#include "vo/eaglview_touches.h"

namespace {

using platform::CDesktopTouch;
using platform::CTouch;
using testsupport::DrainQueue;
typedef std::vector<std::string> Records;

class EAGLViewTouches : public ::testing::Test
{
protected:
    EAGLViewTouches() { mySDL_ClearAllEvent(); }
    ~EAGLViewTouches() override { mySDL_ClearAllEvent(); }

    // A finger at the virtual screen point (x, y), coming from (fromX, fromY).
    static CTouch At( int id, double x, double y, double fromX, double fromY, int taps = 1 )
    {
        // The tracker receives raw touches in the turned frame, so At turns a virtual point the
        // other way. The virtual point (100, 50) arrives as x 220, y 100.
        CTouch touch;
        touch.id = id;
        touch.x = 320 - y;
        touch.y = x;
        touch.previousX = 320 - fromY;
        touch.previousY = fromX;
        touch.tapCount = taps;
        return touch;
    }
    static CTouch At( int id, double x, double y, int taps = 1 ) { return At( id, x, y, x, y, taps ); }

    CEAGLViewTouches myTouches;
};

TEST_F( EAGLViewTouches, OneFingerIsTheMouseAndADoubleTapIsButtonThree )
{
    myTouches.TouchesBegan( { At( 1, 100, 50 ) } );
    myTouches.TouchesMoved( { At( 1, 105, 56, 100, 50 ) } );
    myTouches.TouchesEnded( { At( 1, 105, 56 ) } );
    // A single finger gives a motion before its press, with button 1 going down at the first point
    // and up at the last.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 50 rel 1 0", "down 1 at 100", "motion 105 56 rel 1 0", "up 1 at 105" } ) );

    myTouches.TouchesBegan( { At( 2, 200, 100, 2 ) } );
    myTouches.TouchesEnded( { At( 2, 200, 100, 2 ) } );
    // A tap count of 2 gives button 3, pressed and released at once. Lifting the finger adds one
    // more release.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 200 100 rel 2 1", "down 3 at 200", "up 3 at 200", "up 3 at 200" } ) );
}

TEST_F( EAGLViewTouches, ASecondFingerMakesNoButtonEventsAndTwoFingersPanAndPinch )
{
    myTouches.TouchesBegan( { At( 1, 100, 100 ) } );
    DrainQueue();
    // A second finger starts a two-finger gesture and stops feeding the mouse.
    myTouches.TouchesBegan( { At( 2, 200, 100 ) } ); // fills the second slot silently
    myTouches.TouchesMoved( { At( 1, 104, 100, 100, 100 ), At( 2, 204, 100, 200, 100 ) } );
    myTouches.TouchesMoved( { At( 1, 103, 100, 104, 100 ), At( 2, 205, 100, 204, 100 ) } ); // 2 points apart
    myTouches.TouchesMoved( { At( 1, 93, 100, 103, 100 ), At( 2, 215, 100, 205, 100 ) } );  // 20 apart
    // The pinch's centre packs the midpoint x=(93+215)/2=154 into the high 16 bits and y=100 into
    // the low 16 bits.
    const int centre = 154 * 65536 + 100;
    // The first pan is the 4 points both fingers moved together. Moves in opposite directions pan
    // by nothing.
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 4 0", "user 0 0 0", "user 0 0 0",
                                        "user 1 " + std::to_string( centre ) + " 119" } ) );
    myTouches.TouchesEnded( { At( 2, 215, 100 ) } );
    myTouches.TouchesEnded( { At( 1, 93, 100 ) } ); // the first finger pressed the button
    // Only the finger that pressed the button releases it. The second finger lifts silently.
    EXPECT_EQ( DrainQueue(), Records{ "up 1 at 93" } );
}

TEST_F( EAGLViewTouches, TwoFingersLandingTogetherMakeNoButtonAndAThirdIsIgnored )
{
    // With two fingers landing together, nothing presses button 1, and the third finger is never
    // tracked.
    myTouches.TouchesBegan( { At( 1, 100, 100 ), At( 2, 200, 100 ), At( 3, 300, 100 ) } );
    myTouches.TouchesMoved( { At( 1, 110, 100, 100, 100 ), At( 2, 210, 100, 200, 100 ) } );
    myTouches.TouchesEnded( { At( 1, 110, 100 ), At( 2, 210, 100 ), At( 3, 300, 100 ) } );
    // Both fingers moving 10 points pan by 10.
    EXPECT_EQ( DrainQueue(), Records{ "user 0 10 0" } );
}

TEST_F( EAGLViewTouches, AFingerThatStopsMovingWithTheOtherLiftsItsButtonFirst )
{
    // The first finger drew; a second one lands and moves alone: both are forgotten, and the
    // first one's button goes up so no stroke (and no screen lock) stays on.
    myTouches.TouchesBegan( { At( 1, 100, 100 ) } );
    myTouches.TouchesBegan( { At( 2, 200, 100 ) } );
    myTouches.TouchesMoved( { At( 2, 210, 100, 200, 100 ) } );
    // Once the second finger moves alone, both fingers are dropped, so this move and the lift make
    // no events.
    myTouches.TouchesMoved( { At( 1, 120, 100, 100, 100 ) } ); // no longer tracked
    myTouches.TouchesEnded( { At( 1, 120, 100 ) } );
    // The button goes up at the first finger's last tracked point, before any later move of it is
    // seen.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 100 rel 1 1", "down 1 at 100", "up 1 at 100" } ) );
    EXPECT_FALSE( myTouches.IsTouch1Held() );
}

TEST_F( EAGLViewTouches, DraggingOutOfTheInnerAreaAutoScrollsUntilBackInsideOrLifted )
{
    myTouches.TouchesBegan( { At( 1, 30, 100 ) } );
    myTouches.TouchesMoved( { At( 1, 25, 100, 30, 100 ) } );
    // The pointer now lies 10 left of and 2 below the area it left.
    myTouches.TouchesMoved( { At( 1, 15, 102, 25, 100 ) } ); // leaves the area by (-10, +2)
    DrainQueue();
    EXPECT_TRUE( myTouches.IsAutoScrolling() );
    myTouches.AutoScrollTick();
    // Each tick pans against the way out, by (10, -2), and repeats the finger's position.
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 10 -2", "motion 15 102 rel 0 1" } ) );

    myTouches.TouchesMoved( { At( 1, 25, 102, 15, 102 ) } ); // back inside
    EXPECT_FALSE( myTouches.IsAutoScrolling() );
    myTouches.TouchesMoved( { At( 1, 470, 300, 25, 102 ) } );
    EXPECT_TRUE( myTouches.IsAutoScrolling() );
    myTouches.TouchesEnded( { At( 1, 470, 300 ) } );
    // Lifting the finger stops the scrolling, so a later tick queues nothing.
    EXPECT_FALSE( myTouches.IsAutoScrolling() );
    DrainQueue();
    myTouches.AutoScrollTick();
    EXPECT_EQ( DrainQueue(), Records{} );
}

TEST_F( EAGLViewTouches, AfterResigningTheNextFingerForgetsTheTrackedOnes )
{
    myTouches.TouchesBegan( { At( 1, 100, 100 ) } );
    myTouches.OnResign();
    myTouches.TouchesBegan( { At( 2, 50, 60 ) } );
    // After OnResign, the new finger is the mouse again and presses button 1 at its own point. The
    // old finger's button never goes up.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 100 rel 1 1", "down 1 at 100", "motion 50 60 rel 0 0", "down 1 at 50" } ) );
}

TEST_F( EAGLViewTouches, AShakeIsOneKeyDownAndUpOfSpace )
{
    myTouches.ActionByShake();
    // A shake gives a press and a release of the space key (32).
    EXPECT_EQ( DrainQueue(), ( Records{ "key_down 32 scan 1 mod 4096 char 27", "key_up 32 scan 0 mod 4096 char 0" } ) );
}

// The desktop's pointer through the finger tracker, as the window delivers it.
class DesktopPointer : public EAGLViewTouches
{
protected:
    // Pointer wraps the fixture's tracker, so its events reach the same queue.
    CDesktopTouch Pointer( double scale ) { return CDesktopTouch( scale, myTouches ); }
};

TEST_F( DesktopPointer, TheLeftButtonIsOneFingerAtTheMappedPoint )
{
    CDesktopTouch touch = Pointer( 2 );
    // Window pixels are divided by the scale: (200, 100) at scale 2 is (100, 50).
    touch.CursorMoved( 200, 100 );
    // A move with no button down queues nothing.
    EXPECT_EQ( DrainQueue(), Records{} ); // no finger: hovering is nothing
    touch.LeftButton( true, 1000 );
    touch.CursorMoved( 210, 111 );
    touch.LeftButton( false, 1100 );
    // A move after the release makes no finger event.
    touch.CursorMoved( 300, 300 );
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 50 rel 1 0", "down 1 at 100", "motion 105 56 rel 1 0", "up 1 at 105" } ) );

    struct Case { double scale, x, y; const char* expected; };
    const Case cases[] = {
        { 3, 100, 100, "motion 33 33 rel 0 0" },   // 33.3
        { 3, 101, 101, "motion 34 34 rel 0 0" },   // 33.7
        { 2, 959, 639, "motion 480 320 rel 4 3" }, // 479.5 and 319.5 round up
        { 1, -50, 1000, "motion 0 320 rel 0 3" },  // dragged outside the window
        { 0.5, 10, 10, "motion 10 10 rel 0 0" },   // a scale below 1 counts as 1
    };
    for( const Case& c : cases )
    {
        // Each case gets a fresh tracker and pointer, so that no earlier finger changes its first
        // motion.
        CEAGLViewTouches tracker;
        CDesktopTouch pointer( c.scale, tracker );
        pointer.CursorMoved( c.x, c.y );
        pointer.LeftButton( true, 0 );
        const Records records = DrainQueue();
        ASSERT_EQ( records.size(), 2u );
        EXPECT_EQ( records[ 0 ], c.expected ) << c.scale << ": " << c.x << ", " << c.y;
    }
}

TEST_F( DesktopPointer, ADoubleClickIsADoubleTapAndSlowOrDistantOnesAreNot )
{
    CDesktopTouch touch = Pointer( 1 );
    touch.CursorMoved( 100, 100 );
    // The first click of a pair is an ordinary button 1 press.
    touch.LeftButton( true, 1000 );
    touch.LeftButton( false, 1050 );
    DrainQueue();
    touch.CursorMoved( 104, 97 );
    // A press within 300 ms and a few pixels of the last one becomes a double tap. Button 3 goes
    // down and up at once.
    touch.LeftButton( true, 1300 ); // 300 ms and 4 pixels later
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 104 97 rel 1 0", "down 3 at 104", "up 3 at 104" } ) );
    touch.LeftButton( false, 1350 );
    // Releasing that press gives the extra button 3 release.
    EXPECT_EQ( DrainQueue(), Records{ "up 3 at 104" } );
    touch.LeftButton( true, 1400 ); // a third click starts a new pair
    touch.LeftButton( false, 1450 );
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 104 97 rel 1 0", "down 1 at 104", "up 1 at 104" } ) );

    struct Case { unsigned int laterMs; double x; };
    // One case comes 301 ms after the first press and one lies 9 pixels away. Either one falls
    // outside the double-click limits, so each stays a plain button 1 press.
    const Case cases[] = { { 301, 100 }, { 100, 109 } };
    for( const Case& c : cases )
    {
        CEAGLViewTouches tracker;
        CDesktopTouch pointer( 1, tracker );
        pointer.CursorMoved( 100, 100 );
        pointer.LeftButton( true, 5000 );
        pointer.LeftButton( false, 5010 );
        pointer.CursorMoved( c.x, 100 );
        DrainQueue();
        pointer.LeftButton( true, 5000 + c.laterMs );
        const Records records = DrainQueue();
        ASSERT_EQ( records.size(), 2u );
        EXPECT_EQ( records[ 1 ].substr( 0, 6 ), "down 1" ) << c.laterMs << " ms, x " << c.x;
    }
}

TEST_F( DesktopPointer, ARightButtonDragIsATwoFingerPan )
{
    CDesktopTouch touch = Pointer( 2 );
    touch.CursorMoved( 200, 200 );
    touch.RightButton( true );
    // (220, 190) at scale 2 is (110, 95), a pan of (10, -5) from (100, 100).
    touch.CursorMoved( 220, 190 );
    touch.CursorMoved( 220.8, 190.8 ); // the same screen pixel: a pan by nothing
    // Moving to (111, 98) pans by (1, 3).
    touch.CursorMoved( 222, 196 );
    touch.RightButton( false );
    touch.CursorMoved( 300, 300 );
    // The drag moved well away from the press, so releasing the button makes no double tap.
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 10 -5", "user 0 0 0", "user 0 1 3" } ) );
}

TEST_F( DesktopPointer, ARightClickIsADoubleTapWhereItWasPressed )
{
    // In place, or wobbling a few pixels: the remove gesture at the press.
    CDesktopTouch touch = Pointer( 2 );
    touch.CursorMoved( 200, 200 );
    touch.RightButton( true );
    touch.RightButton( false );
    // A click in place becomes a double tap, with its extra release.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 100 rel 1 1", "down 3 at 100", "up 3 at 100", "up 3 at 100" } ) );
    touch.RightButton( true );
    touch.CursorMoved( 210, 206 ); // 5 and 3 screen pixels away
    touch.RightButton( false );
    // The wobble is still sent as a pan of (5, 3), and the tap follows at the point reached.
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 5 3", "motion 105 103 rel 1 1", "down 3 at 105", "up 3 at 105", "up 3 at 105" } ) );

    // Losing the focus with the button held lifts the pan only: no click.
    touch.RightButton( true );
    touch.LiftAll();
    // After LiftAll, the right button's release finds no gesture and queues nothing.
    touch.RightButton( false );
    EXPECT_EQ( DrainQueue(), Records{} );
}

TEST_F( DesktopPointer, TheWheelIsAPinchAtThePointer )
{
    CDesktopTouch touch = Pointer( 2 );
    // The pinch centre is the pointer's screen point, (240, 160) at scale 2.
    touch.CursorMoved( 480, 320 );
    touch.Wheel( 1 );
    touch.Wheel( -1 );
    touch.Wheel( 0 );    // nothing at all
    touch.Wheel( 0.01 ); // too small a change of distance to be a pinch
    touch.Wheel( 1e9 );  // capped
    const std::string centre = std::to_string( 240 * 65536 + 160 );
    // Each wheel step gives a null pan and then a pinch: 110 for a step up, 90 for a step down. A
    // step of 0 gives nothing, 0.01 gives only the pan, and 1e9 is held to 984.
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 0 0", "user 1 " + centre + " 110", "user 0 0 0", "user 1 " + centre + " 90",
                                        "user 0 0 0", "user 0 0 0", "user 1 " + centre + " 984" } ) );
}

TEST_F( DesktopPointer, GesturesDoNotMixAndLiftingAllEndsTheStroke )
{
    CDesktopTouch touch = Pointer( 1 );
    touch.CursorMoved( 50, 50 );
    touch.LeftButton( true, 0 );
    // A finger is down, so the right button makes no second finger.
    touch.RightButton( true ); // ignored while the finger is down
    touch.Wheel( 1 );          // likewise
    touch.LiftAll();
    touch.LeftButton( false, 10 );
    // LiftAll sends the button's release, and the later left release finds nothing to lift.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 50 50 rel 0 0", "down 1 at 50", "up 1 at 50" } ) );
}

} // namespace
