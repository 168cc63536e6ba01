// The level editor's hold on the objects of the physics task: the draggable wrappers of wall
// pins, stars and bodies, picking them under the pointer, their "Draggable" files and the
// editor's delete.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/idraggableinterface.h"
#include "quillo_full/world/levelstarplace.h"
#include "quillo_full/world/physics_utils.h"

namespace quillo {

namespace {

using Vec2 = ceng::math::CVector2<float>;

// Each wrapper's GetType and the "type" attribute of a Draggable file. LoadDraggableObject picks
// the wrapper by this value; any other value, including the 0 a file without the attribute leaves,
// places nothing.
const int type_wall_pin = 1;
const int type_star = 2;
const int type_body = 3;

// A dragged picture lies in front of everything.
const int drag_z = -10;
// The graphics bridge id that marks the ball. Without allowBodies, a body is picked only when its
// bridge carries this id.
const char* const ball_id = "da_ball";

// A picture the drag lifts for the first time keeps its depth in savedZ.
void LiftForDrag( ceng::CSprite& sprite, int& savedZ )
{
    // A picture already at drag_z keeps the depth saved by the first lift, so repeated DragTo
    // calls during one drag do not overwrite it. EndDragging puts that saved depth back.
    if( sprite.GetZ() == drag_z )
        return;
    savedZ = sprite.GetZ();
    sprite.SetZ( drag_z );
}

// Pixels beyond any screen; a turned point past them (or not a number) is not turned.
const float max_turned_pixels = 1.0e8f;

// position turned about centre by angle (radians), cut to whole pixels.
ceng::CPoint<int> TurnAbout( const ceng::CPoint<int>& position, const ceng::CPoint<int>& centre, float angle )
{
    // The turn is done in floats and then cut toward zero when cast back to int. For example, 3.7
    // becomes 3 and -3.7 becomes -3.
    Vec2 p( static_cast<float>( position.x ), static_cast<float>( position.y ) );
    p.Rotate( Vec2( static_cast<float>( centre.x ), static_cast<float>( centre.y ) ), angle );
    // The comparison is false for NaN as well as for values too large to cast, so both cases
    // return the point unturned instead of casting an out-of-range float to int.
    if( !( std::fabs( p.x ) < max_turned_pixels && std::fabs( p.y ) < max_turned_pixels ) )
        return position;
    return ceng::CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) );
}

// The root's "type": written from the wrapper, read and not used (LoadDraggableObject chose
// the wrapper by it).
void BindType( ceng::CXmlFileSys* fs, int type )
{
    // One call serves both directions. Writing stores the wrapper's type; reading fills only this
    // local copy, which is then dropped.
    ceng::XmlBindAttribute( fs, "type", type );
}

CCamera& Camera()
{
    // Dereferences the camera singleton without a check, so the camera must exist before any
    // wrapper converts between screen and metres.
    return *CCamera::GetSingletonPtr();
}

// A wall pin of the task's list; it keeps its own drag state.
class CDraggableWallPin : public IDraggableInterface
{
public:
    // The pin is not owned. The task's list holds it, and deleting the wrapper leaves the pin in
    // the level.
    explicit CDraggableWallPin( CWallPin* pin ) : myPin( pin ) {}

    int GetType() const override { return type_wall_pin; }

    ceng::CPoint<int> GetScreenPosition() const override { return myPin->GetScreenPosition(); }

    void DragTo( const ceng::CPoint<int>& screenPoint ) override { myPin->DragTo( screenPoint ); }

    void EndDragging() override { myPin->EndDragging(); }

    void RotateAround( const ceng::CPoint<int>& centre, float angle ) override
    {
        // Only the pin's place is carried around the centre; the pin's own drag state does the
        // move.
        DragTo( TurnAbout( GetScreenPosition(), centre, angle ) );
    }

    void Serialize( ceng::CXmlFileSys* fs ) override
    {
        BindType( fs, GetType() );
        // When reading, this fills the pin from the "WallPin" child. LoadDraggableObject then
        // checks it with IsValid before taking it into the list.
        ceng::XmlBindChild( fs, "WallPin", *myPin );
    }

    ceng::CSmartPtr<ceng::CSprite> GetSprite() const override { return myPin->GetSprite(); }

private:
    CWallPin* myPin;
};

// A star of the task's list, by its index; an index outside the list is no star.
class CDraggableCollectable : public IDraggableInterface
{
public:
    // The wrapper keeps the list and an index rather than a pointer to the element. A push_back
    // that reallocates the vector, as LoadDraggableObject does, therefore cannot leave it pointing
    // at freed memory. Star() looks the element up again on every call.
    CDraggableCollectable( std::vector<Collectable>* stars, int index ) : myStars( stars ), myIndex( index ) {}

    int GetType() const override { return type_star; }

    ceng::CPoint<int> GetScreenPosition() const override
    {
        const Collectable* star = Star();
        return star ? Camera().ConvertPhysicsToScreen( star->position ) : ceng::CPoint<int>( 0, 0 );
    }

