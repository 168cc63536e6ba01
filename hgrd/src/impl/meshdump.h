#ifndef HGRD_SRC_IMPL_MESHDUMP_H
#define HGRD_SRC_IMPL_MESHDUMP_H

#include <cstdio>
#include <string>

/// Turns the developer mesh dumps on or off (off at start). Engine thread only.
void SetMeshDumpsEnabled( bool enabled );
/// True while developer mesh dumps are on.
bool MeshDumpsEnabled();

/// Where a dump named `name` goes: the player's Documents folder (the environment variable
/// QUILLO_DOCUMENTS), "/", then the name. Empty when the folder is not known.
std::string MeshDumpPath( const char* name );

/// A dump file, open only while dumps are on and the file could be created; closed by the
/// destructor. Writers check Get() and skip the dump when it is null.
class CMeshDumpFile
{
public:
    explicit CMeshDumpFile( const char* name );
    ~CMeshDumpFile();
    CMeshDumpFile( const CMeshDumpFile& ) = delete;
    CMeshDumpFile& operator=( const CMeshDumpFile& ) = delete;

    /// The open file, or null.
    FILE* Get() const { return myFile; }

private:
    FILE* myFile;
};

#endif
