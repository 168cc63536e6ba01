/*
 * Tests mouse playback. A recording's first line seeds the random generator, and each later "time
 * kind args" line becomes a pending event. Update delivers these events through the event bridge,
 * while the player holds the global clock at the next event's time. The fixture sets the player's
 * folder to a temporary folder and installs a fake clock at 1000 ms that stands for real time;
 * CGlobalTimer::GetTime is what the player lets through. CHeard stamps every event with the global
 * time, so its strings check order and timing together. Later tests cover malformed lines, refused
 * files, handing the clock back, and a round trip with CRecordMouse.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/gfx/p2gui/guielement.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/tasks/task_debug/playbackmouse.h"
#include "ceng/tasks/task_debug/recordmouse.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/timer/globaltimer.h"
#include "recording_fixture.h"
#include "support/log_capture.h"

namespace {

using ceng::CGlobalTimer;
using ceng::CPlaybackMouse;
using PlaybackMouse = testsupport::CRecordingTest;

// Notes every pointer event the event bridge delivers, with the global clock's time:
// "100 mm 10 20", "100 md 1", "250 mu 1".
class CHeard : public ceng::IMouseListener
{
public:
    // Registers with the event bridge as soon as it is built, so it hears everything delivered
    // during its life.
    CHeard() { ceng::CEventBridge::GetSingletonPtr()->AddMouseListener( this ); }
    void MouseMove( int x, int y ) override { Note( "mm " + ceng::CastToString( x ) + " " + ceng::CastToString( y ) ); }
    void MouseButtonDown( unsigned int button ) override { Note( "md " + ceng::CastToString( button ) ); }
    void MouseButtonUp( unsigned int button ) override { Note( "mu " + ceng::CastToString( button ) ); }

    std::vector<std::string> events;

private:
    void Note( const std::string& what ) { events.push_back( ceng::CastToString( CGlobalTimer::GetTime() ) + " " + what ); }
};

// Seeds and returns the first draw, which serves as the expected value when a player seeds the
// generator itself.
double FirstDrawWithSeed( double seed )
{
    ceng::LGMRandom::SetSeed( seed );
    return ceng::LGMRandom::Next();
}

TEST_F( PlaybackMouse, DeliversEachEventAtItsRecordedTimeHoldingTheClockUntilThen )
{
    // The first line, 7, is the seed; the move and the press share time 100.
    WriteDocument( "table.txt", "7\n100 mm 10 20\n100 md 1\n250 mu 1\n" );
    CHeard heard;
    myClock.Set( 50 );
    // The expected draw is taken before the player exists, and the generator is then set to
    // another seed, so an equal draw can come only from the player's seeding.
    const double seven = FirstDrawWithSeed( 7 );
    ceng::LGMRandom::SetSeed( 99 );
    CPlaybackMouse player( "table.txt" );
    EXPECT_EQ( ceng::LGMRandom::Next(), seven ) << "seeded from the first line";
    EXPECT_TRUE( player.IsDrivingTheClock() );
    // Real time is 50, yet the global clock reads 0: the player has taken the clock over and
    // starts it from zero.
    EXPECT_EQ( CGlobalTimer::GetTime(), 0u );

    struct Step { unsigned int realMs; unsigned int clockAfter; size_t heardAfter; };
    const Step steps[] = {
        { 50, 50, 0 },   // the clock follows real time below the first event
        { 120, 100, 0 }, // and stops at the first event's time
        { 120, 120, 2 }, // the move and the press of time 100 arrive in one step
        { 400, 250, 2 }, // held at the release's time
    };
    for( const Step& step : steps )
    {
        myClock.Set( step.realMs );
        // Each step sets real time and makes one Update; the table's own comments give what each
        // step should show.
        player.Update();
        EXPECT_EQ( CGlobalTimer::GetTime(), step.clockAfter ) << "real " << step.realMs;
        EXPECT_EQ( heard.events.size(), step.heardAfter ) << "real " << step.realMs;
    }
    EXPECT_TRUE( player.IsDrivingTheClock() );
    // This Update delivers the release at 250 and finishes the playback, so the global time jumps
    // to the real 400.
    player.Update();
    EXPECT_EQ( heard.events, ( std::vector<std::string>{ "100 mm 10 20", "100 md 1", "250 mu 1" } ) );
    EXPECT_TRUE( player.GetPendingEvents().empty() );

    // Played out: real time is the clock's source again and the clock runs on.
    EXPECT_FALSE( player.IsDrivingTheClock() );
    EXPECT_EQ( CGlobalTimer::GetTime(), 400u );
    myClock.Advance( 30 );
    EXPECT_EQ( CGlobalTimer::GetTime(), 430u );
    // A played-out player leaves the clock alone.
    player.Update();
    EXPECT_EQ( CGlobalTimer::GetTime(), 430u );
}

TEST_F( PlaybackMouse, ALineEarlierThanItsPredecessorFollowsItDirectly )
{
    // Real time is 1000, past every event. The first Update stops the clock at 100, and the second
    // delivers the press and the release, which is moved up to 100 because 50 is earlier. The
    // clock then stops at 300.
    WriteDocument( "order.txt", "0\n100 md 1\n50 mu 1\n300 md 2\n" );
    CHeard heard;
    CPlaybackMouse player( "order.txt" );
    player.Update();
    player.Update();
    EXPECT_EQ( heard.events, ( std::vector<std::string>{ "100 md 1", "100 mu 1" } ) );
    EXPECT_EQ( CGlobalTimer::GetTime(), 300u );
    player.Update();
    EXPECT_EQ( heard.events.back(), "300 md 2" );
}

TEST_F( PlaybackMouse, SkipsMalformedLinesWithAWarningAndKeepsShortMoves )
{
    WriteDocument( "bad.txt", "12\n"
                              "abc mm 1 2\n"          // line 2: no time
                              "100\n"                 // line 3: no kind
                              "100 mx 1\n"            // line 4: unknown kind
                              "100 md\n"              // line 5: no button
                              "-5 md 1\n"             // line 6: negative time
                              "100 mm 1 x\n"          // line 7: no number
                              "100 md 1.5\n"          // line 8: no whole button
                              "\n"                    // line 9: blank
                              "110 mm 7\n"            // a move without y goes to (0, 0)
                              "120  mm  3  4  extra\r\n" // doubled blanks and a carriage return
                              "130 mu 2\n" );
    // Collects the log lines written while it lives.
    testsupport::CLogCapture log;
    CPlaybackMouse player( "bad.txt" );
    for( int line = 2; line <= 9; ++line )
        EXPECT_TRUE( log.Contains( "\"bad.txt\" line " + std::to_string( line ) + " skipped" ) ) << line;
    EXPECT_EQ( log.lines.size(), 8u );

    std::vector<std::string> pending;
    // The kind prints as a number: 0 for a move and 1 for a release. The token after "3 4" is
    // ignored, and the carriage return does not spoil the line.
    for( const CPlaybackMouse::CPlaybackHelper& event : player.GetPendingEvents() )
        pending.push_back( ceng::CastToString( event.myTime ) + " " + ceng::CastToString( event.myKind ) + " " +
                           ceng::CastToString( event.myX ) + " " + ceng::CastToString( event.myY ) + " " +
                           ceng::CastToString( event.myButton ) );
    EXPECT_EQ( pending, ( std::vector<std::string>{ "110 0 0 0 0", "120 0 3 4 0", "130 1 0 0 2" } ) );
}

// A pipe with no writer and a folder are refused at once: opening the pipe to read it would
// wait for a writer for ever.
TEST_F( PlaybackMouse, AMissingOrRefusedRecordingKeepsTheSeedAndGivesTheClockBackAtOnce )
{
    // A named pipe with no writer, made with mkfifo.
    ASSERT_EQ( mkfifo( ( myDocuments.Path() / "pipe.txt" ).c_str(), 0600 ), 0 );
    std::filesystem::create_directory( myDocuments.Path() / "folder.txt" );
    // The names are a missing file, one that climbs out of the folder, no name, a pipe and a
    // folder.
    for( const char* name : { "missing.txt", "../outside.txt", "", "pipe.txt", "folder.txt" } )
    {
        testsupport::CLogCapture log;
        ceng::LGMRandom::SetSeed( 42 );
        ceng::LGMRandom::Next();
        myClock.Set( 5000 );
        CPlaybackMouse player( name );
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
        // Seed 42's second draw is the value that follows if neither a constructor nor an Update
        // reseeds.
        ceng::LGMRandom::SetSeed( 42 );
        ceng::LGMRandom::Next();
        const double second = ceng::LGMRandom::Next();
        ceng::LGMRandom::SetSeed( 42 );
        ceng::LGMRandom::Next();
        // The generator is set back to the same state before a throwaway player is built and
        // updated, so an unchanged next draw shows that neither step reseeded.
        CPlaybackMouse( name ).Update();
        EXPECT_EQ( ceng::LGMRandom::Next(), second ) << name;

        // Even a refused recording takes the clock; its first Update gives the clock back, and the
        // global time then equals the real 5000.
        EXPECT_TRUE( player.IsDrivingTheClock() ) << "taken over all the same";
        player.Update();
        EXPECT_FALSE( player.IsDrivingTheClock() ) << name;
        EXPECT_EQ( CGlobalTimer::GetTime(), 5000u ) << name;
    }
}

TEST_F( PlaybackMouse, ASeedLineWithoutANumberSeedsZero )
{
    // "seed" is not a number, so the seed is 0, and the event line after it is still read.
    WriteDocument( "noseed.txt", "seed\n10 md 1\n" );
    const double zero = FirstDrawWithSeed( 0 );
    ceng::LGMRandom::SetSeed( 5 );
    CPlaybackMouse player( "noseed.txt" );
    EXPECT_EQ( ceng::LGMRandom::Next(), zero );
    EXPECT_EQ( player.GetPendingEvents().size(), 1u );
}

TEST_F( PlaybackMouse, DestroyingThePlayerEarlyGivesTheClockBack )
{
    // The release at 900000 keeps the player running past every time the test sets.
    WriteDocument( "long.txt", "1\n100 md 1\n900000 mu 1\n" );
    myClock.Set( 2000 );
    {
        CPlaybackMouse player( "long.txt" );
        player.Update();
        // The first Update stops the clock at 100, and the second delivers the press; with the
        // next event far off, the clock then follows real time to 2000.
        player.Update();
        EXPECT_EQ( CGlobalTimer::GetTime(), 2000u );
        myClock.Set( 3000 );
        player.Update();
        EXPECT_EQ( CGlobalTimer::GetTime(), 3000u );
        EXPECT_TRUE( player.IsDrivingTheClock() );
    }
    // The clock was given back when the player was destroyed, so it now runs on real time: 3000 +
    // 250.
    myClock.Advance( 250 );
    EXPECT_EQ( CGlobalTimer::GetTime(), 3250u ) << "the clock runs on real time";
}

TEST_F( PlaybackMouse, LeavesAClockSourceInstalledByOthersAlone )
{
    WriteDocument( "long.txt", "1\n900000 mu 1\n" );
    auto player = std::make_unique<CPlaybackMouse>( "long.txt" );
    // This clock is made after the player, and the player's reset must leave it as the source, so
    // the time reads its 77.
    testsupport::CFakeClock other( 77 );
    player.reset();
    EXPECT_EQ( CGlobalTimer::GetTime(), 77u );
}

// Ends the playback from inside a delivered event, as a console line run by a clicked
// button could.
class CStopper : public ceng::IMouseListener
{
public:
    // Keeps a reference to the owning pointer so a delivered press can reset it.
    explicit CStopper( std::unique_ptr<CPlaybackMouse>& player ) : myPlayer( player )
    {
        ceng::CEventBridge::GetSingletonPtr()->AddMouseListener( this );
    }
    void MouseMove( int, int ) override {}
    void MouseButtonDown( unsigned int ) override { myPlayer.reset(); }
    void MouseButtonUp( unsigned int ) override {}

private:
    std::unique_ptr<CPlaybackMouse>& myPlayer;
};

TEST_F( PlaybackMouse, APlayerDestroyedByAnEventItDeliversStopsAtOnce )
{
    WriteDocument( "stop.txt", "1\n100 mm 1 1\n100 md 1\n100 mu 1\n" );
    auto player = std::make_unique<CPlaybackMouse>( "stop.txt" );
    CStopper stopper( player );
    CHeard heard;
    // A raw pointer keeps the second call possible, because that Update destroys the player while
    // delivering the press.
    CPlaybackMouse* running = player.get();
    running->Update();
    running->Update();
    EXPECT_EQ( player, nullptr );
    EXPECT_EQ( heard.events.size(), 2u ) << "nothing after the press";
    // The destroyed player handed the clock back, so the global time is the real 1000.
    EXPECT_EQ( CGlobalTimer::GetTime(), 1000u );
}

TEST_F( PlaybackMouse, PlaysBackWhatWasRecorded )
{
    {
        // The recording starts at global time 1000: the move lands at 1000, the press at 1040 and
        // the release at 1042.
        ceng::CRecordMouse recorder( "round.txt" );
        ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();
        bridge->MouseMove( -3, 4, 0, 0 );
        myClock.Advance( 40 );
        bridge->MouseButtonDown( 4 );
        myClock.Advance( 2 );
        bridge->MouseButtonUp( 4 );
    }
    CHeard heard;
    CPlaybackMouse player( "round.txt" );
    // Real time is 1042. The first Update stops the clock at 1000, the second delivers the move,
    // the third the press and the fourth the release.
    for( int i = 0; i < 4; ++i )
        player.Update();
    EXPECT_EQ( heard.events, ( std::vector<std::string>{ "1000 mm -3 4", "1040 md 4", "1042 mu 4" } ) );
}

TEST_F( PlaybackMouse, ARecordedDragMovesTheSpriteTheSameWayAndTheClockRunsAfterwards )
{
    ceng::CMouse::GetSingletonPtr();
    ceng::CSprite sprite;
    sprite.SetRect( ceng::CRect<int>( 100, 100, 50, 20 ) );
    ceng::p2gui::CGuiElement handle( &sprite );
    ceng::CEventBridge* bridge = ceng::CEventBridge::GetSingletonPtr();

    struct Move { unsigned int atMs; int x; int y; };
    // The press at (110, 105) lands inside the sprite. The last move drags it to 100 + (60 - 110)
    // = 50 and 100 + (20 - 105) = 15.
    const Move drag[] = { { 2000, 110, 105 }, { 2300, 150, 130 }, { 2350, 200, 160 }, { 2600, 60, 20 } };
    std::vector<ceng::CPoint<int> > recorded;
    {
        ceng::CRecordMouse recorder( "drag.txt" );
        for( const Move& move : drag )
        {
            myClock.Set( move.atMs );
            bridge->MouseMove( move.x, move.y, 0, 0 );
            if( move.atMs == 2000 )
                bridge->MouseButtonDown( 1 );
            recorded.push_back( ceng::CPoint<int>( sprite.GetX(), sprite.GetY() ) );
        }
        bridge->MouseButtonUp( 1 );
    }
    EXPECT_EQ( recorded.back(), ceng::CPoint<int>( 50, 15 ) );

    // The sprite and the pointer are put elsewhere, and real time 10000 lies past every recorded
    // time, so playback alone has to reproduce the drag.
    sprite.MoveTo( 100, 100 );
    bridge->MouseMove( 400, 300, 0, 0 );
    myClock.Set( 10000 );
    CPlaybackMouse player( "drag.txt" );
    // The sprite's place after each pass that delivered something.
    std::vector<ceng::CPoint<int> > played;
    // A position is kept only for passes that delivered something. The move and the press at 2000
    // arrive together, as do the move and the release at 2600, so there are four entries, matching
    // one per recorded move.
    while( !player.GetPendingEvents().empty() )
    {
        const size_t before = player.GetPendingEvents().size();
        player.Update();
        if( player.GetPendingEvents().size() < before )
            played.push_back( ceng::CPoint<int>( sprite.GetX(), sprite.GetY() ) );
    }
    EXPECT_EQ( played, recorded );

    // After the last event the clock is given back and reads the real 10000.
    EXPECT_FALSE( player.IsDrivingTheClock() );
    EXPECT_EQ( CGlobalTimer::GetTime(), 10000u );
    myClock.Advance( 16 );
    EXPECT_EQ( CGlobalTimer::GetTime(), 10016u );
}

} // namespace
