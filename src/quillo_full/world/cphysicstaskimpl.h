#ifndef QUILLO_WORLD_CPHYSICSTASKIMPL_H
#define QUILLO_WORLD_CPHYSICSTASKIMPL_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/utils/bodytiedlist.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/world/physics/iworldlistener.h"
#include "quillo_full/world/starreach.h"

class b2Body;

namespace ceng {
class CSprite;
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

class CPhysicsTask;
class CUserPinsManager;
class IDraggableInterface;
class CWallPin;
class IPhysicsConstantForce;

/// The version a level file is written with. Versions compare as text, byte by byte.
constexpr const char* level_version = "1.6.1";
/// Levels whose version compares below this are read by the older reader.
constexpr const char* oldest_current_level_version = "1.3.0";

/// A rope's stroke, kept under the rope's id so that the level file can write the rope again:
/// where the stroke lies (metres), how it is turned (radians) and its points relative to that
/// place (metres).
struct CRopeRecord
{
    ceng::math::CVector2<float> position;
    float angle = 0.0f;
    std::vector<ceng::math::CVector2<float> > points;

    /// The points in the world (metres): each turned by angle, then moved by position.
    std::vector<ceng::math::CVector2<float> > GetWorldPoints() const;
};

/// The state behind CPhysicsTask: the world with its bodies, their bridges, the stars, pins,
/// constant forces, background and scripts, and one fixed step of 0.017 s. It is the world's
/// listener (bodies leaving the bounds, joints going with a body) and contact filter (the
/// collision map first, then Box2D's group, category and mask rule). The game world's own
/// code (level file, bodies from drawings, pins, editor) works on it through
/// CPhysicsTask::GetImpl(). Positions in metres, y down; times in seconds unless named ms.
class CPhysicsTaskImpl : public physics::IWorldListener, public b2ContactFilter
{
public:
    /// A task's implementation with an empty world (Clear()); owner is told when a body
    /// left the world, so that object creation may resume.
    explicit CPhysicsTaskImpl( CPhysicsTask* owner );
    ~CPhysicsTaskImpl() override;
    CPhysicsTaskImpl( const CPhysicsTaskImpl& ) = delete;
    CPhysicsTaskImpl& operator=( const CPhysicsTaskImpl& ) = delete;

    /// Releases every body, makes a new world from the options' world size (bounds
    /// +-physicsWorldWidth, +-physicsWorldHeight; gravity (0, 10)), new pin manager, and
    /// empties forces, wall pins, rope records, scripts, collision map, background and stars.
    /// A collision script may do this during the contact walk: the old world then lives until
    /// the walk ends, and the walk stops.
    void Clear();
    /// One step: constant forces, the simulation (when dt is not 0), 17 ms of scripts and of
    /// the background's fades (when dt > 0), collisions, the finish test.
    void Update( float dt );
    /// Reads or writes the "Level" element. Writing: the attribute "version" ("1.6.1") and
    /// the children Collectables, Events, Background, WallPins, UserPins, World and Ropes, in
    /// this order, always all seven: the stars first, where the star total finds them early.
    /// Reading: the version (a missing one is the current), then Clear(); a version below
    /// "1.3.0" goes to the older reader; otherwise each child present, found by its name
    /// wherever it stands, is read in that same order but for Background, read last, so that
    /// what the player plays with is made before the scenery (a bad star, body, shape or rope
    /// is left out with a warning), the ball's shapes of restitution 0 get the option's, and
    /// with automatic pin initialisation every rest record takes its body's pose and the pins
    /// are joined.
    void Serialize( ceng::CXmlFileSys* filesys );
    /// Loads the level file. Path rules: "/..." as it is; "data/..." from the bundle, unless
    /// the player's folder holds a copy saved under that name, which wins; any other name
    /// from the player's folder. A file that gives no element (missing, empty, cut off)
    /// changes nothing, not even the level in place, and gives false; the reason is logged.
    /// The level's scripts name the file in their warnings.
    /// The load reads each file the level names once, and at most ceng::xml_max_load_bytes
    /// in all (ceng::CXmlLoadScope).
    bool LoadFromFile( const std::string& file );
    /// Writes the whole level to the file of that name in the player's folder (the name's
    /// components run together), replacing an older file only once the new one is complete.
    /// Returns whether it wrote; a failure is logged with its reason.
    bool SaveToFile( const std::string& file );
    /// Loads the level from a "Level" element (the tree stays the caller's); null changes
    /// nothing. The files it names are read as LoadFromFile reads them.
    void SetAsData( ceng::CXmlNode* root );

