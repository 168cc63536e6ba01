#include "quillo_full/ui/levelmap/cmouseeraser.h"

#include "ceng/utils/math/geometry.h"
#include "quillo_full/drawing/cdrawinginterface.h"

namespace quillo {

namespace {

// A point closer than this (squared, world units) to the last one adds nothing.
const float min_step_squared = 4.0f;
// Sampling step along the rubbed path when the drawing data is erased.
const float erase_path_step = 2.0f;

ceng::CPoint<int> Truncated( const ceng::math::CVector2<float>& p )
{
    return ceng::CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) );
}

} // namespace

CMouseEraser::CMouseEraser() : myRadius( 5.0f )
{
    InitBrush();
}

void CMouseEraser::InitBrush()
{
    quillo::InitBrush( myBrush, eraser_brush_file );
}

void CMouseEraser::EraseTo( const Vec& p )
{
    const Vec previous = myPoints.empty() ? p + Vec( 1.0f, 1.0f ) : myPoints.back();
    // Measured from the last point, so a finger resting in place rubs nothing more.
    if( !myPoints.empty() && ( p - previous ).LengthSquared() <= min_step_squared )
        return;
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : mySprites )
        if( sprite.Get() != nullptr && CheckCollision( previous, p, sprite ) )
            ceng::CBrush::DrawLine( Truncated( previous ), Truncated( p ), &myBrush, sprite.Get() );
    myPoints.push_back( p );
}

bool CMouseEraser::CheckCollision( const Vec& from, const Vec& to, const ceng::CSmartPtr<ceng::CSprite>& sprite ) const
{
    if( sprite.Get() == nullptr )
        return false;
    const ceng::CRect<int> rect = sprite->GetRect();
    const float w = static_cast<float>( static_cast<int>( static_cast<float>( rect.w ) * sprite->GetScaleX() ) );
    const float h = static_cast<float>( static_cast<int>( static_cast<float>( rect.h ) * sprite->GetScaleY() ) );
    const Vec low( static_cast<float>( rect.x ) - myRadius, static_cast<float>( rect.y ) - myRadius );
    const Vec high( static_cast<float>( rect.x ) + w + myRadius, static_cast<float>( rect.y ) + h + myRadius );
    return ceng::math::DoesLineAndBoxCollide( from, to, low, high );
}

void CMouseEraser::EndErasing()
{
    if( myCollection.Get() == nullptr )
        return;
    EraseMousePath( myCollection.Get(), myPoints, myRadius, erase_path_step );
    myCollection = nullptr;
    myPoints.clear();
}

} // namespace quillo
