#ifndef QUILLO_WORLD_CPHYSICSTASK_H
#define QUILLO_WORLD_CPHYSICSTASK_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/drawing/cquillodrawingdata.h"

class b2Body;

namespace ceng {
class CSprite;
class CXmlNode;
}

namespace quillo {

/// The most shapes (fixtures) the object limit lets the world hold.
const int max_object_shapes = 500;
/// The frame of a level's picture (GetAsDrawingData): the 480 x 320 screen, in pixels, which
/// level files store as 1024 x 768 units.
constexpr float level_picture_width_px = 480.0f;
constexpr float level_picture_height_px = 320.0f;
/// A ball moving slower than this (m/s) and turning slower than this (rad/s) against what it
/// lies on is still: a kick gives it the whole push and spin. Box2D keeps a still ball awake for half a second after it
/// appears, is put back or stops, so being awake does not tell a moving ball.
constexpr float ball_still_speed = 0.05f;
constexpr float ball_still_turning = 0.15f;

class CBackgroundHandler;
class CPhysicsTaskImpl;
class CScriptedEvents;
class CUndoHandler;
class CUserPin;
class CWallPin;
class IDraggableInterface;
class IPhysicsConstantForce;

/// The physics world of one level: every body with its sprite, the ball, the stars, pins,
/// constant forces, background and timed scripts. The gameplay calls Update once per 17 ms
/// step; the level task, the editor and the tools load and save through it; the mouse
/// controller makes bodies through it. Positions in metres (x right, y down, gravity
/// (0, 10)). Engine thread only.
class CPhysicsTask
{
public:
    /// An empty world (no bodies).
    CPhysicsTask();
    ~CPhysicsTask();
    CPhysicsTask( const CPhysicsTask& ) = delete;
    CPhysicsTask& operator=( const CPhysicsTask& ) = delete;

    /// Empties the level and makes a new world; the can't-create notice is forgotten.
    void Clear();
    /// One step. dt only decides whether the world moves: 0 keeps every body where it is
    /// (sprites are refreshed, contacts and the finish test still run), anything else steps
    /// 0.017 s. Then creation resumes when a body left the world, and the can't-create
    /// notice is shown (at least 3000 ms) or hidden as the object limit allows.
    void Update( float dt );
    /// True when, after the last step, every star is collected (and there is one) or
    /// "the_end_ball" has left the world. Recomputed each step, never latched.
    bool IsLevelFinished() const;
    /// Where the ball is now (metres), also before the world's first step; without a ball,
    /// where it was after the last step ((0, 0) until there was one).
    ceng::math::CVector2<float> GetBallPosition() const;
    CBackgroundHandler* GetBackgroundHandler() const;
    CScriptedEvents* GetScriptedEvents() const;

    /// Puts a body (a b2Body) with a rest record back to it; null is ignored.
    void ResetBody( void* body );
    /// Records the current pose of every body with a rest record (the ball always gets one).
    void ResetRestableObjects();

    /// The editor's undo stack (not owned; null during play).
    void SetUndoHandler( CUndoHandler* handler ) { myUndoHandler = handler; }
    /// With an undo handler, pushes the whole level (GetAsData) onto it; otherwise nothing.
    void UpdateUndoState();
    /// A new "Level" element holding the whole level, owned by the caller.
    ceng::CXmlNode* GetAsData() const;
    /// The level as one new drawing collection, for its picture: a copy of the background's
    /// drawings, then the drawing of every body that has one (where its sprite stands, in
    /// the world's body order), then two invisible points at the corners of the level's frame,
    /// (0, 0) and (level_picture_width_px, level_picture_height_px), so the picture always
    /// covers the whole screen.
    ceng::CSmartPtr<CQuilloDrawingData> GetAsDrawingData() const;

    /// Loads a level file (see CPhysicsTaskImpl::LoadFromFile: "data/..." from the bundle, or
    /// the player's copy saved under that name), then hides the can't-create notice. False,
    /// the level in place kept, when the file gives no level element. The flag has no effect.
    bool LoadFromFile( const std::string& file, bool );
    /// Writes the whole level (version "1.6.1") to the file of that name in the player's
    /// folder, unless the game could not load it again (more than max_level_file_bytes, past a
    /// bound of the XML reader: nothing is written). Returns whether it wrote; a failure is
    /// logged with its reason.
    bool SaveToFile( const std::string& file );
    /// Loads the level from a "Level" element (the tree stays the caller's; null changes
    /// nothing), then hides the can't-create notice. The flag has no effect.
    void SetAsData( ceng::CXmlNode* root, bool );

    /// Objects drawn (bodies made by AddObject, AddPolygonObject and AddLineObject) since the
    /// last reset.
    int GetObjectCount() const { return myObjectCount; }
    void ResetObjectCount() { myObjectCount = 0; }
    /// Ball kicks since the last reset; the mouse controller counts each kick.
    int GetKickingCount() const { return myKickCount; }
    void SetKickingCount( int count ) { myKickCount = count; }
    void ResetKickingCount() { myKickCount = 0; }

