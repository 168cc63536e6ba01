// The physics task's ropes: a stroke cut into short box pieces chained by revolute joints,
// each piece showing a rope picture, the ends held by the user pins they lie on.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/ropecut.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;
using physics::CShapeDef;

const char* const rope_id_prefix = "da_rope_";
const char* const removeable_rope_prefix = "removeable_";

// Each piece shows one of these, picked at random.
const char* const rope_piece_pictures[] = { "data/gfx/rope_piece_01.png", "data/gfx/rope_piece_02.png",
                                            "data/gfx/rope_piece_03.png", "data/gfx/rope_piece_04.png",
                                            "data/gfx/rope_piece_05.png" };
const int rope_piece_picture_count = 5;
// A piece's picture reaches this far (pixels) beyond the piece's length, over its neighbours.
const int rope_picture_extra_px = 8;

// Raised before each drawn rope; the first drawn rope of the process is number 1.
int theRopeCounter = 0;

b2Vec2 ToB2( const Vec& v )
{
    return b2Vec2( v.x, v.y );
}

void Warn( const std::string& what )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s Rope: %s.\n", ceng::warning_prefix, what.c_str() );
}

bool IsFinite( const Vec& v )
{
    return std::isfinite( v.x ) && std::isfinite( v.y );
}

// Makes the box, centred at the origin, a hexagon pointed at both ends: each point on the
// centre line, taper metres out from where the box's long sides end. An end piece so shaped
// lets a ball roll onto the rope from the ground the rope is pinned to, where a square end
// would stand in its way as a step half the rope's thickness high.
void PointTheEnds( CShapeDef& box, float taper )
{
    const float halfLength = box.halfExtents.x;
    const float halfThickness = box.halfExtents.y;
    const float side = std::max( 0.0f, halfLength - taper );
    const b2Vec2 corners[] = { b2Vec2( -halfLength, 0.0f ),   b2Vec2( -side, -halfThickness ),
                               b2Vec2( side, -halfThickness ), b2Vec2( halfLength, 0.0f ),
                               b2Vec2( side, halfThickness ),  b2Vec2( -side, halfThickness ) };
    box.type = CShapeDef::type_polygon;
    box.vertexCount = 6;
    for( int i = 0; i < box.vertexCount; ++i )
        box.vertices[ i ] = corners[ i ];
}

// Clips or stretches a piece's picture to the piece's width in pixels.
void FitPicture( ceng::CSprite* sprite, int widthPx )
{
    const ceng::CRect<int> picture = sprite->GetRect();
    if( picture.w > widthPx )
        sprite->SetClipRect( ceng::CRect<int>( ceng::Random( 0, picture.w - widthPx ), 0, widthPx, picture.h ) );
    else if( picture.w < widthPx )
        sprite->Resize( widthPx, picture.h );
}

} // namespace

int CPhysicsTask::AddRopeObject( const Vec& position, float angle, const std::vector<Vec>& points,
                                 const ceng::CSmartPtr<ceng::CSprite>& sprite, int group, bool removeable,
                                 const ceng::CColor<unsigned char>& colour, bool checkLimit )
{
    if( ( checkLimit && !CanCreateAnyOne() ) || points.size() < 2 )
        return 0;
    myImpl->AddRopeObject( position, angle, points, sprite, group, removeable, colour );
    UpdateUndoState();
    return 0;
}

int CPhysicsTaskImpl::AddRopeObject( const Vec& position, float angle, const std::vector<Vec>& points,
                                     const ceng::CSmartPtr<ceng::CSprite>& sprite, int group, bool removeable,
                                     const ceng::CColor<unsigned char>& colour )
{
    ++theRopeCounter;
    const std::string id = std::string( removeable ? removeable_rope_prefix : "" ) + rope_id_prefix +
                           std::to_string( theRopeCounter );
    return AddRopeObjectImpl( position, angle, points, sprite, group, removeable, colour, id );
}

