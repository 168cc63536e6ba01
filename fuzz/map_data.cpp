// The level graph of the map ("MapData"): read with its gap filling and renumbering, its
// islands repaired in map-editing mode, every edge looked up, and written back.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/islanddata.h"
#include "quillo_full/ui/levelmap/levelmapdata.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    quillo::CLevelMapData map;
    ceng::XmlLoadFromMemory( map, fuzz::Text( data, size ), quillo::map_data_root );
    for( const quillo::LevelMapConnections& edge : map.edges )
        if( edge.id_first >= 0 && edge.id_first < static_cast<int>( map.nodes.size() ) )
            quillo::GetDrawingFilenameForIsland( map.nodes[ static_cast<size_t>( edge.id_first ) ].island_id );
    quillo::CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode = true;
    std::string written;
    ceng::XmlSaveToMemory( map, written, quillo::map_data_root );
    quillo::CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode = false;
}
