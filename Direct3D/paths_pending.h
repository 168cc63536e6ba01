#ifndef DIRECT3D_PATHS_PENDING_H
#define DIRECT3D_PATHS_PENDING_H

// The two path utilities this layer calls, declared as the path module will declare them.
// Stand-in until that module is merged; then this file and its .cpp go.

/// Full path of a bundle resource; the name itself when the bundle has no such file.
const char* relativePathToFullResourcePath( const char* path );
/// Pixels per point of the main screen.
float getMainScreenScale();

#endif
