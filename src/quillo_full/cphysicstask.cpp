/*
 * Wraps a level's physics world, held in CPhysicsTaskImpl, forwards most calls to it and adds the
 * object limit with its on-screen notice. CanCreateNewObject makes the notice due when a limit is
 * hit. The next Update shows the notice through the app console, keeps it up at least
 * notice_min_ms, then hides it once one more object fits. RequestRecovery defers a world flush to
 * the end of Update. Adding a ball, star or force snapshots the level for undo.
 */
#include "quillo_full/cphysicstask.h"

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "mySDL/sdl_timer.h"
#include "quillo_full/cphysicstaskimpl.h"
#include "quillo_full/cundohandler.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace quillo {

namespace {

// The can't-create notice stays at least this long once shown.
const unsigned int notice_min_ms = 3000;

// The object limit.
const double bytes_per_mebibyte = 1048576.0;
const int max_proxies = 500;
const int max_pairs = 1638;

// An explosion pushes at most this many shapes.
const int max_explosion_shapes = 50;

void RunOnAppConsole( const char* line )
{
    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

} // namespace

CPhysicsTask::CPhysicsTask() :
    myUndoHandler( nullptr ),
    myNoticeShown( false ),
    myNoticeRequested( false ),
    myNoticeShownAtMs( 0 ),
    myRecoveryRequested( false ),
    myObjectCount( 0 ),
    myKickCount( 0 )
{
    // The impl is handed this task and is owned by myImpl, so it is destroyed with the task.
    myImpl.reset( new CPhysicsTaskImpl( this ) );
}

CPhysicsTask::~CPhysicsTask() = default;

void CPhysicsTask::Clear()
{
    myImpl->Clear();
    // Only notice state is reset here; the undo handler and the object and kick counters are kept.
    myNoticeShown = false;
    myNoticeRequested = false;
    myRecoveryRequested = false;
    myNoticeShownAtMs = 0;
}

void CPhysicsTask::Update( float dt )
{
    myImpl->Update( dt );
    if( myRecoveryRequested )
        RecoverObjectCreation();
    if( myNoticeRequested )
    {
        // The notice is shown once per request. The early return keeps it up, and skips the hide
        // test, until notice_min_ms have passed: if it is shown at 10000 ms, an Update at 12000
        // returns here, and one at 13000 drops the request and may hide it.
        if( !myNoticeShown )
            ShowCantCreateAnymore();
        if( SDL_GetTicks() - myNoticeShownAtMs < notice_min_ms )
            return;
        myNoticeRequested = false;
    }
    // On a no, CanCreateNewObject(1) makes the notice due again, so a still-full world keeps the
    // notice up.
    if( myNoticeShown && CanCreateNewObject( 1 ) )
        HideCantCreateAnymore();
}

bool CPhysicsTask::IsLevelFinished() const
{
    return myImpl->IsLevelFinished();
}

ceng::math::CVector2<float> CPhysicsTask::GetBallPosition() const
{
    return myImpl->GetBallPosition();
}

CBackgroundHandler* CPhysicsTask::GetBackgroundHandler() const
{
    return myImpl->GetBackgroundHandler();
}

CScriptedEvents* CPhysicsTask::GetScriptedEvents() const
{
    return myImpl->GetScriptedEvents();
}

void CPhysicsTask::ResetBody( void* body )
{
    if( body )
        myImpl->ResetBody( static_cast<b2Body*>( body ) );
}

void CPhysicsTask::ResetRestableObjects()
{
    myImpl->ResetRestableObjects();
}

void CPhysicsTask::UpdateUndoState()
{
    // Each call serialises the entire level, so every add costs a full save.
    if( myUndoHandler )
        myUndoHandler->PushNewState( ceng::CSmartPtr<ceng::CXmlNode>( GetAsData() ) );
}

ceng::CXmlNode* CPhysicsTask::GetAsData() const
{
    return ceng::XmlSaveToMemory( *myImpl, "Level" );
}

void CPhysicsTask::AddTheBall( const ceng::math::CVector2<float>& position, bool )
{
    myImpl->CreateTheBallBody( position );
    UpdateUndoState();
}

void CPhysicsTask::AddCollectable( const ceng::math::CVector2<float>& position, bool )
{
    myImpl->AddCollectable( position );
    UpdateUndoState();
}

void CPhysicsTask::AddConstantForce( IPhysicsConstantForce* force )
{
    myImpl->AddConstantForce( force );
    UpdateUndoState();
}

void CPhysicsTask::SetCollisionBetween( void* a, void* b, bool collide )
{
    myImpl->SetCollisionBetween( static_cast<b2Body*>( a ), static_cast<b2Body*>( b ), collide );
}

void CPhysicsTask::AddExplosion( const ceng::math::CVector2<float>& centre, float radius, float force )
{
    const b2Vec2 c( centre.x, centre.y );
    b2AABB box;
    box.lowerBound = c - b2Vec2( radius, radius );
    box.upperBound = c + b2Vec2( radius, radius );
    std::vector<b2Fixture*> fixtures;
    myImpl->GetWorld()->QueryAABB( box, max_explosion_shapes, fixtures );
    for( b2Fixture* fixture : fixtures )
    {
        b2Body* body = fixture->GetBody();
        // The direction runs from the centre to the fixture's first box centre; a fixture centred
        // exactly on the explosion gives a zero vector, which Normalize leaves unchanged, so it
        // gets no push.
        b2Vec2 away = fixture->GetAABB( 0 ).GetCenter() - c;
        away.Normalize();
        // The force is applied at the explosion centre, not at the body, so it can add spin; a
        // body gets one push per fixture that is found.
        body->ApplyForce( force * away, c, true );
    }
}

b2Body* CPhysicsTask::GetObjectWithId( const std::string& id ) const
{
    const physics::CPhysicsWorld* world = myImpl->GetWorld();
    // Every body is walked in world order, so with duplicate ids the earliest body wins.
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( bridge && bridge->GetId() == id )
            return body;
    }
    return nullptr;
}