    /// The ball ("da_ball") leaving the bounds, or a body with a rest record, stays; any
    /// other body is released ("the_end_ball" ends the level) and creation may resume.
    void NotifyBoundaryViolated( b2Body* body ) override;
    /// Pins forget the joint.
    void NotifyJointDestroyed( b2Joint* joint ) override;
    /// False while the collision map keeps the two bodies apart; otherwise Box2D's rule.
    bool ShouldCollide( b2Fixture* a, b2Fixture* b ) override;

    /// Takes a body out of the level: its scripts, forces, pins, bridge and collision-map
    /// entries go, and the world destroys it at its next flush. During the contact walk the
    /// bridge (with the listener that may be running) goes only when the walk ends. Null is
    /// ignored; the flag has no effect.
    void ReleaseBody( b2Body* body, bool editor );
    /// Releases every body whose id is id; with clean, flushes the world afterwards.
    void RemoveBodiesWithId( const std::string& id, bool clean );
    /// Puts a body with a rest record back to it (pose, velocities, no gathered force) after
    /// dropping its scripts, forces and pins. Nothing for other bodies.
    void ResetBody( b2Body* body );
    /// Gives the ball a rest record when it has none; every rest record takes its body's
    /// current pose with zero velocities.
    void ResetRestableObjects();
    /// Gives every shape of restitution 0 the options' value: the ball always
    /// (quilloBallRestitution), other bodies (physicsDefaultRestitution) only with all.
    void CheckForRestitution( bool all );

    // Bodies from drawings (CPhysicsTask::AddObject and its kin hold the full contract; these
    // skip the facade's limit, input check, scripts, pins and count). Each makes a graphics
    // bridge showing sprite, links it to the body made, or deletes it when none was.

    /// A box (type 0) or circle (type 1) of size (metres) centred at position; never limited.
    b2Body* AddObject( const ceng::math::CVector2<float>& position, float angle, const ceng::math::CVector2<float>& size,
                       int type, const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic, bool removeable );
    /// A triangulated polygon, or its outline of boxes; appends the first point to points.
    /// Null when the owner's limit refuses its shapes (the notice becomes due) or none is left.
    b2Body* AddPolygonObject( const ceng::math::CVector2<float>& position, float angle,
                              std::vector<ceng::math::CVector2<float> >& points,
                              const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic, bool removeable );
    /// An open chain of boxes along points. Null as for AddPolygonObject.
    b2Body* AddLineObject( const ceng::math::CVector2<float>& position, float angle,
                           std::vector<ceng::math::CVector2<float> >& points,
                           const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic, bool removeable );
    /// Makes the ball: a circle of radius 0.75 m, density 1, friction 0.3, restitution 0,
    /// with the sprite "data/gfx/the_ball.xml", the id "da_ball" and a zeroed rest record.
    b2Body* CreateTheBallBody( const ceng::math::CVector2<float>& position );
    /// The first body whose id is "da_ball", or null: kept from the last look until a body's
    /// bridge or a bridge's id changes or the world is made anew.
    b2Body* GetBallPhysicsObject() const;
    /// The first body, in world order, whose id is id; null when none.
    b2Body* GetObjectWithId( const std::string& id ) const;
    /// A body with a shape containing position (static ones included), or null.
    b2Body* GetObjectAtPosition( const ceng::math::CVector2<float>& position ) const;
    /// Removes what is at position (metres): during play (editor false) a removable user pin
    /// first, else the nearest removable body; in the editor the nearest body of any kind.
    /// The body goes when its ceng::physics::GetClosestDistance is below 0.5 (searched
    /// within 1.25 m); a rope piece takes its whole rope along. Counter (may be null) is
    /// lowered by one for each removal. The editor's removal is flushed at once.
    void RemoveObject( const ceng::math::CVector2<float>& position, bool editor, int* counter );
    /// Kicks the ball: see CPhysicsTask::AddBallClickForce.
    void AddBallClickForce( const ceng::math::CVector2<float>& push, float spin );
    /// Shapes box as the segment a-b (metres, in the body's frame): centred on its middle,
    /// turned along it, half as long as it plus extraLength, and halfThickness high on each
    /// side. Its type becomes a box; friction, density and the rest stay.
    static void ConvertLineToBox( physics::CShapeDef& box, const ceng::math::CVector2<float>& a,
                                  const ceng::math::CVector2<float>& b, float halfThickness, float extraLength );

