// The physics task's pins: user pins and game pins set by the player and the editor, wall
// pins joined to what lies under them when a level starts, and taking a body off every pin.
#include <map>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_revolute_joint.h>

#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/containers/anycontainer.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/swapremove.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/physics_utils.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Colour;

// A user pin is set on the closest body searched this far around the tap (metres).
const float user_pin_search_radius = 1.25f;
// Bridge id of the ball's body; AddUserPin refuses to pin a body with this id unless the gameplay
// options allow pins on the ball.
const char* const ball_id = "da_ball";

// One wall pin of a CheckForPins pass that holds a single body to the scenery.
struct PairHelperThing
{
    // Revolute joint that ties the held body to a static body or the ground body; it is destroyed
    // if a later pin in the same pass also holds that body alone.
    b2Joint* joint;
    // Wall pin that owns the joint; when the body turns static its joint is cleared and, if only
    // single points are shown, its single-rotation mark is taken off.
    CWallPin* wallPin;
};

} // namespace

// Returns null when the task has no user-pin manager; otherwise the manager's own search decides.
CUserPin* CPhysicsTask::GetUserPinAtPosition( const Vec& point, float extraRadius ) const
{
    const CUserPinsManager* pins = myImpl->GetUserPins();
    return pins ? pins->GetUserPinAtPosition( point, extraRadius ) : nullptr;
}

bool CPhysicsTask::HasUserPin( const CUserPin* pin ) const
{
    const CUserPinsManager* pins = myImpl->GetUserPins();
    return pins && pins->HasPin( pin );
}

bool CPhysicsTask::AddUserPin( const Vec& position, const ceng::CSmartPtr<ceng::CSprite>& sprite, const Colour& colour,
                               bool flag )
{
    // Red and blue trade places and alpha is forced to 255 before the colour reaches the impl,
    // which tints the pin sprite with it.
    const Colour tint( colour.b, colour.g, colour.r, 255 );
    const bool added = myImpl->AddUserPin( position, sprite, user_pin_sprite_file, tint, nullptr, flag );
    if( added )
        myImpl->GetBackgroundHandler()->OnDrawAUserPin();
    // The undo state is refreshed whether or not a pin was added.
    UpdateUndoState();
    return added;
}

// The third argument is ignored; the impl adds the pin only where some object lies under the
// point, and the undo state is refreshed either way.
bool CPhysicsTask::AddGamePin( const Vec& position, const ceng::CSmartPtr<ceng::CSprite>& sprite, bool )
{
    const bool added = myImpl->AddGamePin( position, sprite );
    UpdateUndoState();
    return added;
}

void CPhysicsTask::SetAutomaticPinInit( bool automatic )
{
    myImpl->SetAutomaticPinInit( automatic );
}

void CPhysicsTask::SetCheckForGamePins( bool )
{
}

// A null pin adds nothing but still refreshes the undo state; a stored pin is later deleted by the
// code that removes it from the list.
void CPhysicsTask::AddWallPin( CWallPin* pin, bool )
{
    if( pin )
        myImpl->GetWallPins().push_back( pin );
    UpdateUndoState();
}

// Wall pins are joined first, so the user pins the impl adds at single rotation points already
// exist when InitializeUserPins runs.
void CPhysicsTask::CheckForPins()
{
    myImpl->CheckForPins();
    if( CUserPinsManager* pins = myImpl->GetUserPins() )
        pins->InitializeUserPins();
}

// The opaque pointer is taken as a b2Body; null does nothing.
void CPhysicsTask::RemoveAllJointsFromABody( void* body )
{
    if( body )
        myImpl->RemoveAllPinsFromABody( static_cast<b2Body*>( body ) );
}

