#ifndef QUILLO_UI_LEVELMAP_CCAMERAMANAGER_H
#define QUILLO_UI_LEVELMAP_CCAMERAMANAGER_H

#include <string>
#include <vector>

#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/levelmap/cballroller.h"
#include "quillo_full/ui/levelmap/cmousemovecamera.h"
#include "quillo_full/ui/levelmap/islanddata.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace quillo {

class CXmlResourceManager;

/// How long the map's camera glides to an island or to the ball's node, in ms.
constexpr unsigned int map_camera_glide_ms = 1500;

/// Frames the level map: one mouse-move camera loaded with the camera file of the island
/// shown, gliding the game camera to that island and after the ball as it rolls from node to
/// node. Island 0 is the sea map. Inactive (neither scrolling nor following) in map-editing
/// mode and while the player draws on the map. Shared through a CSmartPtr by the map's widget
/// and its island selector. Engine thread only.
class CCameraManager
{
public:
    /// On no island, having seen no ball node, over a copy of the nodes; the camera table is
    /// empty until LoadCameraTable.
    explicit CCameraManager( const std::vector<LevelMapEntity>& nodes );
    CCameraManager( const CCameraManager& ) = delete;
    CCameraManager& operator=( const CCameraManager& ) = delete;

    /// Reads the island-to-camera table from "data/map/islands_and_cameras.xml" through the
    /// cache (a missing file leaves the table empty).
    void LoadCameraTable( CXmlResourceManager& cache );
    /// The island's camera file; "" when the table has no row for it.
    std::string GetCameraFilenameForIsland( int island ) const;

    /// The ball the camera follows (shared; may be empty).
    void SetBallRoller( const ceng::CSmartPtr<CBallRoller>& roller ) { myBallRoller = roller; }

    /// Makes island the current one without a glide: loads its camera file into the
    /// mouse-move camera. An island without a camera file keeps the camera as it is (logged
    /// as a "[WARNING]").
    void LoadIsland( int island );
    /// When island differs from the current one: LoadIsland, then glides the game camera over
    /// ms to the island's view (the mouse-move camera's target).
    void SetIsland( int island, unsigned int ms );

    /// Once a frame, while active: the mouse-move camera scrolls; when the ball's current node
    /// is valid and differs from the last one seen, it is recorded, the island changes to the
    /// node's over map_camera_glide_ms when it differs, and the camera glides over the same
    /// time to centre the node.
    void Update();

    /// Stops following and scrolling while the player draws (true) and resumes after (false).
    void WeAreCurrentlyDrawing( bool drawing ) { myDrawing = drawing; }
    /// False in map-editing mode and while the player draws.
    bool IsActive() const;

    int GetCurrentIsland() const { return myCurrentIsland; }
    /// The ball's node last seen (-1 none); the widget records the node it opens on.
    int GetLastBallNode() const { return myLastBallNode; }
    void SetLastBallNode( int node ) { myLastBallNode = node; }
    CMouseMoveCamera& GetMouseMoveCamera() { return myCamera; }

private:
    void GlideTo( const CCameraTarget& target, unsigned int ms );

    std::vector<LevelMapEntity> myNodes;
    ceng::CSmartPtr<CBallRoller> myBallRoller;
    CMouseMoveCamera myCamera;
    int myLastBallNode;
    int myCurrentIsland;
    CIslandCameraTable myCameraTable;
    bool myDrawing;
};

} // namespace quillo

#endif