    // Bodies from drawings. Each shows the sprite handed over (may be empty) through a new
    // graphics bridge, has friction 0.3, restitution physicsDefaultRestitution and density
    // physicsDefaultDensity (0 with a non-zero isStatic: a static body), and gets the id
    // "removeable" when removeable is true. position is where the drawing's frame lies
    // (metres), angle turns it (radians); sizes and points are metres in that frame. type is
    // the recognised shape (0 box, 1 circle, 2 polygon, 3 line), told to the level's scripts.
    // With checkLimit, nothing is made while the can't-create notice is due or the object
    // limit (CanCreateNewObject) refuses. A body made counts as one object and is offered to
    // the user pins. Null when nothing was made; the body belongs to the world, the caller
    // may keep the pointer until the body is removed.

    /// A box (type 0, size = width and height) or a circle (type 1, size.x = diameter), at
    /// its centre position. Null for a side (or diameter) of 0.03 m or less, or another type.
    b2Body* AddObject( const ceng::math::CVector2<float>& position, float angle, const ceng::math::CVector2<float>& size,
                       int type, const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                       bool checkLimit );
    /// True when AddObject takes the size (metres): both components above 0.03 m (also for
    /// a circle, whose diameter is size.x); false when either is not a number.
    static bool IsObjectSizeValid( const ceng::math::CVector2<float>& size );
    /// True when AddPolygonObject takes so many points: more than 2.
    static bool IsPolygonPointCountValid( size_t count );
    /// A free polygon through points (relative to position, either winding; the first point
    /// is appended to close it), split into at most 64 triangles (only the first 64 points
    /// reach the triangulator). When it cannot be split (or useOnlyLineMethod is on) the
    /// outline becomes a chain of boxes 2 x physicsLineBoxThickness thick, at most 64.
    /// Degenerate triangles and segments are left out. The limit is asked for one object per
    /// triangle or box. Null for 2 points or fewer.
    b2Body* AddPolygonObject( const ceng::math::CVector2<float>& position, float angle,
                              std::vector<ceng::math::CVector2<float> >& points, int type,
                              const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                              bool checkLimit );
    /// An open chain of boxes, one per segment between consecutive points (relative to
    /// position), each as long as its segment and 2 x physicsLineBoxThickness thick, at most
    /// 64; segments of no length are left out. Null for fewer than 2 points.
    b2Body* AddLineObject( const ceng::math::CVector2<float>& position, float angle,
                           std::vector<ceng::math::CVector2<float> >& points, int type,
                           const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                           bool checkLimit );
    /// Makes the ball at position (metres), then UpdateUndoState(); the flag has no effect.
    /// The ball is not an object: neither limited nor counted.
    void AddTheBall( const ceng::math::CVector2<float>& position, bool );
    /// The player's double tap at position (metres): removes a removable user pin there, or
    /// else the nearest removable body (a whole rope for a rope piece) whose
    /// ceng::physics::GetClosestDistance is below 0.5 within 1.25 m; then UpdateUndoState()
    /// and RecoverObjectCreation().
    void RemoveObject( const ceng::math::CVector2<float>& position );
    /// A body with a shape containing position (metres), static ones included, or null.
    b2Body* GetObjectAtPosition( const ceng::math::CVector2<float>& position ) const;
    /// The first body, in world order, whose id is id; null when none.
    b2Body* GetObjectWithId( const std::string& id ) const;

    /// Pushes every body with a shape within radius (metres) of centre away from it with
    /// force (newtons) for one step (ceng::physics::AddExplosion, all bodies); returns how
    /// many shapes it looked at.
    int AddExplosion( const ceng::math::CVector2<float>& centre, float radius, float force );
    /// Kicks the ball: push.x (newtons; push.y is not used) and spin (N·m) are topped up
    /// against what the ball already has, halved when the ball was moving (not still: see
    /// ball_still_speed), both judged against the body that carries it, the one it is pinned
    /// to or lies on (GetBallMotionOnCarrier): a ball lying on or pinned to a moving lift gets
    /// the whole kick. Nothing without a ball.
    void AddBallClickForce( const ceng::math::CVector2<float>& push, float spin );
    /// Adds a star at position (metres), then UpdateUndoState(); the flag has no effect.
    void AddCollectable( const ceng::math::CVector2<float>& position, bool );
    /// Takes over the force, applied at every step, then UpdateUndoState().
    void AddConstantForce( IPhysicsConstantForce* force );
    /// Keeps the two bodies (b2Body) apart (collide false) or lets them touch again.
    void SetCollisionBetween( void* a, void* b, bool collide );

    /// The object limit: more than 1 MiB free (2 MiB on a double-scale screen), count more
    /// fixtures within 500, and at most 1638 contact pairs. The notice becomes due when it
    /// says no, and stops being due when it says yes.
    bool CanCreateNewObject( int count );
    /// False while the notice is due; otherwise CanCreateNewObject(1).
    bool CanCreateAnyOne();
    /// Makes the notice due.
    void SetNeedShowCantCreateAnymore() { myNoticeRequested = true; }
    /// Runs "Game::ShowCantCreateAnymore();" and stamps the time it was shown.
    void ShowCantCreateAnymore();
    /// When shown, runs "Game::HideCantCreateAnymore();"; the notice is no longer due.
    void HideCantCreateAnymore();
    /// Frees the bodies that went (a flush), hides the notice when one more object fits,
    /// and forgets the request for it.
    void RecoverObjectCreation();
    /// Asks for RecoverObjectCreation() at the end of the next Update (a body left).
    void RequestRecovery() { myRecoveryRequested = true; }
    /// Hides the notice (HideCantCreateAnymore).
    void Restore();
    /// Nothing to record; always 0.
    int CreateRestorationPoint() { return 0; }

