#ifndef QUILLO_SUBTASKSWITCH_H
#define QUILLO_SUBTASKSWITCH_H

#include <string>

namespace quillo {

/// The console line that switches the manager task "Game" to screen with file as its first
/// argument: "Game::StartSubTask( screen, "file", 1 )". The name goes between double quotes
/// so that nothing in it is run; empty for a name holding a double quote, which cannot be
/// quoted. Screens ask for a switch with it without knowing the manager.
std::string SubTaskSwitchLine( const std::string& screen, const std::string& file );

} // namespace quillo

#endif
