#ifndef HGRD_SRC_HGRD_H
#define HGRD_SRC_HGRD_H

/// A point of the outline to triangulate, in the caller's units (metres for bodies).
struct HGRD_Vector2
{
    float x;
    float y;
};

/// The outline handed to HGRD_Triangulate: points 0 .. count-1 in outline order, the last one
/// repeating the first.
struct HGRD_VectorContainer
{
    static constexpr int max_points = 64;

    /// All points (0, 0), count 0.
    HGRD_VectorContainer();

    HGRD_Vector2 points[ max_points ];
    int count;
};

/// One triangle of the result: three indices into the input points.
struct HGRD_TriangleHelper
{
    /// The i-th index (0..2).
    int& operator[]( int i ) { return indices[ i ]; }
    int operator[]( int i ) const { return indices[ i ]; }

    int indices[ 3 ];
};

/// The result of HGRD_Triangulate. Only the first min(count, 64) triangles are written.
struct HGRD_TriangleData
{
    static constexpr int max_triangles = 64;

    /// Leaves everything unset; HGRD_Triangulate sets what it returns.
    HGRD_TriangleData() {}

    HGRD_TriangleHelper triangles[ max_triangles ];
    int count;
};

/// Splits a closed outline into triangles. Each triangle lists its indices counter-clockwise
/// (positive signed area in the input's x, y frame) whatever the outline's direction; the
/// closing point's index is never used (it maps to 0). Points closer than 1e-12 merge, so an
/// outline may touch itself at a vertex. Returns count 0 when the outline is not closed, has
/// fewer than three distinct points, is degenerate, has a count outside 0..64 or could not be
/// triangulated. Never throws. Not re-entrant: engine thread only.
HGRD_TriangleData HGRD_Triangulate( const HGRD_VectorContainer& input );

/// Turns the developer mesh dumps on or off (off at start). While on, a failed run writes
/// Tecplot files of the mesh ("cavity.plt", "cavity_front.plt", "lstcell.plt",
/// "recovery.plt") into the player's Documents folder.
void HGRD_SetMeshDumps( bool enabled );

#endif
