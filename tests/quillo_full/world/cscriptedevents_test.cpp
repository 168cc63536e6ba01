#include "quillo_full/world/cscriptedevents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/commands/consolecommand.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cscriptedcollisions.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/script_fixture.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::math::CVector2;
using quillo::CScriptedEvents;
using Calls = std::vector<std::string>;

namespace {

// Scripts call "Probe(name)" on the application console, so the probe shows what ran when.
class ScriptedEvents : public scripttest::ScriptFixture
{
protected:
    CScriptedEvents events;

    static std::string ProbeLine( const std::string& name ) { return "Probe(\"" + name + "\")"; }
};

// An "Events" element read from XML text.
void LoadEvents( CScriptedEvents& events, const std::string& xml )
{
    ceng::XmlLoadFromMemory( events, xml, "Events" );
}

} // namespace

TEST_F( ScriptedEvents, ATimeoutOf1000MsRunsInThe59thStepAt1003 )
{
    events.StartTimeout( ProbeLine( "late" ), 1000 );
    int steps = 0;
    while( probe.calls.empty() && steps < 100 )
    {
        events.Update( 17 );
        ++steps;
    }
    EXPECT_EQ( steps, 59 );
    EXPECT_EQ( events.GetTime(), 1003u );
    EXPECT_TRUE( events.GetTimedScripts().empty() );
}

TEST_F( ScriptedEvents, ScriptsDueTogetherRunInQueueOrderAndEarlierOnesFirst )
{
    events.StartTimeout( ProbeLine( "a" ), 34 );
    events.StartTimeout( ProbeLine( "b" ), 34 );
    events.StartTimeout( ProbeLine( "early" ), 17 );
    events.StartTimeout( ProbeLine( "c" ), 34 );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "early" } ) );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "early", "a", "b", "c" } ) );
}

TEST_F( ScriptedEvents, AScriptDueNowThatAScriptQueuesRunsInTheSameUpdate )
{
    // The task's own events, which the timer commands reach.
    Events().Update( 17 );
    Events().StartTimeout( "Probe(first); SetTimeAt(\"Probe(inner)\", 34)", 17 );
    Events().StartTimeout( ProbeLine( "second" ), 17 );
    Events().Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "first", "second", "inner" } ) );
    EXPECT_TRUE( Events().GetTimedScripts().empty() );
}

TEST_F( ScriptedEvents, SetTimeAtRunsAtItsTimeAndDropsTimesPassed )
{
    events.Update( 34 );
    events.SetTimeAt( ProbeLine( "now" ), 34 );
    events.SetTimeAt( ProbeLine( "passed" ), 33 );
    events.SetTimeAt( ProbeLine( "at 51" ), 51 );
    EXPECT_EQ( events.GetTimedScripts().size(), 2u );
    events.Update( 0 );
    EXPECT_EQ( probe.calls, ( Calls{ "now" } ) );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "now", "at 51" } ) );

    // Clearing the queue keeps the clock: a small time is then already passed.
    events.SetTimeAt( ProbeLine( "later" ), 1000 );
    events.ClearTimed();
    EXPECT_EQ( events.GetTime(), 51u );
    events.SetTimeAt( ProbeLine( "small" ), 20 );
    EXPECT_TRUE( events.GetTimedScripts().empty() );

    events.Clear();
    EXPECT_EQ( events.GetTime(), 0u );
}

// A level queueing scripts without end: the queue stops at its bound with one warning, keeps
// its order, and takes scripts again once it has been emptied.
TEST_F( ScriptedEvents, TheQueueIsBoundedAndKeepsItsOrder )
{
    testsupport::CLogCapture log;
    for( size_t i = 0; i < quillo::max_timed_scripts + 5; ++i )
        events.StartTimeout( ProbeLine( std::to_string( i ) ), static_cast<unsigned int>( 100 - i % 3 ) );
    EXPECT_EQ( events.GetTimedScripts().size(), quillo::max_timed_scripts );
    int warnings = 0;
    for( const std::string& line : log.lines )
        warnings += line.find( "[WARNING] Level scripts: 10000 timed scripts are queued, the most a level may have; "
                               "\"Probe(\\x2210000\\x22)\" and the timed scripts after it are not queued." ) != std::string::npos;
    EXPECT_EQ( warnings, 1 );
    events.Update( 98 );
    ASSERT_EQ( probe.calls.size(), quillo::max_timed_scripts / 3 ) << "those due at 98: every third";
    EXPECT_EQ( probe.calls[ 0 ], "2" );
    EXPECT_EQ( probe.calls[ 1 ], "5" ) << "scripts due together run in the order they were queued";

    events.ClearTimed();
    events.StartTimeout( ProbeLine( "again" ), 1 );
    EXPECT_EQ( events.GetTimedScripts().size(), 1u );
}

