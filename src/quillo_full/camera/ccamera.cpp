/*
 * Maps points between physics metres, level screen pixels and the zoomed, rotated and panned
 * display. CCamera keeps a fixed per-axis scale and offset for the physics mapping. It owns one
 * CCameraTransformer, which it installs as ceng::Gfx::myCamera when built and withdraws when
 * destroyed. The Set/Get transform methods write straight into the transformer's fields, so
 * Transform sees each change on its next call. Pointer positions go the other way through
 * ConvertMousePositionImpl.
 */
#include "quillo_full/camera/ccamera.h"

#include <algorithm>
#include <cmath>

#include "ceng/gfx/gfx.h"

namespace quillo {

namespace {

// Constants rather than statics of other files: the options ask for the camera during
// static start-up, so these must not depend on initialisation order.
constexpr float screen_width = 480.0f;
constexpr float screen_height = 320.0f;
// Plain numbers, not a vector: a vector is made at run time, possibly after the camera.
constexpr float half_width = screen_width * 0.5f;
constexpr float half_height = screen_height * 0.5f;

// Far past any screen, pixels (a level file may give any number).
constexpr float max_pixels = 1.0e9f;

// A value past max_pixels is held there and one that is not a number gives 0, so the cast
// never overflows.
int RoundHalfUp( float value )
{
    // A NaN would pass through std::max and std::min unchanged, so it is caught before them.
    if( std::isnan( value ) )
        return 0;
    // Adds 0.5 and truncates, so 2.5 gives 3 and 2.4 gives 2. The clamp to 1e9 keeps the value
    // inside int range for the cast.
    return static_cast<int>( std::min( std::max( value + 0.5f, -max_pixels ), max_pixels ) );
}

} // namespace

// Identity rotation, zoom 1 and offset equal to the pivot: with these, Transform returns each
// rectangle unchanged.
CCamera::CCameraTransformer::CCameraTransformer() :
    angle( 0.0f ),
    rotation( ceng::math::CVector2<float>( 1.0f, 0.0f ), ceng::math::CVector2<float>( 0.0f, 1.0f ) ),
    zoom( 1.0f, 1.0f ),
    pivot( half_width, half_height ),
    offset( half_width, half_height )
{
}

ceng::CTransformedRect CCamera::CCameraTransformer::Transform( const ceng::CRect<float>& rect, float spriteAngle )
{
    // Works on the rectangle centre relative to the screen centre. At zoom 2 with offset (240,
    // 160), rect (0, 0, 10, 10) has centre (-235, -155), moves to (-470, -310) and lands at (-230,
    // -150), giving (-240, -160, 20, 20).
    const ceng::math::CVector2<float> centre( 0.5f * rect.w + ( rect.x - pivot.x ), 0.5f * rect.h + ( rect.y - pivot.y ) );
    const float width = zoom.x * rect.w;
    const float height = zoom.y * rect.h;
    const ceng::math::CVector2<float> moved( centre.x * zoom.x + offset.x - pivot.x, centre.y * zoom.y + offset.y - pivot.y );
    const ceng::math::CVector2<float> turned = rotation * moved + pivot;
    return ceng::CTransformedRect( ceng::CRect<float>( turned.x - 0.5f * width, turned.y - 0.5f * height, width, height ),
                                   angle + spriteAngle );
}

ceng::math::CVector2<float> CCamera::CCameraTransformer::ConvertMousePositionImpl( const ceng::CPoint<int>& display ) const
{
    // Steps run opposite to Transform: remove the pan, undo the rotation with the inverted matrix,
    // divide out the zoom, add back the centre. At zoom 2 and offset (240, 160), display (0, 0)
    // gives (120, 80).
    ceng::math::CVector2<float> v( static_cast<float>( display.x ) - offset.x, static_cast<float>( display.y ) - offset.y );
    v = rotation.Invert() * v;
    v = ceng::math::CVector2<float>( v.x / zoom.x, v.y / zoom.y );
    return v + pivot;
}

ceng::CPoint<int> CCamera::CCameraTransformer::ConvertMousePosition( const ceng::CPoint<int>& display )
{
    const ceng::math::CVector2<float> screen = ConvertMousePositionImpl( display );
    return ceng::CPoint<int>( RoundHalfUp( screen.x ), RoundHalfUp( screen.y ) );
}

CCamera::CCamera() :
    myPhysicsOffset( 240.0f, 243.0f ),
    myPhysicsScale( 15.0f, 40.0f / 3.0f ),
    myTransformer( new CCameraTransformer )
{
    // From here the graphics front end holds a raw pointer to the transformer, while this camera
    // still owns and deletes it.
    ceng::Gfx::myCamera = myTransformer;
}

CCamera::~CCamera()
{
    // Blits after this point fall back to the graphics front end's null camera.
    if( ceng::Gfx::myCamera == myTransformer )
        ceng::Gfx::myCamera = nullptr;
    delete myTransformer;
}

ceng::CPoint<int> CCamera::ConvertPhysicsToScreen( const ceng::math::CVector2<float>& metres ) const
{
    // The scaled value is rounded before the integer offset is added. Physics (1, 1) gives (15 +
    // 240, 13 + 243) = (255, 256).
    return ceng::CPoint<int>( RoundHalfUp( metres.x * myPhysicsScale.x ) + static_cast<int>( myPhysicsOffset.x ),
                              RoundHalfUp( metres.y * myPhysicsScale.y ) + static_cast<int>( myPhysicsOffset.y ) );
}

ceng::CPoint<int> CCamera::ConvertPhysicsRadiusToPixels( const ceng::math::CVector2<float>& metres ) const
{
    return ceng::CPoint<int>( RoundHalfUp( metres.x * myPhysicsScale.x ), RoundHalfUp( metres.y * myPhysicsScale.y ) );
}

ceng::math::CVector2<float> CCamera::ConvertScreenToPhysics( const ceng::CPoint<int>& screen ) const
{
    // No rounding on the way back: (255, 256) gives (1, 0.975) metres, so a round trip need not
    // return the same metres.
    return ceng::math::CVector2<float>( ( static_cast<float>( screen.x ) - myPhysicsOffset.x ) / myPhysicsScale.x,
                                        ( static_cast<float>( screen.y ) - myPhysicsOffset.y ) / myPhysicsScale.y );
}

ceng::math::CVector2<float> CCamera::ConvertScreenRadiusToPhysics( const ceng::CPoint<int>& screen ) const
{
    return ceng::math::CVector2<float>( static_cast<float>( screen.x ) / myPhysicsScale.x,
                                        static_cast<float>( screen.y ) / myPhysicsScale.y );
}

void CCamera::SetTransformScale( float zoom )
{
    // Both axes always get one value, which is why GetTransformScale reads only x.
    myTransformer->zoom = ceng::math::CVector2<float>( zoom, zoom );
}

float CCamera::GetTransformScale() const
{
    return myTransformer->zoom.x;
}

void CCamera::SetTransformAngle( float radians )
{
    if( radians == myTransformer->angle )
        return;
    myTransformer->angle = radians;
    myTransformer->rotation = ceng::math::Mat22<float>( radians );
}

float CCamera::GetTransformAngle() const
{
    return myTransformer->angle;
}

void CCamera::SetTransformOffset( const ceng::math::CVector2<float>& offset )
{
    myTransformer->offset = offset;
}

ceng::math::CVector2<float> CCamera::GetTransformOffset() const
{
    return myTransformer->offset;
}

ceng::math::CVector2<float> CCamera::ConvertMousePosition( const ceng::CPoint<int>& display ) const
{
    // Unlike the transformer's ConvertMousePosition, this one leaves the position unrounded.
    return myTransformer->ConvertMousePositionImpl( display );
}

} // namespace quillo
