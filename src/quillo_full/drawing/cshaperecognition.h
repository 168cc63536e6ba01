#ifndef QUILLO_FULL_CSHAPERECOGNITION_H
#define QUILLO_FULL_CSHAPERECOGNITION_H

#include "quillo_full/drawing/cshape.h"

namespace quillo {

class CMousePath;

/// Decides what a finished stroke was meant to be: a box, a circle, a free polygon or a line.
/// Stateless; construct one where needed. Engine thread only (the raster stage shares one
/// buffer process-wide).
///
/// The stroke's turning angles settle open, straight and scribbled strokes as lines at once
/// and otherwise guess box or circle; the stroke is then filled into a raster mask and scored
/// against box, polygon and circle candidates by overlap, the guess weighting its own kind.
/// An axis-aligned box whose corners the stroke never visited comes back as a polygon.
class CShapeRecognition
{
public:
    /// One call's working state: the stroke's points, extremes and centroid, the analysis and
    /// the raster stage (cshaperecognitionimpl.h).
    class CShapeRecognitionImpl;

    /// The recognised shape of a stroke drawn in screen pixels, in physics units: type box,
    /// circle, polygon or line (CShape::ShapeType) with its pose and size; polygons and lines
    /// carry the simplified stroke as vertices relative to the stroke's centroid. Never fails:
    /// a stroke that fits nothing gives the empty result (a default CShape, type box of size
    /// 0), which the axis-aligned box check usually turns into a polygon. The result may be
    /// degenerate (a line of one point, a polygon of collinear points); the caller checks
    /// before making a body.
    CShape Recognition( const CMousePath& path ) const;
};

} // namespace quillo

#endif
