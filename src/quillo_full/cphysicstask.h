#ifndef QUILLO_CPHYSICSTASK_H
#define QUILLO_CPHYSICSTASK_H

#include <memory>
#include <string>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"

class b2Body;

namespace ceng {
class CXmlNode;
}

namespace quillo {

class CBackgroundHandler;
class CPhysicsTaskImpl;
class CScriptedEvents;
class CUndoHandler;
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
    /// The ball's position (metres) after the last step; (0, 0) until there is a ball.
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

    /// Objects drawn since the last reset; a failed creation past the checks counts too.
    int GetObjectCount() const { return myObjectCount; }
    void ResetObjectCount() { myObjectCount = 0; }
    /// Ball kicks since the last reset.
    int GetKickingCount() const { return myKickCount; }
    void ResetKickingCount() { myKickCount = 0; }

    /// Makes the ball at position (metres), then UpdateUndoState(); the flag has no effect.
    void AddTheBall( const ceng::math::CVector2<float>& position, bool );
    /// Adds a star at position (metres), then UpdateUndoState(); the flag has no effect.
    void AddCollectable( const ceng::math::CVector2<float>& position, bool );
    /// Takes over the force, applied at every step, then UpdateUndoState().
    void AddConstantForce( IPhysicsConstantForce* force );
    /// Keeps the two bodies (b2Body) apart (collide false) or lets them touch again.
    void SetCollisionBetween( void* a, void* b, bool collide );
    /// Pushes every body with a shape within radius (metres) of centre away from it with the
    /// force (N), applied at the centre; the push shows at the next step.
    void AddExplosion( const ceng::math::CVector2<float>& centre, float radius, float force );
    /// The first body (a b2Body) in world order whose graphics bridge has the id, or null.
    b2Body* GetObjectWithId( const std::string& id ) const;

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

    /// The implementation, for the game world's own code (level file, bodies from drawings,
    /// pins, editor) and its tests.
    CPhysicsTaskImpl* GetImpl() const { return myImpl.get(); }

private:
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
