#ifndef QUILLO_WORLD_CSCRIPTEDEVENTS_H
#define QUILLO_WORLD_CSCRIPTEDEVENTS_H

#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// Most timed scripts queued at once: far above any level of the game (the busiest queues
/// under a hundred), and a bound on what a level's scripts can cost.
constexpr size_t max_timed_scripts = 10000;
/// Longest line a timed script may run (characters). The game's levels' longest has 256; a
/// level's calls are bounded per step (max_script_calls_per_step), and this bounds what
/// reading each queued line costs besides.
constexpr size_t max_timed_line_chars = 2000;
/// Most characters the lines of all queued timed scripts may hold together: the count and the
/// line bounds alone let a level hold 10,000 lines of 2,000 characters (20 MB). The game's
/// busiest level queues under a hundred lines of at most 256 characters (under 26,000); a
/// level keeping 10,000 pairs of bodies apart in timers of the longest lines queues about
/// 460,000 (docs/developing.md's complexity table). This is four times that: a thousand of the
/// longest lines.
constexpr size_t max_timed_chars = 2000000;
/// The last moment the script clock reaches (ms, about 49.7 days of play): it stops there, and
/// nothing can fall due later, so due times never wrap round to the clock's start.
constexpr unsigned int script_clock_end_ms = UINT_MAX;

/// The scripts of one level: a script per event (run when the level starts and when the
/// player draws an object), and a queue of timed scripts due on a script clock that counts
/// simulated milliseconds: the physics task advances it 17 ms per step and clears it with its
/// world. Scripts are console lines run on the level's console (quillo::CLevelConsole), which
/// holds only what a level may use, their answers dropped; they reach the game's commands with
/// lines beginning "Game::". Only the soak test's own lines run on the application console.
/// Engine thread only.
class CScriptedEvents
{
public:
    /// Events that carry a script; the names are those of level files and commands.
    enum EventType
    {
        event_none = 0,          ///< any other name; kept and saved, never run
        event_startup = 1,       ///< "event_startup": OnStartUp()
        event_levelend = 2,      ///< "event_levelend": kept and saved, never run
        event_drawanobject = 3   ///< "event_drawanobject": OnDrawAnObject()
    };

    /// One queued script: due at time (ms on the script clock), tied to body (a b2Body, or
    /// null) so that it goes when that body is cleared; fromGame marks the soak test's lines,
    /// which run on the application console. With everyMs above 0 it is queued again, everyMs
    /// after the clock's now, each time it runs: a level's clock that nothing in the level can
    /// reach.
    struct TimeoutElements
    {
        unsigned int time;
        std::string script;
        void* body;
        bool fromGame = false;
        unsigned int everyMs = 0;
    };

    /// The body that scripts queued from now on belong to. Collision scripts set it to their
    /// body while their line runs and back to null afterwards.
    static void* myTimeoutPhysicsBody;

    /// No scripts, an empty queue, the clock at 0.
    CScriptedEvents();

    /// Forgets the event scripts, the queue and the level's name; the clock goes back to 0;
    /// warnings are given anew; the level console starts a new level (CLevelConsole::StartLevel).
    void Clear();
    /// Empties the queue; the clock runs on.
    void ClearTimed();
    /// Drops the queued scripts tied to the body (a b2Body) that is going away; nothing for null.
    void ClearScriptsForBody( void* body );
    /// The event's script becomes empty (an empty one is made when there was none); a name
    /// that is no event changes nothing.
    void ClearScriptForEvent( const std::string& name );

    /// Queues the level's script to run delayMs after the clock's now, tied to
    /// myTimeoutPhysicsBody; it goes after every script due at the same time. Costs O(log n)
    /// in the queue's length. With everyMs above 0 it runs again every everyMs from then on
    /// (see TimeoutElements). False, nothing queued, when it would fall due (or first repeat)
    /// beyond script_clock_end_ms (see FitsOnClock), when the script is longer than
    /// max_timed_line_chars (see TakesTimedLine), or when max_timed_scripts are queued or the
    /// queued lines would hold more than max_timed_chars, which logs one "[WARNING]" until the
    /// queue is emptied.
    bool StartTimeout( const std::string& script, unsigned int delayMs, unsigned int everyMs = 0 );
    /// Queues the script to run when the clock reaches timeMs, and with everyMs above 0 every
    /// everyMs after that; a time already passed drops it (true: nothing is wrong). False as
    /// for StartTimeout.
    bool SetTimeAt( const std::string& script, unsigned int timeMs, unsigned int everyMs = 0 );
    /// True when a script due at dueMs (ms on the clock; any size) and, with everyMs above 0,
    /// its first repeat fall due no later than script_clock_end_ms.
    static bool FitsOnClock( double dueMs, double everyMs );

