/*
 * Round-trips a CTimer through XML under a fake clock, so every reading is a difference of values
 * the test sets. A paused timer writes its time and a pause flag of 1; a running timer writes only
 * its time. Reading sets both the time the timer shows and its pause state, and the timer then
 * runs on with the clock from there. When an element lacks either child, the timer keeps what it
 * had for that part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/timer/timer.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "support/fake_clock.h"

using ceng::CTimer;
using ceng::CXmlNode;
using testsupport::CFakeClock;

namespace {

std::string WrittenText( CTimer& timer )
{
    // The node from XmlConvertFrom is wrapped so that the test frees it once the text has been
    // produced.
    std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( timer, "Timer" ) );
    return ceng::XmlWriteText( node.get() );
}

void ReadInto( CTimer& timer, const std::string& xml )
{
    ceng::XmlLoadFromMemory( timer, xml, "Timer" );
}

} // namespace

TEST( TimerSerialize, PausedTimerComesBackPausedAndContinuesAfterResume )
{
    CFakeClock clock( 1000 );
    CTimer saved;
    clock.Advance( 700 );
    saved.Pause();
    // At the pause the clock reads 1700, and 1700 − 1000 = 700. The 300 that follow are not
    // counted, so the written time is 700.
    clock.Advance( 300 );
    const std::string xml = WrittenText( saved );
    EXPECT_EQ( xml, "<Timer>\n<time>\n700\n</time>\n<pause>\n1\n</pause>\n</Timer>\n" );

    clock.Set( 5000 );
    CTimer read;
    ReadInto( read, xml );
    EXPECT_TRUE( read.IsPaused() );
    EXPECT_EQ( read.GetTime(), 700u );
    // While paused, the read timer ignores the clock. After Resume only the 50 advanced since then
    // are added: 700 + 50 = 750.
    clock.Advance( 100 );
    EXPECT_EQ( read.GetTime(), 700u );
    read.Resume();
    clock.Advance( 50 );
    EXPECT_EQ( read.GetTime(), 750u );
}

TEST( TimerSerialize, RunningTimerWritesOnlyItsTimeAndRunsOnFromIt )
{
    CFakeClock clock( 2000 );
    CTimer saved;
    clock.Advance( 400 );
    const std::string xml = WrittenText( saved );
    EXPECT_EQ( xml, "<Timer>\n<time>\n400\n</time>\n</Timer>\n" );

    clock.Set( 9000 );
    CTimer read;
    // The read comes 10 after the timer was made, yet the timer shows 400 and not 410, so reading
    // replaces the time instead of adding to it.
    clock.Advance( 10 );
    ReadInto( read, xml );
    EXPECT_FALSE( read.IsPaused() );
    EXPECT_EQ( read.GetTime(), 400u );
    clock.Advance( 100 );
    EXPECT_EQ( read.GetTime(), 500u );
}

TEST( TimerSerialize, RunningTimerSavedLateIsRestoredEarlyInANewSession )
{
    CFakeClock clock( 1000 );
    CTimer saved;
    clock.Advance( 60000 );
    const std::string xml = WrittenText( saved );

    // The restored timer must show 60000 even though the clock now reads only 20, below the saved
    // time, and must then count on by 5 to 60005.
    clock.Set( 20 ); // a fresh session: the source reads less than the saved time
    CTimer read;
    ReadInto( read, xml );
    EXPECT_EQ( read.GetTime(), 60000u );
    clock.Advance( 5 );
    EXPECT_EQ( read.GetTime(), 60005u );
}

TEST( TimerSerialize, MissingElementsKeepReadingAndPausedState )
{
    struct Case { const char* xml; bool pausedBefore; bool pausedAfter; unsigned int timeAfter; const char* why; };
    const Case cases[] = {
        { "<Timer>\n</Timer>\n", false, false, 30, "nothing to read" },
        { "<Timer>\n</Timer>\n", true, true, 30, "nothing to read, paused" },
        { "<Timer>\n<time>\n80\n</time>\n</Timer>\n", true, true, 80, "no pause element keeps the timer paused" },
        { "<Timer>\n<pause>\n1\n</pause>\n</Timer>\n", false, true, 30, "pause without time freezes the reading" },
        { "<Timer>\n<time>\n80\n</time>\n<pause>\n0\n</pause>\n</Timer>\n", true, false, 80, "pause 0 resumes" },
    };
    for( const Case& c : cases )
    {
        // Each case gets a fresh clock and timer, so every timer shows 30 before the read.
        CFakeClock clock( 500 );
        CTimer timer;
        clock.Advance( 30 );
        if( c.pausedBefore )
            timer.Pause();
        ReadInto( timer, c.xml );
        EXPECT_EQ( timer.IsPaused(), c.pausedAfter ) << c.why;
        EXPECT_EQ( timer.GetTime(), c.timeAfter ) << c.why;
    }
}

TEST( TimerSerialize, ReadsAsPartOfAnOwnersElement )
{
    CFakeClock clock( 100 );
    CTimer timer;
    // 3000000000 is above the largest signed 32-bit value, 2147483647, so the written text and the
    // value read back check that the time stays unsigned all the way through.
    clock.Advance( 3000000000u );
    timer.Pause();
    std::unique_ptr<CXmlNode> owner( new CXmlNode );
    ceng::CXmlFileSys writer( owner.get(), ceng::CXmlFileSys::writing );
    timer.Serialize( &writer );
    // Serializing straight into an owner's node adds the timer's children to that node, time
    // first, with no Timer element around them.
    ASSERT_EQ( owner->GetChildCount(), 2 );
    EXPECT_EQ( owner->GetChild( 0 )->GetContent(), "3000000000" ) << "the full unsigned range";

    CTimer read;
    ceng::CXmlFileSys reader( owner.get(), ceng::CXmlFileSys::reading );
    read.Serialize( &reader );
    EXPECT_EQ( read.GetTime(), 3000000000u );
    // A null file system must be tolerated; the test asks only that the call return.
    read.Serialize( nullptr );
}