    /// Adds a star of radius 1 m with the sprite "data/gfx/collectable.xml" centred on it.
    void AddCollectable( const ceng::math::CVector2<float>& position );
    /// erase false collects star index; true deletes it (the last star takes its place and
    /// every star's index is renumbered). An index outside the list is ignored.
    void RemoveCollectable( int index, bool erase );
    /// The first star not collected whose circle strictly contains the point, or -1.
    int FindCollectableAtPosition( const ceng::math::CVector2<float>& point ) const;
    /// Deletes the star at the point; false when there is none.
    bool RemoveCollectableAtPosition( const ceng::math::CVector2<float>& point );
    const std::vector<Collectable>& GetCollectables() const { return myStars; }

    // Pins (cphysicstaskpins.cpp).

    /// Sets a user pin at position (metres) on the body closest to it within
    /// userPinInGameRadius (searched 1.25 m around, static bodies too; the ball only with
    /// userPinsCanBeAttachedToTheBall), showing spriteFile tinted with colour. With
    /// userPinsAttachToMultipleBodies, the other bodies containing the point join it. True when
    /// set, and when a pin already stands within userPinInGameRadius (then nothing changes);
    /// false when no body is near enough. The sprite, count and flag are not used.
    bool AddUserPin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite,
                     const std::string& spriteFile, const ceng::CColor<unsigned char>& colour, int* count, bool flag );
    /// Adds a game pin at position (metres) showing sprite (the default picture when empty);
    /// false when no body contains the point.
    bool AddGamePin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// The first wall pin, in list order, whose reach grown by extraRadius (metres) holds p;
    /// null when none.
    CWallPin* GetWallPinAtPosition( const ceng::math::CVector2<float>& p, float extraRadius ) const;
    /// Deletes the first wall pin whose reach holds p (metres), its joint first; the last wall
    /// pin takes its slot. False when none.
    bool RemoveWallPinAtPosition( const ceng::math::CVector2<float>& p );
    /// A revolute joint (no limit, no motor, the bodies do not collide) between the bodies at
    /// anchor (metres); null when the world refuses it.
    b2Joint* CreateJoint( b2Body* body1, b2Body* body2, const ceng::math::CVector2<float>& anchor );
    /// Joins the bodies under each wall pin, in list order: a single moving body to the
    /// scenery under it (the ground body, or the last static body there), so that it turns
    /// about the pin; the first two moving bodies to each other; a body held alone by a second
    /// wall pin becomes static and loses its earlier pin joints. With
    /// showOnlySinglePointWallpins only pins holding one body to the scenery are drawn; with
    /// showUserPinsAtSinglePointWallpins each of those gets a user pin the player cannot
    /// remove.
    void CheckForPins();
    /// Takes the body off every user pin (moving a pin based on it), deletes every wall pin
    /// whose joint holds it (the joint first), then destroys every joint left on it.
    void RemoveAllPinsFromABody( b2Body* body );

    // Ropes (cphysicstaskropes.cpp).

    /// Builds a drawn rope (AddRopeObjectImpl) under the next rope id: "da_rope_" and a
    /// process-wide counter raised first, with "removeable_" before it when removeable.
    int AddRopeObject( const ceng::math::CVector2<float>& position, float angle,
                       const std::vector<ceng::math::CVector2<float> >& points,
                       const ceng::CSmartPtr<ceng::CSprite>& sprite, int group, bool removeable,
                       const ceng::CColor<unsigned char>& colour );
    /// Builds the rope whose points (metres, relative to position; not turned by angle) run
    /// from one end to the other: its pieces (CreateRopeBodies) show rope pictures in the
    /// colour, carry the id and link to their neighbours; a user pin at either end point
    /// takes that end piece. The stroke is kept under the id (an existing record is kept).
    /// Nothing, not even a record, when no piece could be made. Always returns 0. The level
    /// reader passes position (0, 0), angle 0, no sprite, group 0 and removeable false.
    int AddRopeObjectImpl( const ceng::math::CVector2<float>& position, float angle,
                           const std::vector<ceng::math::CVector2<float> >& points,
                           const ceng::CSmartPtr<ceng::CSprite>& sprite, int group, bool removeable,
                           const ceng::CColor<unsigned char>& colour, const std::string& id );
    /// Cuts the stroke into pieces ropeExtents.x long (measured as chords; a rest shorter than
    /// that makes no piece), each a box body 2 x ropeExtents.y thick reaching ropeOverlap
    /// beyond both ends, the first and the last pointed at both ends so that a ball rolls onto
    /// the rope (friction ropeFriction, density ropeDensity, collision group group),
    /// joined to the next by a revolute joint at the next piece's start. Built whole or not at
    /// all: empty when a point is not finite (with a warning), the rope options cannot make a
    /// piece (with a warning), or the object limit refuses the pieces. The angle is not used.
    std::vector<b2Body*> CreateRopeBodies( const ceng::math::CVector2<float>& position, float angle,
                                           const std::vector<ceng::math::CVector2<float> >& points, int group );
    /// Every rope's stroke by rope id.
    const std::map<std::string, CRopeRecord>& GetRopeRecords() const { return myRopeRecords; }