    void DragTo( const ceng::CPoint<int>& screenPoint ) override
    {
        Collectable* star = Star();
        if( !star )
            return;
        // The star's place in metres is set first, so a star without a sprite still moves.
        star->position = Camera().ConvertScreenToPhysics( screenPoint );
        if( !star->sprite.Get() )
            return;
        LiftForDrag( *star->sprite.Get(), mySavedZ );
        // The sprite is centred on the screen point itself, not on the point converted back from
        // metres.
        star->sprite->MoveCenterTo( screenPoint.x, screenPoint.y );
    }

    void EndDragging() override
    {
        Collectable* star = Star();
        if( star && star->sprite.Get() )
            star->sprite->SetZ( mySavedZ );
    }

    void RotateAround( const ceng::CPoint<int>& centre, float angle ) override
    {
        DragTo( TurnAbout( GetScreenPosition(), centre, angle ) );
    }

    void Serialize( ceng::CXmlFileSys* fs ) override
    {
        Collectable* star = Star();
        if( !star )
            return;
        // The type is written only when the index still names a star, so a stale wrapper writes
        // nothing at all.
        BindType( fs, GetType() );
        ceng::XmlBindChild( fs, star_element, *star );
        // Reading a star forgets its place in the list.
        star->index = myIndex;
    }

    ceng::CSmartPtr<ceng::CSprite> GetSprite() const override
    {
        const Collectable* star = Star();
        return star ? star->sprite : ceng::CSmartPtr<ceng::CSprite>();
    }

private:
    Collectable* Star() const
    {
        // For example, with 3 stars, index 3 or -1 yields null. Every method then does nothing or
        // returns (0, 0) or an empty sprite.
        if( myIndex < 0 || myIndex >= static_cast<int>( myStars->size() ) )
            return nullptr;
        return &( *myStars )[ static_cast<size_t>( myIndex ) ];
    }

    std::vector<Collectable>* myStars;
    int myIndex;
    int mySavedZ = -1;
};

// A body of the world; one read from a file is made in the world by the read.
class CDraggableBody : public IDraggableInterface
{
public:
    // body is null for a wrapper that is to make its body from a file. Serialize then creates it
    // in world with bridges from factory.
    CDraggableBody( ceng::physics::IGraphicsBridgeFactory* factory, physics::CPhysicsWorld* world, b2Body* body ) :
        myFactory( factory ), myWorld( world ), myBody( body )
    {
    }

    int GetType() const override { return type_body; }

    ceng::CPoint<int> GetScreenPosition() const override
    {
        if( !myBody )
            return ceng::CPoint<int>( 0, 0 );
        const b2Vec2& p = myBody->GetPosition();
        return Camera().ConvertPhysicsToScreen( Vec2( p.x, p.y ) );
    }

    void DragTo( const ceng::CPoint<int>& screenPoint ) override
    {
        if( !myBody )
            return;
        const Vec2 p = Camera().ConvertScreenToPhysics( screenPoint );
        // The body keeps its angle; only its place follows the pointer.
        const float angle = myBody->GetAngle();
        // Refused (with a warning) during a step: the picture stays with the body.
        if( !myWorld->SetTransform( myBody, b2Vec2( p.x, p.y ), angle ) )
            return;
        // The bridge and the sprite's depth are touched only after the world accepted the move.
        CQuilloGraphicsBridge* bridge = GetGraphicsBridge( myBody );
        if( !bridge )
            return;
        bridge->UpdatePosition( p, angle, Vec2( 0.0f, 0.0f ) );
        if( bridge->GetSprite().Get() )
            LiftForDrag( *bridge->GetSprite().Get(), mySavedZ );
    }

    void EndDragging() override
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( myBody );
        if( bridge && bridge->GetSprite().Get() )
            bridge->GetSprite()->SetZ( mySavedZ );
    }

    void RotateAround( const ceng::CPoint<int>& centre, float angle ) override
    {
        if( !myBody )
            return;
        // The body is turned in place first, so that DragTo reads the new angle and hands it to
        // the bridge while it carries the centre around centre. Doing it in the other order would
        // leave the picture at the old angle.
        myWorld->SetTransform( myBody, myBody->GetPosition(), myBody->GetAngle() + angle );
        DragTo( TurnAbout( GetScreenPosition(), centre, angle ) );
    }

    void Serialize( ceng::CXmlFileSys* fs ) override
    {
        // Writing a wrapper without a body writes nothing, not even the type.
        if( fs->IsWriting() )
        {
            if( !myBody )
                return;
            BindType( fs, GetType() );
            CBodySerializer body( myWorld, myBody, nullptr );
            ceng::XmlBindChild( fs, "Body", body );
            return;
        }
        BindType( fs, GetType() );
        // Reading makes a body only once, and only from a "Body" child. A wrapper that already
        // holds a body ignores the read, so no second body appears. When CreateBody gives null,
        // IsUsable stays false.
        if( myBody || !fs->HasChildNamed( "Body" ) )
            return;
        CBodySerializer body( myWorld, nullptr, myFactory, "Draggable body" );
        ceng::XmlConvertTo( fs->FindChildByName( "Body" ), body );
        myBody = body.CreateBody( myWorld );
    }

    ceng::CSmartPtr<ceng::CSprite> GetSprite() const override
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( myBody );
        return bridge ? bridge->GetSprite() : ceng::CSmartPtr<ceng::CSprite>();
    }

    /// After a read: true when a body was made.
    bool IsUsable() const { return myBody != nullptr; }

