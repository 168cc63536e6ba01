#ifndef QUILLO_TESTS_QUILLO_FULL_LEVEL_START_SCRIPT_H
#define QUILLO_TESTS_QUILLO_FULL_LEVEL_START_SCRIPT_H

// The bundled start-up script changed to start the game on the level screen (the first level
// not yet completed) instead of the title, for runs that play levels directly.

#include <string>

namespace flowtest {

/// script with its title start line replaced by a start on "?open_map?"; "" when the script
/// has no such line.
inline std::string StartOnFirstLevel( std::string script )
{
    const std::string title = "starttask( \"quillo\", \"Game\", 100, \"Menu\" )";
    const size_t at = script.find( title );
    if( at == std::string::npos )
        return std::string();
    return script.replace( at, title.size(), "starttask( \"quillo\", \"Game\", 100, \"Game\", \"?open_map?\" )" );
}

} // namespace flowtest

#endif
