#ifndef CENG_GFX_ICAMERA_H
#define CENG_GFX_ICAMERA_H

#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

/// A rectangle and a rotation as the camera maps them into the view.
struct CTransformedRect
{
    CTransformedRect() : angle( 0.0f ) {}
    CTransformedRect( const CRect<float>& rect, float angle ) : rect( rect ), angle( angle ) {}

    /// Position and size in screen pixels.
    CRect<float> rect;
    /// Rotation in radians.
    float angle;
};

/// The view transform surfaces apply when they draw to the screen, and that widgets use to
/// turn pointer positions into world positions.
class ICamera
{
public:
    virtual ~ICamera() = default;

    /// The process-wide null camera (the identity); never delete it.
    static ICamera* CreateNull();

    /// True only for the null camera.
    virtual bool IsNull() const = 0;
    /// Maps a screen rectangle and a rotation (radians) into the view.
    virtual CTransformedRect Transform( const CRect<float>& rect, float angle ) = 0;
    /// The view position of a screen point: the centre of its transformed one-pixel square,
    /// truncated toward zero (so the identity returns points with non-negative coordinates
    /// unchanged).
    virtual CPoint<int> ConvertMousePosition( const CPoint<int>& point );
};

/// The identity camera.
class CCameraNull : public ICamera
{
public:
    bool IsNull() const override { return true; }
    /// The rectangle and the angle unchanged.
    CTransformedRect Transform( const CRect<float>& rect, float angle ) override;

private:
    friend class ICamera;
    CCameraNull() = default;
};

} // namespace ceng

#endif