// Lines as long as a line may be fill the queue's characters long before its count: it stops
// at its bound in all with one warning, and takes a line again once one has run.
TEST_F( ScriptedEvents, TheQueuedLinesAreBoundedInAllWithOneWarning )
{
    const std::string longest = ProbeLine( "x" ) + std::string( quillo::max_timed_line_chars - 10, ' ' );
    ASSERT_EQ( longest.size(), quillo::max_timed_line_chars );
    const size_t fit = quillo::max_timed_chars / quillo::max_timed_line_chars;
    testsupport::CLogCapture log;
    size_t queued = 0;
    for( size_t i = 0; i < 5 * fit; ++i )
        queued += events.StartTimeout( longest, static_cast<unsigned int>( 17 + i ) ) ? 1 : 0;
    EXPECT_EQ( queued, fit );
    EXPECT_EQ( events.GetTimedScripts().size(), fit );
    int warnings = 0;
    for( const std::string& line : log.lines )
        warnings += line.find( "[WARNING] Level scripts: the queued timed scripts' lines hold 2000000 characters, at "
                               "most 2000000 in all; \"Probe(\\x22x\\x22)" ) != std::string::npos;
    EXPECT_EQ( warnings, 1 );
    EXPECT_EQ( log.lines.size(), 1u );

    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "x" } ) );
    EXPECT_TRUE( events.StartTimeout( longest, 5000 ) ) << "the line run gave its room back";
    EXPECT_FALSE( events.StartTimeout( longest, 5000 ) );
    EXPECT_EQ( log.lines.size(), 1u ) << "told once until the queue is emptied";
    events.ClearTimed();
    EXPECT_TRUE( events.StartTimeout( longest, 5000 ) );
}

TEST_F( ScriptedEvents, ARepeatingScriptRunsAgainAPeriodAfterEachRunUntilItsQueueOrBodyGoes )
{
    // 3000 ms from a run at 17 ms is due at 3017, reached in the 177th step after it.
    events.StartTimeout( ProbeLine( "tick" ), 17, 3000 );
    std::vector<int> steps;
    for( int step = 1; step <= 400; ++step )
    {
        events.Update( 17 );
        if( !probe.calls.empty() )
            steps.push_back( step );
        probe.calls.clear();
    }
    EXPECT_EQ( steps, ( std::vector<int>{ 1, 178, 355 } ) );
    ASSERT_EQ( events.GetTimedScripts().size(), 1u ) << "queued again each time";
    EXPECT_EQ( events.GetTimedScripts().begin()->second.everyMs, 3000u );

    // The repeat stays its body's.
    int body = 0;
    CScriptedEvents::myTimeoutPhysicsBody = &body;
    events.StartTimeout( ProbeLine( "body" ), 17, 17 );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
    events.Update( 17 );
    events.ClearScriptsForBody( &body );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "body" } ) );

    // A repeating script that empties the queue stops itself too.
    Events().StartTimeout( "Probe(last); ClearTimed()", 17, 17 );
    Events().Update( 17 );
    Events().Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "body", "last" } ) );
    EXPECT_TRUE( Events().GetTimedScripts().empty() );
}

// The clock stops at its end and nothing falls due beyond it: a due time that wrapped round
// below the clock would be due at once, and a repeat of it again, for ever.
TEST_F( ScriptedEvents, NothingFallsDueBeyondTheEndOfTheClock )
{
    const unsigned int end = quillo::script_clock_end_ms;
    events.Update( end - 40 );
    EXPECT_FALSE( events.StartTimeout( ProbeLine( "late" ), 41 ) );
    EXPECT_FALSE( events.StartTimeout( ProbeLine( "huge" ), end ) );
    EXPECT_FALSE( events.StartTimeout( ProbeLine( "repeat too long" ), 0, 41 ) );
    EXPECT_FALSE( events.SetTimeAt( ProbeLine( "repeat past the end" ), end - 1, 2 ) );
    EXPECT_TRUE( events.GetTimedScripts().empty() );

    // The last moment itself is on the clock; a repeat runs while its next run still is.
    EXPECT_TRUE( events.SetTimeAt( ProbeLine( "at the end" ), end ) );
    EXPECT_TRUE( events.StartTimeout( ProbeLine( "tick" ), 0, 17 ) );
    events.Update( 17 );
    events.Update( 17 );
    events.Update( 17 );
    EXPECT_EQ( events.GetTime(), end ) << "the clock stops at its end";
    EXPECT_EQ( probe.calls, ( Calls{ "tick", "tick", "at the end" } ) );
    EXPECT_TRUE( events.GetTimedScripts().empty() ) << "the repeat due past the end was not queued";
    events.Update( 17 );
    EXPECT_EQ( probe.calls.size(), 3u );
}

