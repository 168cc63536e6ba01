/*
 * Pins bodies together with revolute joints at a world point. A CUserPin holds a base body, the
 * bodies joined to it, the bodies waiting for it to be set, its joints, and collision suppressions
 * between every pair of joined bodies. Each body a pin references is tied to the manager's
 * body-tied list, so removing a body finds its pins directly. CUserPinsManager owns the pins: it
 * joins new bodies within a pin's radius, hands an orphaned pin to one of its remaining bodies,
 * sets unset pins on the body under their point, and reads and writes them as "UserPin" elements.
 */
#include "quillo_full/world/cuserpin.h"

#include <algorithm>
#include <memory>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_revolute_joint.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/utils/swapremove.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/world/physics/physicsbroke.h"
#include "quillo_full/world/physics_utils.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

Vec ToVec( const b2Vec2& v )
{
    return Vec( v.x, v.y );
}

b2Vec2 ToB2( const Vec& v )
{
    return b2Vec2( v.x, v.y );
}

// A body is a rope piece when its bridge links to a previous or a next rope body.
bool IsRopePiece( const b2Body* body )
{
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
    return bridge && ( bridge->GetPreviousRopeBody() || bridge->GetNextRopeBody() );
}

// True when some shape of a touches some shape of b (skins included).
bool Touch( const b2Body* a, const b2Body* b )
{
    // Checks every child of every fixture's shape, so chain shapes are covered, and stops at the
    // first overlap.
    for( const b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext() )
        for( const b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext() )
            for( int ia = 0; ia < fa->GetShape()->GetChildCount(); ++ia )
                for( int ib = 0; ib < fb->GetShape()->GetChildCount(); ++ib )
                    if( b2TestOverlap( fa->GetShape(), ia, fb->GetShape(), ib, a->GetTransform(), b->GetTransform() ) )
                        return true;
    return false;
}

} // namespace

// The radius comes from the gameplay options here; reading a pin does not change it.
CUserPin::CUserPin( physics::CPhysicsWorld* world ) :
    myBaseBody( nullptr ),
    myRadius( Gameplay().userPinInGameRadius ),
    myWorld( world ),
    myInitialized( false ),
    myRemoveable( true ),
    myWarnedFull( false )
{
}

CUserPin::~CUserPin()
{
    // Only the joints and suppressions are released here; waiting bodies need no cleanup.
    for( b2Joint* joint : myJoints )
        DestroyJoint( joint );
    mySuppressions.ForEach( []( std::vector<ceng::physics::CollisionHelper*>& pair ) {
        for( ceng::physics::CollisionHelper* suppression : pair )
            delete suppression;
    } );
}

void CUserPin::Keep( ceng::physics::CollisionHelper* suppression )
{
    // Suppressions are grouped by body pair; mySuppressionCount keeps their total for RemoveBody
    // to lower.
    mySuppressions.Get( suppression->first, suppression->second ).push_back( suppression );
    ++mySuppressionCount;
    // Both bodies are tied, so removing either one finds this pin.
    Tie( suppression->first );
    Tie( suppression->second );
}

void CUserPin::Tie( const b2Body* body )
{
    // Before the pin is added to a manager there is no holder, so ties are skipped; TellBodiesTo
    // re-ties everything later.
    if( myHolder && body )
        myHolder->Tie( this, body );
}

void CUserPin::TellBodiesTo( CBodyTiedList<CUserPin*>* list )
{
    // A null list detaches the pin, so later Tie calls do nothing.
    myHolder = list;
    if( !list )
        return;
    Tie( myBaseBody );
    // Ties every body the pin references: the base body, joined and waiting bodies, joint ends and
    // suppressed pairs.
    for( const std::vector<b2Body*>* bodies : { &myBodies, &myWaitingBodies } )
        for( const b2Body* body : *bodies )
            Tie( body );
    for( b2Joint* joint : myJoints )
    {
        Tie( joint->GetBodyA() );
        Tie( joint->GetBodyB() );
    }
    mySuppressions.ForEach( [this]( const std::vector<ceng::physics::CollisionHelper*>& pair ) {
        for( const ceng::physics::CollisionHelper* suppression : pair )
        {
            Tie( suppression->first );
            Tie( suppression->second );
        }
    } );
}

void CUserPin::Set( b2Body* body, const Vec& position, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    myInitialized = true;
    if( body )
    {
        // The anchor is kept in the base body's own frame, so Update can follow the body as it
        // moves.
        myLocalAnchor = ToVec( body->GetLocalPoint( ToB2( position ) ) );
        myBaseBody = body;
        Tie( body );
    }
    myPosition = position;
    ShowSprite( sprite );
    std::vector<b2Body*> waiting;
    // Swapping empties myWaitingBodies before joining; with a null base body the waiting bodies
    // are taken out and not joined.
    waiting.swap( myWaitingBodies );
    for( b2Body* waitingBody : waiting )
        AddBodyAndCreateJoint( waitingBody );
}

