/*
 * Builds the console command that starts screen under the Game task, with file quoted.
 */
#include "quillo_full/subtaskswitch.h"

namespace quillo {

std::string SubTaskSwitchLine( const std::string& screen, const std::string& file )
{
    if( file.find( '"' ) != std::string::npos )
        return std::string();
    return "Game::StartSubTask( " + screen + ", \"" + file + "\", 1 )";
}

} // namespace quillo
