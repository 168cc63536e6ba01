/*
 * Scrolls the map camera when the finger rests near a screen edge. Registered as a constant mouse
 * listener, the object records the last finger position. Each Update, at most every 15 ms,
 * measures how deep the finger is in the edge bands and accelerates a velocity toward those edges.
 * It then damps that velocity against a depth-based speed limit and subtracts it from the camera
 * offset, clamped to the camera rectangle. A state value and an animator let a glide block or give
 * way to scrolling, and tuning values load from XML, where invalid numbers are refused.
 */
#include "quillo_full/ui/levelmap/cmousemovecamera.h"

#include <cmath>

#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccamera.h"

namespace quillo {

namespace {

// Updates closer together than this (ms) do nothing.
const unsigned int update_gap_ms = 15;
// How much of the velocity outside the current speed limit survives an update.
const float velocity_keep = 0.25f;

enum CValueRule { any_finite, positive, not_negative };

// Non-finite values are always refused; for example, 0 passes any_finite and not_negative but
// fails positive.
bool Allowed( float value, CValueRule rule )
{
    if( !std::isfinite( value ) )
        return false;
    return rule == any_finite || ( rule == positive ? value > 0.0f : value >= 0.0f );
}

void RefusedWarning( const char* name, const std::string& value )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s Map camera: the %s %s is refused; the previous value stays\n",
                                          ceng::warning_prefix, ceng::QuotedText( name ).c_str(), value.c_str() );
}

// Binds a vector element; a value read that breaks the rule keeps the old one.
void BindVector( ceng::CXmlFileSys* fs, const char* name, ceng::math::CVector2<float>& member, CValueRule rule )
{
    // Starting from the current value means a missing element leaves the member as it was.
    ceng::math::CVector2<float> value = member;
    ceng::XmlBindChild( fs, name, value );
    // When writing, the member is written unchanged and no check or warning applies.
    if( fs->IsWriting() )
        return;
    if( Allowed( value.x, rule ) && Allowed( value.y, rule ) )
        member = value;
    else
        RefusedWarning( name, "(" + std::to_string( value.x ) + ", " + std::to_string( value.y ) + ")" );
}

// The depth of the finger in the band below `buffer` or above `size - buffer` on one axis:
// 0 outside (a finger exactly on a band's edge is outside), growing to 1 at the screen edge.
float BandDepth( float finger, float buffer, float size, bool& low, bool& high )
{
    // Example with buffer 80 and size 480: finger 20 is in the low band with depth 1 - 20/80 =
    // 0.75, finger 440 is in the high band with (440 - 400)/80 = 0.5, and finger 80 is in neither.
    low = finger < buffer;
    high = !low && finger > size - buffer;
    if( low )
        return 1.0f - finger / buffer;
    if( high )
        return ( finger - ( size - buffer ) ) / buffer;
    return 0.0f;
}

// Keeps most of the part of v within the limit and a quarter of the rest, then no more than
// the maximum speed.
float Smoothed( float v, float limit, float maxSpeed )
{
    // Inside the limit, v is unchanged (0.25v + 0.75v = v); above it, most of the excess is
    // removed, e.g. v 2 with limit 1 gives 0.5 + 0.75 = 1.25. Outside any band the limit is 0, so
    // v falls to a quarter each update: 3, then 0.75, then 0.1875.
    v = velocity_keep * v + ( 1.0f - velocity_keep ) * ceng::math::Clamp( v, -limit, limit );
    return ceng::math::Clamp( v, -maxSpeed, maxSpeed );
}

} // namespace

CMouseMoveCamera::CMouseMoveCamera() :
    myWindowSize( 480.0f, 320.0f ),
    myMoveBuffer( 80.0f, 65.0f ),
    myMaxSpeed( 3.0f, 3.0f ),
    myAcceleration( 0.3f, 0.3f ),
    myCameraRectLow( 0.0f, 0.0f ),
    myCameraRectHigh( 480.0f, 320.0f ),
    myCameraScale( 1.0f ),
    myState( state_scrolling ),
    myMousePosition( 240.0f, 160.0f ),
    myVelocity( 0.0f, 0.0f ),
    myCurrentSpeedLimit( 0.0f, 0.0f ),
    myMouseMoved( false )
{
    // Paired with the removal in the destructor, so the mouse stops calling this object once it is
    // destroyed.
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
}

CMouseMoveCamera::~CMouseMoveCamera()
{
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
}

void CMouseMoveCamera::LoadFromFile( const std::string& file )
{
    ceng::XmlLoadFromFile( *this, file, mouse_move_camera_root );
}