TEST_F( ScriptedEvents, FitsOnClockTakesTimesOfAnySize )
{
    const double end = quillo::script_clock_end_ms;
    const struct
    {
        double dueMs;
        double everyMs;
        bool fits;
    } cases[] = {
        { 0, 0, true },          { end, 0, true },          { end + 1, 0, false },  { 1e300, 0, false },
        { 100, end - 100, true }, { 100, end - 99, false }, { end, -5, true },      { -1e300, 0, true },
    };
    for( const auto& c : cases )
        EXPECT_EQ( CScriptedEvents::FitsOnClock( c.dueMs, c.everyMs ), c.fits ) << c.dueMs << " every " << c.everyMs;
}

// A repeating script's fault is told once a level, naming the level; a new level tells it again.
TEST_F( ScriptedEvents, AWarningIsGivenOnceALevelNamingTheLevel )
{
    testsupport::CLogCapture log;
    events.SetLevelName( "levels/mine.xml" );
    events.WarnOnce( "SetTimeout(x): refused" );
    events.WarnOnce( "SetTimeout(x): refused" );
    events.WarnOnce( "SetTimeAt(y): refused" );
    events.Clear();
    EXPECT_EQ( events.GetLevelName(), "" );
    events.WarnOnce( "SetTimeout(x): refused" );
    const std::vector<std::string> expected = { "[WARNING] Level \"levels/mine.xml\": SetTimeout(x): refused.",
                                                "[WARNING] Level \"levels/mine.xml\": SetTimeAt(y): refused.",
                                                "[WARNING] Level: SetTimeout(x): refused." };
    ASSERT_EQ( log.lines.size(), expected.size() );
    for( size_t i = 0; i < expected.size(); ++i )
        EXPECT_EQ( log.lines[ i ].find( expected[ i ] ), 0u ) << log.lines[ i ];
}

TEST_F( ScriptedEvents, ScriptsQueuedForABodyGoWithIt )
{
    int body = 0;
    CScriptedEvents::myTimeoutPhysicsBody = &body;
    events.StartTimeout( ProbeLine( "body" ), 10 );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
    events.StartTimeout( ProbeLine( "level" ), 10 );
    ASSERT_EQ( events.GetTimedScripts().begin()->second.body, &body );

    events.ClearScriptsForBody( &body );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "level" } ) );

    // A body's script that has run leaves the others' still tied to their bodies.
    int other = 0;
    CScriptedEvents::myTimeoutPhysicsBody = &body;
    events.StartTimeout( ProbeLine( "ran" ), 10 );
    CScriptedEvents::myTimeoutPhysicsBody = &other;
    events.StartTimeout( ProbeLine( "other" ), 100 );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
    events.Update( 17 );
    events.ClearScriptsForBody( &body );
    events.ClearScriptsForBody( &other );
    events.Update( 200 );
    EXPECT_EQ( probe.calls, ( Calls{ "level", "ran" } ) );
    EXPECT_TRUE( events.GetTimedScripts().empty() );

    // Bodies' scripts due at one time: a body going away takes its own, the rest keep their
    // order; once the queue is emptied a body finds nothing of its own left.
    int bodies[ 3 ] = {};
    for( int round = 0; round < 2; ++round )
        for( int i = 0; i < 3; ++i )
        {
            CScriptedEvents::myTimeoutPhysicsBody = &bodies[ i ];
            events.StartTimeout( ProbeLine( std::to_string( i ) + "/" + std::to_string( round ) ), 10 );
        }
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
    events.ClearScriptsForBody( &bodies[ 1 ] );
    events.ClearScriptsForBody( &bodies[ 1 ] );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "level", "ran", "0/0", "2/0", "0/1", "2/1" } ) );
    CScriptedEvents::myTimeoutPhysicsBody = &bodies[ 0 ];
    events.StartTimeout( ProbeLine( "emptied" ), 10 );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
    events.ClearTimed();
    events.ClearScriptsForBody( &bodies[ 0 ] );
    events.StartTimeout( ProbeLine( "after" ), 10 );
    events.ClearScriptsForBody( &bodies[ 0 ] );
    events.Update( 17 );
    EXPECT_EQ( probe.calls.back(), "after" );
}

TEST_F( ScriptedEvents, EventScriptsRunOnStartUpAndOnDrawing )
{
    LoadEvents( events,
                "<Events>"
                "<OnEvent event=\"event_startup\"><ExecuteScript>Probe(\"start\")</ExecuteScript></OnEvent>"
                "<OnEvent event=\"event_drawanobject\"><ExecuteScript>Probe(\"drawn\")</ExecuteScript></OnEvent>"
                "<OnEvent event=\"event_levelend\"><ExecuteScript>Probe(\"end\")</ExecuteScript></OnEvent>"
                "</Events>" );
    events.OnStartUp();
    events.OnDrawAnObject( 7 );
    events.OnDrawAnObject( 0 );
    EXPECT_EQ( probe.calls, ( Calls{ "start", "drawn", "drawn" } ) );

    // Cleared before it runs, the start-up script runs an empty line.
    events.ClearScriptForEvent( "event_startup" );
    events.ClearScriptForEvent( "no_such_event" );
    events.OnStartUp();
    EXPECT_EQ( probe.calls.size(), 3u );
    EXPECT_EQ( events.GetEventScripts().at( CScriptedEvents::event_startup ), "" );
    EXPECT_EQ( events.GetEventScripts().size(), 3u );
}

