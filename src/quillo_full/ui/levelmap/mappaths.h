#ifndef QUILLO_UI_LEVELMAP_MAPPATHS_H
#define QUILLO_UI_LEVELMAP_MAPPATHS_H

#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"

namespace quillo {

/// A wobbly hand-drawn line from node p1 to node p2 (map units): it stops 32.5 units short of
/// each node's centre and wanders at most about 5 units off the straight line, a point every
/// 2 units or so; start and end points are always its first and last. A line shorter than 2
/// units is just its start and end. Random numbers come from ceng::Randomf, so a seed repeats
/// the line.
std::vector<ceng::math::CVector2<float> > GeneratePath( const ceng::CPoint<int>& p1, const ceng::CPoint<int>& p2 );

/// A scribbled band along GeneratePath( p1, p2 ): points zig-zag 7.5 to 18 units to either
/// side of the line, a step of 2.5 to 10 units along it apart. Random as GeneratePath.
std::vector<ceng::math::CVector2<float> > GeneratePathThick( const ceng::CPoint<int>& p1, const ceng::CPoint<int>& p2 );

} // namespace quillo

#endif
