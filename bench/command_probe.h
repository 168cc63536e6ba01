#ifndef QUILLO_BENCH_COMMAND_PROBE_H
#define QUILLO_BENCH_COMMAND_PROBE_H

// The hostile uses of the commands a level's lines can run, for the command probe benchmark:
// for each command, a level whose repeating timers call it as a hostile level's author would,
// as often a step as the step's console calls allow, with the arguments that make it work the
// most, over a level that gives it the most to work on. The commands are those registered on
// the level console when the probe runs, so a command added later is probed too: one the
// table below does not know is tried with every argument list of a generic set.

#include <cstddef>
#include <string>
#include <vector>

namespace benchsupport {

/// What a probe level holds besides its timers, for the command to work on.
enum class EProbeWorld
{
    bare,     ///< the ball and the ground
    pile,     ///< the most bodies and shapes, each body named by a long id alike the others but
              ///< for its last digits, so that every lookup compares each in full, and the
              ///< most wall pins
    elements, ///< the most background elements, hidden, each showing the many-sprite picture
    shown,    ///< the most background elements, shown from the start, each of one small sprite
    full,     ///< the pile and the hidden elements together: for a command the table lacks
};

/// One hostile use of a command. Arguments and the undo call may hold these words, put in anew
/// for each call of a step (the step's i-th call from 0): {i} the call's number; {element} the
/// id of element i (cycling over the level's elements); {body} and {body2} the ids of the two
/// pile bodies every lookup reaches last; {long_id} an id as long as a line lets two of the
/// pile's be, alike them, which no body has; {missing} a file that does not exist; {camera}
/// the largest camera animation a level's budget holds; {picture} the many-sprite picture;
/// {element_file} an element file shown from the start with that picture; {self} the probe
/// level's own file.
struct CHostileUse
{
    /// The command as registered ("BackgroundShowElement"), or a line of another task a level
    /// may run ("Audio::PlayEffect").
    std::string command;
    /// The text between the call's parentheses.
    std::string args;
    EProbeWorld world = EProbeWorld::bare;
    /// Each timer runs again this often, in ms (a step is 17).
    unsigned int periodMs = 17;
    /// A whole line run one step after each call of the command (by timers of its own), so
    /// that the next call has the work to do again; "" for none.
    std::string undo;
    /// A line the start-up script runs before it queues the timers; "" for none.
    std::string prelude;
};

/// The hostile uses of command: the table's, matched regardless of case, or for a command it
/// does not know every argument list of the generic set over the full world.
std::vector<CHostileUse> HostileUses( const std::string& command );

/// The commands a level's lines can run at this moment: every command registered on the level
/// console, by the names the table spells them with (as registered for one it lacks), and
/// the other tasks' lines a level may use ("Audio::PlayEffect").
std::vector<std::string> LevelCommandNames();

/// text with every word of CHostileUse put in for the step's i-th call.
std::string ExpandWords( const std::string& text, size_t i );
/// The call of use a level's line makes for the step's i-th call ("Game::Name(args)").
std::string HostileCall( const CHostileUse& use, size_t i );

/// The name a probe level is written under, in the player's folder.
constexpr const char* probe_level_file = "probe_level.xml";

/// The text of a probe level: use's world, and repeating timers whose lines make calls calls
/// of use a step (each line as many as a timer's line holds), queued by its start-up script
/// after use's prelude.
std::string ProbeLevelText( const CHostileUse& use, size_t calls );

/// Writes the files the hostile uses name into folder (the player's folder): the many-sprite
/// picture and its element file. The worst levels' files (WriteWorstLevels) must be there
/// too, for the camera animation. False, with an "[ERROR]" line, when a file cannot be written.
bool WriteProbeFiles( const std::string& folder );

/// The words of a world, for the report ("pile").
const char* WorldName( EProbeWorld world );

} // namespace benchsupport

#endif