TEST_F( ScriptedEvents, ALevelsScriptsReachOnlyTheLevelsCommands )
{
    // Stand-ins for what the application console offers the player and the developer.
    scripttest::CProbeCommand reached;
    for( const char* name : { "quit", "load", "bind" } )
        AppConsole()->AddCommand( name, &reached );
    LoadEvents( events,
                "<Events>"
                "<OnEvent event=\"event_startup\"><ExecuteScript>quit(); load(\"/etc/passwd\"); "
                "Game::RecordingStart(spy); SetTimeout(\"bind(a, 1); Probe(later)\", 17); Probe(start)"
                "</ExecuteScript></OnEvent>"
                "<OnEvent event=\"event_drawanobject\"><ExecuteScript>Game::DebugLoadShape(x.xml); Probe(drawn)"
                "</ExecuteScript></OnEvent>"
                "</Events>" );
    testsupport::CLogCapture log;
    events.OnStartUp();
    events.OnDrawAnObject( 0 );
    Events().Update( 17 ); // the timers queue on the task's own events
    EXPECT_EQ( probe.calls, ( Calls{ "start", "drawn", "later" } ) ) << "the level's own lines run on";
    EXPECT_TRUE( reached.calls.empty() ) << "nothing outside the level ran";
    EXPECT_EQ( gameplay.calls, ( std::vector<std::string>{} ) ) << "no recording was attached";
    for( const char* name : { "quit", "load", "RecordingStart", "DebugLoadShape", "bind" } )
        EXPECT_TRUE( log.Contains( std::string( "[WARNING] A level's script asked for the command \"" ) + name + "\"" ) )
            << name;
    for( const char* name : { "quit", "load", "bind" } )
        AppConsole()->RemoveCommand( name );
}

TEST_F( ScriptedEvents, ReadingKeepsTheFirstScriptOfAnEventAndUnknownNamesAsNone )
{
    LoadEvents( events,
                "<Events>"
                "<OnEvent event=\"event_startup\"><ExecuteScript>first</ExecuteScript></OnEvent>"
                "<OnEvent event=\"event_startup\"><ExecuteScript>second</ExecuteScript></OnEvent>"
                "<OnEvent event=\"event_typo\"><ExecuteScript>odd</ExecuteScript></OnEvent>"
                "<OnEvent><ExecuteScript>unnamed</ExecuteScript></OnEvent>"
                "<Other event=\"event_drawanobject\"><ExecuteScript>skipped</ExecuteScript></Other>"
                "<OnEvent event=\"event_drawanobject\"/>"
                "</Events>" );
    const std::map<int, std::string> expected = {
        { CScriptedEvents::event_none, "odd" },
        { CScriptedEvents::event_startup, "first" },
        { CScriptedEvents::event_drawanobject, "" },
    };
    EXPECT_EQ( events.GetEventScripts(), expected );

    // A type-0 script never runs and is written back without a name.
    std::unique_ptr<ceng::CXmlNode> root( ceng::XmlSaveToMemory( events, "Events" ) );
    ASSERT_EQ( root->GetChildCount(), 3 );
    EXPECT_EQ( root->GetChild( 0 )->GetAttributeValue( "event" ).GetValue(), "" );
    EXPECT_EQ( root->GetChild( 1 )->GetAttributeValue( "event" ).GetValue(), "event_startup" );
    EXPECT_EQ( root->GetChild( 2 )->GetAttributeValue( "event" ).GetValue(), "event_drawanobject" );

    CScriptedEvents again;
    ceng::XmlLoadFromMemory( again, root.get(), "Events" );
    EXPECT_EQ( again.GetEventScripts(), expected );
}

TEST_F( ScriptedEvents, ReadingReplacesTheScriptsButNotTheQueueOrClock )
{
    events.Update( 17 );
    events.StartTimeout( ProbeLine( "queued" ), 100 );
    LoadEvents( events, "<Events><OnEvent event=\"event_startup\"><ExecuteScript>a</ExecuteScript></OnEvent></Events>" );
    LoadEvents( events, "<Events/>" );
    EXPECT_TRUE( events.GetEventScripts().empty() );
    EXPECT_EQ( events.GetTimedScripts().size(), 1u );
    EXPECT_EQ( events.GetTime(), 17u );
}

