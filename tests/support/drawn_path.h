#ifndef QUILLO_TESTS_SUPPORT_DRAWN_PATH_H
#define QUILLO_TESTS_SUPPORT_DRAWN_PATH_H

#include <vector>

#include "quillo_full/drawing/cmousepath.h"

namespace testsupport {

/// A mouse path drawn through the points (screen pixels), one AddPoint each, with the
/// gameplay options as they are.
inline quillo::CMousePath DrawnPath( const std::vector<ceng::math::CVector2<float> >& points )
{
    quillo::CMousePath path;
    for( const ceng::math::CVector2<float>& p : points )
        path.AddPoint( p );
    return path;
}

} // namespace testsupport

#endif