void CUserPin::SetGamePin( const Vec& position, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    myRemoveable = false;
    // Left unset, so InitializeUserPins later sets the pin on whatever lies under its position.
    myInitialized = false;
    myPosition = position;
    ShowSprite( sprite );
}

void CUserPin::ShowSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    mySprite = sprite;
    if( !mySprite.Get() )
        mySprite = myOwner.Sprite( game_pin_sprite_file );
    CenterSprite();
}

void CUserPin::CenterSprite()
{
    if( !mySprite.Get() )
        return;
    const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( myPosition );
    mySprite->MoveCenterTo( screen.x, screen.y );
}

b2Joint* CUserPin::CreateJoint( b2Body* body1, b2Body* body2, const Vec& anchor )
{
    if( !myWorld || !body1 || !body2 )
        return nullptr;
    b2RevoluteJointDef def;
    def.Initialize( body1, body2, ToB2( anchor ) );
    // The two bodies this joint connects do not collide with each other.
    def.collideConnected = false;
    b2Joint* joint = myWorld->CreateJoint( def );
    // Only a joint the world actually created is recorded and tied.
    if( joint )
    {
        myJoints.push_back( joint );
        Tie( body1 );
        Tie( body2 );
    }
    return joint;
}

void CUserPin::DestroyJoint( b2Joint* joint )
{
    if( myWorld )
        myWorld->DestroyJoint( joint );
}

void CUserPin::AddBodyAndCreateJoint( b2Body* body )
{
    if( !myBaseBody || !body )
        return;
    // Caps the pin at max_pin_bodies joined bodies and warns once per pin.
    if( myBodies.size() >= max_pin_bodies )
    {
        if( !myWarnedFull )
            ceng::CLog::GetSingletonPtr()->Write( "%s Pin at (%g, %g): it joins %zu bodies at most; the rest are left free.\n",
                                                  ceng::warning_prefix, myPosition.x, myPosition.y, max_pin_bodies );
        myWarnedFull = true;
        return;
    }
    // The joint is anchored at the pin's world position.
    CreateJoint( myBaseBody, body, myPosition );
    AddBody( body );
}

void CUserPin::JoinWhenSet( b2Body* body )
{
    // Before Set, bodies wait in myWaitingBodies; after it, they are joined at once.
    if( myInitialized )
        AddBodyAndCreateJoint( body );
    else if( body )
    {
        myWaitingBodies.push_back( body );
        Tie( body );
    }
}

bool CUserPin::IsWaiting( const b2Body* body ) const
{
    return std::find( myWaitingBodies.begin(), myWaitingBodies.end(), body ) != myWaitingBodies.end();
}

void CUserPin::AddBody( b2Body* body )
{
    b2World* world = myWorld ? myWorld->GetB2World() : nullptr;
    // Suppresses collision between the new body and every body already joined; for example, with A
    // and B joined, adding C records C-A and C-B. Stops early once the physics has broken.
    for( size_t i = 0; i < myBodies.size() && !b2GetPhysicsBroke(); ++i )
    {
        b2Body* other = myBodies[ i ];
        Keep( ceng::physics::RemoveCollisionWithTracker( world, body, other ) );
        if( IsRopePiece( body ) )
            RopeRemoveCollision( body, other );
        else if( IsRopePiece( other ) )
            RopeRemoveCollision( other, body );
    }
    // The joint already keeps the body and the base body apart.
    if( myBaseBody )
    {
        if( IsRopePiece( body ) )
            RopeRemoveCollision( body, myBaseBody );
        else if( IsRopePiece( myBaseBody ) )
            RopeRemoveCollision( myBaseBody, body );
    }
    // Appended after the loop, so the new body is never paired with itself.
    myBodies.push_back( body );
    Tie( body );
}

void CUserPin::RemoveBody( b2Body* body )
{
    // Drops the body from both lists, destroys its joints, deletes the suppressions of every pair
    // that involves it, and lowers the count.
    SwapRemoveWhere( myWaitingBodies, [body]( b2Body* b ) { return b == body; }, []( b2Body* ) {} );
    SwapRemoveWhere( myBodies, [body]( b2Body* b ) { return b == body; }, []( b2Body* ) {} );
    SwapRemoveWhere(
        myJoints, [body]( b2Joint* j ) { return j->GetBodyA() == body || j->GetBodyB() == body; },
        [this]( b2Joint* j ) { DestroyJoint( j ); } );
    mySuppressions.EraseBody( body, [this]( std::vector<ceng::physics::CollisionHelper*>& pair ) {
        mySuppressionCount -= pair.size();
        for( ceng::physics::CollisionHelper* suppression : pair )
            delete suppression;
    } );
}

