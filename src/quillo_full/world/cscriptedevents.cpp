/*
 * Runs a level's console scripts: one script per named event, plus a queue of timed scripts due on
 * a simulated millisecond clock. Queue checks every new timed script against the stopped flag, the
 * line length, the clock's end and the count and character bounds before Insert adds it to the
 * multimap. Insert also records the entry in a per-body set, so that ClearScriptsForBody can drop
 * a body's entries directly. Update advances the clock and runs due entries earliest first,
 * re-queueing repeating entries before they run. Once StopScripts or the level console's call
 * bound stops the scripts, they stay stopped until Clear.
 */
#include "quillo_full/world/cscriptedevents.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelconsole.h"

namespace quillo {

namespace {

// Indexed by EventType value, so index 0 is event_none's empty name and event_count is the array's
// length.
const char* const event_names[] = { "", "event_startup", "event_levelend", "event_drawanobject" };
const int event_count = 4;

// The soak test is the game's own developer tool and drives the whole game; every other
// script is the level's and runs where only a level's commands are.
void RunScript( const std::string& line, bool fromGame )
{
    // The CGameScope object lives until the end of this block, so the application console's
    // Execute runs inside it.
    if( fromGame )
    {
        const CLevelConsole::CGameScope game;
        ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
    }
    else
        CLevelConsole::GetSingletonPtr()->Run( line );
}

// One "OnEvent" element of a level's events.
struct COnEvent
{
    std::string name;
    std::string script;

