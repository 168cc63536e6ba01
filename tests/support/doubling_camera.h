#ifndef QUILLO_TESTS_SUPPORT_DOUBLING_CAMERA_H
#define QUILLO_TESTS_SUPPORT_DOUBLING_CAMERA_H

#include "ceng/gfx/icamera.h"
#include "ceng/utils/rect/rect.h"

namespace testsupport {

/// A graphics camera that doubles positions and sizes, as a view zoomed in twice on the
/// screen's top left corner would.
class CDoublingCamera : public ceng::ICamera
{
public:
    bool IsNull() const override { return false; }
    ceng::CTransformedRect Transform( const ceng::CRect<float>& r, float angle ) override
    {
        return ceng::CTransformedRect( ceng::CRect<float>( r.x * 2, r.y * 2, r.w * 2, r.h * 2 ), angle );
    }
};

} // namespace testsupport

#endif
