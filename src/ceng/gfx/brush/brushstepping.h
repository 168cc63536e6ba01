#ifndef CENG_GFX_BRUSH_BRUSHSTEPPING_H
#define CENG_GFX_BRUSH_BRUSHSTEPPING_H

#include <functional>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"

namespace ceng {

/// The smallest distance between two stamps, in pixels. A brush asking for less (a "Repeat"
/// of 0 or below would never finish a segment) steps this far instead.
constexpr float min_brush_spacing = 1.0f;

/// Places stamp centres along the segment p0 -> p1 (pixels) so that they stay `spacing`
/// pixels apart along a whole stroke made of such segments. `carried` is the distance from
/// the last stamp to the end of the previous segment, and is updated for the next one.
/// Each centre moves by Randomf(-scatterX, scatterX), then Randomf(-scatterY, scatterY),
/// drawn in that order for every stamp. Calls stamp(centre, index) for each stamp in order
/// (index 0 first) and returns how many there were. A spacing below min_brush_spacing
/// counts as min_brush_spacing.
int StepAlongSegment( const CPoint<int>& p0, const CPoint<int>& p1, float spacing, float& carried, float scatterX,
                      float scatterY, const std::function<void( const math::CVector2<float>& centre, int index )>& stamp );

} // namespace ceng

#endif
