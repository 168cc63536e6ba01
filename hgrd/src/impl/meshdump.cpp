#include "hgrd/src/impl/meshdump.h"

#include <cstdlib>

namespace {

bool dumps_enabled = false;

} // namespace

void SetMeshDumpsEnabled( bool enabled )
{
    dumps_enabled = enabled;
}

bool MeshDumpsEnabled()
{
    return dumps_enabled;
}

std::string MeshDumpPath( const char* name )
{
    const char* folder = std::getenv( "QUILLO_DOCUMENTS" );
    if( folder == nullptr || *folder == '\0' )
        return std::string();
    return std::string( folder ) + "/" + name;
}

CMeshDumpFile::CMeshDumpFile( const char* name ) : myFile( nullptr )
{
    if( !dumps_enabled )
        return;
    const std::string path = MeshDumpPath( name );
    if( !path.empty() )
        myFile = std::fopen( path.c_str(), "w" );
}

CMeshDumpFile::~CMeshDumpFile()
{
    if( myFile )
        std::fclose( myFile );
}
