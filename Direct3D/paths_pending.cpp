#include "Direct3D/paths_pending.h"

// Temporary: no bundle look-up yet (every name falls back to itself) and a scale of 1.
const char* relativePathToFullResourcePath( const char* path )
{
    return path;
}

float getMainScreenScale()
{
    return 1.0f;
}
