#ifndef QUILLO_WORLD_CQUILLOGRAPHICSBRIDGE_H
#define QUILLO_WORLD_CQUILLOGRAPHICSBRIDGE_H

#include <cstdint>
#include <memory>
#include <string>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/world/levelowner.h"
#include "quillo_full/utils/hack_aabb.h"
#include "quillo_full/world/igraphicsbridge.h"

class b2Body;

namespace ceng {
class CSprite;
class CXmlNode;
}

namespace quillo {

class CQuilloDrawingData;
class ICollisionListener;

/// The ids of the bodies the player plays with: the ball and the ground.
constexpr char ball_body_id[] = "da_ball";
constexpr char ground_body_id[] = "ground";
/// Whether the first id ("GameSpecificData") among node's children is one of those.
bool NamesPlayersBody( const ceng::CXmlNode* node );

/// Where the physics task puts a body back when it leaves play: position (metres), angle
/// (radians), linear velocity (m/s) and angular velocity (rad/s).
struct CRestRecord
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float angularVelocity = 0.0f;
};

/// The game's side of one body: its sprite, moved and turned after the body through the
/// camera; its id ("da_ball", "the_end_ball", "removeable", rope ids; ids need not be
/// unique); its sprite colour, the drawing data its sprite was painted from, collision
/// listener, rest record and rope neighbours. It is the body's user data (GetGraphicsBridge)
/// and owns its drawing data, listener and rest record; it shares the sprite. Engine thread
/// only.
///
/// Its XML is the "Gfx" element of a level file's body: children "GameSpecificData" (the id),
/// "SpriteColor" (when not opaque white), "CollisionListener" (when one is held), attribute
/// "reset_phys_pos" (with a rest record, and always for "da_ball"); and with a sprite, the
/// attribute "type" ("file", "drawing" or "drawing_collection"), "InitialRotation",
/// "CenterPoint" (the sprite's turning point as a fraction of its size) and "GfxFilename" (a
/// picture in the game's data or the player's folder: another is refused with a "[WARNING]",
/// quillo::LevelFileName) or "DrawingData".
class CQuilloGraphicsBridge : public ceng::physics::IGraphicsBridge
{
public:
    /// A bridge showing sprite (may be empty), white, with no body; its creation time is the
    /// engine clock's now.
    explicit CQuilloGraphicsBridge( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// Unlinks the rope neighbours that point back at this body; deletes the drawing data,
    /// the listener and the rest record.
    ~CQuilloGraphicsBridge() override;
    CQuilloGraphicsBridge( const CQuilloGraphicsBridge& ) = delete;
    CQuilloGraphicsBridge& operator=( const CQuilloGraphicsBridge& ) = delete;

    /// With the debug switch "debug_physicsShowWireframeCollisions" on (and the bridge older
    /// than 500 ms), queues the body's outlines for the next frame. When the position
    /// (metres) or angle (radians) differs from the last one, keeps them and Redraw()s.
    void UpdatePosition( const ceng::math::CVector2<float>& position, float angle,
                         const ceng::math::CVector2<float>& extra ) override;
    /// Centres the sprite on the screen point of the stored position and turns it to the
    /// stored angle less the initial rotation.
    void Redraw();
    /// Reads or writes the "Gfx" element (see the class comment). Reading replaces the sprite
    /// by the file or drawing named there, always replaces the collision listener (none when
    /// the element has none or its type makes none, with a warning for an unknown type), and
    /// gives a body with a listener the next process-wide unique number: the listener gets it
    /// and the id's "[UID]...[/UID]" places are filled with it.
    void Serialize( ceng::CXmlFileSys* filesys ) override;

    /// Links the body (a b2Body; may be null) and passes it on to the collision listener.
    void SetBody( void* body );
    b2Body* GetBody() const { return myBody; }

    const std::string& GetId() const { return myId; }
    /// Gives the bridge another id (counted by GetBridgeChangeCount).
    void SetId( const std::string& id );

    const ceng::CSmartPtr<ceng::CSprite>& GetSprite() const { return mySprite; }
    /// Shows another sprite (may be empty); it moves at the next pose change or Redraw().
    void SetSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// Keeps the colour and tints the sprite's surface with it (red, green and blue).
    void SetSpriteColor( const ceng::CColor<unsigned char>& colour );
    const ceng::CColor<unsigned char>& GetSpriteColor() const { return mySpriteColor; }

    /// Takes over the drawing the sprite was painted from (null for none), deleting the one held.
    void SetDrawingData( CQuilloDrawingData* data );
    /// A copy of the drawing data (owned by the caller) moved so that its lowest corner, less a
    /// 5-pixel margin, lies on the sprite's top-left corner; null without drawing data.
    CQuilloDrawingData* GetDrawingData() const;
    /// True when the sprite was painted from drawing data (a stroke), not read from a file.
    bool HasDrawingData() const { return myDrawingData != nullptr; }

    /// Radians subtracted from the body's angle when the sprite is turned.
    float GetInitialRotation() const { return myInitialRotation; }
    void SetInitialRotation( float radians ) { myInitialRotation = radians; }

    /// The last pose given to UpdatePosition (metres, radians; the angle starts at 1.0).
    const ceng::math::CVector2<float>& GetPosition() const { return myPosition; }
    float GetAngle() const { return myAngle; }

    /// Deletes the listener held and keeps this one (owned; null for none). The body is not
    /// passed on: call SetBody afterwards.
    void SetCollisionListener( ICollisionListener* listener );
    ICollisionListener* GetCollisionListener() const { return myCollisionListener.get(); }

    /// The rest record, or null when the body has none.
    CRestRecord* GetRestRecord() const { return myRestRecord.get(); }
    /// Replaces the rest record by a new, zeroed one.
    void CreateRestRecord() { myRestRecord.reset( new CRestRecord ); }

    /// The neighbouring pieces of a rope (null for none).
    b2Body* GetNextRopeBody() const { return myNextRopeBody; }
    b2Body* GetPreviousRopeBody() const { return myPreviousRopeBody; }
    void SetNextRopeBody( b2Body* body ) { myNextRopeBody = body; }
    void SetPreviousRopeBody( b2Body* body ) { myPreviousRopeBody = body; }

private:
    void QueueWireframe() const;
    void WriteXml( ceng::CXmlFileSys* fs );
    void ReadXml( ceng::CXmlFileSys* fs );
    void ReadCollisionListener( ceng::CXmlFileSys* fs );

    // The content the bridge was made or read for, charged its picture.
    CLevelOwner myOwner;
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    ceng::CColor<unsigned char> mySpriteColor;
    ceng::math::CVector2<float> myPosition;
    float myAngle;
    ceng::math::CVector2<float> myExtra;
    float myInitialRotation;
    unsigned int myCreationTimeMs;
    std::string myId;
    b2Body* myBody;
    b2Body* myNextRopeBody;
    b2Body* myPreviousRopeBody;
    std::unique_ptr<CQuilloDrawingData> myDrawingData;
    std::unique_ptr<ICollisionListener> myCollisionListener;
    std::unique_ptr<CRestRecord> myRestRecord;
};

/// Makes the bridges of the physics task's bodies.
class CQuilloGraphicsBridgeFactory : public ceng::physics::IGraphicsBridgeFactory
{
public:
    /// A new bridge showing sprite, linked to the body (may be null); owned by the caller.
    CQuilloGraphicsBridge* CreateNew( void* body, const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// The same with an empty sprite, which the level file then fills in.
    ceng::physics::IGraphicsBridge* CreateNew( void* body ) override;
};

/// Queues the box's outline (metres, through the camera) over the next frame in the colour.
void DrawABox( const types::hack_AABB& box, const ceng::CColor<unsigned char>& colour );

/// The graphics bridge of a body (its user data); null for none or a null body.
CQuilloGraphicsBridge* GetGraphicsBridge( const b2Body* body );
/// Makes the bridge (may be null) the body's user data; the bridge does not link back.
void SetGraphicsBridge( b2Body* body, CQuilloGraphicsBridge* bridge );
/// Counts every change to which body holds which bridge (SetGraphicsBridge) and to a bridge's
/// id (SetId; a file's id is read before its bridge is linked): a body found by its bridge's
/// id is still the one found while the count stays the same.
uint64_t GetBridgeChangeCount();

} // namespace quillo

#endif
