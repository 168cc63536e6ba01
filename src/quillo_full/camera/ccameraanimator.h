#ifndef QUILLO_CAMERA_CCAMERAANIMATOR_H
#define QUILLO_CAMERA_CCAMERAANIMATOR_H

#include <memory>
#include <string>

#include "ceng/utils/math/vector2.h"
#include "quillo_full/camera/ccameraanimation.h"

namespace quillo {

/// Where an animation is to take the view. The easing selectors (zoom, angle, offset track)
/// are carried for the level map; the animator moves every track linearly.
struct CCameraTarget
{
    int zoomEasing = 0;
    int angleEasing = 0;
    int offsetEasing = 0;
    float angle = 0.0f;                                ///< radians
    float zoom = 1.0f;                                 ///< 1 = unzoomed
    ceng::math::CVector2<float> offset = default_offset; ///< pan, screen pixels
};

/// Moves the camera's view (zoom, angle, pan) over time: one animation at a time, either a
/// single move to a target (AnimateTo) or the steps of a "CameraAnimation" file
/// (LoadAnimation). The process-wide one (ceng::CSingletonPtr<CCameraAnimator>) plays the
/// level scripts' animations; the level map keeps one of its own. Times are the application
/// timer's (they stop while the window has lost the focus), in ms. Engine thread only.
///
/// States: idle (nothing held) or running. AnimateTo and LoadAnimation replace what runs
/// without resetting the view; an open work meter (a level's lines) is charged one
/// ceng::EWork::animator for each move made. The update that ends the last step leaves the
/// view where the animation put it; Clear and destruction go back to the default view.
class CCameraAnimator
{
public:
    class CCameraAnimatorImpl;

    /// Idle, its clock starting now on the application timer.
    CCameraAnimator();
    /// Clear(): the view goes back to its defaults.
    ~CCameraAnimator();
    CCameraAnimator( const CCameraAnimator& ) = delete;
    CCameraAnimator& operator=( const CCameraAnimator& ) = delete;

    /// Holds a single step that moves zoom, angle and offset to target over ms.
    void AnimateTo( const CCameraTarget& target, unsigned int ms );
    /// Holds the animation of a "CameraAnimation" file (path rules: "/..." as it is, "data/..."
    /// in the bundle, any other name in the player's folder). A file that cannot be read, or
    /// one with a target that is no number or beyond what the view can show, is refused with
    /// a "[WARNING]": nothing is held then. Returns whether an animation is held. In an open
    /// load (a level's line opens the level's) the file is looked up and read once for the
    /// load, and charged to an open load budget (ceng::XmlLoadSharedTree); each of its moves is
    /// charged to the open work meter as an animator, and one it refuses leaves nothing held.
    bool LoadAnimation( const std::string& file );
    /// Call once a frame: after more than 16 ms since the last move, advances the animation
    /// by the time passed, at most 350 ms, and lets it go once its last step has finished.
    void Update();
    /// Lets the animation go and resets the view: angle 0, zoom 1, offset (240, 160).
    void Clear();
    /// True when no animation is held.
    bool IsEmpty() const;

private:
    std::unique_ptr<CCameraAnimatorImpl> myImpl;
};

} // namespace quillo

#endif