    /// True when script is short enough to be a timed line (max_timed_line_chars); a longer
    /// one stops the level's scripts (StopScripts).
    bool TakesTimedLine( const std::string& script );
    /// Stops the level's scripts for good, until Clear(): logs once "[WARNING] Level \"name\":
    /// why; its scripts are stopped and the level plays on without them.", empties the queue
    /// and stops the level console's lines (CLevelConsole); nothing is queued from then on.
    /// Nothing else of the level changes. Stopped scripts stay stopped, and silent.
    void StopScripts( const std::string& why );

    /// Starts a step of the level console's call bound, moves the clock on by dtMs (stopping
    /// at script_clock_end_ms) and runs every queued script now due, earliest first; a script
    /// queued by one of them that is already due runs in the same call. A repeating script is
    /// queued again before it runs, so one that empties the queue stops itself too; a repeat
    /// that would fall due beyond the clock's end is not queued. When the level's lines made
    /// more than max_script_calls_per_step calls since the last step began (here or in
    /// collision scripts), the scripts stop (StopScripts).
    void Update( unsigned int dtMs );

    /// Names the level (its file) in warnings; "" for a level from memory.
    void SetLevelName( const std::string& name ) { myLevelName = name; }
    const std::string& GetLevelName() const { return myLevelName; }
    /// Logs "[WARNING] Level \"name\": what." (see quillo::WarnLevel) the first time since
    /// Clear() that what is said, so a repeating script's fault is told once, not every period.
    void WarnOnce( const std::string& what );

    /// Runs the event's script, if it has one (an empty one runs an empty line); it counts in
    /// the step's call bound like any other line.
    void ExecuteEvent( int type );
    /// Runs the start-up script; with the debug switch "debug_runAutomatedTests", then queues
    /// a soak test of random strokes, resets and level changes.
    void OnStartUp();
    /// Runs the draw-an-object script; the argument is not used.
    void OnDrawAnObject( int );

    /// Reads or writes the event scripts as the "OnEvent" children of the cursor's element
    /// (a level's "Events" element): attribute "event" (the name; "" for event_none) and
    /// child "ExecuteScript". Reading replaces the event scripts, the first "OnEvent" of an
    /// event winning; the queue and the clock are not touched.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The clock: simulated ms since the last Clear().
    unsigned int GetTime() const { return myTime; }
    /// The queued scripts by due time, the next due first; scripts due at the same time in
    /// the order they were queued.
    typedef std::multimap<unsigned int, TimeoutElements> TimedQueue;
    const TimedQueue& GetTimedScripts() const { return myTimedScripts; }
    /// The event scripts by EventType.
    const std::map<int, std::string>& GetEventScripts() const { return myEventScripts; }

    /// The event of a name above, or event_none.
    static int EventFromName( const std::string& name );
    /// The name of an event; "" for event_none and any other number.
    static std::string NameOfEvent( int type );

private:
    void QueueSoakTest();
    // Stops the scripts when the level console has stopped their lines; true when stopped.
    bool CheckStopped();
    bool Queue( const std::string& script, unsigned int delayMs, bool fromGame, unsigned int everyMs = 0 );
    bool QueueAt( const std::string& script, unsigned int timeMs, bool fromGame, unsigned int everyMs = 0 );
    void Insert( TimeoutElements entry );
    // Takes the queued script out of its body's list, before it leaves the queue.
    void Untie( TimedQueue::iterator entry );

    // Queued scripts in the order of where they are held: a set of them needs no other order.
    struct CByPlace
    {
        bool operator()( TimedQueue::iterator a, TimedQueue::iterator b ) const
        {
            return std::less<const TimeoutElements*>()( &a->second, &b->second );
        }
    };

    std::map<int, std::string> myEventScripts;
    TimedQueue myTimedScripts;
    // The queued scripts tied to each body: a body going away finds its own, however long the
    // queue.
    std::unordered_map<void*, std::set<TimedQueue::iterator, CByPlace>> myBodyTimers;
    unsigned int myTime;
    // The characters of all queued lines.
    size_t myTimedChars = 0;
    // Whether a full queue (by count or by characters) has been reported since it was last
    // emptied.
    bool myQueueFullReported = false;
    // Whether the level's scripts were stopped (StopScripts) since the last Clear().
    bool myScriptsStopped = false;
    std::string myLevelName;
    // What WarnOnce said since the last Clear().
    std::set<std::string> myWarnings;
};

} // namespace quillo

#endif
