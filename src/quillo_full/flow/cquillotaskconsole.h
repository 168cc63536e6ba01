#ifndef QUILLO_FLOW_CQUILLOTASKCONSOLE_H
#define QUILLO_FLOW_CQUILLOTASKCONSOLE_H

#include <string>

#include "quillo_full/flow/cquillotaskimpl.h"

namespace quillo {

/// The level's own console verbs, each a whole line ("Reset()", "EscPressed()", ...), which
/// the level task offers every "Game::" line before the gameplay driver's commands:
///
/// | verb | effect |
/// |---|---|
/// | "Reset()" | the restart overlay, unless the level is finished; declines an open one |
/// | "LoadNextLevel()" | the level fades out and the next one follows |
/// | "SaveLevel()" / "LoadLevel()" | the world to / from "temp/temp_crap.xml" |
/// | "EscPressed()" | declines the restart overlay, else opens or closes the pause menu; answers the Esc lesson |
/// | "CheatAllStars()" | every star of every level counts as collected |
/// | "TogglePhysicsCollisions()" | the physics wireframe on or off |
/// | "AddAGamePin()", "DebugExplosion()" | a game pin under the pointer |
/// | "SwapToBetweenEditorAndGame()" | the level editor on this level |
/// | "ShowCantCreateAnymore()" / "HideCantCreateAnymore()" | the object-limit note |
///
/// Engine thread only.
class CQuilloTask::CQuilloTaskImpl::CQuilloTaskConsole
{
public:
    /// Verbs for the level impl (not owned, outlives the console).
    explicit CQuilloTaskConsole( CQuilloTaskImpl* impl ) : myImpl( impl ) {}

    /// Carries out the line when it is exactly one of the verbs and returns true; false for
    /// any other line.
    bool Execute( const std::string& line );

private:
    void Reset();
    void LoadNextLevel();
    void SaveLevel();
    void LoadLevel();
    void EscPressed();
    void CheatAllStars();
    void TogglePhysicsCollisions();
    void AddAGamePin();
    void SwapToBetweenEditorAndGame();
    void ShowCantCreateAnymore();
    void HideCantCreateAnymore();

    CQuilloTaskImpl* myImpl;
};

} // namespace quillo

#endif
