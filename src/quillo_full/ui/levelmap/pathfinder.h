#ifndef QUILLO_UI_LEVELMAP_PATHFINDER_H
#define QUILLO_UI_LEVELMAP_PATHFINDER_H

#include <vector>

#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace quillo {

/// The most picks one search makes, and the most nodes a path found may hold.
constexpr int path_search_max_picks = 10000;
constexpr int path_max_nodes = 1000;

/// True when some edge joins node to a valid node that counts as a completed neighbour:
/// completed, not a sea node (type 3) and not a landing node (type 1) on island 1. Edges that
/// name no node are skipped.
bool IsConnectedToCompleted( int node, const std::vector<LevelMapEntity>& nodes,
                             const std::vector<LevelMapConnections>& edges );

/// One entry of the search's lists: a node and the node it was reached from (-1 none).
struct PathHelper
{
    int node = -1;
    int previous = -1;
};

/// Finds the way the map's ball rolls from its node to a tapped one. It walks only over
/// completed nodes and may step onto one node that is not, the target, when that has a
/// completed neighbour. It is a best-first search by index distance, not by route length:
/// of the nodes reached it always goes on from the one whose index is closest to the
/// target's, so map files number their nodes along the routes. One search per object.
class PathFinder
{
public:
    /// A finder over copies of the graph.
    PathFinder( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges );

    /// The nodes to visit from start to target: from the node after start up to target, at
    /// most path_max_nodes of them. Empty when no way is found within path_search_max_picks
    /// picks, when start is the target, or for an index outside the node list.
    std::vector<int> FindPath( int start, int target );

    /// Opens the neighbours of node: for each edge touching node, in edge order, the other
    /// end joins the open list as (end, node) when it is a valid node, is not in the closed
    /// list, and is completed or is the target with a completed neighbour. Then (node,
    /// previous) joins the closed list.
    void ProcessNode( int node, int previous, int target );

    /// The nodes searched on from, in the order they were (the start first).
    const std::vector<PathHelper>& GetClosedList() const { return myClosedList; }
    /// The nodes reached and not yet searched on from.
    const std::vector<PathHelper>& GetOpenList() const { return myOpenList; }

private:
    bool IsClosed( int node ) const;
    bool FindPrevious( int node, int& previous ) const;
    std::vector<int> BuildPath( const PathHelper& reached, int start ) const;

    int myTarget;
    std::vector<LevelMapEntity> myNodes;
    std::vector<LevelMapConnections> myEdges;
    std::vector<PathHelper> myClosedList;
    std::vector<PathHelper> myOpenList;
};

} // namespace quillo

#endif
