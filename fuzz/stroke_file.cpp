// One recorded stroke ("MousePath") read from its file, as a recording's stroke file or a
// loaded shape is, and written back.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/drawing/cmousepath.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/fuzz_stroke.xml", data, size );
    quillo::CMousePath path;
    ceng::XmlLoadFromFile( path, "fuzz_stroke.xml", "MousePath" );
    path.IsEmpty();
    std::string written;
    ceng::XmlSaveToMemory( path, written, "MousePath" );
}