// The sprite argument and the int pointer are ignored: the pin's sprite is loaded fresh from
// spriteFile and tinted with colour.
bool CPhysicsTaskImpl::AddUserPin( const Vec& position, const ceng::CSmartPtr<ceng::CSprite>&, const std::string& spriteFile,
                                   const Colour& colour, int*, bool )
{
    if( !myUserPins )
        return false;
    const options::COptionsGameplay& options = Gameplay();
    const ceng::physics::CBodyDistance closest =
        ceng::physics::FindClosestBodyAtPosition( position, myWorld.get(), user_pin_search_radius, true );
    // The negated comparison also refuses a distance that is not a number. With
    // userPinInGameRadius 0.5, a body found 0.8 away is refused and one 0.3 away is pinned.
    if( !closest.body || !( closest.distance < options.userPinInGameRadius ) )
        return false;
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( closest.body );
    if( !options.userPinsCanBeAttachedToTheBall && bridge && bridge->GetId() == ball_id )
        return false;
    const float radius = options.userPinInGameRadius;
    // A tap within the radius of an existing pin adds nothing yet returns true; a caller that must
    // know whether a pin was made compares the pin count, as CheckForPins does.
    for( const CUserPin* pin : myUserPins->GetPins() )
        if( ( pin->GetPosition() - position ).LengthSquared() <= radius * radius )
            return true;

    // A sprite that fails to load still gives a pin, only without the tint.
    ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( spriteFile ) );
    if( sprite.Get() )
        if( ceng::IPixel* image = sprite->GetPixelData( sprite.Get() ) )
            image->SetState( ceng::IPixel::state_tint, ceng::CAnyContainer( colour ) );
    CUserPin* pin = new CUserPin( myWorld.get() );
    pin->Set( closest.body, position, sprite );
    myUserPins->AddPin( pin );
    // The other bodies found inside the search are passed to CheckUserPinsForNewBody, so one tap
    // can hold several overlapping bodies.
    if( options.userPinsAttachToMultipleBodies )
        for( b2Body* body : closest.bodiesInside )
            if( body != closest.body )
                myUserPins->CheckUserPinsForNewBody( body );
    return true;
}

bool CPhysicsTaskImpl::AddGamePin( const Vec& position, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // A game pin needs only some object under the point; unlike a user pin it is not tied to the
    // closest body here.
    if( !myUserPins || !GetObjectAtPosition( position ) )
        return false;
    CUserPin* pin = new CUserPin( myWorld.get() );
    pin->SetGamePin( position, sprite );
    myUserPins->AddPin( pin );
    return true;
}

// Returns the first pin, in list order, that reports itself at p within extraRadius, or null if
// there is none.
CWallPin* CPhysicsTaskImpl::GetWallPinAtPosition( const Vec& p, float extraRadius ) const
{
    for( CWallPin* pin : myWallPins )
        if( pin->IsAtPosition( p, extraRadius ) )
            return pin;
    return nullptr;
}

bool CPhysicsTaskImpl::RemoveWallPinAtPosition( const Vec& p )
{
    // The step reaches wall pins through their joints: the joint goes first.
    return SwapRemoveFirst( myWallPins, [&p]( CWallPin* pin ) { return pin->IsAtPosition( p, 0.0f ); },
                            [this]( CWallPin* pin ) {
                                myWorld->DestroyJoint( pin->GetJoint() );
                                delete pin;
                            } );
}

// Either body null gives no joint; callers store that null, so a wall pin can be left without a
// joint.
b2Joint* CPhysicsTaskImpl::CreateJoint( b2Body* body1, b2Body* body2, const Vec& anchor )
{
    if( !body1 || !body2 )
        return nullptr;
    b2RevoluteJointDef def;
    def.Initialize( body1, body2, b2Vec2( anchor.x, anchor.y ) );
    def.collideConnected = false;
    return myWorld->CreateJoint( def );
}