    // The level editor's objects (cphysicstaskdraggables.cpp). Points in metres.

    /// A new wrapper (owned by the caller) of what lies at point, first match: a wall pin; a
    /// star not collected; a body with a graphics bridge, not static, whose id is "da_ball"
    /// or, with allowBodies, any. Null when there is none.
    IDraggableInterface* GetDraggableObjectAtPosition( const ceng::math::CVector2<float>& point, bool allowBodies );
    /// Writes the wrapped object as a "Draggable" file in the player's folder; null writes
    /// nothing. False when the file could not be written (the old one kept).
    bool SaveDraggableToFile( IDraggableInterface* draggable, const std::string& file );
    /// Places a copy of the object a "Draggable" file holds (a "data/..." name saved before is
    /// read from the player's copy) at point: a new wall pin or star at the end of its list,
    /// or a new body, dragged there with the drag still open. A new wrapper owned by the
    /// caller, or null, with a warning and nothing added, for a file that gives no element, a
    /// "type" other than 1, 2 or 3, a pin or star whose radius is not a number or is below 0,
    /// or no usable "Body".
    IDraggableInterface* LoadDraggableObject( const std::string& file, const ceng::math::CVector2<float>& point );
    /// The editor's delete at point: a wall pin, else a removable user pin, else a star, else
    /// the nearest body of any kind (RemoveObject in editor mode). counter (may be null) is
    /// lowered by one for a removal.
    void EditorRemoveObject( const ceng::math::CVector2<float>& point, int* counter );

    /// Takes over the force and applies it at every step.
    void AddConstantForce( IPhysicsConstantForce* force );
    /// How many forces are applied at every step.
    size_t GetConstantForceCount() const { return myConstantForces.Size(); }
    /// Updates every force for dt seconds, in list order.
    void UpdateConstantForces( float dt );
    /// Deletes every force on the body (the last force takes each freed slot), found by the
    /// body.
    void RemoveConstantForceBasedOnBody( b2Body* body );
    /// Deletes every force.
    void ClearConstantForces();

    /// collide false adds a reason keeping a and b apart and re-pairs both; true drops
    /// every reason.
    void SetCollisionBetween( b2Body* a, b2Body* b, bool collide );

