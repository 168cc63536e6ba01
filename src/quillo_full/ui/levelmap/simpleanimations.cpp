#include "quillo_full/ui/levelmap/simpleanimations.h"

#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/rect/point.h"
#include "quillo_full/utils/numericfilters.h"

namespace quillo {
namespace animations {

namespace {

float Filtered( INumericFilter* filter, float t )
{
    return filter != nullptr ? filter->Filter( t, true ) : t;
}

int Truncated( float value )
{
    return static_cast<int>( value );
}

// The sprite's centre point relative to its top-left corner: the one it was given, or the
// middle of its image.
Vec CentrePoint( const ceng::CSprite& sprite )
{
    if( const ceng::CSprite::CCenterPointImpl* centre = sprite.GetCenterPointImpl() )
        return Vec( centre->myCenterX, centre->myCenterY );
    const ceng::CRect<int> rect = sprite.GetRect();
    return Vec( static_cast<float>( rect.w ) * 0.5f, static_cast<float>( rect.h ) * 0.5f );
}

} // namespace

CMover::CMover( const Vec& from, const Vec& to, INumericFilter* filter, bool centred ) :
    myFrom( from ),
    myTo( to ),
    myFilter( filter ),
    myCentred( centred )
{
}

void CMover::Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    const float f = Filtered( myFilter, t );
    const Vec p( ( 1.0f - f ) * myFrom.x + f * myTo.x, ( 1.0f - f ) * myFrom.y + f * myTo.y );
    if( !myCentred )
    {
        sprite->MoveCenterTo( Truncated( p.x ), Truncated( p.y ) );
        return;
    }
    const ceng::CRect<int> rect = sprite->GetRect();
    sprite->MoveTo( Truncated( p.x - 0.5f * static_cast<float>( rect.w ) * sprite->GetScaleX() ),
                    Truncated( p.y - 0.5f * static_cast<float>( rect.h ) * sprite->GetScaleY() ) );
}

CSizeChange::CSizeChange( const Vec& from, const Vec& to, INumericFilter* filter ) :
    myFrom( from ),
    myTo( to ),
    myFilter( filter )
{
}

bool CSizeChange::SizeAt( float t, ceng::CPoint<int>& size ) const
{
    const float f = Filtered( myFilter, t );
    if( f == 0.0f )
        return false;
    size = ceng::CPoint<int>( Truncated( myFrom.x + ( myTo.x - myFrom.x ) * f ),
                              Truncated( myFrom.y + ( myTo.y - myFrom.y ) * f ) );
    return true;
}

CResizer::CResizer( const Vec& from, const Vec& to, INumericFilter* filter ) : CSizeChange( from, to, filter ) {}

void CResizer::Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // The sprite's rectangle keeps its image size (the drawn size is its scale), so the
    // centre point, measured from the corner, stays in place as long as the corner does:
    // only the size changes. (Moving it back with MoveCenterTo would round half a pixel
    // and creep a pixel each step.)
    ceng::CPoint<int> size;
    if( SizeAt( t, size ) )
        sprite->Resize( size.x, size.y );
}

CResizerWithScale::CResizerWithScale( const Vec& from, const Vec& to, INumericFilter* filter ) :
    CSizeChange( from, to, filter )
{
}

void CResizerWithScale::Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    ceng::CPoint<int> size;
    if( !SizeAt( t, size ) )
        return;
    Vec centre = CentrePoint( *sprite.Get() );
    centre.x *= sprite->GetScaleX();
    centre.y *= sprite->GetScaleY();
    const float x = static_cast<float>( sprite->GetX() );
    const float y = static_cast<float>( sprite->GetY() );
    sprite->Resize( size.x, size.y );
    sprite->MoveTo( Truncated( x + centre.x - 0.5f * static_cast<float>( size.x ) ),
                    Truncated( y + centre.y - 0.5f * static_cast<float>( size.y ) ) );
}

CAlphaSetter::CAlphaSetter( int from, int to, INumericFilter* filter ) : myFrom( from ), myTo( to ), myFilter( filter ) {}

void CAlphaSetter::Update( float t, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    const float f = Filtered( myFilter, t );
    const int alpha = Truncated( static_cast<float>( myFrom ) * ( 1.0f - f ) + static_cast<float>( myTo ) * f );
    sprite->SetAlpha( static_cast<unsigned char>( ceng::math::Clamp( alpha, 0, 255 ) ) );
}

} // namespace animations
} // namespace quillo