int CPhysicsTaskImpl::AddRopeObjectImpl( const Vec& position, float angle, const std::vector<Vec>& points,
                                         const ceng::CSmartPtr<ceng::CSprite>&, int group, bool,
                                         const ceng::CColor<unsigned char>& colour, const std::string& id )
{
    const std::vector<b2Body*> pieces = CreateRopeBodies( position, angle, points, group );
    if( pieces.empty() )
        return 0;

    const int widthPx = CCamera::GetSingletonPtr()->ConvertPhysicsRadiusToPixels( Gameplay().ropeExtents ).x +
                        rope_picture_extra_px;
    b2Body* previous = nullptr;
    for( b2Body* piece : pieces )
    {
        const char* picture = rope_piece_pictures[ ceng::Random( 0, rope_piece_picture_count - 1 ) ];
        ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( picture ) );
        if( sprite.Get() )
            FitPicture( sprite.Get(), widthPx );
        CQuilloGraphicsBridge* bridge = myBridgeFactory.CreateNew( nullptr, sprite );
        bridge->SetSpriteColor( colour );
        // Ropes are written from their strokes, never as bodies.
        bridge->SetSerializeMe( false );
        bridge->SetBody( piece );
        bridge->SetId( id );
        bridge->SetPreviousRopeBody( previous );
        if( CQuilloGraphicsBridge* before = GetGraphicsBridge( previous ) )
            before->SetNextRopeBody( piece );
        SetGraphicsBridge( piece, bridge );
        const b2Vec2& at = piece->GetPosition();
        bridge->UpdatePosition( Vec( at.x, at.y ), piece->GetAngle(), Vec() );
        previous = piece;
    }

    if( myUserPins )
    {
        CUserPin* first = myUserPins->GetUserPinAtPosition( points.front() + position, 0.0f );
        CUserPin* last = myUserPins->GetUserPinAtPosition( points.back() + position, 0.0f );
        // A level's ropes are read before its pins are set: their ends wait for the pins.
        if( first )
            first->JoinWhenSet( pieces.front() );
        if( last )
            last->JoinWhenSet( pieces.back() );
    }

    if( myRopeRecords.count( id ) == 0 )
    {
        CRopeRecord record;
        record.position = position;
        record.angle = angle;
        record.points = points;
        myRopeRecords[ id ] = record;
    }
    return 0;
}

std::vector<b2Body*> CPhysicsTaskImpl::CreateRopeBodies( const Vec& position, float, const std::vector<Vec>& points,
                                                         int group )
{
    std::vector<b2Body*> bodies;
    if( points.size() < 2 )
        return bodies;
    bool finite = IsFinite( position );
    for( const Vec& p : points )
        finite = finite && IsFinite( p );
    if( !finite )
    {
        Warn( "a stroke with a point that is not a finite number makes no rope" );
        return bodies;
    }
    const options::COptionsGameplay& options = Gameplay();
    const float length = options.ropeExtents.x;
    if( !( length > 0.0f ) || !std::isfinite( length ) )
    {
        Warn( "the piece length (ropeExtents) must be a number above 0; no rope is made" );
        return bodies;
    }

    // No more pieces than the object limit could ever allow are cut, so a huge stroke never
    // allocates beyond that before the limit says no.
    CRopeCut cut( length, static_cast<size_t>( max_object_shapes ) );
    for( const Vec& p : points )
        if( !cut.Add( p ) )
            break;
    const std::vector<CRopePiece>& pieces = cut.GetPieces();
    const bool whole = cut.IsWithinBound();
    if( pieces.empty() )
        return bodies;
    const int count = whole ? static_cast<int>( pieces.size() ) : max_object_shapes + 1;
    if( !myOwner->CanCreateNewObject( count ) )
    {
        Warn( "a rope of " + std::string( whole ? "" : "more than " ) + std::to_string( whole ? count : max_object_shapes ) +
              " pieces would pass the object limit; no rope is made" );
        return bodies;
    }

    for( const CRopePiece& piece : pieces )
    {
        CShapeDef box;
        box.friction = options.ropeFriction;
        box.density = options.ropeDensity;
        ConvertLineToBox( box, piece.start, piece.end, options.ropeExtents.y, options.ropeOverlap );
        physics::CBodyDef def;
        def.position = ToB2( position ) + box.localPosition;
        def.angle = box.localAngle;
        box.localPosition.SetZero();
        box.localAngle = 0.0f;
        box.groupIndex = static_cast<int16>( group );
        // Only the ends: a middle piece's ends lie under its neighbours' square ones, which
        // cover the overlap, so the rope's surface stays whole between the ends.
        if( ( &piece == &pieces.front() || &piece == &pieces.back() ) && options.ropeOverlap > 0.0f )
            PointTheEnds( box, options.ropeOverlap * 2.0f );
        def.shapes.push_back( box );
        b2Body* body = myWorld->CreateBody( def );
        if( !body )
        {
            // A rope is built whole or not at all.
            Warn( "a piece could not be made (see the rope options); no rope is made" );
            for( b2Body* made : bodies )
                myWorld->DestroyBody( made );
            bodies.clear();
            return bodies;
        }
        bodies.push_back( body );
    }

    for( size_t k = 1; k < bodies.size(); ++k )
    {
        b2RevoluteJointDef joint;
        joint.Initialize( bodies[ k - 1 ], bodies[ k ], ToB2( position + pieces[ k ].start ) );
        joint.collideConnected = false;
        myWorld->CreateJoint( joint );
    }
    return bodies;
}

} // namespace quillo