TEST_F( ScriptedEvents, TheSoakTestQueuesARecordingStrokesAndLevelChanges )
{
    bool& soak = quillo::CGlobalOptions::GetSingletonPtr()->debug->runAutomatedTests;
    soak = true;
    events.OnStartUp();
    soak = false;

    const auto& queue = events.GetTimedScripts();
    ASSERT_GE( queue.size(), 3u );
    EXPECT_EQ( queue.begin()->second.script, "Game::RecordingStart(debug)" );
    EXPECT_EQ( queue.begin()->second.time, 0u );
    int strokes = 0;
    int levelChanges = 0;
    for( const auto& due : queue )
    {
        const CScriptedEvents::TimeoutElements& entry = due.second;
        if( entry.script.rfind( "Game::DebugLoadShape(temp/debug/mouse_path_", 0 ) == 0 )
        {
            ++strokes;
            EXPECT_LE( entry.time, 30u * 20u * 200u );
        }
        else if( entry.script == "Game::LoadNextLevel()" || entry.script == "Game::Reset()" )
        {
            ++levelChanges;
            EXPECT_GE( entry.time, 1000u );
            EXPECT_LE( entry.time, 35000u );
        }
    }
    EXPECT_GE( strokes, 1 );
    EXPECT_LE( strokes, 100 );
    EXPECT_TRUE( levelChanges == 2 || levelChanges == 3 );

    // The soak test is the game's own tool: its lines reach the whole game, not only what a
    // level may use.
    for( const auto& due : queue )
        EXPECT_TRUE( due.second.fromGame ) << due.second.script;
    std::vector<std::string> reachedGame;
    scripttest::CGameTaskStandIn::target = [&reachedGame]( const std::string& line ) { reachedGame.push_back( line ); };
    events.Update( 0 );
    EXPECT_EQ( reachedGame, ( std::vector<std::string>{ "RecordingStart(debug)" } ) );
}

namespace {

// Notes the step and the line of each call of a level's command, then lets the game's own
// command act; the game's command is back in place when the noting ends.
class CNotedCommand : public ceng::CConsoleCommand
{
public:
    CNotedCommand( const std::string& name, const int& step, Calls& notes ) :
        myName( name ),
        myStep( step ),
        myNotes( notes ),
        myCommand( quillo::CLevelConsole::GetSingletonPtr()->GetCCommand( name ) )
    {
        quillo::CLevelConsole::GetSingletonPtr()->AddCommand( myName, this );
    }
    ~CNotedCommand() override { quillo::CLevelConsole::GetSingletonPtr()->AddCommand( myName, myCommand ); }
    CNotedCommand( const CNotedCommand& ) = delete;
    CNotedCommand& operator=( const CNotedCommand& ) = delete;

    std::string Execute() override { return Execute( nullptr ); }
    std::string Execute( ceng::CParameterList* params ) override
    {
        std::string line = "step " + std::to_string( myStep ) + ": " + myName + "(";
        for( size_t i = 0; params && i < params->size(); ++i )
            line += ( i ? ", " : "" ) + params->GetStr( static_cast<int>( i ) );
        myNotes.push_back( line + ")" );
        return params ? myCommand->Execute( params ) : myCommand->Execute();
    }

private:
    std::string myName;
    const int& myStep;
    Calls& myNotes;
    ceng::CConsoleCommand* myCommand;
};

// The game's levels with periodic scripts: vents' blasts, lifts and ferries.
class LevelClocks : public scripttest::ScriptFixture
{
protected:
    // Plays the level for the steps, noting each blast, move and cue of its scripts. With
    // dropAt above 0, a double tap at step 30 and a large drawn box dropped at step dropAt
    // come down on each place where one of its clocks stood in earlier editions: an unseen
    // weight from y = 0 to 1 m on an unseen switch, the first at x = 21 m and each next 3 m
    // further right.
    Calls Play( const std::string& level, int steps, int clocks, int dropAt )
    {
        Calls notes;
        int step = 0;
        const CNotedCommand blasts( "PhysicsAddExplosion", step, notes );
        const CNotedCommand moves( "PhysicsSetProperty", step, notes );
        const CNotedCommand cues( "BackgroundShowElement", step, notes );
        EXPECT_TRUE( task.LoadFromFile( "data/levels/" + level + ".xml", false ) ) << level;
        Events().OnStartUp();
        for( step = 1; step <= steps; ++step )
        {
            Step();
            for( int n = 1; dropAt > 0 && n <= clocks; ++n )
            {
                const float x = 18.0f + 3.0f * static_cast<float>( n );
                if( step == 30 )
                    task.RemoveObject( CVector2<float>( x, 0.5f ) );
                if( step == dropAt )
                {
                    EXPECT_NE( task.AddObject( CVector2<float>( x, -1.2f ), 0.0f, CVector2<float>( 4.0f, 2.0f ),
                                               quillo::CShape::type_box, ceng::CSmartPtr<ceng::CSprite>(), 0, true,
                                               false ),
                               nullptr );
                }
            }
        }
        return notes;
    }
};

} // namespace

