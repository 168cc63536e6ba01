#ifndef QUILLO_CWALLPIN_H
#define QUILLO_CWALLPIN_H

#include <vector>

#include "ceng/utils/math/vector2.h"

class b2Joint;

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// A pin of the level that joins bodies to each other or to the scenery. The physics task
/// owns its wall pins, and a wall pin's joints carry the pin as their user data. The pins
/// themselves come with the wall pins; until then the calls below only keep the position.
/// XML: the element "WallPin" with the child "Position" (x, y, metres).
class CWallPin
{
public:
    /// Follows the joint's anchor (metres); once per physics step.
    void SetPhysicsPosition( const ceng::math::CVector2<float>& position ) { myPosition = position; }
    /// The pin's position, metres.
    const ceng::math::CVector2<float>& GetPhysicsPosition() const { return myPosition; }
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* ) {}
    /// Reads or writes the pin's element (the cursor's current element).
    void Serialize( ceng::CXmlFileSys* fs );

private:
    ceng::math::CVector2<float> myPosition;
};

/// The level's "WallPins" element: one "WallPin" per pin, in list order. Reading deletes the
/// pins of the list first, then appends a new pin per "WallPin" child; a pin whose position is
/// not a pair of finite numbers is left out with a warning.
class CWallPinsSerializer
{
public:
    /// pins: the physics task's owned list, read or written.
    explicit CWallPinsSerializer( std::vector<CWallPin*>& pins ) : myPins( pins ) {}

    void Serialize( ceng::CXmlFileSys* fs );

private:
    std::vector<CWallPin*>& myPins;
};

} // namespace quillo

#endif
