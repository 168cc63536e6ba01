/*
 * Drives CDesktopTouch with mouse calls and compares the records testsupport::DrainQueue returns,
 * one string per queued event. The fixture clears the queue before and after each test, so records
 * from one test never reach another. The tests cover how cursor positions are scaled and kept on
 * screen, how left clicks become one-finger taps and double taps, how right-button drags become
 * pans, how the wheel becomes a pinch, and what shake and close queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_touch.h"
#include "support/queued_events.h"

namespace {

using platform::CDesktopTouch;
using testsupport::DrainQueue;
typedef std::vector<std::string> Records;

class DesktopTouch : public ::testing::Test
{
protected:
    DesktopTouch() { mySDL_ClearAllEvent(); }
    ~DesktopTouch() override { mySDL_ClearAllEvent(); }
};

TEST_F( DesktopTouch, TheLeftButtonIsOneFinger )
{
    CDesktopTouch touch( 2 );
    touch.CursorMoved( 200, 100 );
    EXPECT_EQ( DrainQueue(), Records{} ); // no finger: hovering is nothing
    touch.LeftButton( true, 1000 );
    // At scale 2, the point 210,111 becomes 105 and 55.5, which rounds to 56. Motion is reported
    // only while the button is held, so the move after the release gives nothing.
    touch.CursorMoved( 210, 111 );
    touch.LeftButton( false, 1100 );
    touch.CursorMoved( 300, 300 );
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 100 50 rel 1 0", "down 1 at 100", "motion 105 56 rel 1 0", "up 1 at 105" } ) );
}

TEST_F( DesktopTouch, PointsMapToTheScreenRoundedAndPulledInside )
{
    struct Case { double scale, x, y; const char* expected; };
    const Case cases[] = {
        { 3, 100, 100, "motion 33 33 rel 0 0" },   // 33.3
        { 3, 101, 101, "motion 34 34 rel 0 0" },   // 33.7
        { 2, 959, 639, "motion 480 320 rel 4 3" }, // 479.5 and 319.5 round up
        { 1, -50, 1000, "motion 0 320 rel 0 3" },  // dragged outside the window
        { 0.5, 10, 10, "motion 10 10 rel 0 0" },   // a scale below 1 counts as 1
    };
    // Each case uses a fresh object. Pressing the button is what queues the motion record, so the
    // first of the two records is the position. The cases show that x and y are divided by the
    // scale, that halves round up, and that points outside are pulled to 0 and 320.
    for( const Case& c : cases )
    {
        CDesktopTouch touch( c.scale );
        touch.CursorMoved( c.x, c.y );
        touch.LeftButton( true, 0 );
        const Records records = DrainQueue();
        ASSERT_EQ( records.size(), 2u );
        EXPECT_EQ( records[ 0 ], c.expected ) << c.scale << ": " << c.x << ", " << c.y;
    }
}

TEST_F( DesktopTouch, ADoubleClickIsADoubleTap )
{
    CDesktopTouch touch( 1 );
    touch.CursorMoved( 100, 100 );
    touch.LeftButton( true, 1000 );
    touch.LeftButton( false, 1050 );
    DrainQueue();
    touch.CursorMoved( 104, 97 );
    touch.LeftButton( true, 1300 ); // 300 ms and 4 pixels later
    // A second press close enough in time and place is reported as down 3 followed at once by up
    // 3. Its release then gives another up 3.
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 104 97 rel 1 0", "down 3 at 104", "up 3 at 104" } ) );
    touch.LeftButton( false, 1350 );
    EXPECT_EQ( DrainQueue(), Records{ "up 3 at 104" } );
    touch.LeftButton( true, 1400 ); // a third click starts a new pair
    touch.LeftButton( false, 1450 );
    EXPECT_EQ( DrainQueue(), ( Records{ "motion 104 97 rel 1 0", "down 1 at 104", "up 1 at 104" } ) );
}

TEST_F( DesktopTouch, SlowOrDistantSecondClicksAreSingleTaps )
{
    struct Case { unsigned int laterMs; double x; };
    // 301 ms is one more than the 300 ms the double-tap test accepts, and 9 pixels is more than
    // its 4. Both second presses therefore stay down 1.
    const Case cases[] = { { 301, 100 }, { 100, 109 } };
    for( const Case& c : cases )
    {
        CDesktopTouch touch( 1 );
        touch.CursorMoved( 100, 100 );
        touch.LeftButton( true, 5000 );
        touch.LeftButton( false, 5010 );
        touch.CursorMoved( c.x, 100 );
        DrainQueue();
        touch.LeftButton( true, 5000 + c.laterMs );
        const Records records = DrainQueue();
        ASSERT_EQ( records.size(), 2u );
        EXPECT_EQ( records[ 1 ].substr( 0, 6 ), "down 1" ) << c.laterMs << " ms, x " << c.x;
    }
}

TEST_F( DesktopTouch, ARightButtonDragIsATwoFingerPan )
{
    CDesktopTouch touch( 2 );
    touch.CursorMoved( 200, 200 );
    touch.RightButton( true );
    // At scale 2, the press at 100,100 and this move to 110,95 give a pan of 10 and -5. Each user
    // record carries the change since the last reported pixel.
    touch.CursorMoved( 220, 190 );
    touch.CursorMoved( 220.8, 190.8 ); // rounds to the same screen pixel: nothing
    touch.CursorMoved( 222, 196 );
    touch.RightButton( false );
    touch.CursorMoved( 300, 300 );
    EXPECT_EQ( DrainQueue(), ( Records{ "user 0 10 -5", "user 0 1 3" } ) );
}

TEST_F( DesktopTouch, TheWheelIsAPinchAtThePointer )
{
    CDesktopTouch touch( 2 );
    touch.CursorMoved( 480, 320 );
    touch.Wheel( 1 );
    touch.Wheel( -1 );
    touch.Wheel( 0 );
    touch.Wheel( 0.01 ); // too small to change the distance
    touch.Wheel( 1e9 );  // capped
    // The pinch centre packs x 240 into the upper 16 bits and y 160 into the lower. These are the
    // pointer 480,320 halved by scale 2. Wheel(0) queues nothing.
    const int centre = 240 * 65536 + 160;
    EXPECT_EQ( DrainQueue(), ( Records{ "user 1 " + std::to_string( centre ) + " 110", "user 1 " + std::to_string( centre ) + " 90",
                                        "user 1 " + std::to_string( centre ) + " 984" } ) );
}

TEST_F( DesktopTouch, ShakeAndClose )
{
    CDesktopTouch touch( 1 );
    touch.CursorMoved( 10, 10 );
    touch.LeftButton( true, 0 );
    touch.Shake();
    touch.Close(); // quit goes to the front
    // Shake queues a key down and a key up after the tap's records.
    EXPECT_EQ( DrainQueue(), ( Records{ "quit", "motion 10 10 rel 0 0", "down 1 at 10", "key_down 32 scan 1 mod 4096 char 27",
                                        "key_up 32 scan 0 mod 4096 char 0" } ) );
}

} // namespace
