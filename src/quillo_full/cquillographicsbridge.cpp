/*
 * Ties a physics body to its sprite. UpdatePosition takes the body's pose in metres each step and
 * moves and turns the sprite through the camera only when that pose has changed. With the debug
 * option on, it also queues outlines of the body's shapes as debug lines. Each bridge is stored in
 * its body's user data as an IGraphicsBridge, and bridges of neighbouring rope bodies point at
 * each other's bodies; the destructor cuts those back-links. The factory makes a bridge and binds
 * it to its body, which also passes the body on to any collision listener.
 */
#include "quillo_full/cquillographicsbridge.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/timer/globaltimer.h"
#include "quillo_full/ccamera.h"
#include "quillo_full/icollisionlistener.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/physics/cphysicsworld.h"

namespace quillo {

namespace {

// Outlines are shown only once a new body has settled on screen.
const unsigned int wireframe_delay_ms = 500;
// Sixteen steps of 0.3926991 rad make a full turn: 16 × 0.3926991 ≈ 6.2832.
const int circle_outline_points = 16;
const float circle_outline_step = 0.3926991f; // radians, a sixteenth of a turn

const ceng::CColor<unsigned char> white( 255, 255, 255, 255 );

// Screen pixels for a point in metres, through the camera singleton, which must exist by then.
ceng::CPoint<int> ToScreen( const b2Vec2& metres )
{
    return CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( ceng::math::CVector2<float>( metres.x, metres.y ) );
}

// Queues a closed polyline through the screen points of the physics points.
void QueueClosedOutline( const b2Vec2* points, int count, const ceng::CColor<unsigned char>& colour )
{
    ceng::impl::CDirect3DDebugLines::DebugDrawing drawing;
    drawing.myColor = colour;
    for( int i = 0; i < count; ++i )
        drawing.myPoints.push_back( ToScreen( points[ i ] ) );
    // Repeats the first point so the polyline closes; count must be at least 1, since front() of
    // an empty list is undefined.
    drawing.myPoints.push_back( drawing.myPoints.front() );
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines.AddDebugLineDrawing( drawing );
}

} // namespace

void DrawABox( const types::hack_AABB& box, const ceng::CColor<unsigned char>& colour )
{
    // The four corners follow each other around the box, so the closed outline has no crossing
    // edges.
    const b2Vec2 corners[] = { b2Vec2( box.max_x, box.max_y ), b2Vec2( box.min_x, box.max_y ),
                               b2Vec2( box.min_x, box.min_y ), b2Vec2( box.max_x, box.min_y ) };
    QueueClosedOutline( corners, 4, colour );
}

// myAngle starts at 1, so the first UpdatePosition redraws unless the pose matches the starting
// position with an angle of exactly 1; the creation time drives the outline delay.
CQuilloGraphicsBridge::CQuilloGraphicsBridge( const ceng::CSmartPtr<ceng::CSprite>& sprite ) :
    mySprite( sprite ),
    mySpriteColor( white ),
    myAngle( 1.0f ),
    myInitialRotation( 0.0f ),
    myCreationTimeMs( ceng::CGlobalTimer::GetTime() ),
    myBody( nullptr ),
    myNextRopeBody( nullptr ),
    myPreviousRopeBody( nullptr )
{
}

CQuilloGraphicsBridge::~CQuilloGraphicsBridge()
{
    // Each neighbour's link is cleared only if it still points at this body, so neither rope
    // neighbour keeps a link to a body whose bridge is gone.
    if( CQuilloGraphicsBridge* next = GetGraphicsBridge( myNextRopeBody ) )
        if( next->myPreviousRopeBody == myBody )
            next->myPreviousRopeBody = nullptr;
    if( CQuilloGraphicsBridge* previous = GetGraphicsBridge( myPreviousRopeBody ) )
        if( previous->myNextRopeBody == myBody )
            previous->myNextRopeBody = nullptr;
}

void CQuilloGraphicsBridge::UpdatePosition( const ceng::math::CVector2<float>& position, float angle,
                                            const ceng::math::CVector2<float>& extra )
{
    // Outlines are queued on every call, moved or not, but only for bridges that have a sprite and
    // are older than 500 ms; a bridge made at 1000 ms is first outlined once the timer passes
    // 1500.
    if( CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions && mySprite.Get() &&
        ceng::CGlobalTimer::GetTime() - myCreationTimeMs > wireframe_delay_ms )
        QueueWireframe();

    // The comparison is exact, so a body at rest skips Redraw, and extra is stored only when the
    // pose changes.
    if( position.x != myPosition.x || position.y != myPosition.y || angle != myAngle )
    {
        myPosition = position;
        myAngle = angle;
        myExtra = extra;
        Redraw();
    }
}

void CQuilloGraphicsBridge::Redraw()
{
    const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( myPosition );
    if( mySprite.Get() )
    {
        // The sprite turns by the angle relative to its initial rotation: a body at 0.5 rad with
        // an initial rotation of 0.5 is drawn unrotated.
        mySprite->RotateTest( myAngle - myInitialRotation );
        mySprite->MoveCenterTo( screen.x, screen.y );
    }
}

void CQuilloGraphicsBridge::QueueWireframe() const
{
    if( !myBody )
        return;
    const b2Transform& pose = myBody->GetTransform();
    for( const b2Fixture* fixture = myBody->GetFixtureList(); fixture; fixture = fixture->GetNext() )
    {
        const b2Shape* shape = fixture->GetShape();
        // Only circle and polygon shapes are outlined; any other shape type is skipped.
        if( shape->GetType() == b2Shape::e_circle )
        {
            // The circle's local centre is moved into world space through the body transform
            // before the points are placed on its radius.
            const b2Vec2 centre = b2Mul( pose, static_cast<const b2CircleShape*>( shape )->m_p );
            b2Vec2 points[ circle_outline_points ];
            for( int i = 0; i < circle_outline_points; ++i )
            {
                const float a = circle_outline_step * static_cast<float>( i );
                points[ i ].Set( std::cos( a ) * shape->m_radius + centre.x, std::sin( a ) * shape->m_radius + centre.y );
            }
            QueueClosedOutline( points, circle_outline_points, white );
        }
        else if( shape->GetType() == b2Shape::e_polygon )
        {
            const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( shape );
            // A Box2D polygon holds at most b2_maxPolygonVertices vertices, so this array always
            // fits.
            b2Vec2 points[ b2_maxPolygonVertices ];
            for( int i = 0; i < polygon->m_count; ++i )
                points[ i ] = b2Mul( pose, polygon->m_vertices[ i ] );
            // An empty polygon is skipped because QueueClosedOutline needs a first point.
            if( polygon->m_count > 0 )
                QueueClosedOutline( points, polygon->m_count, white );
        }
    }
}

void CQuilloGraphicsBridge::Serialize( ceng::CXmlFileSys* )
{
}

void CQuilloGraphicsBridge::SetBody( void* body )
{
    myBody = static_cast<b2Body*>( body );
    // Keeps the listener's body in step with the bridge's body.
    if( myCollisionListener )
        myCollisionListener->SetBody( body );
}

void CQuilloGraphicsBridge::SetSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    mySprite = sprite;
}

