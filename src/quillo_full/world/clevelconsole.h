#ifndef QUILLO_WORLD_CLEVELCONSOLE_H
#define QUILLO_WORLD_CLEVELCONSOLE_H

#include <set>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/console/console.h"

namespace quillo {

/// The console a level's own lines run on: its event scripts, the timed scripts they queue
/// and its collision scripts. Levels travel between players (an editor slot is a level file),
/// so their lines are outside input and reach only the commands registered here: the gameplay
/// command set registers the commands a level may use (the world's commands and the timers),
/// called as "Game::Name(...)" or "Name(...)", and one line of the sound task,
/// "Audio::PlayEffect(\"data/...\")", for a sound file inside the game's data or the player's
/// folder. Anything else runs nothing and is refused with
/// a "[WARNING]" naming it: a call of any other command (quitting, key bindings, loading
/// scripts, starting tasks, the developer tools), a line for any other task, an assignment to
/// a variable. Each refused name is reported once until ForgetRefusals(). A plain word stands
/// for itself, as it does in any console (an argument such as `lift`).
///
/// Process-wide and never deleted, so a command set can take its commands off whenever it
/// goes. Engine thread only.
class CLevelConsole : public ceng::CConsole, public ceng::CStaticSingleton<CLevelConsole>
{
public:
    /// Runs one line of a level; the answer is dropped, as scripts drop it.
    void Run( const std::string& line );
    /// Reports refused names again from now on; called when a level's world is cleared.
    void ForgetRefusals();

    /// A name no command here answers to: an assignment or a call is refused, a plain word
    /// answers itself.
    std::string ExecuteVariable( const std::string& line, const std::string& name ) override;
    /// "Game::rest" runs rest here; any other task is refused.
    std::string ExecuteNamespace( const std::string& ns, const std::string& rest ) override;

private:
    friend class ceng::CStaticSingleton<CLevelConsole>;
    CLevelConsole() = default;

    // Plays the effect call names on the sound task when its file name stays inside the
    // game's data or the player's folder; answers "".
    std::string PlayEffect( const std::string& call );
    // Logs the refusal of what (the first time for that name) and answers "".
    std::string Refuse( const std::string& name, const std::string& what );

    std::set<std::string> myRefusedNames;
};

} // namespace quillo

#endif