    physics::CPhysicsWorld* GetWorld() const { return myWorld.get(); }
    bool IsLevelFinished() const { return myLevelFinished; }
    const ceng::math::CVector2<float>& GetBallPosition() const { return myBallPosition; }
    CBackgroundHandler* GetBackgroundHandler() { return &myBackground; }
    CScriptedEvents* GetScriptedEvents() { return &myScriptedEvents; }
    CQuilloGraphicsBridgeFactory* GetBridgeFactory() { return &myBridgeFactory; }
    /// Friction of the ball and of drawn bodies.
    float GetBodyFriction() const { return myBodyFriction; }
    bool GetAutomaticPinInit() const { return myAutomaticPinInit; }
    void SetAutomaticPinInit( bool automatic ) { myAutomaticPinInit = automatic; }
    CUserPinsManager* GetUserPins() const { return myUserPins.get(); }
    std::vector<CWallPin*>& GetWallPins() { return myWallPins; }

private:
    b2Body* AddObjectImpl( const ceng::math::CVector2<float>& position, float angle,
                           const ceng::math::CVector2<float>& size, int type, CQuilloGraphicsBridge* bridge,
                           bool isStatic, bool removeable );
    b2Body* AddPolygonObjectImpl( const ceng::math::CVector2<float>& position, float angle,
                                  std::vector<ceng::math::CVector2<float> >& points, CQuilloGraphicsBridge* bridge,
                                  bool isStatic, bool removeable );
    b2Body* AddLineObjectImpl( const ceng::math::CVector2<float>& position, float angle,
                               std::vector<ceng::math::CVector2<float> >& points, CQuilloGraphicsBridge* bridge,
                               bool isStatic, bool removeable );
    // The shape every drawn body starts from: friction, restitution and density.
    physics::CShapeDef DrawnShape( bool isStatic ) const;
    // Asks the owner's limit for the shapes, then makes the body and links the bridge.
    b2Body* CreateLimitedBody( const ceng::math::CVector2<float>& position, float angle,
                               const std::vector<physics::CShapeDef>& shapes, CQuilloGraphicsBridge* bridge,
                               bool removeable );
    // Links body and bridge both ways and shows the body's pose; a non-empty id replaces the
    // bridge's. Nothing when either is null.
    void LinkBridge( b2Body* body, CQuilloGraphicsBridge* bridge, const std::string& id );
    // A new bridge showing sprite for a body yet to be made.
    CQuilloGraphicsBridge* NewBridge( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    // Hands body back; deletes the bridge when no body was made.
    static b2Body* KeepBridge( b2Body* body, CQuilloGraphicsBridge* bridge );

    void SimulationLoop( float dt );
    // A body named as the ball: its place joins the step's balls (the first circle's, else the
    // origin with no radius) and, for a circle, becomes the ball position.
    void TrackBall( b2Body* body, const CQuilloGraphicsBridge& bridge );
    // Collects the stars the step's balls reach, by their first ball, then in list order.
    void CollectReachedStars();
    void CheckBodyLeak( b2Body* body );
    void HandleCollisions();
    void DispatchContact( const physics::CContact& contact, bool debugBoxes );
    void CheckIsLevelFinished();
    void DropBodyLinks( b2Body* body );
    void ClearWallPins();
    // Reads a level of an edition older than "1.3.0" (cphysicstaskoldlevel.cpp) into the
    // task just cleared; its helper makes the bodies through the creators above.
    void ReadOlderLevel( ceng::CXmlFileSys* fs, const std::string& version );
    class OldSerializerHelper;
    // Makes what the player plays with the first the level's drawing admits (ceng::CSprite::
    // DrawFirst): the ball, then the stars in the order they count, then the ground.
    void DrawPlayersThingsFirst();
    // DrawPlayersThingsFirst again when a body's bridge, the stars or the world changed since
    // (the editor's and the lines' placements), so that they are ranked as they are placed.
    void KeepPlayersThingsFirst();

    std::unique_ptr<physics::CPhysicsWorld> myWorld;
    float myTimeStep;
    unsigned int myScriptStepMs;
    bool myLevelFinished;
    float myBodyFriction;
    CQuilloGraphicsBridgeFactory myBridgeFactory;
    bool myAutomaticPinInit;
    std::vector<Collectable> myStars;
    CBackgroundHandler myBackground;
    CScriptedEvents myScriptedEvents;
    ceng::math::CVector2<float> myBallPosition;
    // The bodies named as the ball in this step, and the stars they reach (kept to spare
    // allocations at each step).
    CStarReach myStepBalls;
    std::vector<size_t> myReachedStars;
    // The ball as last looked for, in this world at this bridge change count (the kick's
    // reach asks for it every step).
    mutable b2Body* myBall = nullptr;
    mutable const physics::CPhysicsWorld* myBallWorld = nullptr;
    mutable uint64_t myBallBridgeChanges = 0;
    // What the player's things were last ranked in (KeepPlayersThingsFirst).
    const physics::CPhysicsWorld* myRankedWorld = nullptr;
    uint64_t myRankedBridgeChanges = 0;
    size_t myRankedStars = 0;
    std::vector<CWallPin*> myWallPins;
    std::unique_ptr<CUserPinsManager> myUserPins;
    std::map<std::string, CRopeRecord> myRopeRecords;
    // Names the level being read in warnings; empty for a tree in memory.
    std::string myLevelSource;
    // Owned; each tied to its body.
    CBodyTiedList<IPhysicsConstantForce*> myConstantForces;
    CPhysicsTask* myOwner;
    bool myEndBallGone;
    // The contacts of the last step, kept to spare an allocation per step. Collision scripts
    // run inside the walk over them and may release bodies or reset the level; what they
    // throw away is kept until the walk ends.
    std::vector<physics::CContact> myContacts;
    bool myInContactWalk;
    std::vector<std::unique_ptr<CQuilloGraphicsBridge>> myWalkBridges;
    std::unique_ptr<physics::CPhysicsWorld> myWalkWorld;
};

} // namespace quillo

#endif
