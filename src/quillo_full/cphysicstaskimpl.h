#ifndef QUILLO_CPHYSICSTASKIMPL_H
#define QUILLO_CPHYSICSTASKIMPL_H

#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "ceng/utils/math/vector2.h"
#include "quillo_full/cbackgroundhandler.h"
#include "quillo_full/collectable.h"
#include "quillo_full/cquillographicsbridge.h"
#include "quillo_full/cscriptedevents.h"
#include "quillo_full/physics/cphysicsworld.h"
#include "quillo_full/physics/iworldlistener.h"

class b2Body;

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

class CPhysicsTask;
class CUserPinsManager;
class CWallPin;
class IPhysicsConstantForce;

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
    /// empties forces, wall pins, scripts, collision map, background and stars. A collision
    /// script may do this during the contact walk: the old world then lives until the walk
    /// ends, and the walk stops.
    void Clear();
    /// One step: constant forces, the simulation (when dt is not 0), 17 ms of scripts (when
    /// dt > 0), collisions, the finish test.
    void Update( float dt );
    /// Reads or writes the level's children. The level file code fills this in; until then
    /// a level writes as an empty element and reading changes nothing.
    void Serialize( ceng::CXmlFileSys* filesys );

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

    /// Makes the ball: a circle of radius 0.75 m, density 1, friction 0.3, restitution 0,
    /// with the sprite "data/gfx/the_ball.xml", the id "da_ball" and a zeroed rest record.
    b2Body* CreateTheBallBody( const ceng::math::CVector2<float>& position );
    /// The first body whose id is "da_ball", or null.
    b2Body* GetBallPhysicsObject() const;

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

    /// Takes over the force and applies it at every step.
    void AddConstantForce( IPhysicsConstantForce* force );
    /// Updates every force for dt seconds, in list order.
    void UpdateConstantForces( float dt );
    /// Deletes every force on the body (the last force takes each freed slot).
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
    void SimulationLoop( float dt );
    void TrackBallAndStars( b2Body* body, const CQuilloGraphicsBridge& bridge );
    void CheckBodyLeak( b2Body* body );
    void HandleCollisions();
    void DispatchContact( const physics::CContact& contact, bool debugBoxes );
    void CheckIsLevelFinished();
    void DropBodyLinks( b2Body* body );
    void ClearWallPins();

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
    std::vector<CWallPin*> myWallPins;
    std::unique_ptr<CUserPinsManager> myUserPins;
    std::vector<IPhysicsConstantForce*> myConstantForces;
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
