/*
 * Runs the game's physics task as a thin layer over CPhysicsTaskImpl, which does the physics work
 * and hands out the world; this layer adds the object limit, the "can't create" notice, the count
 * of drawn objects and undo snapshots. Drawn boxes, polygons and lines all pass through
 * CreateDrawnObject, which checks the limit and the input before the impl makes a body.
 * CanCreateNewObject raises or clears the notice request, Update shows the notice and keeps it up
 * at least notice_min_ms, and removals, loads and Restore hide it again. Adding the ball, a
 * collectable or a force, and each removal, pushes a whole-level snapshot to the undo handler when
 * one is set.
 */
#include "quillo_full/world/cphysicstask.h"

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/cundohandler.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/idraggableinterface.h"
#include "quillo_full/world/physics_utils.h"

#include <box2d/b2_body.h>

namespace quillo {

namespace {

// The can't-create notice stays at least this long once shown.
const unsigned int notice_min_ms = 3000;

// The object limit.
const double bytes_per_mebibyte = 1048576.0;
// Most contacts the world may hold for a new object to be allowed; CanCreateNewObject refuses once
// the contact count is above it.
const int max_pairs = 1638;

// The least width and height of a drawn box or circle, metres (exclusive).
const float min_object_size = 0.03f;

// Runs a script line on the application's console; the notice is shown and hidden this way.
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
    myImpl.reset( new CPhysicsTaskImpl( this ) );
}

CPhysicsTask::~CPhysicsTask() = default;

// Besides clearing the impl, drops every notice and recovery flag, so a fresh start shows no
// notice left from before.
void CPhysicsTask::Clear()
{
    myImpl->Clear();
    myNoticeShown = false;
    myNoticeRequested = false;
    myRecoveryRequested = false;
    myNoticeShownAtMs = 0;
}

void CPhysicsTask::Update( float dt )
{
    // Order matters: the step runs first, then a pending recovery, then the notice logic below
    // reads the state they leave behind.
    myImpl->Update( dt );
    if( myRecoveryRequested )
        RecoverObjectCreation();
    if( myNoticeRequested )
    {
        if( !myNoticeShown )
            ShowCantCreateAnymore();
        // While the notice is younger than notice_min_ms, the request stays set and the hide check
        // below is skipped, so the notice cannot flicker off.
        if( ceng::CGlobalTimer::GetTime() - myNoticeShownAtMs < notice_min_ms )
            return;
        myNoticeRequested = false;
    }
    // Reached once the minimum time has passed or no request was pending. CanCreateNewObject also
    // resets the request, so a refusal here sets it again.
    if( myNoticeShown && CanCreateNewObject( 1 ) )
        HideCantCreateAnymore();
}

bool CPhysicsTask::IsLevelFinished() const
{
    return myImpl->IsLevelFinished();
}

ceng::math::CVector2<float> CPhysicsTask::GetBallPosition() const
{
    // Read from the ball itself: a level just loaded has not stepped yet, and the last step's
    // position would be that of the ball of the level before.
    if( const b2Body* ball = myImpl->GetBallPhysicsObject() )
        return ceng::math::CVector2<float>( ball->GetPosition().x, ball->GetPosition().y );
    // Without a ball body, the impl's stored ball position is used.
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
    // A null body is ignored; any other pointer is taken to be a b2Body.
    if( body )
        myImpl->ResetBody( static_cast<b2Body*>( body ) );
}

void CPhysicsTask::ResetRestableObjects()
{
    myImpl->ResetRestableObjects();
}

void CPhysicsTask::UpdateUndoState()
{
    // Without an undo handler nothing is saved. Otherwise the whole level is serialised as a
    // "Level" element and pushed as one state.
    if( myUndoHandler )
        myUndoHandler->PushNewState( ceng::CSmartPtr<ceng::CXmlNode>( GetAsData() ) );
}

ceng::CXmlNode* CPhysicsTask::GetAsData() const
{
    return ceng::XmlSaveToMemory( *myImpl, "Level" );
}

ceng::CSmartPtr<CQuilloDrawingData> CPhysicsTask::GetAsDrawingData() const
{
    CQuilloDrawingDataCollection* picture = new CQuilloDrawingDataCollection;
    // A level without background drawing data contributes only its bodies' drawings.
    if( const CQuilloDrawingDataCollection* background = myImpl->GetBackgroundHandler()->GetDrawingData() )
    {
        // The background is painted off its stored points by its offset; the picture holds
        // the strokes where they are seen.
        CQuilloDrawingData* strokes = CQuilloDrawingData::CreateClone( background );
        strokes->MoveBy( ceng::math::CVector2<float>( static_cast<float>( background->myMoveBy.x ),
                                                      static_cast<float>( background->myMoveBy.y ) ) );
        picture->AddDrawing( strokes );
    }
    const physics::CPhysicsWorld* world = myImpl->GetWorld();
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
        if( const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body ) )
            picture->AddDrawing( bridge->GetDrawingData() );
    // Empty placeholders at (0, 0) and at the level picture's size mark both corners of the level
    // picture, whatever is drawn.
    picture->AddDrawing( CQuilloDrawingData::CreateEmptyPlaceHolder( ceng::CPoint<int>( 0, 0 ) ) );
    picture->AddDrawing( CQuilloDrawingData::CreateEmptyPlaceHolder(
        ceng::CPoint<int>( static_cast<int>( level_picture_width_px ), static_cast<int>( level_picture_height_px ) ) ) );
    return ceng::CSmartPtr<CQuilloDrawingData>( picture );
}