void CUserPin::RopeRemoveCollision( b2Body* ropeBody, b2Body* other )
{
    const CQuilloGraphicsBridge* start = GetGraphicsBridge( ropeBody );
    if( !start )
        return;
    // Towards one end of the rope, then towards the other.
    for( b2Body* ( CQuilloGraphicsBridge::*neighbour )() const :
         { &CQuilloGraphicsBridge::GetPreviousRopeBody, &CQuilloGraphicsBridge::GetNextRopeBody } )
    {
        for( b2Body* piece = ( start->*neighbour )(); piece; )
        {
            const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( piece );
            // The walk stops at a piece that has no bridge.
            if( !bridge )
                break;
            IfCollideRemoveCollision( piece, other );
            piece = ( bridge->*neighbour )();
        }
    }
}

void CUserPin::IfCollideRemoveCollision( b2Body* a, b2Body* b )
{
    // Only touching pairs get a suppression; a null body or a body paired with itself is skipped.
    if( a && b && a != b && Touch( a, b ) )
        Keep( ceng::physics::RemoveCollisionWithTracker( myWorld ? myWorld->GetB2World() : nullptr, a, b ) );
}

void CUserPin::ForgetJoint( b2Joint* joint )
{
    // Forgets the joint without destroying it.
    SwapRemoveWhere( myJoints, [joint]( b2Joint* j ) { return j == joint; }, []( b2Joint* ) {} );
}

void CUserPin::Update()
{
    if( !myBaseBody )
        return;
    // Follows the base body, so the sprite moves with it.
    myPosition = GetAnchorPosition();
    CenterSprite();
}

Vec CUserPin::GetAnchorPosition() const
{
    // Gives (0, 0) when there is no base body.
    return myBaseBody ? ToVec( myBaseBody->GetWorldPoint( ToB2( myLocalAnchor ) ) ) : Vec( 0.0f, 0.0f );
}

bool CUserPin::IsAtPosition( const Vec& p, float extraRadius ) const
{
    const float reach = extraRadius + myRadius;
    // A strict test on squared lengths; for example, with radius 1 and extraRadius 0.5, a point
    // 1.4 away gives 1.96 < 2.25, so it is a hit.
    return ( myPosition - p ).LengthSquared() < reach * reach;
}

void CUserPin::Serialize( ceng::CXmlFileSys* fs )
{
    std::string file = game_pin_sprite_file;
    ceng::XmlBindAttribute( fs, "gfx_file", file );
    ceng::XmlBindAttribute( fs, "removeable", myRemoveable );
    CLevelPointSerializer position( myPosition );
    ceng::XmlBindChild( fs, "Position", position );
    if( fs->IsWriting() )
    {
        // Radius is only written; reading leaves myRadius as the constructor set it.
        float radius = Gameplay().userPinInGameRadius;
        ceng::XmlBindChild( fs, "Radius", radius );
        return;
    }
    // Reading leaves the pin unset and without bodies, so InitializeUserPins places it later.
    myOwner = CLevelOwner();
    myBaseBody = nullptr;
    myBodies.clear();
    myInitialized = false;
    // A refused name counts as none given: the pin shows the game's pin.
    if( !file.empty() )
        file = LevelFileName( "Pin's picture", file );
    if( file.empty() )
        file = game_pin_sprite_file;
    mySprite = myOwner.Sprite( LevelFilePath( file ) );
    CenterSprite();
}

CUserPinsManager::CUserPinsManager( physics::CPhysicsWorld* world ) : myWorld( world )
{
}

CUserPinsManager::~CUserPinsManager()
{
    Clear();
}

void CUserPinsManager::CheckUserPinsForNewBody( b2Body* body )
{
    if( !body )
        return;
    // Pins are collected first, so joining happens only after the search over all pins ends.
    std::vector<CUserPin*> near;
    for( CUserPin* pin : GetPins() )
        if( pin->GetRadius() > ceng::physics::FindClosestDistanceForBody( pin->GetAnchorPosition(), body ) )
            near.push_back( pin );
    for( CUserPin* pin : near )
        pin->AddBodyAndCreateJoint( body );
}

