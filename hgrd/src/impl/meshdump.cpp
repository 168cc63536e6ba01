#include "hgrd/src/impl/meshdump.h"

#include <string>

#include "mq/mq_paths.h"

namespace {

bool dumps_enabled = false;

} // namespace

void SetMeshDumpsEnabled( bool enabled )
{
    dumps_enabled = enabled;
}

CMeshDumpFile::CMeshDumpFile( const char* name ) : myFile( nullptr )
{
    if( !dumps_enabled )
        return;
    // Copied at once: the returned text lives only until the caller's release pool ends, and
    // opening a pool here could end one the caller has open.
    const std::string path = getDataDirectoryPassOfiPhone( name );
    if( !path.empty() )
        myFile = std::fopen( path.c_str(), "w" );
}

CMeshDumpFile::~CMeshDumpFile()
{
    if( myFile )
        std::fclose( myFile );
}
