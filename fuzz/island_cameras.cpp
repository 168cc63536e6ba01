// The camera file of each island ("IslandsAndCameras"), read from a file through the map's
// XML cache, looked up, written back into the cache and flushed into the player's folder.
#include "fuzz_support.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/ui/levelmap/islanddata.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_cameras.xml", data, size );
    quillo::CXmlResourceManager cache;
    quillo::CIslandCameraTable table;
    cache.XmlLoadFromFile( table, "fuzz_cameras.xml", quillo::islands_and_cameras_root );
    for( int island = -1; island < 10; ++island )
        table.GetCameraFilenameForIsland( island );
    cache.XmlSaveToFile( table, "fuzz_cameras_out.xml", quillo::islands_and_cameras_root );
    cache.FlushSavedFiles();
}
