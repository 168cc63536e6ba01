#ifndef QUILLO_WORLD_CWALLPIN_H
#define QUILLO_WORLD_CWALLPIN_H

#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/world/levelowner.h"

class b2Joint;

namespace ceng {
class CSprite;
class CXmlFileSys;
}

namespace quillo {

/// The picture of a wall pin that lets one moving body only turn about it.
constexpr const char* single_axis_pin_sprite_file = "data/gfx/single_axis_pin_01.xml";

/// A pin fixed in the level by its author. When the level starts, the physics task joins what
/// lies under it (CPhysicsTaskImpl::CheckForPins): one moving body to the scenery, or two
/// moving bodies to each other; a body held alone by two wall pins becomes static. The
/// physics task owns its wall pins; the joint made for one carries the pin as its user data
/// and is not owned by it. Its picture is an animated sprite ("normal", "on_drag"); a pin may
/// have none (hidden). Engine thread only.
///
/// XML: the element "WallPin" with the attribute "gfx_file" (the picture's file, "" for a
/// hidden pin), the child "Position" (x, y, metres) and the child "Radius" (metres).
class CWallPin
{
public:
    /// An unplaced pin with the picture "data/gfx/pin_0N.xml", N a random number from 2 to 5;
    /// radius wallPinInGameRadius (metres). The level reader makes these.
    CWallPin();
    /// A pin with the picture "data/gfx/pin_0N.xml" placed at the screen point (pixels) as if
    /// dragged there. The editor makes these.
    CWallPin( const ceng::CPoint<int>& screenPoint, int n );
    /// Lets go of the picture; the joint is not touched (destroy it first).
    ~CWallPin();
    CWallPin( const CWallPin& ) = delete;
    CWallPin& operator=( const CWallPin& ) = delete;

    /// Moves the pin to the screen point (pixels) and its physics point. The first call of a
    /// drag plays "on_drag" and brings the picture to the front (Z -10).
    void DragTo( const ceng::CPoint<int>& screenPoint );
    /// Ends a drag: the picture plays "normal" at its old depth again.
    void EndDragging();
    /// Moves the pin to p (metres) and its picture to p's screen pixel; once per physics step
    /// after its joint's first anchor.
    void SetPhysicsPosition( const ceng::math::CVector2<float>& p );
    /// on: the pin holds one moving body to the scenery and shows
    /// "data/gfx/single_axis_pin_01.xml"; off: it shows nothing.
    void SetSingleRotationPoint( bool on );
    /// True when p (metres) lies strictly within radius + extraRadius of the pin.
    bool IsAtPosition( const ceng::math::CVector2<float>& p, float extraRadius ) const;
    /// Reads or writes the "WallPin" element (the cursor's current element). After reading
    /// the pin has no joint and shows the named picture ("normal") at its position.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The pin's point, metres.
    const ceng::math::CVector2<float>& GetPhysicsPosition() const { return myPhysicsPosition; }
    /// The pin's point, screen pixels.
    const ceng::CPoint<int>& GetScreenPosition() const { return myScreenPosition; }
    /// The catch radius, metres.
    float GetRadius() const { return myRadius; }
    /// True when the position and radius are numbers a level can hold (the radius not below
    /// 0); a pin read from a file may have neither.
    bool IsValid() const;
    /// The picture; empty for a hidden pin.
    const ceng::CSmartPtr<ceng::CSprite>& GetSprite() const { return mySprite; }
    /// The picture's file ("" for a hidden pin).
    const std::string& GetSpriteFile() const { return mySpriteFile; }
    bool IsSingleRotationPoint() const { return mySingleRotationPoint; }
    bool IsDragging() const { return myDragging; }

    /// The joint made for this pin, or null.
    b2Joint* GetJoint() const { return myJoint; }
    /// The pin's joint from now on; a joint (not null) carries the pin as its user data.
    void SetJoint( b2Joint* joint );
    /// Forgets the joint when it is this pin's (Box2D destroys it with one of its bodies).
    void ForgetJoint( b2Joint* joint );
    /// The wall pin whose joint this is (SetJoint); null for any other joint: a joint finds
    /// its pin without a walk over the pins.
    static CWallPin* OfJoint( b2Joint* joint );

private:
    void ShowSprite( const std::string& file );
    void CenterSprite();

    ceng::math::CVector2<float> myPhysicsPosition;
    ceng::CPoint<int> myScreenPosition;
    // The content the pin was made or read for, charged its picture.
    CLevelOwner myOwner;
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    std::string mySpriteFile;
    bool mySingleRotationPoint;
    b2Joint* myJoint;
    bool myDragging;
    float myRadius;
    int mySavedZ;
};

/// The level's "WallPins" element: one "WallPin" per pin, in list order. Reading deletes the
/// pins of the list first, then appends a new pin per "WallPin" child; a pin whose position or
/// radius is not a finite number (or the radius is negative) is left out with a warning, and
/// so is every pin past max_level_records (one warning).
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