TEST_F( LevelClocks, ABodyOrADoubleTapWhereTheClocksStoodChangesNoBlastLiftOrFerry )
{
    const struct
    {
        const char* level;
        int clocks;
        // The longest period of its scripts (ms): the play lasts two of them.
        int periodMs;
        const char* what;
    } cases[] = {
        { "level23", 1, 3000, "vent" },           { "level24", 1, 7166, "lift" },
        { "level27", 1, 8000, "vent" },           { "level29", 2, 3000, "two vents" },
        { "level30", 1, 3000, "vent" },           { "level33", 1, 8000, "lift" },
        { "level35", 2, 8000, "lift and vent" },  { "level39", 1, 13900, "ferry" },
        { "level41", 3, 4000, "three vents" },    { "level43", 2, 9000, "lift and vent" },
        { "level44", 1, 13500, "ferry" },         { "level46", 1, 9000, "lift" },
        { "level47", 2, 8000, "lift and vent" },  { "level48", 2, 3000, "two vents" },
    };
    for( const auto& c : cases )
    {
        // The box comes after every clock's second run was due, and lands before the play
        // ends.
        const int steps = 2 * c.periodMs / 17 + 60;
        const Calls alone = Play( c.level, steps, c.clocks, 0 );
        const Calls reached = Play( c.level, steps, c.clocks, 30 + c.periodMs / 17 );
        EXPECT_EQ( reached, alone ) << c.level << ", " << c.what;
        // The scripts ran on past their longest period.
        ASSERT_FALSE( alone.empty() ) << c.level;
        EXPECT_GT( std::stoi( alone.back().substr( 5 ) ), c.periodMs / 17 ) << c.level << ": " << alone.back();
    }
}

// The game's own levels stay far inside the bound on a step's calls, their commands' work
// counted: their busiest step, a start-up script, makes a few hundred of the 8,000. And far
// inside the live sprites a level may keep.
TEST_F( LevelClocks, NoLevelOfTheGameComesNearTheCallsAStepMayMake )
{
    const int steps = 300;
    size_t busiest = 0;
    std::string where;
    size_t mostSprites = 0;
    std::string whereSprites;
    const auto note = [&]( const std::string& level, int step ) {
        const size_t calls = quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls();
        if( calls > busiest )
        {
            busiest = calls;
            where = level + ", step " + std::to_string( step );
        }
        const size_t sprites = quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites();
        if( sprites > mostSprites )
        {
            mostSprites = sprites;
            whereSprites = level + ", step " + std::to_string( step );
        }
    };
    for( int i = 1; i <= 50; ++i )
    {
        const std::string level = std::string( i < 10 ? "level0" : "level" ) + std::to_string( i );
        ASSERT_TRUE( task.LoadFromFile( "data/levels/" + level + ".xml", false ) ) << level;
        Events().OnStartUp();
        note( level, 0 );
        for( int step = 1; step <= steps; ++step )
        {
            Step();
            note( level, step );
        }
        EXPECT_FALSE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() ) << level;
    }
    RecordProperty( "busiest_step_calls", static_cast<int>( busiest ) );
    RecordProperty( "busiest_step", where );
    EXPECT_LT( busiest, quillo::max_script_calls_per_step / 10 ) << where;
    RecordProperty( "most_live_sprites", static_cast<int>( mostSprites ) );
    RecordProperty( "most_live_sprites_at", whereSprites );
    EXPECT_LT( mostSprites, quillo::max_level_sprites / 10 ) << whereSprites;
}

namespace {

// Lines of the log that contain the text.
int CountLines( const testsupport::CLogCapture& log, const std::string& text )
{
    int count = 0;
    for( const std::string& line : log.lines )
        count += line.find( text ) != std::string::npos;
    return count;
}

std::string Repeat( const std::string& piece, int times )
{
    std::string text;
    for( int i = 0; i < times; ++i )
        text += piece;
    return text;
}

const std::string stopped = "; the level's scripts are stopped and it plays on without them.";

} // namespace