    // Pins. A user pin set on a body joins every body drawn across it later to that body;
    // game pins (the editor's) are set on what lies under them when the level starts; wall
    // pins join what lies under them when the level starts (CheckForPins).

    /// The first user pin whose reach, grown by extraRadius metres, holds the point (metres),
    /// or null.
    CUserPin* GetUserPinAtPosition( const ceng::math::CVector2<float>& point, float extraRadius ) const;
    /// True while the level still holds the pin (a pin goes, or moves to a new pin, when its
    /// body goes).
    bool HasUserPin( const CUserPin* pin ) const;
    /// Sets a user pin ("data/gfx/game_pin_00.xml", tinted with colour's red and blue
    /// exchanged) at position (metres) on the body nearest to it and tells the background,
    /// then UpdateUndoState(); true when a pin was made or one already stood there (the
    /// background is told then too). The sprite and the flag are not used.
    bool AddUserPin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite,
                     const ceng::CColor<unsigned char>& colour, bool );
    /// Places a game pin (not removable by the player, set when the level starts) at position
    /// (metres) showing sprite (the default picture when empty), then UpdateUndoState(); false
    /// when no body lies there. The flag is not used.
    bool AddGamePin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite, bool );
    /// Whether loading a level joins its pins (on; the editor turns it off).
    void SetAutomaticPinInit( bool automatic );
    /// Has no effect.
    void SetCheckForGamePins( bool );
    /// Takes over the wall pin and appends it, then UpdateUndoState(). The flag is not used.
    void AddWallPin( CWallPin* pin, bool );
    /// Joins what lies under each wall pin, then sets every game pin and user pin not set yet.
    void CheckForPins();
    /// Takes the body (a b2Body; null is ignored) off every pin and wall pin and destroys
    /// every joint left on it.
    void RemoveAllJointsFromABody( void* body );

    /// Builds a rope along points (metres, relative to position) in the colour; group is the
    /// pieces' collision group. With checkLimit, nothing is built while the object limit says
    /// no. Fewer than 2 points build nothing. Returns 0.
    int AddRopeObject( const ceng::math::CVector2<float>& position, float angle,
                       const std::vector<ceng::math::CVector2<float> >& points, const ceng::CSmartPtr<ceng::CSprite>& sprite,
                       int group, bool removeable, const ceng::CColor<unsigned char>& colour, bool checkLimit );

    // The level editor's hold on the objects of the level (see IDraggableInterface). Points
    // in metres.

    /// A new wrapper (owned by the caller; give it back with ReleaseDraggableObject) of what
    /// lies at point: a wall pin, else a star, else a body of the level (one with a graphics
    /// bridge) that is not static, only the ball unless allowBodies. Null when there is
    /// nothing.
    IDraggableInterface* GetDraggableObjectAtPosition( const ceng::math::CVector2<float>& point, bool allowBodies );
    /// Deletes the wrapper (null is ignored); the object stays in the level.
    void ReleaseDraggableObject( IDraggableInterface* draggable );
    /// Writes the wrapped object as a "Draggable" file of that name in the player's folder.
    /// False when the file could not be written (the old one kept).
    bool SaveDraggableToFile( IDraggableInterface* draggable, const std::string& file );
    /// Adds a copy of the object of a "Draggable" file at point, its drag still open; a new
    /// wrapper owned by the caller, or null (with a warning) when the file holds no usable
    /// object.
    IDraggableInterface* LoadDraggableObject( const std::string& file, const ceng::math::CVector2<float>& point );
    /// Deletes what lies at point: a wall pin, else a removable user pin, else a star, else
    /// the nearest body; then UpdateUndoState() and RecoverObjectCreation().
    void EditorRemoveObject( const ceng::math::CVector2<float>& point );

    /// The implementation, for the game world's own code (level file, bodies from drawings,
    /// pins, editor) and its tests.
    CPhysicsTaskImpl* GetImpl() const { return myImpl.get(); }

private:
    // The limit, the input check (inputValid), the scripts' draw event, the pins and the
    // count around making one drawn body (make).
    b2Body* CreateDrawnObject( int type, bool checkLimit, bool inputValid, const std::function<b2Body*()>& make );

    std::unique_ptr<CPhysicsTaskImpl> myImpl;
    CUndoHandler* myUndoHandler;
    bool myNoticeShown;
    bool myNoticeRequested;
    unsigned int myNoticeShownAtMs;
    bool myRecoveryRequested;
    int myObjectCount;
    int myKickCount;
};

} // namespace quillo

#endif