void CMouseMoveCamera::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    BindVector( fs, "WindowSize", myWindowSize, any_finite );
    BindVector( fs, "MoveBuffer", myMoveBuffer, positive );
    BindVector( fs, "MaxSpeed", myMaxSpeed, not_negative );
    BindVector( fs, "Acceleration", myAcceleration, any_finite );
    BindVector( fs, "CameraRectLow", myCameraRectLow, any_finite );
    BindVector( fs, "CameraRectHigh", myCameraRectHigh, any_finite );
    float scale = myCameraScale;
    ceng::XmlBindChild( fs, "CameraScale", scale );
    if( Allowed( scale, positive ) )
        myCameraScale = scale;
    else
        RefusedWarning( "CameraScale", std::to_string( scale ) );
}

void CMouseMoveCamera::MouseMove( int x, int y )
{
    const Vec position( static_cast<float>( x ), static_cast<float>( y ) );
    // Repeated reports of the same position do not count as a move.
    if( position.x == myMousePosition.x && position.y == myMousePosition.y )
        return;
    myMousePosition = position;
    myMouseMoved = true;
}

void CMouseMoveCamera::Update()
{
    if( myUpdateTimer.GetDerivate() <= update_gap_ms )
        return;
    myUpdateTimer.Updated();
    // The moved flag is consumed on every timed update, even when idle, so a move affects only the
    // next timed update.
    const bool moved = myMouseMoved;
    myMouseMoved = false;
    if( myState == state_idle )
        return;

    myAnimator.Update();
    if( myState == state_gliding || myState == state_glide_only )
    {
        // An empty animator ends any glide; otherwise glide_only always waits, and gliding waits
        // unless the finger moved.
        if( myAnimator.IsEmpty() )
            myState = state_scrolling;
        else if( myState == state_glide_only || !moved )
            return;
    }

    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    const float fx = BandDepth( myMousePosition.x, myMoveBuffer.x, myWindowSize.x, left, right );
    const float fy = BandDepth( myMousePosition.y, myMoveBuffer.y, myWindowSize.y, up, down );

    if( myState == state_gliding )
    {
        // Still gliding: a finger moving into a band takes the view over.
        if( !( left || right || up || down ) )
            return;
        myAnimator.Clear();
        myState = state_scrolling;
    }

    // Squaring the depth keeps the limit low near a band's inner edge: depth 0.75 with max speed 3
    // gives 1.6875, while depth 0.5 gives 0.75.
    myCurrentSpeedLimit = Vec( fx * fx * myMaxSpeed.x, fy * fy * myMaxSpeed.y );
    // The velocity is later subtracted from the offset, so a left or up band raises offset.x or
    // offset.y.
    if( left )
        myVelocity.x -= myAcceleration.x;
    if( right )
        myVelocity.x += myAcceleration.x;
    if( up )
        myVelocity.y -= myAcceleration.y;
    if( down )
        myVelocity.y += myAcceleration.y;
    myVelocity.x = Smoothed( myVelocity.x, myCurrentSpeedLimit.x, myMaxSpeed.x );
    myVelocity.y = Smoothed( myVelocity.y, myCurrentSpeedLimit.y, myMaxSpeed.y );
    ApplyCameraVelocity( myVelocity );
}

void CMouseMoveCamera::ApplyCameraVelocity( const Vec& v )
{
    SetCameraOffset( CCamera::GetSingletonPtr()->GetTransformOffset() - v );
}

void CMouseMoveCamera::SetCameraOffset( Vec o )
{
    o.x = ceng::math::Clamp( o.x, myCameraRectLow.x, myCameraRectHigh.x );
    o.y = ceng::math::Clamp( o.y, myCameraRectLow.y, myCameraRectHigh.y );
    CCamera::GetSingletonPtr()->SetTransformOffset( o );
}

CMouseMoveCamera::Vec CMouseMoveCamera::CenterCameraTo( const Vec& p ) const
{
    const Vec middle = myCameraRectLow + ( myCameraRectHigh - myCameraRectLow ) * 0.5f;
    // Example with the default rectangle 0..480 by 0..320 (middle 240, 160): p (100, 50) gives r
    // (380, 270), which is kept at scale 1; at scale 2 it becomes (520, 380) and is clamped to
    // (480, 320).
    Vec r = myWindowSize - p;
    r = middle + ( r - middle ) * myCameraScale;
    return Vec( ceng::math::Clamp( r.x, myCameraRectLow.x, myCameraRectHigh.x ),
                ceng::math::Clamp( r.y, myCameraRectLow.y, myCameraRectHigh.y ) );
}

CCameraTarget CMouseMoveCamera::GetCameraTarget() const
{
    CCameraTarget target;
    target.angle = 0.0f;
    target.zoom = myCameraScale;
    // The target is centred on the middle of the camera rectangle, unrotated, at the configured
    // scale.
    target.offset = myCameraRectLow + ( myCameraRectHigh - myCameraRectLow ) * 0.5f;
    return target;
}

} // namespace quillo