bool CPhysicsTask::CanCreateNewObject( int count )
{
    const physics::CPhysicsWorld* world = myImpl->GetWorld();
    // The memory needed is 1 MiB times the screen scale: scale 1 asks for 1048576 bytes and scale
    // 2 for 2097152.
    const unsigned int needBytes = static_cast<unsigned int>( static_cast<int>( getMainScreenScale() * bytes_per_mebibyte ) );
    // count is added to the current proxies: with 498 proxies, count 2 passes (500) and count 3
    // fails. The contact test ignores count.
    const bool allowed = needBytes < getFreeMemorySize() && count + world->GetProxyCount() <= max_proxies &&
                         world->GetContactCount() <= max_pairs;
    myNoticeRequested = !allowed;
    return allowed;
}

bool CPhysicsTask::CanCreateAnyOne()
{
    // While a notice is due, no limit is checked and the flag stays set until Update or Hide
    // clears it.
    return !myNoticeRequested && CanCreateNewObject( 1 );
}

void CPhysicsTask::ShowCantCreateAnymore()
{
    RunOnAppConsole( "Game::ShowCantCreateAnymore();" );
    myNoticeShown = true;
    myNoticeShownAtMs = SDL_GetTicks();
}

void CPhysicsTask::HideCantCreateAnymore()
{
    if( myNoticeShown )
    {
        RunOnAppConsole( "Game::HideCantCreateAnymore();" );
        myNoticeShown = false;
    }
    // The request is cleared even when nothing was shown, which cancels a notice not yet
    // displayed.
    myNoticeRequested = false;
}

void CPhysicsTask::RecoverObjectCreation()
{
    // The flush comes first so that bodies already gone stop counting toward the limits before the
    // test.
    myImpl->GetWorld()->Flush();
    if( myNoticeShown && CanCreateNewObject( 1 ) )
        HideCantCreateAnymore();
    myRecoveryRequested = false;
}

} // namespace quillo
