#ifndef QUILLO_UI_LEVELMAP_CMOUSEMOVECAMERA_H
#define QUILLO_UI_LEVELMAP_CMOUSEMOVECAMERA_H

#include <string>

#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/camera/ccameraanimator.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The root element of an island's camera file.
constexpr const char* mouse_move_camera_root = "MouseMoveCamera";

/// Scrolls the level map's view while the finger rests near a screen edge, within the
/// offsets that frame one island, and tells the map where to aim the camera. It moves the
/// game camera (CCamera) by its transform offset, and owns the camera animator with which
/// the map glides the view to an island or a node. Screen positions and offsets are pixels
/// of the 480 x 320 screen; speeds are pixels per update. Engine thread only.
///
/// Camera file (root "MouseMoveCamera"; each element optional, a missing one keeps its
/// value): "WindowSize", "MoveBuffer", "MaxSpeed", "Acceleration", "CameraRectLow",
/// "CameraRectHigh" (attributes "x", "y") and "CameraScale" (the number as text). A value
/// that is no finite number, a move buffer that is not positive, a negative maximum speed
/// and a scale that is not positive are refused with a "[WARNING]" and keep the old value.
class CMouseMoveCamera : public ceng::CMouseableImpl
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// What Update does.
    enum
    {
        state_idle = 0,       ///< nothing
        state_scrolling = 1,  ///< edge scrolling
        state_gliding = 2,    ///< the animator runs; a finger moving in a band takes over
        state_glide_only = 3, ///< the animator runs; the finger is ignored
    };

    /// The defaults (window 480 x 320, bands 80 x 65, maximum speed 3, acceleration 0.3,
    /// offsets 0 .. 480 x 0 .. 320, scale 1, scrolling, finger at (240, 160), at rest);
    /// registers with the mouse device as a constant target.
    CMouseMoveCamera();
    /// Unregisters from the mouse device.
    ~CMouseMoveCamera() override;
    CMouseMoveCamera( const CMouseMoveCamera& ) = delete;
    CMouseMoveCamera& operator=( const CMouseMoveCamera& ) = delete;

    /// Reads an island's camera file by the path rules ("data/..." in the bundle) over the
    /// current values; a file that cannot be read changes nothing.
    void LoadFromFile( const std::string& file );
    /// Reads or writes the camera file's elements (see the class comment).
    void Serialize( ceng::CXmlFileSys* fs );

    /// Records the finger position; a position that differs from the last one marks the
    /// finger moved.
    void MouseMove( int x, int y ) override;

    /// One scrolling step, at most once per more than 15 ms: steps the animator while a
    /// glide runs (scrolling resumes once it is over), then speeds the view up while the
    /// finger is in an edge band, the deeper the faster (band depth squared times the
    /// maximum speed), lets it slow down outside the bands, and moves the offset, which
    /// never leaves the allowed offsets.
    void Update();

    /// Moves the camera's offset by -v, within the allowed offsets.
    void ApplyCameraVelocity( const Vec& v );
    /// Sets the camera's offset to o limited to the allowed offsets.
    void SetCameraOffset( Vec o );
    /// The offset that shows the map point p (changes nothing): window size - p, drawn
    /// towards the middle of the allowed offsets by the scale, limited to them.
    Vec CenterCameraTo( const Vec& p ) const;
    /// The island's view: zoom = the scale, angle 0, offset = the middle of the allowed
    /// offsets.
    CCameraTarget GetCameraTarget() const;

    /// The state (see the enum); the map sets gliding after starting a glide.
    void SetState( int state ) { myState = state; }
    int GetState() const { return myState; }
    /// The animator the map glides the view with.
    CCameraAnimator& GetAnimator() { return myAnimator; }
    /// The current scroll velocity, pixels per update.
    const Vec& GetVelocity() const { return myVelocity; }
    /// The allowed offsets and the island's zoom, as loaded.
    const Vec& GetCameraRectLow() const { return myCameraRectLow; }
    const Vec& GetCameraRectHigh() const { return myCameraRectHigh; }
    float GetCameraScale() const { return myCameraScale; }

private:
    Vec myWindowSize;
    Vec myMoveBuffer;
    Vec myMaxSpeed;
    Vec myAcceleration;
    Vec myCameraRectLow;
    Vec myCameraRectHigh;
    float myCameraScale;
    int myState;
    Vec myMousePosition;
    Vec myVelocity;
    Vec myCurrentSpeedLimit;
    bool myMouseMoved;
    ceng::CTimer myUpdateTimer;
    CCameraAnimator myAnimator;
};

} // namespace quillo

#endif
