#ifndef QUILLO_FULL_CSHAPERECOGNITIONIMPL_H
#define QUILLO_FULL_CSHAPERECOGNITIONIMPL_H

#include <utility>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/drawing/cshaperecognition.h"
#include "quillo_full/drawing/rasterfill.h"

namespace quillo {

/// The working state of one recognition, made from the path and thrown away after the call.
/// Everything here is in screen pixels (y down) until a CShape converts it. The analysis
/// lives in cshaperecognition.cpp, the raster stage in cshaperasterscoring.cpp.
class CShapeRecognition::CShapeRecognitionImpl
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// One turning angle of the stroke: the index of the point where the turn starts and the
    /// turn in radians, in (-pi, pi].
    struct AnalyzePathHelper
    {
        int index;
        float turn;
    };

    /// The analysis' answer: what the turning angles say and how strongly.
    enum VerdictCode { verdict_box = 0, verdict_circle = 1, verdict_scribble = 50, verdict_straight = 51, verdict_open = 52 };
    /// (code, score): a VerdictCode and the winning score.
    typedef std::pair<int, float> Verdict;

    /// The stroke filled into a mask whose longer side is 200 pixels.
    struct CStrokeMask
    {
        raster::CMask mask;
        float scale = 0;     ///< mask pixels per screen pixel
        int pathPixels = 0;  ///< the filled count divided by the scale once (not its square)
    };

    /// Copies the path's point lists, extremes and rectangle; the centroid starts at (0, 0).
    explicit CShapeRecognitionImpl( const CMousePath& path );

    /// The whole recognition (the facade adds the axis-aligned box check). Fewer than 3
    /// points make a line; a counter-clockwise stroke is reversed first; an area of 0 gives
    /// the empty result; open, straight and scribbled strokes make lines; the rest go to the
    /// raster stage.
    CShape Recognition();

    // --- Analysis ---------------------------------------------------------------------------

    /// True when the full-detail outline runs clockwise on the y-down screen.
    bool IsClockwise() const;
    /// The full-detail outline's area in square pixels.
    float ComputeArea() const;
    /// The area of any closed outline in square pixels.
    static float ComputeArea( const std::vector<Vec>& points );
    /// The full-detail outline's centroid for its area, screen pixels; (0, 0) for an area of
    /// 0. A centroid outside the stroke's rectangle gives way to the rectangle's middle.
    Vec ComputeCentroid( float area ) const;
    /// The stroke cut at the loop it closes: the latest end segment that crosses an earlier
    /// segment (not its neighbour) wins, and for it the earliest crossed segment; the result
    /// is the crossing followed by every point of the loop, up to the end segment's inner
    /// point. Unchanged when nothing crosses.
    static std::vector<Vec> CleanPath( const std::vector<Vec>& points );
    /// Reads the turning angles of the cleaned stroke: open strokes (52, 2.1), scribbles
    /// (50, 2.1), straight strokes (51, 2.0), else a box guess (0, 0.75 x box score) or a
    /// circle guess (1, circle score).
    Verdict AnalyzePath() const;
    /// The stroke as a line: positioned at the centroid, the simplified points as vertices.
    CShape RecogniseALine() const;
    /// The stroke as a polygon, made as the line is; the empty result under 3 points.
    CShape PolygonRecognition() const;
    /// True unless some point strays more than 20 pixels from the box's outline or a corner
    /// has no point within 10 pixels. The box is an axis-aligned result in metres.
    static bool StrokeFollowsBox( const CShape& box, const std::vector<Vec>& points );

    // --- Raster stage -----------------------------------------------------------------------

    /// Builds the stroke mask; false (out untouched) when the stroke's rectangle is less than
    /// one pixel across on both axes, so no mask can hold it.
    bool BuildMask( CStrokeMask& out ) const;
    /// Scores the candidates against the stroke mask and returns the best, or the empty
    /// result when none scores above 0.
    CShape RasterRecognition( const Verdict& verdict ) const;
    /// The box candidates: 11 diagonal boxes when the extremes pair up, 7 shrinking bounding
    /// boxes, 4 boxes on the extremes' quadrilateral when it has one.
    std::vector<CShape> SquareRecognition() const;
    /// The circle candidate about the centroid, its diameter twice the mean length of 20 rays
    /// cast from the bounding box's corners and from a ring about the centroid until they hit
    /// the stroke mask.
    CShape CircleRecognition( const raster::CMask& mask, float scale ) const;
    /// Raises the weight of the candidates of the guessed kind by 1 + value / 3 when value is
    /// above 0.45, and lowers every box by 0.9 under a circle guess.
    static void WeightCandidates( std::vector<CShape>& candidates, const Verdict& verdict );
    /// A candidate's score against the stroke mask: the share of the stroke it covers minus
    /// the share of itself the stroke misses, times its weight; 0 when either overlap or area
    /// is not above 0 and for polygons of 100 or more vertices.
    float ScoreCandidate( const CShape& candidate, CStrokeMask& stroke ) const;

    /// The whole screen pixel of a physics point (metres), as a float vector.
    static Vec PhysicsToScreen( const Vec& metres );
    /// The Euclidean distance between a and b.
    static float Distance( const Vec& a, const Vec& b ) { return ( a - b ).Length(); }

    std::vector<Vec> myPathPoints;
    std::vector<Vec> mySimplifiedPathPoints;
    Vec myPLeft;
    Vec myPRight;
    Vec myPTop;
    Vec myPBottom;
    Vec myRectMin;
    Vec myRectMax;
    Vec myCentroid;
};

} // namespace quillo

#endif
