// The physics task's bodies from drawings: boxes, circles, triangulated polygons and chains
// of boxes, their graphics bridges, removal by the player and finding bodies; the ball kick.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "hgrd/src/hgrd.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/ballmotion.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/physics/gate.h"
#include "quillo_full/world/physics_utils.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;
using physics::CShapeDef;

const char* const removeable_id = "removeable";
const char* const rope_id_part = "da_rope";

// The player's removal searches this far (metres) and takes a body whose closest distance
// (squared for polygons) is below the reach.
const float removal_search_radius = 1.25f;
const float removal_reach = 0.5f;

void Warn( const char* what )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Physics: %s\n", what );
}

// True when Box2D can take the shape; slivers of a failed triangulation and segments of no
// length are left out here, quietly, before they count against the limit.
bool IsBuildable( const CShapeDef& shape )
{
    physics::CBuiltShape built;
    std::string fault;
    return physics::BuildShape( shape, &built, &fault );
}

bool AreFinite( const std::vector<Vec>& points )
{
    for( const Vec& p : points )
        if( !std::isfinite( p.x ) || !std::isfinite( p.y ) )
            return false;
    return true;
}

b2Vec2 ToB2( const Vec& v )
{
    return b2Vec2( v.x, v.y );
}

// The triangles of the closed outline (its first point repeated last), as polygons made from
// base. Only the first 64 points reach the triangulator; each triangle is given to Box2D
// counter-clockwise. Appends nothing when the outline cannot be split.
void AppendTriangles( const std::vector<Vec>& points, const CShapeDef& base, std::vector<CShapeDef>& shapes )
{
    HGRD_VectorContainer input;
    input.count = static_cast<int>( std::min<size_t>( points.size(), HGRD_VectorContainer::max_points ) );
    for( int i = 0; i < input.count; ++i )
    {
        input.points[ i ].x = points[ static_cast<size_t>( i ) ].x;
        input.points[ i ].y = points[ static_cast<size_t>( i ) ].y;
    }
    const HGRD_TriangleData result = HGRD_Triangulate( input );
    const int count = std::min( result.count, HGRD_TriangleData::max_triangles );
    const int pointCount = static_cast<int>( points.size() );
    for( int t = 0; t < count && static_cast<int>( shapes.size() ) < physics::max_shapes_per_body; ++t )
    {
        const HGRD_TriangleHelper& triangle = result.triangles[ t ];
        if( triangle[ 0 ] < 0 || triangle[ 0 ] >= pointCount || triangle[ 1 ] < 0 || triangle[ 1 ] >= pointCount ||
            triangle[ 2 ] < 0 || triangle[ 2 ] >= pointCount )
            continue;
        const Vec& a = points[ static_cast<size_t>( triangle[ 0 ] ) ];
        const Vec& b = points[ static_cast<size_t>( triangle[ 1 ] ) ];
        const Vec& c = points[ static_cast<size_t>( triangle[ 2 ] ) ];
        const float area = 0.5f * ( ( a.x * b.y - b.x * a.y ) + ( b.x * c.y - c.x * b.y ) + ( c.x * a.y - a.x * c.y ) );
        CShapeDef shape = base;
        shape.type = CShapeDef::type_polygon;
        shape.vertexCount = 3;
        shape.vertices[ 0 ] = ToB2( area > 0.0f ? a : c );
        shape.vertices[ 1 ] = ToB2( b );
        shape.vertices[ 2 ] = ToB2( area > 0.0f ? c : a );
        if( IsBuildable( shape ) )
            shapes.push_back( shape );
    }
}

// One box made from base along each segment between consecutive points, 2 x
// physicsLineBoxThickness thick, at most 64; with close, the first point is appended first.
void AppendOutlineBoxes( std::vector<Vec>& points, const CShapeDef& base, bool close, std::vector<CShapeDef>& shapes )
{
    if( close && !points.empty() )
        points.push_back( points.front() );
    const float halfThickness = Gameplay().physicsLineBoxThickness;
    for( size_t i = 0; i + 1 < points.size() && static_cast<int>( shapes.size() ) < physics::max_shapes_per_body; ++i )
    {
        CShapeDef box = base;
        CPhysicsTaskImpl::ConvertLineToBox( box, points[ i ], points[ i + 1 ], halfThickness, 0.0f );
        if( IsBuildable( box ) )
            shapes.push_back( box );
    }
}

} // namespace

