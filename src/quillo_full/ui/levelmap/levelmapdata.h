#ifndef QUILLO_UI_LEVELMAP_LEVELMAPDATA_H
#define QUILLO_UI_LEVELMAP_LEVELMAPDATA_H

#include <string>
#include <vector>

#include "ceng/utils/rect/point.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The level graph of the map, in the bundle, and its root element.
constexpr const char* map_data_file = "data/map/map_data.xml";
constexpr const char* map_data_root = "MapData";

/// Node ids a map file may use: an id is the node's index and gaps are filled, so the bound
/// keeps a short file from making (and writing back) thousands of nodes. Five islands of ten
/// levels with their landings need fewer than a hundred.
constexpr int map_node_id_min = 0;
constexpr int map_node_id_max = 999;

/// One node of the level graph: a level button on an island, or a way to the sea map.
/// In the file: element "LevelEntry" with attributes "id", "type", "island_id" and children
/// "LevelFilename", "GfxPosition" ("x", "y") and "StarAmount"; a missing one keeps its default.
struct LevelMapEntity
{
    /// Node types.
    enum
    {
        type_level = 0,    ///< a level: rolls the ball there and may start it
        type_landing = 1,  ///< an island's landing: opens the sea map
        type_inert = 2,    ///< shown by progress, ignores taps
        type_sea = 3,      ///< opens the sea map; never a completed neighbour
    };

    /// The level file the node starts ("data/levels/...").
    std::string LevelFilename;
    /// The node's centre in map units (the map view is 1024 x 768).
    ceng::CPoint<int> GfxPosition = ceng::CPoint<int>( 512, 384 );
    /// The node's index in the node list, once loaded.
    int id = 0;
    /// One of the types above.
    int type = type_level;
    /// Kept as read and written back; the map does not use it.
    int StarAmount = 0;
    /// The island the node lies on; 0 when not yet assigned.
    int island_id = 0;
    /// Set when the graph is read, never stored: types 1 and 3 always, others when the level
    /// list has the level completed, every node in map-editing mode.
    bool completed = false;

    /// Reads or writes the element.
    void Serialize( ceng::CXmlFileSys* fs );
};

/// One undirected edge between two node indices. In the file: element "Connection" with the
/// attributes "id_first" and "id_second". Users skip an edge that names no node.
struct LevelMapConnections
{
    int id_first = 0;
    int id_second = 0;

    /// Reads or writes the element.
    void Serialize( ceng::CXmlFileSys* fs );
};

/// The level graph as "data/map/map_data.xml" holds it: root "MapData" with "LevelEntry" and
/// "Connection" children in any order.
class CLevelMapData
{
public:
    /// Reading replaces both lists: each "LevelEntry" is stored at the index its id names,
    /// growing the list with default nodes as needed (a later entry replaces an earlier one
    /// of the same id), each "Connection" is appended, other children are ignored, and every
    /// node's id then becomes its index. An id outside map_node_id_min .. map_node_id_max
    /// (0 .. 999) is refused with a "[WARNING]" and its entry left out. Writing puts every
    /// node, then every edge; in map-editing mode FixTheLevelIslands runs on the lists first.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The nodes, by index.
    std::vector<LevelMapEntity> nodes;
    /// The edges, in file order (it decides drawing order and path-search ties).
    std::vector<LevelMapConnections> edges;
};

/// Passes island ids along the edges, five rounds over the edge list in order: an edge
/// between two type 0 nodes of which exactly one has island 0 gives that one the other's
/// island. An id thus travels five edges of a chain per call, further when the edges are
/// listed along the chain. Edges that name no node are skipped.
void FixTheLevelIslands( std::vector<LevelMapEntity>& levels, const std::vector<LevelMapConnections>& connections );

} // namespace quillo

#endif
