#ifndef QUILLO_WORLD_BALLMOTION_H
#define QUILLO_WORLD_BALLMOTION_H

#include <box2d/b2_math.h>

class b2Body;

namespace quillo {

namespace physics {
class CPhysicsWorld;
}

/// How the ball moves against what carries it: a ball carried still by a lift, a ferry, a box
/// or a turning plank, lying on it or pinned to it, is at rest; one rolling along it or falling
/// is not. The ball's kick judges it by this alone, both how much to top up and whether to halve.
struct CBallMotion
{
    /// The ball centre's velocity less the carrier's at that point, as a point of the carrier
    /// (m/s).
    b2Vec2 velocity = b2Vec2( 0.0f, 0.0f );
    /// The ball's angular velocity less its carrier's (rad/s).
    float turning = 0.0f;
};

/// The ball's motion against the body that carries it. A ball pinned to a body (any joint
/// holds it: the player's pins, wall pins) is carried by it, the newest pin's when there are
/// several, whatever it touches: a pin makes no contact. Otherwise the carrier is the body it
/// lies on: of the bodies touching it, the one whose contact lies lowest under it along the
/// world's gravity (sensors, disabled contacts and bodies waiting to be destroyed left out).
/// A ball carried by nothing, in the air or against a wall only, moves against the world,
/// which is at rest, as do the ground and scenery (static bodies).
CBallMotion GetBallMotionOnCarrier( const physics::CPhysicsWorld& world, const b2Body& ball );

/// True when the motion is slower than ball_still_speed and ball_still_turning.
bool IsStill( const CBallMotion& motion );

} // namespace quillo

#endif