void CPhysicsTaskImpl::ConvertLineToBox( CShapeDef& box, const Vec& a, const Vec& b, float halfThickness,
                                         float extraLength )
{
    const Vec d = b - a;
    box.type = CShapeDef::type_box;
    box.halfExtents.Set( d.Length() * 0.5f + extraLength, halfThickness );
    box.localPosition = ToB2( a + d * 0.5f );
    box.localAngle = d.Angle();
}

CShapeDef CPhysicsTaskImpl::DrawnShape( bool isStatic ) const
{
    CShapeDef shape;
    shape.friction = myBodyFriction;
    shape.restitution = Gameplay().physicsDefaultRestitution;
    shape.density = isStatic ? 0.0f : Gameplay().physicsDefaultDensity;
    return shape;
}

CQuilloGraphicsBridge* CPhysicsTaskImpl::NewBridge( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    return myBridgeFactory.CreateNew( nullptr, sprite );
}

b2Body* CPhysicsTaskImpl::KeepBridge( b2Body* body, CQuilloGraphicsBridge* bridge )
{
    if( !body )
        delete bridge;
    return body;
}

void CPhysicsTaskImpl::LinkBridge( b2Body* body, CQuilloGraphicsBridge* bridge, const std::string& id )
{
    if( !body || !bridge )
        return;
    bridge->SetBody( body );
    // The body's origin is its centre of mass, which for polygons and lines is not the
    // drawing's position: the sprite is placed where the body really is.
    const b2Vec2& position = body->GetPosition();
    bridge->UpdatePosition( Vec( position.x, position.y ), body->GetAngle(), Vec() );
    if( !id.empty() )
        bridge->SetId( id );
    SetGraphicsBridge( body, bridge );
}

b2Body* CPhysicsTaskImpl::AddObject( const Vec& position, float angle, const Vec& size, int type,
                                     const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic, bool removeable )
{
    CQuilloGraphicsBridge* bridge = NewBridge( sprite );
    return KeepBridge( AddObjectImpl( position, angle, size, type, bridge, isStatic, removeable ), bridge );
}

b2Body* CPhysicsTaskImpl::AddPolygonObject( const Vec& position, float angle, std::vector<Vec>& points,
                                            const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic,
                                            bool removeable )
{
    CQuilloGraphicsBridge* bridge = NewBridge( sprite );
    return KeepBridge( AddPolygonObjectImpl( position, angle, points, bridge, isStatic, removeable ), bridge );
}

b2Body* CPhysicsTaskImpl::AddLineObject( const Vec& position, float angle, std::vector<Vec>& points,
                                         const ceng::CSmartPtr<ceng::CSprite>& sprite, bool isStatic,
                                         bool removeable )
{
    CQuilloGraphicsBridge* bridge = NewBridge( sprite );
    return KeepBridge( AddLineObjectImpl( position, angle, points, bridge, isStatic, removeable ), bridge );
}

b2Body* CPhysicsTaskImpl::AddObjectImpl( const Vec& position, float angle, const Vec& size, int type,
                                         CQuilloGraphicsBridge* bridge, bool isStatic, bool removeable )
{
    CShapeDef shape = DrawnShape( isStatic );
    if( type == CShape::type_box )
    {
        shape.type = CShapeDef::type_box;
        shape.halfExtents.Set( size.x * 0.5f, size.y * 0.5f );
    }
    else if( type == CShape::type_circle )
    {
        shape.type = CShapeDef::type_circle;
        shape.radius = size.x * 0.5f;
    }
    else
        return nullptr;
    physics::CBodyDef def;
    def.position = ToB2( position );
    def.angle = angle;
    def.shapes.push_back( shape );
    b2Body* body = myWorld->CreateBody( def );
    LinkBridge( body, bridge, removeable ? removeable_id : "" );
    return body;
}

b2Body* CPhysicsTaskImpl::AddPolygonObjectImpl( const Vec& position, float angle, std::vector<Vec>& points,
                                                CQuilloGraphicsBridge* bridge, bool isStatic, bool removeable )
{
    if( points.empty() || !AreFinite( points ) )
    {
        Warn( "a drawn polygon without points, or with a point that is not a finite number, makes no body" );
        return nullptr;
    }
    const CShapeDef base = DrawnShape( isStatic );
    std::vector<CShapeDef> shapes;
    if( !Gameplay().useOnlyLineMethod )
    {
        points.push_back( points.front() );
        AppendTriangles( points, base, shapes );
    }
    // Without a triangle the outline of boxes stands in: the closed outline is closed once
    // more, and that segment of no length is left out with the other degenerate ones.
    if( shapes.empty() )
        AppendOutlineBoxes( points, base, true, shapes );
    return CreateLimitedBody( position, angle, shapes, bridge, removeable );
}