// A step's calls are bounded, its timers' and collision scripts' together: a timer line
// "Probe(1)" makes two (the line and its argument), so 4,000 of them due together are the
// bound. One call past it stops the level's scripts: the call itself runs nothing, one
// warning names the level, the queue empties, and nothing of the level's runs any more until
// the next level.
TEST_F( ScriptedEvents, PastTheCallsOfAStepTheLevelsScriptsStopWithOneWarning )
{
    const std::string why = "[WARNING] Level \"levels/busy.xml\": its scripts made more than 8000 console calls in "
                            "one step of 17 ms" +
                            stopped;
    const size_t atBound = quillo::max_script_calls_per_step / 2;
    const struct
    {
        const char* what;
        size_t timers;
        std::string line;
        // Probe calls made in the first step.
        size_t ran;
        bool stops;
    } cases[] = {
        { "at the bound", atBound, ProbeLine( "1" ), atBound, false },
        { "one call past it", atBound + 1, ProbeLine( "1" ), atBound, true },
        // About 420 calls a line (1, 18 for its 1,800 characters, 2 a command): the 20th stops.
        { "lines of many commands", 30, Repeat( "Probe(1);", 200 ), 0, true },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        events.Clear();
        events.SetLevelName( "levels/busy.xml" );
        probe.calls.clear();
        for( size_t i = 0; i < c.timers; ++i )
            ASSERT_TRUE( events.StartTimeout( c.line, 17, 17 ) ) << c.what;
        events.Update( 17 );
        if( c.ran > 0 )
        {
            EXPECT_EQ( probe.calls.size(), c.ran ) << c.what;
        }
        else
        {
            EXPECT_TRUE( probe.calls.size() > 19u * 200u && probe.calls.size() < 20u * 200u ) << probe.calls.size();
        }
        const size_t ran = probe.calls.size();
        EXPECT_EQ( CountLines( log, why ), c.stops ? 1 : 0 ) << c.what;
        EXPECT_EQ( events.GetTimedScripts().empty(), c.stops ) << c.what;
        if( c.stops )
        {
            LevelConsole()->Execute( ProbeLine( "later" ), false );
            EXPECT_EQ( probe.calls.size(), ran ) << c.what << ": stopped lines run nothing";
        }

        // Steps go on; stopped scripts stay stopped, and silent.
        probe.calls.clear();
        events.Update( 17 );
        events.Update( 17 );
        EXPECT_EQ( probe.calls.size(), c.stops ? 0u : 2u * ran ) << c.what;
        EXPECT_EQ( events.StartTimeout( ProbeLine( "new" ), 0 ), !c.stops ) << c.what;
        EXPECT_EQ( CountLines( log, "[WARNING]" ), c.stops ? 1 : 0 ) << c.what;
    }

    // The next level's scripts run again.
    events.Clear();
    probe.calls.clear();
    EXPECT_TRUE( events.StartTimeout( ProbeLine( "next level" ), 17 ) );
    events.Update( 17 );
    EXPECT_EQ( probe.calls, ( Calls{ "next level" } ) );
}

// A timed line is at most 2,000 characters: a longer one stops the level's scripts.
TEST_F( ScriptedEvents, ATimedLineLongerThanItsBoundStopsTheLevelsScripts )
{
    testsupport::CLogCapture log;
    events.SetLevelName( "levels/long.xml" );
    const std::string longest = ProbeLine( "x" ) + std::string( quillo::max_timed_line_chars - 10, ' ' );
    ASSERT_EQ( longest.size(), quillo::max_timed_line_chars );
    EXPECT_TRUE( events.StartTimeout( longest, 17, 17 ) );
    EXPECT_TRUE( log.lines.empty() );
    EXPECT_FALSE( events.SetTimeAt( longest + " ", 34 ) );
    ASSERT_EQ( log.lines.size(), 1u );
    EXPECT_EQ( log.lines[ 0 ].find( "[WARNING] Level \"levels/long.xml\": a timed script's line \"Probe(\\x22x\\x22)" ), 0u )
        << log.lines[ 0 ];
    EXPECT_NE( log.lines[ 0 ].find( "\" is 2001 characters long, more than the 2000 a line may have" + stopped ),
               std::string::npos )
        << log.lines[ 0 ];
    EXPECT_TRUE( events.GetTimedScripts().empty() ) << "the line queued before goes too";
    events.Update( 17 );
    EXPECT_TRUE( probe.calls.empty() );
    EXPECT_EQ( log.lines.size(), 1u );
}

namespace {

// A level of a falling ball, a static slab (id "slab") with the collision scripts given and a
// removable box resting on it; its start-up script is given.
std::string ScriptedLevel( const std::string& startUp, const std::string& collisionEntries )
{
    const std::string slab = "<Body><Position x=\"20\" y=\"5.5\"/><Shapes>" +
                             leveltest::Polygon( { "-5,-0.5", "5,-0.5", "5,0.5", "-5,0.5" }, "<Density>0</Density>" ) +
                             "</Shapes><Gfx><GameSpecificData>slab</GameSpecificData>"
                             "<CollisionListener type=\"scripted\">" +
                             collisionEntries + "</CollisionListener></Gfx></Body>\n";
    return leveltest::Level( "<Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startUp +
                             "</ExecuteScript></OnEvent></Events>\n" +
                             leveltest::World( leveltest::Body( "0", "0", leveltest::Circle( "0.75" ), "da_ball" ) + slab +
                                               leveltest::Body( "20", "4.5", leveltest::Square(), "removeable" ) ) );
}

std::string OnCollision( const std::string& timeOut, const std::string& script )
{
    return "<OnCollision limit_type=\"0\" max_impact=\"0\" min_impact=\"0\" time_out=\"" + timeOut +
           "\"><ExecuteScript>" + script + "</ExecuteScript></OnCollision>";
}

class LevelScriptBounds : public scripttest::ScriptFixture
{
};

} // namespace

