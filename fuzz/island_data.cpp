// The islands of the sea map ("IslandData"), read from a file through the map's XML cache,
// written back into the cache and flushed into the player's folder.
#include "fuzz_support.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/ui/levelmap/islanddata.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_islands.xml", data, size );
    quillo::CXmlResourceManager cache;
    quillo::CIslandList list;
    cache.XmlLoadFromFile( list, "fuzz_islands.xml", quillo::island_data_root );
    for( const quillo::IslandData& island : list.islands )
        quillo::GetDrawingFilenameForIsland( island.island_id );
    cache.XmlSaveToFile( list, "fuzz_islands_out.xml", quillo::island_data_root );
    cache.FlushSavedFiles();
}
