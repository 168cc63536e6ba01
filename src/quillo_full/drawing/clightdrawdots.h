#ifndef QUILLO_DRAWING_CLIGHTDRAWDOTS_H
#define QUILLO_DRAWING_CLIGHTDRAWDOTS_H

#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

/// The trail of black dots that shows a stroke while it is drawn on slow devices, in place of
/// the brush: a fixed pool of dot sprites ("data/gfx/quillo_brush_black.png", Z 0, moving
/// with the camera), all hidden at first, laid one every 8 pixels along the pointer's path.
/// Positions are screen pixels. Engine thread only.
class CLightDrawDots
{
public:
    /// How many dots there are.
    static const int dot_count = 500;
    /// Pixels between two dots along the path.
    static const int dot_spacing = 8;

    /// Makes the hidden dots.
    CLightDrawDots();

    /// Lays dots from point back towards the last point (the first dot of a trail on point
    /// itself), one every dot_spacing pixels of the whole-number distance, until every dot is
    /// in use; point becomes the last point.
    void AddPoint( const ceng::CPoint<int>& point );
    /// Hides every dot; the trail starts again with the next point.
    void HideAll();
    /// Starts a new trail with the next point, leaving the dots where they are.
    void Restart() { myUsed = 0; }
    /// True when the trail has used up its dots (the stroke must end).
    bool IsFull() const { return myUsed > dot_count - 1; }

    /// The number of dots in use.
    int GetUsedCount() const { return myUsed; }
    /// The dot sprites, in the order they are laid.
    const std::vector<ceng::CSmartPtr<ceng::CSprite> >& GetDots() const { return myDots; }

private:
    void Lay( float x, float y );

    std::vector<ceng::CSmartPtr<ceng::CSprite> > myDots;
    int myUsed;
    ceng::CPoint<int> myLast;
};

} // namespace quillo

#endif