bool CPhysicsTask::LoadFromFile( const std::string& file, bool )
{
    const bool loaded = myImpl->LoadFromFile( file );
    // A newly loaded level starts with no notice carried over from the previous one; the load
    // result is returned either way.
    HideCantCreateAnymore();
    return loaded;
}

bool CPhysicsTask::SaveToFile( const std::string& file )
{
    return myImpl->SaveToFile( file );
}

void CPhysicsTask::SetAsData( ceng::CXmlNode* root, bool )
{
    myImpl->SetAsData( root );
    HideCantCreateAnymore();
}

b2Body* CPhysicsTask::CreateDrawnObject( int type, bool checkLimit, bool inputValid, const std::function<b2Body*()>& make )
{
    // The limit is checked before the input, so a refused limit also raises the notice request
    // even for input that would be invalid.
    if( checkLimit && !CanCreateAnyOne() )
        return nullptr;
    if( !inputValid )
        return nullptr;
    // The scripted event fires before make runs, so it fires even when make then returns null.
    myImpl->GetScriptedEvents()->OnDrawAnObject( type );
    b2Body* body = make();
    if( !body )
        return nullptr;
    if( CUserPinsManager* pins = myImpl->GetUserPins() )
        pins->CheckUserPinsForNewBody( body );
    // Only bodies made count: the count is the player's "objects used" result.
    ++myObjectCount;
    return body;
}

bool CPhysicsTask::IsObjectSizeValid( const ceng::math::CVector2<float>& size )
{
    // Written so that a size that is not a number is refused too.
    return size.x > min_object_size && size.y > min_object_size;
}

bool CPhysicsTask::IsPolygonPointCountValid( size_t count )
{
    // At least three points; two or fewer make no area.
    return count > 2;
}

b2Body* CPhysicsTask::AddObject( const ceng::math::CVector2<float>& position, float angle,
                                 const ceng::math::CVector2<float>& size, int type,
                                 const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                                 bool checkLimit )
{
    return CreateDrawnObject( type, checkLimit, IsObjectSizeValid( size ), [&]() {
        return myImpl->AddObject( position, angle, size, type, sprite, isStatic != 0, removeable );
    } );
}

b2Body* CPhysicsTask::AddPolygonObject( const ceng::math::CVector2<float>& position, float angle,
                                        std::vector<ceng::math::CVector2<float> >& points, int type,
                                        const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                                        bool checkLimit )
{
    return CreateDrawnObject( type, checkLimit, IsPolygonPointCountValid( points.size() ), [&]() {
        return myImpl->AddPolygonObject( position, angle, points, sprite, isStatic != 0, removeable );
    } );
}

b2Body* CPhysicsTask::AddLineObject( const ceng::math::CVector2<float>& position, float angle,
                                     std::vector<ceng::math::CVector2<float> >& points, int type,
                                     const ceng::CSmartPtr<ceng::CSprite>& sprite, int isStatic, bool removeable,
                                     bool checkLimit )
{
    // A line needs at least two points, one fewer than a polygon.
    return CreateDrawnObject( type, checkLimit, points.size() >= 2, [&]() {
        return myImpl->AddLineObject( position, angle, points, sprite, isStatic != 0, removeable );
    } );
}

