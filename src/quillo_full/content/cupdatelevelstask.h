#ifndef QUILLO_CONTENT_CUPDATELEVELSTASK_H
#define QUILLO_CONTENT_CUPDATELEVELSTASK_H

#include <string>
#include <vector>

#include "ceng/tasks/task.h"

namespace quillo {

/// The folder of the game's levels that the re-save task works through.
constexpr const char* levels_folder = "data/levels";

/// Re-saves every level file of the game in the current level format. Task type
/// "utils_updatelevels", started only by a start-up script line; it does its work in Start and
/// then stays idle until stopped. Each level is loaded as the editor loads it (pins not
/// joined) and saved under its own name, which lands in the player's folder by the path rules
/// of saves. Engine thread only.
class CUpdateLevelsTask : public ceng::CTask
{
public:
    /// Start( nullptr ).
    bool Start() override;
    /// Re-saves each of ListLevelFiles() in order (ResaveLevel); a file that cannot be read as a level is reported ("[ERROR]") and left as it
    /// is. The parameters are not used. Always true.
    bool Start( ceng::CParameterList* params ) override;
    void Update() override {}
    void Stop() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    /// Handles no line: false.
    bool Execute( const std::string& line ) override;
    /// False: the task need not pause with the application.
    bool SuspendIfAppLosesFocus() const override;
};

/// The ".xml" files of levels_folder in the bundle, as level names ("data/levels/x.xml"), in
/// name order; empty when the folder cannot be read (logged).
std::vector<std::string> ListLevelFiles();

/// Re-saves one level file (a "data/levels/..." name) in the current format, as the task
/// does; false, with an "[ERROR]" and nothing written, when it cannot be read as a level or
/// the save fails.
bool ResaveLevel( const std::string& level );

} // namespace quillo

#endif
