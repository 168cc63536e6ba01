#ifndef QUILLO_OPTIONS_COPTIONSDEBUG_H
#define QUILLO_OPTIONS_COPTIONSDEBUG_H

namespace quillo {
namespace options {

/// Developer switches: all off at start, never read from or written to a file. A few are
/// bound to console variables so that they can be flipped while the game runs.
class COptionsDebug
{
public:
    bool debug = false;                           ///< extra diagnostics in the controllers
    bool physicsShowWireframeCollisions = false;  ///< "debug_physicsShowWireframeCollisions"
    bool bridgeRedrawDebug = false;
    bool physicsShowCollisions = false;           ///< "debug_physicsShowCollisions": contact boxes
    bool showScriptedLinesInLog = false;          ///< "debug_showScriptedLinesInLog"
    bool showScriptImpactsInLog = false;
    bool runAutomatedTests = false;               ///< "debug_runAutomatedTests": soak test at level start
    bool debug_savedrawings = false;
    bool logPhysicsCatchUp = false;
    bool recordPlayback = false;                  ///< every new gameplay records the play
    bool mapDeveloperMode = false;
    bool mapRedoDebug = false;
    bool mapIslandDebug = false;
};

} // namespace options
} // namespace quillo

#endif