void CUserPinsManager::CheckUserPinsForBodyRemove( b2Body* body )
{
    if( !body )
        return;
    std::vector<std::unique_ptr<CUserPin> > orphans;
    // Pins based on the body are taken out and owned here; every other tied pin just drops the
    // body and stays.
    myPins.RemoveTiedTo(
        body,
        [body]( CUserPin* pin ) {
            if( pin->GetBaseBody() == body )
                return true;
            pin->RemoveBody( body );
            return false;
        },
        [&orphans]( CUserPin* pin ) {
            pin->TellBodiesTo( nullptr );
            orphans.emplace_back( pin );
        } );

    // Each orphan moves to the first other body joined to it and takes the rest along.
    for( const std::unique_ptr<CUserPin>& orphan : orphans )
    {
        b2Body* heir = nullptr;
        for( b2Joint* joint : orphan->GetJoints() )
        {
            // The heir is the other body of the first joint that has one; with joints (body, X)
            // and (body, Y), X is the heir and Y is joined to the new pin.
            heir = joint->GetBodyB() != body ? joint->GetBodyB() : ( joint->GetBodyA() != body ? joint->GetBodyA() : nullptr );
            if( heir )
                break;
        }
        if( !heir )
            continue;
        // The orphan is deleted when orphans goes out of scope, and its destructor destroys its
        // old joints.
        CUserPin* pin = new CUserPin( orphan->GetWorld() );
        pin->Set( heir, orphan->GetPosition(), orphan->GetSprite() );
        AddPin( pin );
        for( b2Joint* joint : orphan->GetJoints() )
            for( b2Body* other : { joint->GetBodyA(), joint->GetBodyB() } )
                if( other != body && other != heir )
                    pin->AddBodyAndCreateJoint( other );
    }
}

void CUserPinsManager::InitializeUserPins()
{
    for( CUserPin* pin : GetPins() )
    {
        if( pin->IsInitialized() )
            continue;
        // A rope end waiting for the pin lies on its point too; the pin stands on what is under both.
        std::vector<b2Body*> under = ceng::physics::FindBodiesAtPoint( pin->GetPosition(), myWorld, true );
        // Bodies waiting for the pin are excluded, so a rope end does not become the pin's base
        // body.
        under.erase( std::remove_if( under.begin(), under.end(), [pin]( b2Body* b ) { return pin->IsWaiting( b ); } ),
                     under.end() );
        // Uses the first remaining body under the pin, or the ground body when there is none.
        b2Body* base = under.empty() ? ( myWorld ? myWorld->GetGroundBody() : nullptr ) : under.front();
        // The empty sprite makes ShowSprite fall back to game_pin_sprite_file.
        pin->Set( base, pin->GetPosition(), ceng::CSmartPtr<ceng::CSprite>() );
    }
}

CUserPin* CUserPinsManager::GetUserPinAtPosition( const Vec& p, float extraRadius ) const
{
    for( CUserPin* pin : GetPins() )
        if( pin->IsAtPosition( p, extraRadius ) )
            return pin;
    return nullptr;
}

bool CUserPinsManager::RemoveUserPinAtPosition( const Vec& p )
{
    // Only removable pins qualify, and only the first match is deleted.
    return myPins.RemoveFirst( [&p]( CUserPin* pin ) { return pin->IsRemoveable() && pin->IsAtPosition( p, 0.0f ); },
                               []( CUserPin* pin ) { delete pin; } );
}

void CUserPinsManager::AddPin( CUserPin* pin )
{
    if( !pin )
        return;
    myPins.PushBack( pin );
    // Ties the pin's bodies once the pin is in the list.
    pin->TellBodiesTo( &myPins );
}

bool CUserPinsManager::HasPin( const CUserPin* pin ) const
{
    return pin && std::find( GetPins().begin(), GetPins().end(), pin ) != GetPins().end();
}

void CUserPinsManager::ForgetJoint( b2Joint* joint )
{
    for( CUserPin* pin : GetPins() )
        pin->ForgetJoint( joint );
}

void CUserPinsManager::Update()
{
    for( CUserPin* pin : GetPins() )
        pin->Update();
}

void CUserPinsManager::Clear()
{
    // Deleting each pin destroys its joints before the list is emptied.
    for( CUserPin* pin : GetPins() )
        delete pin;
    myPins.Clear();
}

void CUserPinsManager::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        for( CUserPin* pin : GetPins() )
            node->AddChild( ceng::XmlConvertFrom( *pin, "UserPin" ) );
        return;
    }
    int number = 0;
    // Reads the "UserPin" children, up to max_level_records.
    for( ceng::CXmlNode* child : ChildrenNamedUpTo( node, "UserPin", max_level_records, "User pins" ) )
    {
        ++number;
        std::unique_ptr<CUserPin> pin( new CUserPin( myWorld ) );
        ceng::XmlConvertTo( child, *pin );
        // A pin without a finite position is skipped, and its unique_ptr deletes it.
        if( !IsFinitePoint( pin->GetPosition() ) )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s User pin %d: its position is not a pair of numbers; it is left out.\n",
                                                  ceng::warning_prefix, number );
            continue;
        }
        // Ownership passes to myPins.
        AddPin( pin.release() );
    }
}

} // namespace quillo
