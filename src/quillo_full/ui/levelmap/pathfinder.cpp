/*
 * Searches the map's level graph for the nodes the ball rolls through. FindPath seeds the search
 * by running ProcessNode on the start. It then keeps picking the open entry whose index is nearest
 * the target, stops when that entry is the target, and otherwise closes it through ProcessNode.
 * BuildPath follows the previous links back through both lists.
 */
#include "quillo_full/ui/levelmap/pathfinder.h"

#include <algorithm>
#include <cstdlib>

namespace quillo {

namespace {

bool IsNode( const std::vector<LevelMapEntity>& nodes, int index )
{
    return index >= 0 && index < static_cast<int>( nodes.size() );
}

// The end of edge that is not node, or -1 when the edge does not touch node or names no node.
int OtherEnd( const LevelMapConnections& edge, int node, const std::vector<LevelMapEntity>& nodes )
{
    if( !IsNode( nodes, edge.id_first ) || !IsNode( nodes, edge.id_second ) )
        return -1;
    if( edge.id_first == node )
        return edge.id_second;
    if( edge.id_second == node )
        return edge.id_first;
    return -1;
}

bool CountsAsCompletedNeighbour( const LevelMapEntity& node )
{
    if( node.type == LevelMapEntity::type_sea )
        return false;
    // A landing on island 1 does not count as a completed neighbour, even when it is completed.
    if( node.type == LevelMapEntity::type_landing && node.island_id == 1 )
        return false;
    return node.completed;
}

} // namespace

bool IsConnectedToCompleted( int node, const std::vector<LevelMapEntity>& nodes,
                             const std::vector<LevelMapConnections>& edges )
{
    for( const LevelMapConnections& edge : edges )
    {
        const int other = OtherEnd( edge, node, nodes );
        // Returns at the first qualifying edge, in edge order.
        if( other >= 0 && CountsAsCompletedNeighbour( nodes[ static_cast<size_t>( other ) ] ) )
            return true;
    }
    return false;
}

PathFinder::PathFinder( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges ) :
    myTarget( -1 ),
    myNodes( nodes ),
    myEdges( edges )
{
}

std::vector<int> PathFinder::FindPath( int start, int target )
{
    myTarget = target;
    myClosedList.clear();
    myOpenList.clear();
    // The lists are cleared before these checks, so a refused call still leaves them empty.
    if( !IsNode( myNodes, start ) || !IsNode( myNodes, target ) || start == target )
        return std::vector<int>();

    ProcessNode( start, -1, target );
    for( int picks = 0; !myOpenList.empty() && picks < path_search_max_picks; ++picks )
    {
        size_t best = 0;
        // Example: with target 10 and open nodes 7 and 12, |7 - 10| = 3 and |12 - 10| = 2, so 12
        // is picked. Ties keep the earlier entry because the comparison is strict.
        for( size_t i = 1; i < myOpenList.size(); ++i )
            if( std::abs( myOpenList[ i ].node - target ) < std::abs( myOpenList[ best ].node - target ) )
                best = i;
        const PathHelper picked = myOpenList[ best ];
        // The search ends when the target is picked from the open list, not when it is first
        // added.
        if( picked.node == target )
            return BuildPath( picked, start );
        // Removal swaps in the last entry, so the open list's order changes, and with it which
        // tied entry comes first later.
        myOpenList[ best ] = myOpenList.back();
        myOpenList.pop_back();
        ProcessNode( picked.node, picked.previous, target );
    }
    return std::vector<int>();
}

void PathFinder::ProcessNode( int node, int previous, int target )
{
    for( const LevelMapConnections& edge : myEdges )
    {
        const int other = OtherEnd( edge, node, myNodes );
        if( other < 0 || IsClosed( other ) )
            continue;
        const bool completed = myNodes[ static_cast<size_t>( other ) ].completed;
        // Only the closed list is checked, so a node can enter the open list more than once from
        // different nodes.
        if( completed || ( other == target && IsConnectedToCompleted( other, myNodes, myEdges ) ) )
            myOpenList.push_back( PathHelper{ other, node } );
    }
    // A node is closed after its neighbours are opened; the start is closed with previous set to
    // -1.
    myClosedList.push_back( PathHelper{ node, previous } );
}

bool PathFinder::IsClosed( int node ) const
{
    return std::any_of( myClosedList.begin(), myClosedList.end(),
                        [node]( const PathHelper& entry ) { return entry.node == node; } );
}

bool PathFinder::FindPrevious( int node, int& previous ) const
{
    // Closed entries are searched before open ones, so a closed node's recorded predecessor is the
    // one used.
    for( const std::vector<PathHelper>* list : { &myClosedList, &myOpenList } )
        for( const PathHelper& entry : *list )
            if( entry.node == node )
            {
                previous = entry.previous;
                return true;
            }
    return false;
}

std::vector<int> PathFinder::BuildPath( const PathHelper& reached, int start ) const
{
    // Backwards from the target; the start itself is where the ball already is.
    std::vector<int> path( 1, reached.node );
    int previous = reached.previous;
    // Stops at the start, at -1, or at path_max_nodes entries, which bounds the loop even if
    // previous links form a cycle.
    while( previous != -1 && previous != start && static_cast<int>( path.size() ) < path_max_nodes )
    {
        path.push_back( previous );
        // A node found in neither list ends the path there.
        if( !FindPrevious( previous, previous ) )
            break;
    }
    // Reversed so that the first entry is the node next to the start and the last entry is the
    // target.
    std::reverse( path.begin(), path.end() );
    return path;
}

} // namespace quillo
