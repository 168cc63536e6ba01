#ifndef HGRD_SRC_IMPL_MGCONST_H
#define HGRD_SRC_IMPL_MGCONST_H

/// Tolerance of every geometric test of the triangulator (coordinates are in the caller's
/// units, usually metres).
const double ZERO = 1e-12;

/// Codes returned by Except::GetExType().
const int EX_MEMORY_CODE = 103;
const int EX_INTERNAL_CODE = 104;

/// The mesh's fixed storage. Input points of all outlines together (the entry's 64 slots).
const int MAX_INPUT_POINTS = 64;
/// Mesh points: the input points and the four corners of the starting rectangle.
const int MAX_MESH_POINTS = MAX_INPUT_POINTS + 4;
/// Triangles: a triangulation of V points inside a four-cornered rim has 2V - 6.
const int MAX_TRIANGLES = 2 * MAX_MESH_POINTS;

#endif
