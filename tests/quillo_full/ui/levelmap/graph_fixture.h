#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_GRAPH_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_GRAPH_FIXTURE_H

// Level graphs written as text: "c" a completed level node, "u" an uncompleted one, "L" a
// landing node, "S" a sea node (both count as completed, as the map reads them); node i sits
// at (100 i, 0) on island 2 unless told otherwise.

#include <string>
#include <utility>
#include <vector>

#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace testsupport {

struct CGraph
{
    std::vector<quillo::LevelMapEntity> nodes;
    std::vector<quillo::LevelMapConnections> edges;
};

inline CGraph Graph( const std::string& kinds, const std::vector<std::pair<int, int> >& edges )
{
    CGraph graph;
    for( size_t i = 0; i < kinds.size(); ++i )
    {
        quillo::LevelMapEntity node;
        node.id = static_cast<int>( i );
        node.GfxPosition = ceng::CPoint<int>( 100 * static_cast<int>( i ), 0 );
        node.island_id = 2;
        node.completed = kinds[ i ] != 'u';
        if( kinds[ i ] == 'L' )
            node.type = quillo::LevelMapEntity::type_landing;
        if( kinds[ i ] == 'S' )
            node.type = quillo::LevelMapEntity::type_sea;
        graph.nodes.push_back( node );
    }
    for( const auto& edge : edges )
    {
        quillo::LevelMapConnections connection;
        connection.id_first = edge.first;
        connection.id_second = edge.second;
        graph.edges.push_back( connection );
    }
    return graph;
}

/// A line 0 - 1 - ... - (n - 1).
inline std::vector<std::pair<int, int> > Line( int n )
{
    std::vector<std::pair<int, int> > edges;
    for( int i = 0; i + 1 < n; ++i )
        edges.emplace_back( i, i + 1 );
    return edges;
}

} // namespace testsupport

#endif
