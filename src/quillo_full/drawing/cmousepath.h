#ifndef QUILLO_FULL_CMOUSEPATH_H
#define QUILLO_FULL_CMOUSEPATH_H

#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

class CUserPin;

/// One finger stroke as it is drawn, in screen pixels (the pointer position after the
/// camera's conversion): a full-detail point list, a coarser simplified list, the four
/// extreme points and the bounding rectangle. Shape recognition reads it when the finger
/// lifts; the play recorder stores it as XML. Engine thread only.
///
/// The extremes start at values that any drawn point replaces, with one quirk kept from the
/// stored recordings: the maxima start at FLT_MIN (the smallest positive float), so a
/// coordinate of 0 or below never becomes a maximum.
class CMousePath
{
public:
    /// Empty lists, extremes and rectangle at their start values, no start pin.
    CMousePath();

    /// Adds one pointer position (screen pixels). The extremes and the rectangle always take
    /// it. Each list appends it, ignores it when it lies within the list's plot distance of
    /// the last point, or lets it replace the last point when that one lay on the straight run
    /// from the point before to it. Distances are the gameplay options' "highDetailPixelPlot"
    /// and "highDetailPixelChange" (full list), "lowDetailPixelPlot" and
    /// "lowDetailPixelChange" (simplified list), all compared with squared pixel distances.
    /// Once the full list holds max_drawing_points, further points are ignored (one
    /// "[WARNING]" a stroke).
    void AddPoint( const ceng::math::CVector2<float>& p );

    /// True when either list is empty.
    bool IsEmpty() const;
    /// Empties both lists and restores every other member, the start pin included.
    void Clear();

    /// Reads or writes the path: children "RectMin", "RectMax", "PLeft", "PRight", "PTop",
    /// "PBottom" (attributes "x" and "y"), then "PathPoints" and "SimplifiedPathPoints", each
    /// holding one "PData" whose text is every point as x,y; in order. Reading appends the
    /// points to the lists and leaves any member whose element is missing unchanged; nothing
    /// is recomputed. Lists read beyond the drawing bounds are cut with a "[WARNING]". A path
    /// no drawn stroke could make (a point or extreme that is not a number within
    /// max_drawing_coordinate_px, or extremes and points spanning more than
    /// max_drawing_length_px on an axis) is cleared with a "[WARNING]" naming the element.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The full-detail points, in drawing order (a copy).
    std::vector<ceng::math::CVector2<float> > GetPathPoints() const { return myPathPoints; }
    /// The simplified points, in drawing order.
    const std::vector<ceng::math::CVector2<float> >& GetSimplifiedPathPoints() const { return mySimplifiedPathPoints; }
    /// Puts p (screen pixels) before the first simplified point, or after the last one; the
    /// full list, extremes and rectangle stay. Used to carry a rope's ends onto its pins.
    void PrependSimplifiedPoint( const ceng::math::CVector2<float>& p );
    void AppendSimplifiedPoint( const ceng::math::CVector2<float>& p );

    /// The points with the smallest x (earliest on a tie), the largest x (latest), the
    /// smallest y (earliest) and the largest y (latest).
    const ceng::math::CVector2<float>& GetPLeft() const { return myPLeft; }
    const ceng::math::CVector2<float>& GetPRight() const { return myPRight; }
    const ceng::math::CVector2<float>& GetPTop() const { return myPTop; }
    const ceng::math::CVector2<float>& GetPBottom() const { return myPBottom; }
    /// Smallest and largest x and y seen, each on its own.
    const ceng::math::CVector2<float>& GetRectMin() const { return myRectMin; }
    const ceng::math::CVector2<float>& GetRectMax() const { return myRectMax; }

    /// The user pin under the stroke's first point (not owned), or null.
    CUserPin* GetStartPin() const { return myStartPin; }
    void SetStartPin( CUserPin* pin ) { myStartPin = pin; }

private:
    // After a read: why no drawn stroke could be this path ("" when one could).
    std::string FindReadFault() const;

    std::vector<ceng::math::CVector2<float> > myPathPoints;
    std::vector<ceng::math::CVector2<float> > mySimplifiedPathPoints;
    ceng::math::CVector2<float> myPLeft;
    ceng::math::CVector2<float> myPRight;
    ceng::math::CVector2<float> myPTop;
    ceng::math::CVector2<float> myPBottom;
    ceng::math::CVector2<float> myRectMin;
    ceng::math::CVector2<float> myRectMax;
    CUserPin* myStartPin;
    // The bound's warning was given for this stroke.
    bool myBoundReported;
};

} // namespace quillo

#endif
