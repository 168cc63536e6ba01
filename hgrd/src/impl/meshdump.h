#ifndef HGRD_SRC_IMPL_MESHDUMP_H
#define HGRD_SRC_IMPL_MESHDUMP_H

#include <cstdio>

/// Turns the developer mesh dumps on or off (off at start). Engine thread only.
void SetMeshDumpsEnabled( bool enabled );

/// A dump file in the player's Documents folder, open only while dumps are on and the file
/// could be created; closed by the destructor. Writers check Get() and skip the dump when it
/// is null.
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
