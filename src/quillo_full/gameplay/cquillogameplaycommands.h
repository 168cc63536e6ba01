#ifndef QUILLO_GAMEPLAY_CQUILLOGAMEPLAYCOMMANDS_H
#define QUILLO_GAMEPLAY_CQUILLOGAMEPLAYCOMMANDS_H

#include <memory>

namespace ceng {
class CConsole;
}

namespace quillo {

class CQuilloGameplayCommandsImpl;
class IQuilloGameplayInterface;

/// The game's console commands, bound to one gameplay interface (the gameplay driver, or the
/// level task in its place). Each gameplay console makes one set and registers it. Lines
/// reach them as "Game::PhysicsAddExplosion(0, 2, 3, 500)"; scripts call SetTimeout,
/// SetTimeAt and ClearTimed, which live on the application console, without the prefix.
/// SetTimeout( script, ms, every ) and SetTimeAt( script, ms, every ) run the script again
/// every that many ms on the level's script clock from then on (the level's own clocks).
/// Their times are whole ms written with digits only: a time that is no such number (an
/// exponent, "nan", a word, a quoted number), or that would fall due beyond the end of the
/// script clock (quillo::script_clock_end_ms), refuses the call.
///
/// What a level's repeating scripts could pile up without end is bounded: constant forces
/// (quillo::max_level_constant_forces), saved cursor states (quillo::max_script_cursor_states),
/// pairs of bodies kept apart (quillo::max_collision_pairs) and background elements
/// (quillo::max_level_records). Past a bound, and for a refused
/// time, the call is refused with a "[WARNING]" naming the level and the call, given once a
/// level (CScriptedEvents::WarnOnce).
///
/// Every command answers "" when it acted and an error text otherwise ("Error - ...", for
/// the timer commands and ClearEvent "Error: ..."), changing nothing then. Arguments that
/// must be strings or numbers are tested for their kind, so a quoted number is no number.
/// Positions in metres, forces in N, times in ms (truncated). Engine thread only.
class CQuilloGameplayCommands
{
public:
    /// Commands acting on target (not owned; null makes them do nothing or fail to find).
    explicit CQuilloGameplayCommands( IQuilloGameplayInterface* target );
    /// Takes its commands off the application console and the level console where they are
    /// still the ones in force, so that no script line reaches the deleted commands.
    ~CQuilloGameplayCommands();
    CQuilloGameplayCommands( const CQuilloGameplayCommands& ) = delete;
    CQuilloGameplayCommands& operator=( const CQuilloGameplayCommands& ) = delete;

    /// Adds the commands to console (replacing those of the same names), SetTimeout,
    /// SetTimeAt and ClearTimed to the application console, and the commands a level may use
    /// (all but the recording and shape-loading developer tools, with the three timers) to
    /// the level console (quillo::CLevelConsole); on the shared consoles the newest set's are
    /// in force. The console must not run them after this set is gone.
    void Register( ceng::CConsole* console );
    /// Pops the cursor states that MousePushCursor pushed and no MousePopCursor took back, in
    /// this set or any other: a level's cursor changes end with it.
    void Clear();

private:
    std::unique_ptr<CQuilloGameplayCommandsImpl> myImpl;
};

} // namespace quillo

#endif
