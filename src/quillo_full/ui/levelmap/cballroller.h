#ifndef QUILLO_UI_LEVELMAP_CBALLROLLER_H
#define QUILLO_UI_LEVELMAP_CBALLROLLER_H

#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace quillo {

/// The sprites of the map's ball and its shadow.
constexpr const char* map_ball_sprite = "data/gfx/ui/map_ball.xml";
constexpr const char* map_ball_shadow_sprite = "data/gfx/ui/map_ball_shadow.xml";

/// The map's ball, rolling from node to node along a path of node indices. It speeds up
/// from rest to 150 map units per second over its first second of rolling, takes a node as
/// reached within 3.5 units, and once the last node of its path is reached sets its enter
/// flag (the map then enters the selected level); it goes on settling on that last node.
/// Positions are map units; times come from the engine clock. Shared by the level map and
/// its widget through a CSmartPtr. Engine thread only.
class CBallRoller
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// A ball on no node, at rest, over copies of the graph; the sprites come from
    /// map_ball_sprite (turning about (28, 42)) and map_ball_shadow_sprite.
    CBallRoller( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges );
    CBallRoller( const CBallRoller& ) = delete;
    CBallRoller& operator=( const CBallRoller& ) = delete;

    /// Puts the ball on node: it becomes the current node and, for a valid node, position and
    /// target become the node's position, rolling stops and both sprites are centred there.
    void SetWhereWeAre( int node );
    /// The node's GfxPosition as floats; (0, 0) for an index outside the node list.
    Vec GetTargetPosFor( int node ) const;

    /// Sets off along path (the nodes to visit, as PathFinder gives them): rolling towards its
    /// first node, from rest. An empty path changes nothing.
    void RollAlong( const std::vector<int>& path );
    /// Stops where the ball is: no path, not rolling, speed ramp 0, enter flag clear, and the
    /// next step measures its time from now.
    void Stop();

    /// One step, once a frame. dt = the time since the last step, at most 0.5 s. While
    /// rolling: the ball moves towards the target by 150 t dt units (t, the speed ramp,
    /// grows by dt up to 1 after the move), turns slowly against its way, and both sprites
    /// are centred on the position truncated to whole units; when the target was closer
    /// than 3.5 units, the first node of the path is dropped and the ball heads for the next
    /// one (which becomes the current node), or, with none left, the enter flag is set.
    void Update();

    /// The node the ball is on or heading for; -1 none.
    int GetCurrentNode() const { return myCurrentNode; }
    const Vec& GetPosition() const { return myPosition; }
    const Vec& GetTargetPosition() const { return myTargetPosition; }
    bool IsMoving() const { return myMoving; }
    /// The speed ramp, 0 .. just over 1.
    float GetSpeedRamp() const { return mySpeedRamp; }
    /// The nodes still to visit, the one heading for first.
    const std::vector<int>& GetPath() const { return myPath; }
    /// Set once the path is done (or by a tap on the ball's own node): the map enters the
    /// selected level.
    bool GetEnter() const { return myEnter; }
    void SetEnter( bool enter ) { myEnter = enter; }

    const std::vector<LevelMapEntity>& GetNodes() const { return myNodes; }
    const std::vector<LevelMapConnections>& GetEdges() const { return myEdges; }
    const ceng::CSmartPtr<ceng::CSprite>& GetBallSprite() const { return myBall; }
    const ceng::CSmartPtr<ceng::CSprite>& GetShadowSprite() const { return myShadow; }

private:
    void PlaceSprites();

    ceng::CSmartPtr<ceng::CSprite> myBall;
    ceng::CSmartPtr<ceng::CSprite> myShadow;
    std::vector<LevelMapEntity> myNodes;
    std::vector<LevelMapConnections> myEdges;
    std::vector<int> myPath;
    int myCurrentNode;
    Vec myPosition;
    Vec myTargetPosition;
    bool myMoving;
    ceng::CTimer myTimer;
    float mySpeedRamp;
    /// The ball's turn, radians.
    float myAngle;
    bool myEnter;
};

} // namespace quillo

#endif