void CQuilloGraphicsBridge::SetSpriteColor( const ceng::CColor<unsigned char>& colour )
{
    mySpriteColor = colour;
    // The colour is kept even without a sprite; the tint is applied to the sprite's pixel data
    // only when there is one.
    if( !mySprite.Get() )
        return;
    if( ceng::IPixel* surface = mySprite->GetPixelData( mySprite.Get() ) )
        surface->SetState( ceng::IPixel::state_tint, ceng::CAnyContainer( colour ) );
}

void CQuilloGraphicsBridge::SetCollisionListener( ICollisionListener* listener )
{
    // The bridge holds the listener from here on; resetting replaces any earlier one.
    myCollisionListener.reset( listener );
}

CQuilloGraphicsBridge* CQuilloGraphicsBridgeFactory::CreateNew( void* body, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // The returned bridge is not put into the body's user data here; SetGraphicsBridge does that.
    CQuilloGraphicsBridge* bridge = new CQuilloGraphicsBridge( sprite );
    bridge->SetBody( body );
    return bridge;
}

ceng::physics::IGraphicsBridge* CQuilloGraphicsBridgeFactory::CreateNew( void* body )
{
    // A bridge without a sprite draws nothing and queues no outline.
    return CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
}

CQuilloGraphicsBridge* GetGraphicsBridge( const b2Body* body )
{
    // Stored as the interface, so bridges made through either factory call read back alike.
    auto* bridge = static_cast<ceng::physics::IGraphicsBridge*>( physics::GetBodyUserData( body ) );
    return static_cast<CQuilloGraphicsBridge*>( bridge );
}

void SetGraphicsBridge( b2Body* body, CQuilloGraphicsBridge* bridge )
{
    // Upcasting to the interface first means the two casts in GetGraphicsBridge undo it exactly.
    physics::SetBodyUserData( body, static_cast<ceng::physics::IGraphicsBridge*>( bridge ) );
}

} // namespace quillo
