#ifndef QUILLO_WORLD_CUSERPIN_H
#define QUILLO_WORLD_CUSERPIN_H

#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/utils/bodypairs.h"
#include "quillo_full/utils/bodytiedlist.h"
#include "quillo_full/world/levelowner.h"

class b2Body;
class b2Joint;

namespace ceng {
class CSprite;
class CXmlFileSys;
namespace physics {
class CollisionHelper;
}
}

namespace quillo {

namespace physics {
class CPhysicsWorld;
}

/// Bodies one pin joins at most: each joined body stops touching every body already there, so
/// a pin's work grows with the square of its bodies and the broad phase's next pass with the cube.
constexpr size_t max_pin_bodies = 32;

/// The picture of a pin set by the player.
constexpr const char* user_pin_sprite_file = "data/gfx/game_pin_00.xml";
/// The picture of every other pin: game pins, pins read from a level, replacement pins.
constexpr const char* game_pin_sprite_file = "data/gfx/game_pin_01.xml";

/// A revolute pin at a point (metres). Once set on its base body it joins every body handed
/// to it to that base body at the pin's point, so that they turn about it, and keeps those
/// bodies from touching each other (and rope pieces from touching what they lie on). A pin
/// owns its joints and collision suppressions; its bodies and world are not owned. A game pin
/// or a pin read from a level has no base body until it is set. Engine thread only.
///
/// XML: the element "UserPin" with the attributes "gfx_file" (always written as
/// "data/gfx/game_pin_01.xml") and "removeable", the child "Position" (x, y, metres) and the
/// child "Radius" (written as the option userPinInGameRadius; not read back).
class CUserPin
{
public:
    /// An unset pin in world (not owned; null makes a pin that creates no joints): no base
    /// body, no bodies, no sprite, removable, radius userPinInGameRadius (metres).
    explicit CUserPin( physics::CPhysicsWorld* world );
    /// Destroys the pin's joints, lifts its collision suppressions and lets go of the sprite.
    ~CUserPin();
    CUserPin( const CUserPin& ) = delete;
    CUserPin& operator=( const CUserPin& ) = delete;

    /// Sets the pin at position (metres): with a body, that body becomes the base body and the
    /// point is kept in its frame, and the bodies waiting for the pin (JoinWhenSet) are joined
    /// to it. Shows sprite, or a new "data/gfx/game_pin_01.xml" sprite when it is empty,
    /// centred on the point's screen pixel.
    void Set( b2Body* body, const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// Makes the pin a game pin at position (metres): not removable, not set, no base body;
    /// the sprite as for Set.
    void SetGamePin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite );

    /// A revolute joint (no limit, no motor, the two bodies do not collide) between body1 and
    /// body2 at anchor (metres), kept by the pin. Null without a world or when the world
    /// refuses it (a missing body, the same body twice).
    b2Joint* CreateJoint( b2Body* body1, b2Body* body2, const ceng::math::CVector2<float>& anchor );
    /// With a base body: joins body to it at the pin's position and adds it (AddBody).
    /// Nothing for a pin without a base body, nor for one that holds max_pin_bodies already
    /// (one warning a pin).
    void AddBodyAndCreateJoint( b2Body* body );
    /// AddBodyAndCreateJoint for a pin that is set; a pin not set yet (one read with a level)
    /// keeps body and joins it once it is set. The ends of a rope read with a level wait so.
    void JoinWhenSet( b2Body* body );
    /// True when body waits for the pin to be set.
    bool IsWaiting( const b2Body* body ) const;
    /// Adds body to the pin's bodies, first keeping it from touching each body already there;
    /// rope pieces also stop touching what their rope lies on at the pin (base body included).
    void AddBody( b2Body* body );
    /// Takes body out of the pin's bodies (and out of those waiting) and destroys the pin's
    /// joints and suppressions on it.
    void RemoveBody( b2Body* body );
    /// Keeps rope pieces from touching other where they touch it: every other piece of
    /// ropeBody's rope, walking both ways from it.
    void RopeRemoveCollision( b2Body* ropeBody, b2Body* other );
    /// Keeps a and b from touching when their shapes touch now.
    void IfCollideRemoveCollision( b2Body* a, b2Body* b );
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* joint );

    /// Follows the base body: the position becomes the anchor's world point and the sprite
    /// moves there. A pin without a base body stays where it is.
    void Update();
    /// The pin's point on its base body in the world (metres); (0, 0) without a base body.
    ceng::math::CVector2<float> GetAnchorPosition() const;
    /// True when p (metres) lies strictly within radius + extraRadius of the pin's position.
    bool IsAtPosition( const ceng::math::CVector2<float>& p, float extraRadius ) const;

    /// Tells list (the list holding the pin; null for none) of every body the pin holds in
    /// any way (its base body, bodies, waiting bodies, joints' bodies and suppressions' bodies),
    /// now and as it comes to hold more, so that a body going away finds the pins holding it.
    void TellBodiesTo( CBodyTiedList<CUserPin*>* list );

