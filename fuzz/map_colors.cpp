// The map's palette ("ColorScheme"): read from a file through the map's XML cache, stepped
// through both ways, and saved back through the cache into the player's folder.
#include "fuzz_support.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/ui/levelmap/ccolorcollection.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_colors.xml", data, size );
    quillo::CXmlResourceManager cache;
    quillo::CColorCollection colours;
    cache.XmlLoadFromFile( colours, "fuzz_colors.xml", quillo::map_colors_root );
    colours.GetCurrentColor();
    for( int step = 0; step < 3; ++step )
    {
        colours.GetNextColor();
        colours.GetPrevColor();
        colours.GetPrevColor();
    }
    cache.XmlSaveToFile( colours, "fuzz_colors.xml", quillo::map_colors_root );
}
