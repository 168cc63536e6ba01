#ifndef QUILLO_CWALLPIN_H
#define QUILLO_CWALLPIN_H

#include "ceng/utils/math/vector2.h"

class b2Joint;

namespace quillo {

/// A pin of the level that joins bodies to each other or to the scenery. The physics task
/// owns its wall pins, and a wall pin's joints carry the pin as their user data. The pins
/// themselves come with the wall pins; until then the calls below only keep the position.
class CWallPin
{
public:
    /// Follows the joint's anchor (metres); once per physics step.
    void SetPhysicsPosition( const ceng::math::CVector2<float>& position ) { myPosition = position; }
    /// The pin's position, metres.
    const ceng::math::CVector2<float>& GetPhysicsPosition() const { return myPosition; }
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* ) {}

private:
    ceng::math::CVector2<float> myPosition;
};

} // namespace quillo

#endif
