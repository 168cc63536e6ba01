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
#include "quillo_full/script_fixture.h"
#include "support/log_capture.h"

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
                               "\"Probe(\"10000\")\" and the timed scripts after it are not queued." ) != std::string::npos;
    EXPECT_EQ( warnings, 1 );
    events.Update( 98 );
    ASSERT_EQ( probe.calls.size(), quillo::max_timed_scripts / 3 ) << "those due at 98: every third";
    EXPECT_EQ( probe.calls[ 0 ], "2" );
    EXPECT_EQ( probe.calls[ 1 ], "5" ) << "scripts due together run in the order they were queued";

    events.ClearTimed();
    events.StartTimeout( ProbeLine( "again" ), 1 );
    EXPECT_EQ( events.GetTimedScripts().size(), 1u );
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
        { "level27", 1, 4000, "vent" },           { "level29", 2, 3000, "two vents" },
        { "level30", 1, 3000, "vent" },           { "level33", 1, 8000, "lift" },
        { "level35", 2, 8000, "lift and vent" },  { "level39", 1, 13900, "ferry" },
        { "level41", 3, 3000, "three vents" },    { "level43", 2, 8000, "lift and vent" },
        { "level44", 1, 13500, "ferry" },         { "level45", 1, 4000, "vent" },
        { "level46", 1, 9000, "lift" },           { "level47", 2, 8000, "lift and vent" },
        { "level48", 2, 3000, "two vents" },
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
