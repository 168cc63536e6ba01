/*
 * Builds recognised shapes in physics units from screen pixels through the camera singleton's
 * conversions, and turns their stored outlines back into world points. The pixel constructor fixes
 * position, size and bounds at once. SetPosition must come before SetVertices, because vertices
 * are kept relative to the position while the bounds grow from their absolute points. GetVertices
 * and GetPoints share one rotate-then-translate helper.
 */
#include "quillo_full/drawing/cshape.h"

#include "quillo_full/camera/ccamera.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

// Turns v by angle radians (x' = x cos a - y sin a, y' = x sin a + y cos a), then moves it.
Vec TurnAndMove( Vec v, float angle, const Vec& at )
{
    // Example: v (1, 0), angle pi/2, at (5, 5) turns to (0, 1), then moves to (5, 6).
    return v.Rotate( angle ) + at;
}

} // namespace

CShape::CShape() :
    myType( type_box ),
    myAngle( 0 ),
    myScore( 0 ),
    myWeight( 0.91f ),
    myBounds( -10000.0f, -10000.0f, 10000.0f, 10000.0f )
{
}

CShape::CShape( float x, float y, float angle, float w, float h ) :
    myType( type_box ),
    myPosition( CCamera::GetSingletonPtr()->ConvertScreenToPhysics( ceng::CPoint<int>( static_cast<int>( x ), static_cast<int>( y ) ) ) ),
    myAngle( angle ),
    mySize( CCamera::GetSingletonPtr()->ConvertScreenRadiusToPhysics( ceng::CPoint<int>( static_cast<int>( w ), static_cast<int>( h ) ) ) ),
    myScore( 0 ),
    myWeight( 1.0f )
{
    const Vec half = mySize * 0.5f;
    // Arguments are max then min: position (2, 3) and size (4, 2) give half (2, 1), max (4, 4),
    // min (0, 2).
    myBounds = types::hack_AABB( myPosition.x + half.x, myPosition.y + half.y, myPosition.x - half.x, myPosition.y - half.y );
}

void CShape::SetPosition( const Vec& screenPoint )
{
    const CCamera* camera = CCamera::GetSingletonPtr();
    const Vec& offset = camera->GetPhysicsOffset();
    const Vec& scale = camera->GetPhysicsScale();
    // Inverts screen = offset + metres * scale per axis: offset (100, 50), scale (20, -20) maps
    // pixel (140, 10) to (2, 2).
    myPosition = Vec( ( screenPoint.x - offset.x ) / scale.x, ( screenPoint.y - offset.y ) / scale.y );
}

void CShape::SetVertices( const std::vector<Vec>& screenOffsets )
{
    const Vec& scale = CCamera::GetSingletonPtr()->GetPhysicsScale();
    myVertices.resize( screenOffsets.size() );
    for( size_t i = 0; i < screenOffsets.size(); ++i )
    {
        // Offsets are only scaled, never shifted by the camera offset, because they stay relative
        // to the position.
        myVertices[ i ] = Vec( screenOffsets[ i ].x / scale.x, screenOffsets[ i ].y / scale.y );
        myBounds.AddPoint( myVertices[ i ] + myPosition );
    }
}

std::vector<Vec> CShape::GetVertices( const Vec& at, float angle ) const
{
    std::vector<Vec> result;
    result.reserve( myVertices.size() );
    for( const Vec& vertex : myVertices )
        result.push_back( TurnAndMove( vertex, angle, at ) );
    return result;
}

std::vector<Vec> CShape::GetPoints( const Vec& at, float angle ) const
{
    const Vec half = mySize * 0.5f;
    // Corners run around the outline, so each consecutive pair, and the last with the first, forms
    // one edge of the box.
    return { TurnAndMove( Vec( -half.x, -half.y ), angle, at ), TurnAndMove( Vec( half.x, -half.y ), angle, at ),
             TurnAndMove( Vec( half.x, half.y ), angle, at ), TurnAndMove( Vec( -half.x, half.y ), angle, at ) };
}

} // namespace quillo