    void Serialize( ceng::CXmlFileSys* fs )
    {
        ceng::XmlBindAttribute( fs, "event", name );
        ceng::XmlBindChild( fs, "ExecuteScript", script );
    }
};

// A random time (ms) of the soak test's level changes and resets.
unsigned int SoakLevelTime( int offsetMs )
{
    // A whole number of seconds plus the offset; for example, a Random result of 7 with offset
    // 15000 gives 22000 ms.
    return static_cast<unsigned int>( ceng::Random( 1, 20 ) * 1000 + offsetMs );
}

} // namespace

// Shared by every instance; null means newly queued scripts are tied to no body.
void* CScriptedEvents::myTimeoutPhysicsBody = nullptr;

CScriptedEvents::CScriptedEvents() :
    myTime( 0 )
{
}

int CScriptedEvents::EventFromName( const std::string& name )
{
    // Starts past index 0, so the empty name at event_none is never matched; every unknown name,
    // "" included, falls through to event_none.
    for( int type = event_startup; type < event_count; ++type )
        if( name == event_names[ type ] )
            return type;
    return event_none;
}

std::string CScriptedEvents::NameOfEvent( int type )
{
    // Keeps the array index in range; event_none and out-of-range numbers both give "".
    if( type <= event_none || type >= event_count )
        return std::string();
    return event_names[ type ];
}

void CScriptedEvents::Clear()
{
    myEventScripts.clear();
    myTimedScripts.clear();
    myBodyTimers.clear();
    myTimedChars = 0;
    myQueueFullReported = false;
    myScriptsStopped = false;
    myTime = 0;
    myLevelName.clear();
    myWarnings.clear();
    CLevelConsole::GetSingletonPtr()->StartLevel();
}

void CScriptedEvents::ClearTimed()
{
    myTimedScripts.clear();
    myBodyTimers.clear();
    myTimedChars = 0;
    myQueueFullReported = false;
}

void CScriptedEvents::ClearScriptsForBody( void* body )
{
    const auto tied = myBodyTimers.find( body );
    // A null body or a body with no tied scripts changes nothing.
    if( !body || tied == myBodyTimers.end() )
        return;
    // Erasing one multimap entry leaves the other stored iterators valid, so each one can be
    // erased in turn while the character count is lowered.
    for( const TimedQueue::iterator entry : tied->second )
    {
        myTimedChars -= entry->second.script.size();
        myTimedScripts.erase( entry );
    }
    myBodyTimers.erase( tied );
}

void CScriptedEvents::ClearScriptForEvent( const std::string& name )
{
    const int type = EventFromName( name );
    // operator[] creates an empty script when the event had none, and ExecuteEvent then runs that
    // empty line.
    if( type != event_none )
        myEventScripts[ type ].clear();
}

bool CScriptedEvents::StartTimeout( const std::string& script, unsigned int delayMs, unsigned int everyMs )
{
    return Queue( script, delayMs, false, everyMs );
}

bool CScriptedEvents::SetTimeAt( const std::string& script, unsigned int timeMs, unsigned int everyMs )
{
    return QueueAt( script, timeMs, false, everyMs );
}

bool CScriptedEvents::FitsOnClock( double dueMs, double everyMs )
{
    const double end = static_cast<double>( script_clock_end_ms );
    // Comparing against end - dueMs avoids adding the two numbers; for example, dueMs 4294967000
    // leaves 295 ms, so an everyMs of 1000 is refused.
    return dueMs <= end && ( !( everyMs > 0.0 ) || everyMs <= end - dueMs );
}

void CScriptedEvents::WarnOnce( const std::string& what )
{
    // insert's second is true only the first time a text is seen, so each warning is logged once
    // until Clear empties myWarnings.
    if( myWarnings.insert( what ).second )
        WarnLevel( myLevelName, what );
}

bool CScriptedEvents::TakesTimedLine( const std::string& script )
{
    if( script.size() <= max_timed_line_chars )
        return true;
    StopScripts( "a timed script's line " + ceng::QuotedText( script, 60 ) + " is " +
                 std::to_string( script.size() ) + " characters long, more than the " +
                 std::to_string( max_timed_line_chars ) + " a line may have" );
    return false;
}

void CScriptedEvents::StopScripts( const std::string& why )
{
    // Makes the warning, the queue clearing and the console stop happen once per level.
    if( myScriptsStopped )
        return;
    myScriptsStopped = true;
    WarnOnce( why + "; the level's scripts are stopped and it plays on without them" );
    ClearTimed();
    CLevelConsole::GetSingletonPtr()->Stop();
}

bool CScriptedEvents::CheckStopped()
{
    // Returns the current flag unless the level console has stopped lines that this object has not
    // yet handled.
    if( myScriptsStopped || !CLevelConsole::GetSingletonPtr()->HasStopped() )
        return myScriptsStopped;
    StopScripts( "its scripts made more than " + std::to_string( max_script_calls_per_step ) +
                 " console calls in one step of 17 ms" );
    return true;
}

bool CScriptedEvents::Queue( const std::string& script, unsigned int delayMs, bool fromGame, unsigned int everyMs )
{
    // The stopped check comes first, so a stopped level refuses scripts without warning again.
    if( myScriptsStopped || !TakesTimedLine( script ) )
        return false;
    // Summed as doubles, which hold every sum of two 32-bit numbers: a due time past the
    // clock's end would otherwise wrap round to before the clock's now.
    if( !FitsOnClock( static_cast<double>( myTime ) + delayMs, everyMs ) )
        return false;
    // After the first refusal, later refusals are silent until ClearTimed resets the flag; entries
    // run by Update do not reset it.
    if( myTimedScripts.size() >= max_timed_scripts )
    {
        if( !myQueueFullReported )
            ceng::CLog::GetSingletonPtr()->Write( "%s Level scripts: %d timed scripts are queued, the most a level may "
                                                  "have; %s and the timed scripts after it are not queued.\n",
                                                  ceng::warning_prefix, static_cast<int>( max_timed_scripts ),
                                                  ceng::QuotedText( script, 80 ).c_str() );
        myQueueFullReported = true;
        return false;
    }
    // Written as a subtraction so nothing overflows; myTimedChars never exceeds max_timed_chars.
    // For example, with 1,999,900 characters held, a 150-character line is refused.
    if( script.size() > max_timed_chars - myTimedChars )
    {
        if( !myQueueFullReported )
            ceng::CLog::GetSingletonPtr()->Write( "%s Level scripts: the queued timed scripts' lines hold %zu characters, "
                                                  "at most %zu in all; %s and the timed scripts after it are not "
                                                  "queued.\n",
                                                  ceng::warning_prefix, myTimedChars, max_timed_chars,
                                                  ceng::QuotedText( script, 80 ).c_str() );
        myQueueFullReported = true;
        return false;
    }
    // FitsOnClock has checked the sum, so myTime + delayMs cannot wrap.
    Insert( TimeoutElements{ myTime + delayMs, script, myTimeoutPhysicsBody, fromGame, everyMs } );
    return true;
}

bool CScriptedEvents::QueueAt( const std::string& script, unsigned int timeMs, bool fromGame, unsigned int everyMs )
{
    // A time already passed short-circuits to true with nothing queued; otherwise timeMs - myTime
    // cannot underflow.
    return myTime > timeMs || Queue( script, timeMs - myTime, fromGame, everyMs );
}

void CScriptedEvents::Insert( TimeoutElements entry )
{
    // A multimap inserts after the entries of an equal key: scripts due at the same time
    // keep the order they were queued in.
    const unsigned int time = entry.time;
    myTimedChars += entry.script.size();
    const TimedQueue::iterator queued = myTimedScripts.emplace( time, std::move( entry ) );
    // Only entries tied to a non-null body are indexed, so Untie finds nothing for untied ones.
    if( queued->second.body )
        myBodyTimers[ queued->second.body ].insert( queued );
}

void CScriptedEvents::Untie( TimedQueue::iterator entry )
{
    const auto tied = myBodyTimers.find( entry->second.body );
    if( tied == myBodyTimers.end() )
        return;
    tied->second.erase( entry );
    if( tied->second.empty() )
        myBodyTimers.erase( tied );
}

void CScriptedEvents::Update( unsigned int dtMs )
{
    // A collision script of the last step may have used up the calls.
    CheckStopped();
    CLevelConsole::GetSingletonPtr()->StartStep();
    // Clamped so the clock cannot wrap; for example, at 4294967290 a 17 ms step sets the clock to
    // script_clock_end_ms.
    myTime = dtMs > script_clock_end_ms - myTime ? script_clock_end_ms : myTime + dtMs;
    // Opened once for the step's lines, not once a line.
    const CLevelConsole::CLinesScope lines;
    // The script may queue, clear or reset anything here, so it runs from a copy taken off
    // the queue first.
    while( !myTimedScripts.empty() && myTimedScripts.begin()->first <= myTime )
    {
        // Must run before the erase, because the body's set holds this very iterator.
        Untie( myTimedScripts.begin() );
        TimeoutElements due = std::move( myTimedScripts.begin()->second );
        myTimedScripts.erase( myTimedScripts.begin() );
        myTimedChars -= due.script.size();
        // Copied because due is moved into Insert when it repeats.
        const std::string script = due.script;
        const bool fromGame = due.fromGame;
        // For example, an everyMs of 500 at clock 1000 re-queues the entry for 1500; at the
        // clock's end nothing fits and the entry is not repeated.
        if( due.everyMs > 0 && FitsOnClock( myTime, due.everyMs ) )
        {
            // Counted from now, as a script that queues itself again would count it.
            due.time = myTime + due.everyMs;
            Insert( std::move( due ) );
        }
        RunScript( script, fromGame );
        // When the scripts have stopped, StopScripts has already emptied the queue, so returning
        // skips nothing still due.
        if( CheckStopped() )
            return;
    }
}

void CScriptedEvents::ExecuteEvent( int type )
{
    const auto script = myEventScripts.find( type );
    if( script == myEventScripts.end() )
        return;
    // Copied before running, so changes to myEventScripts during the run do not touch the string
    // being run.
    const std::string line = script->second;
    RunScript( line, false );
    CheckStopped();
}

void CScriptedEvents::OnStartUp()
{
    ExecuteEvent( event_startup );
    if( CGlobalOptions::GetSingletonPtr()->debug->runAutomatedTests )
        QueueSoakTest();
}

void CScriptedEvents::OnDrawAnObject( int )
{
    ExecuteEvent( event_drawanobject );
}

void CScriptedEvents::QueueSoakTest()
{
    // The soak test's lines use fromGame true, so RunScript sends them to the application console.
    Queue( "Game::RecordingStart(debug)", 0, true );

    // The product of two random factors; for example, 3 and 4 give 12 strokes.
    const int strokes = ceng::Random( 1, 10 ) * ceng::Random( 1, 10 );
    for( int i = 0; i < strokes; ++i )
    {
        const int k = ceng::Random( 1, 350 );
        const int a = ceng::Random( 1, 30 );
        const int b = ceng::Random( 1, 20 );
        const int c = ceng::Random( 1, 200 );
        // Absolute due times; for example, b=5, a=10, c=100 gives 5000 ms, and QueueAt drops a
        // time the clock has already passed.
        QueueAt( "Game::DebugLoadShape(temp/debug/mouse_path_" + std::to_string( k ) + ".xml)",
                 static_cast<unsigned int>( b * a * c ), true );
    }

    QueueAt( "Game::LoadNextLevel()", SoakLevelTime( 15000 ), true );
    // Either queues a second level change or queues two resets.
    if( ceng::Random( 1, 100 ) < 50 )
    {
        QueueAt( "Game::LoadNextLevel()", SoakLevelTime( 15000 ), true );
    }
    else
    {
        QueueAt( "Game::Reset()", SoakLevelTime( 0 ), true );
        QueueAt( "Game::Reset()", SoakLevelTime( 15000 ), true );
    }
}

void CScriptedEvents::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        // Each map key becomes one OnEvent; event_none's entry is written with the name "".
        for( auto& entry : myEventScripts )
        {
            COnEvent item{ NameOfEvent( entry.first ), entry.second };
            node->AddChild( ceng::XmlConvertFrom( item, "OnEvent" ) );
        }
        return;
    }

    myEventScripts.clear();
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        ceng::CXmlNode* child = node->GetChild( i );
        if( child->GetName() != "OnEvent" )
            continue;
        COnEvent item;
        ceng::XmlConvertTo( child, item );
        // insert does not overwrite, so the first OnEvent of a type wins, and of all unknown names
        // only the first is kept under event_none.
        myEventScripts.insert( std::make_pair( EventFromName( item.name ), item.script ) );
    }
}

} // namespace quillo
