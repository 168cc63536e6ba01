#include "ceng/gfx/d3d/globald3d.h"

namespace ceng {
namespace impl {

namespace {

const int screen_width = 480;
const int screen_height = 320;

// One axis of a window position in engine pixels.
int ScaleAxis( int value, int internal, int external )
{
    // A window of no size has no scale; dividing by it would make the position meaningless.
    if( external <= 0 )
        return value;
    const float ratio = static_cast<float>( internal ) / static_cast<float>( external );
    return static_cast<int>( static_cast<float>( value ) * ratio );
}

} // namespace

CDirect3DCoordinates::CDirect3DCoordinates()
    : myInternalWidth( screen_width ),
      myInternalHeight( screen_height ),
      myExternalWidth( screen_width ),
      myExternalHeight( screen_height )
{
}

void CDirect3DCoordinates::SetInternalCoordinates( int w, int h )
{
    myInternalWidth = w;
    myInternalHeight = h;
}

void CDirect3DCoordinates::SetExternalCoordinates( int w, int h )
{
    myExternalWidth = w;
    myExternalHeight = h;
}

CPoint<int> CDirect3DCoordinates::ConvertExternalToInternal( const CPoint<int>& p ) const
{
    if( myInternalWidth == myExternalWidth && myInternalHeight == myExternalHeight )
        return p;
    return CPoint<int>( ScaleAxis( p.x, myInternalWidth, myExternalWidth ),
                        ScaleAxis( p.y, myInternalHeight, myExternalHeight ) );
}

CGlobalD3D::CGlobalD3D() : myDevice( nullptr ), myFullscreen( false ), myUseSpriteDevice( true ) {}

} // namespace impl
} // namespace ceng