void CPhysicsTask::AddTheBall( const ceng::math::CVector2<float>& position, bool )
{
    myImpl->CreateTheBallBody( position );
    UpdateUndoState();
}

void CPhysicsTask::RemoveObject( const ceng::math::CVector2<float>& position )
{
    myImpl->RemoveObject( position, false, nullptr );
    UpdateUndoState();
    // A removal may free room, so the notice is checked again at once instead of waiting for a
    // recovery request.
    RecoverObjectCreation();
}

b2Body* CPhysicsTask::GetObjectAtPosition( const ceng::math::CVector2<float>& position ) const
{
    return myImpl->GetObjectAtPosition( position );
}

b2Body* CPhysicsTask::GetObjectWithId( const std::string& id ) const
{
    return myImpl->GetObjectWithId( id );
}

int CPhysicsTask::AddExplosion( const ceng::math::CVector2<float>& centre, float radius, float force )
{
    return ceng::physics::AddExplosion( myImpl->GetWorld(), centre, radius, force, true );
}

void CPhysicsTask::AddBallClickForce( const ceng::math::CVector2<float>& push, float spin )
{
    myImpl->AddBallClickForce( push, spin );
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

IDraggableInterface* CPhysicsTask::GetDraggableObjectAtPosition( const ceng::math::CVector2<float>& point, bool allowBodies )
{
    return myImpl->GetDraggableObjectAtPosition( point, allowBodies );
}

void CPhysicsTask::ReleaseDraggableObject( IDraggableInterface* draggable )
{
    // Deletes the draggable; the pointer must not be used afterwards.
    delete draggable;
}

bool CPhysicsTask::SaveDraggableToFile( IDraggableInterface* draggable, const std::string& file )
{
    return myImpl->SaveDraggableToFile( draggable, file );
}

IDraggableInterface* CPhysicsTask::LoadDraggableObject( const std::string& file, const ceng::math::CVector2<float>& point )
{
    return myImpl->LoadDraggableObject( file, point );
}

void CPhysicsTask::EditorRemoveObject( const ceng::math::CVector2<float>& point )
{
    myImpl->EditorRemoveObject( point, nullptr );
    UpdateUndoState();
    RecoverObjectCreation();
}

bool CPhysicsTask::CanCreateNewObject( int count )
{
    const physics::CPhysicsWorld* world = myImpl->GetWorld();
    // The free memory must exceed the screen scale in mebibytes: a scale of 2 needs more than 2 *
    // 1048576 = 2097152 bytes free.
    const unsigned int needBytes = static_cast<unsigned int>( static_cast<int>( getMainScreenScale() * bytes_per_mebibyte ) );
    // count is added to the current proxy count: with max_object_shapes - 1 proxies, a count of 1
    // passes and a count of 2 is refused.
    const bool allowed = needBytes < getFreeMemorySize() && count + world->GetProxyCount() <= max_object_shapes &&
                         world->GetContactCount() <= max_pairs;
    // Every call overwrites the request, so a passing check also withdraws a pending one.
    myNoticeRequested = !allowed;
    return allowed;
}

bool CPhysicsTask::CanCreateAnyOne()
{
    // While a request is pending, nothing is allowed and the world is not checked again; the
    // request clears only through a later passing check or HideCantCreateAnymore.
    return !myNoticeRequested && CanCreateNewObject( 1 );
}

void CPhysicsTask::ShowCantCreateAnymore()
{
    RunOnAppConsole( "Game::ShowCantCreateAnymore();" );
    myNoticeShown = true;
    myNoticeShownAtMs = ceng::CGlobalTimer::GetTime();
}

void CPhysicsTask::HideCantCreateAnymore()
{
    // The console is only called when the notice is on screen, but the request is dropped in every
    // case.
    if( myNoticeShown )
    {
        RunOnAppConsole( "Game::HideCantCreateAnymore();" );
        myNoticeShown = false;
    }
    myNoticeRequested = false;
}

void CPhysicsTask::Restore()
{
    HideCantCreateAnymore();
}

void CPhysicsTask::RecoverObjectCreation()
{
    // The world is flushed before the check, so the counts it reads follow that flush; the
    // recovery request is cleared whether or not the notice goes.
    myImpl->GetWorld()->Flush();
    if( myNoticeShown && CanCreateNewObject( 1 ) )
        HideCantCreateAnymore();
    myRecoveryRequested = false;
}

} // namespace quillo