// Each wall pin looks at the bodies under its point. Static ones become its fixed partner (the
// last found wins, the ground body if none), the first two moving ones become held and partner,
// and further ones are ignored. Example: body B lies alone under P1 and P2. P1 joins B to the
// fixed partner and records itself in singles, then P2 finds B held a second time, makes B static
// and removes P1's joint.
void CPhysicsTaskImpl::CheckForPins()
{
    const options::COptionsGameplay& options = Gameplay();
    const bool showOnlySingle = options.showOnlySinglePointWallpins;
    std::map<b2Body*, int> heldAlone;
    // By the body each holds: a body held by a second pin finds the first without a walk.
    std::map<b2Body*, PairHelperThing> singles;
    for( CWallPin* wallPin : myWallPins )
    {
        const std::vector<b2Body*> under =
            ceng::physics::FindBodiesAtPoint( wallPin->GetPhysicsPosition(), myWorld.get(), true );
        b2Body* fixedPartner = myWorld->GetGroundBody();
        b2Body* held = nullptr;
        b2Body* partner = nullptr;
        int moving = 0;
        for( b2Body* body : under )
        {
            if( body->GetType() == b2_staticBody )
                fixedPartner = body;
            else if( ++moving == 1 )
                held = body;
            else if( moving == 2 )
                partner = body;
        }
        if( moving == 0 )
            continue;
        bool heldTwice = false;
        if( moving == 1 )
        {
            // Counts, across the whole pass, how many pins hold this body with no second moving
            // body under them.
            heldTwice = ++heldAlone[ held ] > 1;
            partner = fixedPartner;
        }

        if( heldTwice )
        {
            // Two pins hold the body alone: it can neither move nor turn.
            ceng::physics::SetBodyAsStatic( myWorld.get(), held );
            if( showOnlySingle )
                wallPin->SetSingleRotationPoint( false );
            const auto single = singles.find( held );
            if( single != singles.end() )
            {
                myWorld->DestroyJoint( single->second.joint );
                single->second.wallPin->SetJoint( nullptr );
                if( showOnlySingle )
                    single->second.wallPin->SetSingleRotationPoint( false );
                singles.erase( single );
            }
            continue;
        }

        // A joint left from an earlier pass is replaced, so running CheckForPins again does not
        // stack joints.
        myWorld->DestroyJoint( wallPin->GetJoint() );
        b2Joint* joint = CreateJoint( held, partner, wallPin->GetPhysicsPosition() );
        wallPin->SetJoint( joint );
        if( !joint )
            continue;
        // Only in the one-moving-body case is the partner the fixed one: such a pin is a single
        // point the body turns about.
        if( partner == fixedPartner )
        {
            singles[ held ] = PairHelperThing{ joint, wallPin };
            if( showOnlySingle )
                wallPin->SetSingleRotationPoint( true );
        }
        else if( showOnlySingle )
            wallPin->SetSingleRotationPoint( false );
    }

    if( !options.showUserPinsAtSinglePointWallpins || !myUserPins )
        return;
    const Colour white( 255, 255, 255, 255 );
    for( CWallPin* wallPin : myWallPins )
    {
        if( !wallPin->IsSingleRotationPoint() )
            continue;
        // AddUserPin can return true without adding (a pin already close by), so only growth of
        // the list shows that the back pin is new and may be locked.
        const size_t before = myUserPins->GetPins().size();
        AddUserPin( wallPin->GetPhysicsPosition(), ceng::CSmartPtr<ceng::CSprite>(), game_pin_sprite_file, white, nullptr,
                    false );
        if( myUserPins->GetPins().size() > before )
            myUserPins->GetPins().back()->SetRemoveable( false );
    }
}

// User pins are told first. Then wall pins whose joint touches the body are deleted with swap
// removal, which changes the order of myWallPins, and last any joint still on the body is
// destroyed.
void CPhysicsTaskImpl::RemoveAllPinsFromABody( b2Body* body )
{
    if( !body )
        return;
    if( myUserPins )
        myUserPins->CheckUserPinsForBodyRemove( body );
    SwapRemoveWhere(
        myWallPins,
        [body]( CWallPin* pin ) {
            b2Joint* joint = pin->GetJoint();
            return joint && ( joint->GetBodyA() == body || joint->GetBodyB() == body );
        },
        [this]( CWallPin* pin ) {
            myWorld->DestroyJoint( pin->GetJoint() );
            delete pin;
        } );
    // Whatever else holds the body (rope links, joints of pins made since) lets go; the pins
    // forget such a joint as they would when Box2D destroys it.
    while( b2JointEdge* edge = body->GetJointList() )
    {
        b2Joint* joint = edge->joint;
        NotifyJointDestroyed( joint );
        // If the world refuses to destroy it, the loop stops, since the same joint would stay at
        // the head of the list forever.
        if( !myWorld->DestroyJoint( joint ) )
            break;
    }
}

} // namespace quillo