private:
    ceng::physics::IGraphicsBridgeFactory* myFactory;
    physics::CPhysicsWorld* myWorld;
    b2Body* myBody;
    int mySavedZ = -1000;
};

} // namespace

// The pick order is wall pins, then stars, then bodies. The first body in FindBodiesAtPoint's
// order that has a graphics bridge, and passes the allowBodies or ball test, wins. Each call
// returns a new wrapper.
IDraggableInterface* CPhysicsTaskImpl::GetDraggableObjectAtPosition( const Vec2& point, bool allowBodies )
{
    if( CWallPin* pin = GetWallPinAtPosition( point, 0.0f ) )
        return new CDraggableWallPin( pin );
    const int star = FindCollectableAtPosition( point );
    if( star >= 0 )
        return new CDraggableCollectable( &myStars, star );
    for( b2Body* body : ceng::physics::FindBodiesAtPoint( point, myWorld.get(), false ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( bridge && ( allowBodies || bridge->GetId() == ball_id ) )
            return new CDraggableBody( &myBridgeFactory, myWorld.get(), body );
    }
    return nullptr;
}

bool CPhysicsTaskImpl::SaveDraggableToFile( IDraggableInterface* draggable, const std::string& file )
{
    // A null wrapper writes nothing and counts as success.
    return !draggable || ceng::XmlSaveToFile( *draggable, file, "Draggable" );
}

IDraggableInterface* CPhysicsTaskImpl::LoadDraggableObject( const std::string& file, const Vec2& point )
{
    // The tree is freed on return; the wrappers have already copied what they need out of it.
    const std::unique_ptr<ceng::CXmlNode> root = ceng::XmlLoadTree( ceng::XmlSavedCopyOrName( file ) );
    if( !root )
        return nullptr;
    int type = 0;
    ceng::CXmlFileSys fs( root.get(), ceng::CXmlFileSys::reading );
    ceng::XmlBindAttribute( &fs, "type", type );

    std::unique_ptr<IDraggableInterface> draggable;
    bool usable = false;
    if( type == type_wall_pin )
    {
        // The pin stays owned by the unique_ptr until it proves valid; only then does myWallPins
        // take it. An invalid pin is freed when this block ends, and its wrapper is dropped on the
        // return below.
        std::unique_ptr<CWallPin> pin( new CWallPin );
        draggable.reset( new CDraggableWallPin( pin.get() ) );
        draggable->Serialize( &fs );
        usable = pin->IsValid();
        if( usable )
            myWallPins.push_back( pin.release() );
    }
    else if( type == type_star )
    {
        Collectable star;
        // The star is appended before reading so that the wrapper's index names it. For example,
        // with 4 stars it gets index 4 and the list grows to 5; an invalid read pops it back to 4.
        star.index = static_cast<int>( myStars.size() );
        myStars.push_back( star );
        std::unique_ptr<CDraggableCollectable> collectable( new CDraggableCollectable( &myStars, star.index ) );
        collectable->Serialize( &fs );
        usable = myStars.back().IsValid();
        if( !usable )
            myStars.pop_back();
        draggable = std::move( collectable );
    }
    else if( type == type_body )
    {
        // Starting with a null body makes Serialize create the body from the file's "Body" child.
        std::unique_ptr<CDraggableBody> body( new CDraggableBody( &myBridgeFactory, myWorld.get(), nullptr ) );
        body->Serialize( &fs );
        usable = body->IsUsable();
        draggable = std::move( body );
    }
    if( !usable )
    {
        const char* what = type == type_wall_pin ? "a usable wall pin"
                           : type == type_star   ? "a usable star"
                           : type == type_body   ? "a usable body"
                                                 : "an object of type 1, 2 or 3";
        ceng::CLog::GetSingletonPtr()->Write( "%s Draggable file %s holds no %s; nothing is placed.\n",
                                              ceng::warning_prefix, ceng::QuotedFileName( file ).c_str(), what );
        return nullptr;
    }
    // This places the object at point through screen coordinates. The sprite is lifted to drag_z
    // and stays there until the caller calls EndDragging on the wrapper. For a body, a move
    // refused during a step leaves it where the file put it.
    draggable->DragTo( Camera().ConvertPhysicsToScreen( point ) );
    return draggable.release();
}

void CPhysicsTaskImpl::EditorRemoveObject( const Vec2& point, int* counter )
{
    // The checks short-circuit, so at most one of a wall pin, a user pin or a star is removed, and
    // the counter drops by one for it. myUserPins may be null, which skips user pins. Only when
    // none of these lies at point does RemoveObject look for a body.
    if( RemoveWallPinAtPosition( point ) || ( myUserPins && myUserPins->RemoveUserPinAtPosition( point ) ) ||
        RemoveCollectableAtPosition( point ) )
    {
        if( counter )
            --*counter;
        return;
    }
    RemoveObject( point, true, counter );
}

} // namespace quillo
