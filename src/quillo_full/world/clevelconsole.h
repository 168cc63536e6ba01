#ifndef QUILLO_WORLD_CLEVELCONSOLE_H
#define QUILLO_WORLD_CLEVELCONSOLE_H

#include <memory>
#include <set>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/console/console.h"

namespace quillo {

/// Most console calls a level's lines make in one physics step (17 ms), its timers and
/// collision scripts together: every line and ";"-separated piece, every command and every
/// argument counts one, and every line run counts one more for each line_chars_per_call of
/// its characters (a timer's line Game::PhysicsAddExplosion(0, 0, 1, 1) makes 6), and what
/// its commands do counts too (records_per_call, shapes_per_call, and the engine's work,
/// quillo::CLevelWork). The bound keeps a step spent whole on a level's scripts within a
/// third of a frame on a busy machine, far above what the game's own levels make; the
/// measured figures are in docs/developing.md.
constexpr size_t max_script_calls_per_step = 8000;
/// Characters of a line that count as one call: reading a long line costs as calls do.
constexpr size_t line_chars_per_call = 100;
/// What a command does for a level's line beyond its call counts in calls too, so that a
/// call over a full world costs what it does there: every records_per_call records it looks
/// through (bodies or background elements matched against an id, queued timers, pins,
/// forces) count one call, each id_chars_per_record characters of the id it compares making
/// a record count once more, and every shapes_per_call shapes it pushes or filters anew
/// count one call.
constexpr size_t records_per_call = 32;
constexpr size_t id_chars_per_record = 100;
constexpr size_t shapes_per_call = 4;

/// The console a level's own lines run on: its event scripts, the timed scripts they queue
/// and its collision scripts. Levels travel between players (an editor slot is a level file),
/// so their lines are outside input and reach only the commands registered here: the gameplay
/// command set registers the commands a level may use (the world's commands and the timers),
/// called as "Game::Name(...)" or "Name(...)", and one line of the sound task,
/// "Audio::PlayEffect(\"data/...\")", for a sound file inside the game's data or the player's
/// folder. Anything else runs nothing and is refused with
/// a "[WARNING]" naming it: a call of any other command (quitting, key bindings, loading
/// scripts, starting tasks, the developer tools), a line for any other task, an assignment to
/// a variable. Each refused name is reported once until StartLevel(). A plain word stands
/// for itself, as it does in any console (an argument such as `lift`).
///
/// A step whose lines make more than max_script_calls_per_step calls, their commands' work
/// counted in (ChargeRecords, ChargeShapes), stops the level's lines: the call at the bound
/// and every line after it run nothing until StartLevel(). The level's scripted events see
/// this (HasStopped) and tell it.
///
/// Process-wide and never deleted, so a command set can take its commands off whenever it
/// goes. Engine thread only.
class CLevelConsole : public ceng::CConsole, public ceng::CStaticSingleton<CLevelConsole>
{
    class CScopes;

public:
    /// Runs one line of a level, counting its length in the step's calls; the answer is
    /// dropped, as scripts drop it. Opens a CLinesScope unless one is open.
    void Run( const std::string& line );

    /// While one lives, what a level's lines load and do is the level's: its load budget, its
    /// kept XML files and its work meter (CLevelWork) are open. Opened once for a step's timed
    /// lines, or by Run for a line run on its own.
    class CLinesScope
    {
    public:
        CLinesScope();
        ~CLinesScope();
        CLinesScope( const CLinesScope& ) = delete;
        CLinesScope& operator=( const CLinesScope& ) = delete;

    private:
        std::unique_ptr<CScopes> myScopes;
    };

    /// While one lives, what runs is the game's own, even inside a level's lines (the game's
    /// menus, movie bars, cursor, a developer's line): no level budget, kept files or work
    /// meter is open, so nothing is charged to the level.
    class CGameScope
    {
    public:
        CGameScope();
        ~CGameScope();
        CGameScope( const CGameScope& ) = delete;
        CGameScope& operator=( const CGameScope& ) = delete;

    private:
        std::unique_ptr<CScopes> myScopes;
        bool myLinesWereOpen;
    };
    /// A new level: refused names are reported again, stopped lines run again, and no line
    /// counts as running (even one an exception left). Called when a level's world is cleared.
    void StartLevel();
    /// A new physics step: its calls and records are counted from 0.
    void StartStep()
    {
        myStepCalls = 0;
        myStepRecords = 0;
    }
    /// Stops the level's lines until StartLevel(): they run nothing.
    void Stop() { myStopped = true; }
    /// True when the level's lines made too many calls in one step or were stopped, until
    /// StartLevel().
    bool HasStopped() const { return myStopped; }
    /// True while a level's line runs (inside Run).
    bool IsRunningLine() const { return myDepth > 0; }
    /// The calls counted since the step began (StartStep), their commands' work included.
    size_t GetStepCalls() const { return myStepCalls; }

    /// Charges calls to the step of a level's line; answers as ChargeRecords. What the engine
    /// parts charge (CLevelWork) comes here.
    bool ChargeCalls( size_t calls );
    /// Charges calls to the level's step whether a line runs or not (what its objects run on
    /// their own between its lines); false when the lines have stopped, now or before.
    bool ChargeStepCalls( size_t calls );
    /// Charges the level's step for records its objects look through on their own, between
    /// its lines (a collision listener's entries at each contact): counted over the step, every
    /// records_per_call of them one call. False when the lines have stopped, now or before.
    bool ChargeStepRecords( size_t records );
    /// Charges the step for a command of a level's line looking through records records
    /// (records_per_call) for an id of idChars characters (0 for none). False when the lines
    /// have stopped, now or before: the command then does nothing. Outside a level's line
    /// (the developer's console) nothing is charged and the answer is true.
    bool ChargeRecords( size_t records, size_t idChars = 0 );
    /// Charges the step for a command of a level's line pushing or filtering shapes shapes
    /// (shapes_per_call); answers as ChargeRecords.
    bool ChargeShapes( size_t shapes );

    /// Counts the call against the step's bound; runs nothing once the lines have stopped.
    std::string Execute( const std::string& line, bool echo ) override;

    /// A name no command here answers to: an assignment or a call is refused, a plain word
    /// answers itself.
    std::string ExecuteVariable( const std::string& line, const std::string& name ) override;
    /// "Game::rest" runs rest here; any other task is refused.
    std::string ExecuteNamespace( const std::string& ns, const std::string& rest ) override;

private:
    friend class ceng::CStaticSingleton<CLevelConsole>;
    CLevelConsole() = default;
    class CLineDepth;

    // Plays the effect call names on the sound task when its file name stays inside the
    // game's data or the player's folder; answers "".
    std::string PlayEffect( const std::string& call );
    // Logs the refusal of what (the first time for that name) and answers "".
    std::string Refuse( const std::string& name, const std::string& what );
    std::set<std::string> myRefusedNames;
    size_t myStepCalls = 0;
    // Records of ChargeStepRecords in the step not yet a whole call.
    size_t myStepRecords = 0;
    // Level lines being run, one inside another: work is charged only inside one.
    int myDepth = 0;
    bool myLinesOpen = false;
    bool myStopped = false;
};

} // namespace quillo

#endif