    /// Reads or writes the "UserPin" element (the cursor's current element). After reading,
    /// the pin is unset with the named sprite (default "data/gfx/game_pin_01.xml") centred on
    /// its position.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The pin's point, metres.
    const ceng::math::CVector2<float>& GetPosition() const { return myPosition; }
    /// The catch radius, metres.
    float GetRadius() const { return myRadius; }
    b2Body* GetBaseBody() const { return myBaseBody; }
    const std::vector<b2Body*>& GetBodies() const { return myBodies; }
    const std::vector<b2Joint*>& GetJoints() const { return myJoints; }
    /// How many collision suppressions the pin holds.
    int GetSuppressionCount() const { return static_cast<int>( mySuppressionCount ); }
    const ceng::CSmartPtr<ceng::CSprite>& GetSprite() const { return mySprite; }
    physics::CPhysicsWorld* GetWorld() const { return myWorld; }
    /// True once the pin has been set (Set); false for game pins and pins read from a level.
    bool IsInitialized() const { return myInitialized; }
    /// Only removable pins go with RemoveUserPinAtPosition.
    bool IsRemoveable() const { return myRemoveable; }
    void SetRemoveable( bool removeable ) { myRemoveable = removeable; }

private:
    void ShowSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    void CenterSprite();
    void DestroyJoint( b2Joint* joint );
    // Holds the suppression, found by its pair of bodies.
    void Keep( ceng::physics::CollisionHelper* suppression );
    // The pin has come to hold the body (null: nothing).
    void Tie( const b2Body* body );

    ceng::math::CVector2<float> myLocalAnchor;
    b2Body* myBaseBody;
    ceng::math::CVector2<float> myPosition;
    float myRadius;
    std::vector<b2Body*> myBodies;
    std::vector<b2Body*> myWaitingBodies;
    std::vector<b2Joint*> myJoints;
    // Owned; a body going away drops its own (RemoveBody), not a walk over them all: a rope
    // lying across a pin's bodies holds a suppression for each piece on each.
    CBodyPairs<std::vector<ceng::physics::CollisionHelper*>> mySuppressions;
    size_t mySuppressionCount = 0;
    // The content the pin was made or read for, charged its picture.
    CLevelOwner myOwner;
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    physics::CPhysicsWorld* myWorld;
    // Told of each body the pin comes to hold; null for none.
    CBodyTiedList<CUserPin*>* myHolder = nullptr;
    bool myInitialized;
    bool myRemoveable;
    bool myWarnedFull;
};

/// The user pins and game pins of a level, kept by the physics task next to its world, in
/// creation (or file) order; removing a pin moves the last pin into its slot. The manager owns
/// its pins. Engine thread only.
///
/// XML: the level's "UserPins" element, one "UserPin" per pin in list order.
class CUserPinsManager
{
public:
    /// An empty manager whose pins are made in world (not owned).
    explicit CUserPinsManager( physics::CPhysicsWorld* world );
    /// Deletes every pin.
    ~CUserPinsManager();
    CUserPinsManager( const CUserPinsManager& ) = delete;
    CUserPinsManager& operator=( const CUserPinsManager& ) = delete;

    /// Joins a new body to the base body of every pin whose anchor lies nearer to it than the
    /// pin's radius (ceng::physics::FindClosestDistanceForBody), in list order. Pins without a
    /// base body join nothing.
    void CheckUserPinsForNewBody( b2Body* body );
    /// A body goes (or is put back): every pin holding it takes it out (RemoveBody); a pin
    /// whose base body it is moves to the first other body joined to it, keeping the rest, or
    /// goes when nothing else is joined to it. The pins holding the body are found by the body,
    /// and the list ends in the order a walk over every pin would leave it.
    void CheckUserPinsForBodyRemove( b2Body* body );
    /// Sets every pin not set yet on the first body containing its position (static ones
    /// included; not a body waiting for the pin), or on the world's ground body, with the picture "data/gfx/game_pin_01.xml".
    void InitializeUserPins();
    /// The first pin, in list order, whose reach grown by extraRadius (metres) holds p
    /// (metres); null when none.
    CUserPin* GetUserPinAtPosition( const ceng::math::CVector2<float>& p, float extraRadius ) const;
    /// Deletes the first removable pin whose reach holds p (metres); false when none.
    bool RemoveUserPinAtPosition( const ceng::math::CVector2<float>& p );
    /// Takes over the pin (made on this manager's world) and appends it.
    void AddPin( CUserPin* pin );
    /// True when the manager still holds the pin (a pin goes when its base body goes).
    bool HasPin( const CUserPin* pin ) const;
    /// Forgets the joint, which Box2D is destroying with one of its bodies.
    void ForgetJoint( b2Joint* joint );
    /// Moves each pin after its base body, in list order; once per physics step.
    void Update();
    /// Deletes every pin.
    void Clear();
    /// Reads or writes the "UserPins" element (the cursor's current element). Reading appends
    /// one unset pin per "UserPin" child, keeping the pins already held; a pin whose position
    /// is not a pair of finite numbers is left out with a warning.
    void Serialize( ceng::CXmlFileSys* fs );

    const std::vector<CUserPin*>& GetPins() const { return myPins.Elements(); }
    physics::CPhysicsWorld* GetWorld() const { return myWorld; }

private:
    // Every pin, each tied to the bodies it holds.
    CBodyTiedList<CUserPin*> myPins;
    physics::CPhysicsWorld* myWorld;
};

} // namespace quillo

#endif
