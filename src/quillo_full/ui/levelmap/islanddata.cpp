/*
 * Reads and writes the sea map's island list and its island-to-camera table as XML, and builds
 * each island's drawing file name. Each record type binds its own attributes and children. The two
 * list classes walk the root's children when reading, and hand their whole list to the container
 * writer when writing.
 */
#include "quillo_full/ui/levelmap/islanddata.h"

#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

const char* const island_element = "IslandEntry";
const char* const camera_element = "IslandCameraData";

} // namespace

void IslandData::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "island_id", island_id );
    ceng::XmlBindAttribute( fs, "star_amount", star_amount );
    ceng::XmlBindChild( fs, "ImageFile", ImageFile );
    ceng::XmlBindChild( fs, "GfxPosition", GfxPosition );
}

void CIslandList::Serialize( ceng::CXmlFileSys* fs )
{
    // Reading appends to islands without clearing them, so a second read into the same list puts
    // its islands after the first ones.
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        ceng::XmlSerializeFromContainer( fs, islands, island_element );
        return;
    }
    for( ceng::CXmlNode* child : ChildrenNamedUpTo( fs->GetCurrentNode(), island_element, max_map_islands, island_data_file ) )
    {
        IslandData island;
        ceng::XmlConvertTo( child, island );
        islands.push_back( island );
    }
}

void IslandCameraData::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "island_id", island_id );
    ceng::XmlBindAttribute( fs, "camera_filename", camera_filename );
}

void CIslandCameraTable::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        // The map is copied into a sequence of rows for the container writer; the map's key order
        // makes the rows come out sorted by island id.
        std::vector<IslandCameraData> rows;
        for( const auto& camera : cameras )
            rows.push_back( IslandCameraData{ camera.first, camera.second } );
        ceng::XmlSerializeFromContainer( fs, rows, camera_element );
        return;
    }
    for( ceng::CXmlNode* child :
         ChildrenNamedUpTo( fs->GetCurrentNode(), camera_element, max_map_islands, islands_and_cameras_file ) )
    {
        IslandCameraData row;
        ceng::XmlConvertTo( child, row );
        // insert leaves an existing key alone, which is why the first row of an island wins: rows
        // (3, "a") then (3, "b") keep "a".
        cameras.insert( std::make_pair( row.island_id, row.camera_filename ) );
    }
}

std::string CIslandCameraTable::GetCameraFilenameForIsland( int island ) const
{
    const auto found = cameras.find( island );
    // Uses find rather than operator[], so looking up an island the table lacks adds no empty row.
    return found == cameras.end() ? std::string() : found->second;
}

std::string GetDrawingFilenameForIsland( int island )
{
    // CastToString adds no padding, so the literal 0 is only a prefix: island 3 gives island03.
    return "data/map/island0" + ceng::CastToString( island ) + "_drawing.xml";
}

} // namespace quillo
