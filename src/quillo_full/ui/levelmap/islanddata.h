#ifndef QUILLO_UI_LEVELMAP_ISLANDDATA_H
#define QUILLO_UI_LEVELMAP_ISLANDDATA_H

#include <map>
#include <string>
#include <vector>

#include "ceng/utils/rect/point.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The islands of the sea map, and the camera file of each island, in the bundle, with their
/// root elements. Both are read through the map's XML cache.
constexpr const char* island_data_file = "data/map/island_data.xml";
constexpr const char* island_data_root = "IslandData";
constexpr const char* islands_and_cameras_file = "data/map/islands_and_cameras.xml";
constexpr const char* islands_and_cameras_root = "IslandsAndCameras";
/// Most islands and camera rows read from their files; more are left out with a warning.
/// Far above the game's map, and a bound on what a damaged or hostile file can cost.
constexpr int max_map_islands = 100;
/// The drawing of the sea map.
constexpr const char* sea_drawing_file = "data/map/sea_drawing.xml";

/// One island of the sea map. In the file: element "IslandEntry" with the attributes
/// "island_id" and "star_amount" and the children "ImageFile" and "GfxPosition" ("x", "y");
/// a missing one keeps its default.
struct IslandData
{
    /// The island, as the nodes' island_id names it; 0 is the sea.
    int island_id = 0;
    /// The star count that opens the island.
    int star_amount = 0;
    /// The sprite file of the island's button.
    std::string ImageFile;
    /// The button's position on the sea map, in map units.
    ceng::CPoint<int> GfxPosition;

    /// Reads or writes the element.
    void Serialize( ceng::CXmlFileSys* fs );
};

/// The islands of "data/map/island_data.xml" (root "IslandData"), in file order: the index
/// of an island is its button's index on the sea map.
class CIslandList
{
public:
    /// Reading appends one island per "IslandEntry" child, in document order, up to
    /// max_map_islands (the rest are left out with a warning), and ignores other children;
    /// writing puts one "IslandEntry" per island.
    void Serialize( ceng::CXmlFileSys* fs );

    std::vector<IslandData> islands;
};

/// One row of "data/map/islands_and_cameras.xml": element "IslandCameraData" with the
/// attributes "island_id" and "camera_filename".
struct IslandCameraData
{
    int island_id = 0;
    std::string camera_filename;

    /// Reads or writes the element.
    void Serialize( ceng::CXmlFileSys* fs );
};

/// The camera file of each island (root "IslandsAndCameras"): the mouse-move camera file
/// that frames the island.
class CIslandCameraTable
{
public:
    /// Reading adds a row per "IslandCameraData" child in document order; of two rows for one
    /// island the first stays. Writing puts one row per island, by island id.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The island's camera file; "" when the table has no row for it.
    std::string GetCameraFilenameForIsland( int island ) const;

    std::map<int, std::string> cameras;
};

/// The drawing file of an island: "data/map/island0" + the island in decimal +
/// "_drawing.xml" (island 12 gives "data/map/island012_drawing.xml").
std::string GetDrawingFilenameForIsland( int island );

} // namespace quillo

#endif