b2Body* CPhysicsTaskImpl::AddLineObjectImpl( const Vec& position, float angle, std::vector<Vec>& points,
                                             CQuilloGraphicsBridge* bridge, bool isStatic, bool removeable )
{
    if( !AreFinite( points ) )
    {
        Warn( "a drawn line with a point that is not a finite number makes no body" );
        return nullptr;
    }
    std::vector<CShapeDef> shapes;
    AppendOutlineBoxes( points, DrawnShape( isStatic ), false, shapes );
    return CreateLimitedBody( position, angle, shapes, bridge, removeable );
}

b2Body* CPhysicsTaskImpl::CreateLimitedBody( const Vec& position, float angle, const std::vector<CShapeDef>& shapes,
                                             CQuilloGraphicsBridge* bridge, bool removeable )
{
    if( shapes.empty() )
    {
        Warn( "a drawing of no length or area makes no body" );
        return nullptr;
    }
    // A refusal makes the can't-create notice due.
    if( !myOwner->CanCreateNewObject( static_cast<int>( shapes.size() ) ) )
        return nullptr;
    physics::CBodyDef def;
    def.position = ToB2( position );
    def.angle = angle;
    def.shapes = shapes;
    b2Body* body = myWorld->CreateBody( def );
    LinkBridge( body, bridge, removeable ? removeable_id : "" );
    return body;
}

b2Body* CPhysicsTaskImpl::GetObjectWithId( const std::string& id ) const
{
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( bridge && bridge->GetId() == id )
            return body;
    }
    return nullptr;
}

b2Body* CPhysicsTaskImpl::GetObjectAtPosition( const Vec& position ) const
{
    const std::vector<b2Body*> bodies = ceng::physics::FindBodiesAtPoint( position, myWorld.get(), true );
    return bodies.empty() ? nullptr : bodies.front();
}

void CPhysicsTaskImpl::RemoveObject( const Vec& position, bool editor, int* counter )
{
    if( !editor && myUserPins && myUserPins->RemoveUserPinAtPosition( position ) )
    {
        if( counter )
            --*counter;
        return;
    }
    const ceng::physics::CBodyDistance closest =
        ceng::physics::FindClosestBodyAtPosition( position, myWorld.get(), removal_search_radius, editor );
    if( !closest.body || !( closest.distance < removal_reach ) )
        return;
    const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( closest.body );
    // A copy: releasing the first piece deletes the bridge that holds the id.
    const std::string id = bridge ? bridge->GetId() : std::string();
    if( id.find( rope_id_part ) != std::string::npos )
        RemoveBodiesWithId( id, editor );
    else
        ReleaseBody( closest.body, editor );
    if( counter )
        --*counter;
    if( editor )
        myWorld->Flush();
}

void CPhysicsTaskImpl::AddBallClickForce( const Vec& push, float spin )
{
    b2Body* ball = GetBallPhysicsObject();
    if( !ball )
        return;
    // The kick tops the ball up to the push and spin rather than adding to what it has, both
    // judged against what carries it: a ball a lift carries still is as still as on the ground.
    const CBallMotion motion = GetBallMotionOnCarrier( *myWorld, *ball );
    const float turning = motion.turning;
    const float moving = ball->GetMass() * motion.velocity.x / myTimeStep;
    const bool wasMoving = !IsStill( motion );
    ball->SetAwake( true );

    float p = push.x;
    bool kick = false;
    if( ( p > 0.0f && moving < p ) || ( p < 0.0f && moving > p ) )
    {
        p -= moving;
        kick = true;
    }
    if( ( spin > 0.0f && turning < spin ) || ( spin < 0.0f && spin < turning ) )
    {
        spin -= turning;
        kick = true;
    }
    // A ball already in motion gets half.
    if( wasMoving )
    {
        p *= 0.5f;
        spin *= 0.5f;
    }
    if( !kick || !std::isfinite( p ) || !std::isfinite( spin ) )
        return;
    ball->ApplyTorque( spin, true );
    // At the ball's centre: the ball position kept from the last step may be stale (a ball
    // just put back to its rest pose), and a force off-centre would spin it wildly.
    ball->ApplyForce( b2Vec2( p, 0.0f ), ball->GetWorldCenter(), true );
}

} // namespace quillo
