#ifndef QUILLO_CAMERA_CCAMERA_H
#define QUILLO_CAMERA_CCAMERA_H

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/icamera.h"
#include "ceng/utils/math/mat22.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"

namespace quillo {

/// Converts between the game's three frames: physics (metres, y down), screen (pixels of
/// the unzoomed 480 x 320 level picture) and display (after zoom, rotation and pan, where the
/// pointer lands). The physics-to-screen mapping is fixed; the view transform is published as
/// the graphics camera, so every screen blit passes through it while the camera exists.
class CCamera : public ceng::CSingleton<CCamera>
{
public:
    /// The view transform: zoom about the screen centre, then pan, then rotation about the
    /// screen centre. Pointer positions go back through its inverse.
    class CCameraTransformer : public ceng::ICamera
    {
    public:
        CCameraTransformer();

        bool IsNull() const override { return false; }
        /// The sprite rectangle (screen pixels) and angle (radians) as the view shows them.
        ceng::CTransformedRect Transform( const ceng::CRect<float>& rect, float angle ) override;
        /// The screen point under a display point, each component rounded half up.
        ceng::CPoint<int> ConvertMousePosition( const ceng::CPoint<int>& display ) override;
        /// The screen point under a display point, unrounded.
        ceng::math::CVector2<float> ConvertMousePositionImpl( const ceng::CPoint<int>& display ) const;

        float angle;                            ///< radians
        ceng::math::Mat22<float> rotation;      ///< rebuilt whenever the angle changes
        ceng::math::CVector2<float> zoom;       ///< both axes always set together
        ceng::math::CVector2<float> pivot;      ///< the screen centre; never changes
        ceng::math::CVector2<float> offset;     ///< pan, in screen pixels
    };

    ~CCamera() override;

    /// Screen pixel of a physics point: each axis scaled, rounded half up, then offset.
    ceng::CPoint<int> ConvertPhysicsToScreen( const ceng::math::CVector2<float>& metres ) const;
    /// Pixel extents of a physics extent (a radius, half sizes); no offset.
    ceng::CPoint<int> ConvertPhysicsRadiusToPixels( const ceng::math::CVector2<float>& metres ) const;
    /// Physics point (metres) of a screen pixel.
    ceng::math::CVector2<float> ConvertScreenToPhysics( const ceng::CPoint<int>& screen ) const;
    /// Physics extent (metres) of a screen extent in pixels.
    ceng::math::CVector2<float> ConvertScreenRadiusToPhysics( const ceng::CPoint<int>& screen ) const;
    /// The screen pixel (240, 243) at which the physics origin lies.
    const ceng::math::CVector2<float>& GetPhysicsOffset() const { return myPhysicsOffset; }
    /// Screen pixels per metre across (15) and down (40/3).
    const ceng::math::CVector2<float>& GetPhysicsScale() const { return myPhysicsScale; }

    /// Sets the view zoom (1 = unzoomed) on both axes.
    void SetTransformScale( float zoom );
    float GetTransformScale() const;
    /// Sets the view rotation in radians; an unchanged value keeps the rotation matrix as is.
    void SetTransformAngle( float radians );
    float GetTransformAngle() const;
    /// Sets the view pan in screen pixels; (240, 160) is the unpanned view.
    void SetTransformOffset( const ceng::math::CVector2<float>& offset );
    ceng::math::CVector2<float> GetTransformOffset() const;

    /// The screen point (unrounded) under a display point.
    ceng::math::CVector2<float> ConvertMousePosition( const ceng::CPoint<int>& display ) const;

    /// The view transform, for tests and tools that inspect it.
    const CCameraTransformer& GetTransformer() const { return *myTransformer; }

private:
    friend class ceng::CSingletonPtr<CCamera>;
    CCamera();

    ceng::math::CVector2<float> myPhysicsOffset;  ///< screen pixel of the physics origin
    ceng::math::CVector2<float> myPhysicsScale;   ///< screen pixels per metre
    CCameraTransformer* myTransformer;            ///< owned; published as the graphics camera
};

} // namespace quillo

#endif
