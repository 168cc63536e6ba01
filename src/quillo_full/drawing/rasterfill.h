#ifndef QUILLO_FULL_RASTERFILL_H
#define QUILLO_FULL_RASTERFILL_H

#include "ceng/utils/containers/array2d.h"

namespace quillo {
namespace raster {

// Byte masks for scoring recognised strokes: 0 outside, 1 inside, row-major, one byte per
// mask pixel. Every call works in one of two modes: set (write 1 into the covered pixels) or
// count (leave the mask alone and count the covered pixels that are already set). Row and
// column arguments are clamped into the mask, so a shape reaching past an edge counts the
// edge row or column again; nothing ever writes outside the mask. An empty mask (width or
// height 0) is never written and counts nothing.

typedef ceng::CArray2D<unsigned char> CMask;

/// The mask coordinate of a value in mask pixels: truncated toward zero and saturated at the
/// ends of the 16-bit range the fills take (0 for NaN).
short ToMaskCoordinate( float value );

/// Sets or counts the pixels x1 ... x2 - 1 of row y (columns clamped into [0, width - 1] and
/// the row into [0, height - 1] first, then the columns ordered). Set mode writes 1 into them
/// and returns x2 - x1; count mode returns how many of them are set. A one-pixel span
/// (x1 == x2) writes nothing and counts 1 exactly when that pixel is set.
int horizontalLine( CMask& mask, int x1, int x2, int y, bool set );

/// Scanline fill of the closed polygon of n vertices (xs[i], ys[i]), in mask pixels, the
/// closing edge included. Crossings are kept in 16.16 fixed point; each pair of crossings
/// gives the span between them, rounded inwards, to horizontalLine. Returns the sum of the
/// spans' results, or -1 (mask unchanged) for fewer than 3 vertices.
/// Each row visits only the edges that cross it; the edge lists are per-thread scratch that
/// only grows, so a fill allocates nothing once it has seen a polygon as large.
int fillPixelSurface( CMask& mask, const short* xs, const short* ys, int n, bool set );

/// Counts the set pixels covered by the midpoint-circle fill of radius r mask pixels about
/// (cx, cy): rows cy +- v over columns cx - u ... cx + u (as horizontalLine takes them) and
/// the mirrored rows. A radius of 0 counts the centre pixel alone (1 or 0); a negative one
/// counts 0.
int CountFilledCircle( CMask& mask, int cx, int cy, int r );

} // namespace raster
} // namespace quillo

#endif