// Hostile levels as files: each is loaded and played for a few steps. The warning is there
// once (the script's warnings name the level), the ball falls on (the game runs on), and the
// file is left as it was.
TEST_F( LevelScriptBounds, AHostileLevelsScriptsAreStoppedOrRefusedAndTheGameRunsOn )
{
    testsupport::CTempFolder folder;
    const std::string file = ( folder.Path() / "hostile.xml" ).string();
    const std::string named = "[WARNING] Level \"" + file + "\": ";
    // Far from every body: it pushes nothing.
    const std::string explosion = "Game::PhysicsAddExplosion(50, 50, 1, 1)";
    const std::string property = "Game::PhysicsSetProperty(slab, linearVelocity, 0, 0);";
    const std::string calls = "more than 8000 console calls in one step of 17 ms" + stopped;
    const std::string timeOut = "a collision script's time_out \"";
    // As many entries as a listener reads: its bound is a warning of its own.
    const int listenerEntries = static_cast<int>( quillo::max_listener_entries );
    const std::string badTimeOut = "\" is no whole number of milliseconds from 0 to 4294967295; the script \"Probe(t)\" "
                                   "is left out.";
    const struct
    {
        const char* what;
        std::string level;
        // How the warning begins, and what it says further on.
        std::string from;
        std::string warning;
        // How often the warning is in the log.
        int times;
        // Whether the level's scripts stopped.
        bool stops;
    } cases[] = {
        { "a long timer line", ScriptedLevel( "SetTimeout(\"" + Repeat( explosion + ";", 300 ) + "\", 1, 1)", "" ), named,
          "characters long, more than the 2000 a line may have" + stopped, 1, true },
        { "many commands a step over many timers",
          ScriptedLevel( Repeat( "SetTimeout(\"" + explosion + ";" + explosion + "\", 17, 17);", 1000 ), "" ), named,
          "its scripts made " + calls, 1, true },
        { "collision scripts", ScriptedLevel( "", Repeat( OnCollision( "0", Repeat( property, 20 ) ), listenerEntries ) ), named,
          "its scripts made " + calls, 1, true },
        { "a fractional time", ScriptedLevel( "SetTimeout(\"" + explosion + "\", 16.9999, 0.5)", "" ), named,
          "the time 16.9999 is no whole number of milliseconds; the call is refused.", 1, false },
        { "a fractional period", ScriptedLevel( "SetTimeAt(\"" + explosion + "\", 17, 0.5)", "" ), named,
          "the period 0.5 is no whole number of milliseconds; the call is refused.", 1, false },
        { "a NaN time", ScriptedLevel( "SetTimeout(\"" + explosion + "\", nan)", "" ), named,
          "the time \"nan\" is no number of milliseconds", 1, false },
        { "a negative time_out", ScriptedLevel( "", OnCollision( "-5", "Probe(t)" ) ), named,
          timeOut + "-5" + badTimeOut, 1, false },
        // Repeated identical warnings of one load: told once, then once more with their count.
        { "a repeated warning", ScriptedLevel( "", Repeat( OnCollision( "nan", "Probe(t)" ), listenerEntries ) ), named,
          timeOut + "nan" + badTimeOut, 2, false },
    };
    for( const auto& c : cases )
    {
        folder.Write( "hostile.xml", c.level );
        testsupport::CLogCapture log;
        ASSERT_TRUE( task.LoadFromFile( file, false ) ) << c.what;
        Events().OnStartUp();
        b2Body* ball = task.GetObjectWithId( "da_ball" );
        ASSERT_NE( ball, nullptr ) << c.what;
        const float startY = ball->GetPosition().y;
        for( int step = 0; step < 20; ++step )
            Step();
        EXPECT_EQ( CountLines( log, "[WARNING]" ), c.times ) << c.what << ( log.lines.empty() ? "" : log.lines[ 0 ] );
        EXPECT_EQ( CountLines( log, c.from ), c.times ) << c.what;
        EXPECT_EQ( CountLines( log, c.warning ), c.times ) << c.what;
        if( c.times == 2 )
        {
            EXPECT_EQ( CountLines( log, c.warning + " (" + std::to_string( listenerEntries ) + " times)" ), 1 ) << c.what;
        }
        EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->HasStopped(), c.stops ) << c.what;
        if( c.stops )
        {
            EXPECT_TRUE( Events().GetTimedScripts().empty() ) << c.what;
        }
        EXPECT_TRUE( probe.calls.empty() ) << c.what << ": a refused collision script is left out";
        EXPECT_GT( ball->GetPosition().y, startY + 0.1f ) << c.what << ": the ball falls on";
        EXPECT_EQ( testsupport::ReadText( file ), c.level ) << c.what;
    }
}
