#include "ceng/gfx/d3d/pixeld3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Direct3D/d3d_device.h"
#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixelscreend3d.h"
#include "ceng/gfx/d3d/texturecache.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/gfx/sprites/fillscope.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

// The device's quad vertex: position with the screen's x and y exchanged (the device's frame
// is the portrait screen), z, a colour word whose bytes are red, green, blue, alpha, then u, v.
struct CQuadVertex
{
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};
static_assert( sizeof( CQuadVertex ) == 24, "the device's vertex is 24 bytes" );

// Every blit overwrites these four vertices: no allocation per draw.
CQuadVertex theQuad[ 4 ];

const float degrees_to_radians = 0.0174532924f;

enum { tint_blue, tint_green, tint_red, tint_alpha };

CRect<int> PictureRect( const CD3DTexture* record )
{
    return record ? CRect<int>( 0, 0, record->myWidth, record->myHeight ) : CRect<int>( 0, 0, 0, 0 );
}

// An edge of the source rectangle in image pixels, truncated toward zero.
int ScaledEdge( int edge, float sourceScale )
{
    return static_cast<int>( static_cast<float>( edge ) * sourceScale );
}

// A tint channel (0..1) as a byte of the colour word.
uint32_t ChannelByte( float value )
{
    return static_cast<uint32_t>( 255.0f * value ) & 0xFFu;
}

struct CCorner
{
    float x;
    float y;
};

CCorner Turn( const CCorner& corner, const CCorner& centre, float cosine, float sine )
{
    const float dx = corner.x - centre.x;
    const float dy = corner.y - centre.y;
    return CCorner{ centre.x + ( dx * cosine - dy * sine ), centre.y + ( dx * sine + dy * cosine ) };
}

// The quad's corners, in order round its edge, cut to one side of a line: keeps the corners
// where inside answers true and puts a corner where an edge crosses the line. Writes at most
// one corner more than it reads.
template <typename Inside, typename Cross>
int CutPolygon( const CCorner* in, int count, CCorner* out, Inside inside, Cross cross )
{
    int kept = 0;
    for( int i = 0; i < count; ++i )
    {
        const CCorner& from = in[ i ];
        const CCorner& to = in[ ( i + 1 ) % count ];
        if( inside( from ) )
            out[ kept++ ] = from;
        if( inside( from ) != inside( to ) )
            out[ kept++ ] = cross( from, to );
    }
    return kept;
}

// The screen pixels of the quad a, b, d, c (round its edge) that lie on a w x h screen, cut to
// each of the screen's edges in turn, its area by the shoelace formula. 0 for a quad wholly off
// the screen (or whose corners are not numbers).
double ClippedArea( const CCorner& a, const CCorner& b, const CCorner& c, const CCorner& d, float w, float h )
{
    // Four cuts of a four-cornered shape leave at most eight corners.
    CCorner one[ 8 ] = { a, b, d, c };
    CCorner two[ 8 ];
    const auto crossX = []( float x ) {
        return [x]( const CCorner& p, const CCorner& q ) {
            return CCorner{ x, p.y + ( q.y - p.y ) * ( x - p.x ) / ( q.x - p.x ) };
        };
    };
    const auto crossY = []( float y ) {
        return [y]( const CCorner& p, const CCorner& q ) {
            return CCorner{ p.x + ( q.x - p.x ) * ( y - p.y ) / ( q.y - p.y ), y };
        };
    };
    int count = CutPolygon( one, 4, two, []( const CCorner& p ) { return p.x >= 0.0f; }, crossX( 0.0f ) );
    count = CutPolygon( two, count, one, [w]( const CCorner& p ) { return p.x <= w; }, crossX( w ) );
    count = CutPolygon( one, count, two, []( const CCorner& p ) { return p.y >= 0.0f; }, crossY( 0.0f ) );
    count = CutPolygon( two, count, one, [h]( const CCorner& p ) { return p.y <= h; }, crossY( h ) );
    double twice = 0.0;
    for( int i = 0; i < count; ++i )
    {
        const CCorner& p = one[ i ];
        const CCorner& q = one[ ( i + 1 ) % count ];
        twice += static_cast<double>( p.x ) * q.y - static_cast<double>( q.x ) * p.y;
    }
    return std::fabs( twice ) * 0.5;
}

// The screen pixels of the unturned rect that lie on a w x h screen. 0 for one wholly off the
// screen (or whose edges are not numbers).
double RectOnScreen( const CRect<float>& rect, float w, float h )
{
    const float left = std::max( std::min( rect.x, rect.x + rect.w ), 0.0f );
    const float right = std::min( std::max( rect.x, rect.x + rect.w ), w );
    const float top = std::max( std::min( rect.y, rect.y + rect.h ), 0.0f );
    const float bottom = std::min( std::max( rect.y, rect.y + rect.h ), h );
    if( !( right > left && bottom > top ) )
        return 0.0;
    return static_cast<double>( right - left ) * static_cast<double>( bottom - top );
}

// The screen pixels of the turned quad a, b, d, c, of rect's size, that lie on a w x h screen:
// one wholly on the screen fills its own area; only one across an edge is cut as a polygon.
double TurnedOnScreen( const CRect<float>& rect, const CCorner& a, const CCorner& b, const CCorner& c,
                       const CCorner& d, float w, float h )
{
    const float left = std::min( std::min( a.x, b.x ), std::min( c.x, d.x ) );
    const float right = std::max( std::max( a.x, b.x ), std::max( c.x, d.x ) );
    const float top = std::min( std::min( a.y, b.y ), std::min( c.y, d.y ) );
    const float bottom = std::max( std::max( a.y, b.y ), std::max( c.y, d.y ) );
    if( left >= 0.0f && right <= w && top >= 0.0f && bottom <= h )
        return std::fabs( static_cast<double>( rect.w ) * static_cast<double>( rect.h ) );
    return ClippedArea( a, b, c, d, w, h );
}

void SetVertex( CQuadVertex& vertex, const CCorner& corner, uint32_t colour, float u, float v )
{
    vertex.x = corner.y;
    vertex.y = corner.x;
    vertex.z = 1.0f;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
}

} // namespace

CPixelD3D::CPixelD3D() : CPixelD3D( nullptr ) {}

CPixelD3D::CPixelD3D( CD3DTexture* record )
    : myTexture( record ),
      myClipRect( PictureRect( record ) ),
      myFullRect( PictureRect( record ) ),
      myRotation( 0.0f ),
      myScaleX( 1.0f ),
      myScaleY( 1.0f ),
      myZoomable( true ),
      mySaveWidth( 0 ),
      mySaveHeight( 0 ),
      myGameUse( false )
{
    for( int i = 0; i < myTint.Size(); ++i )
        myTint[ i ] = 1.0f;
}

CPixelD3D::CPixelD3D( CD3DTexture* record, CColor<unsigned char>, const std::string& file, bool gameUse )
    : CPixelD3D( record )
{
    myFilename = file;
    myGameUse = gameUse;
}

CPixelD3D::~CPixelD3D()
{
    D3D_ReleaseTexture( myTexture, myGameUse );
}

bool CPixelD3D::HasDeviceTexture() const
{
    return myTexture != nullptr && myTexture->myTexture != nullptr;
}

bool CPixelD3D::IsEmpty() const
{
    return !HasDeviceTexture();
}

IPixel* CPixelD3D::Resize( int w, int h )
{
    myScaleX = static_cast<float>( w ) / static_cast<float>( myFullRect.w );
    myScaleY = static_cast<float>( h ) / static_cast<float>( myFullRect.h );
    return this;
}

void CPixelD3D::SetScale( float x, float y )
{
    myScaleX = x;
    myScaleY = y;
}

IPixel* CPixelD3D::Rotate( float degrees )
{
    // The device turns the other way round from the engine's degrees.
    myRotation = ( 360.0f - degrees ) * degrees_to_radians;
    return this;
}

IPixel* CPixelD3D::SetAlpha( unsigned char alpha )
{
    myTint[ tint_alpha ] = static_cast<float>( alpha ) / 255.0f;
    return this;
}

IPixel* CPixelD3D::Clone() const
{
    if( !D3D_AddTextureUse( myTexture, myGameUse ) )
        return const_cast<CPixelD3D*>( this );
    return new CPixelD3D( *this );
}

void CPixelD3D::SetState( int key, const CAnyContainer& value )
{
    if( key == state_zoomability )
    {
        myZoomable = CAnyContainerCast<bool>( value );
    }
    else if( key == state_tint )
    {
        const CColor<unsigned char> tint = CAnyContainerCast<CColor<unsigned char> >( value );
        myTint[ tint_blue ] = static_cast<float>( tint.b ) / 255.0f;
        myTint[ tint_green ] = static_cast<float>( tint.g ) / 255.0f;
        myTint[ tint_red ] = static_cast<float>( tint.r ) / 255.0f;
    }
    else if( key == state_save_width )
    {
        mySaveWidth = CAnyContainerCast<int>( value );
    }
    else if( key == state_save_height )
    {
        mySaveHeight = CAnyContainerCast<int>( value );
    }
}

std::string CPixelD3D::GetFilename() const
{
    return myTexture ? myTexture->myFilename : myFilename;
}

CRect<int> CPixelD3D::GetBlitRect( const CRect<int>& rect ) const
{
    CRect<int> result( rect.x + myClipRect.x, rect.y + myClipRect.y, rect.w, rect.h );
    const int right = myClipRect.x + myClipRect.w;
    const int bottom = myClipRect.y + myClipRect.h;
    if( result.x + result.w > right )
        result.w = right - result.x;
    if( result.y + result.h > bottom )
        result.h = bottom - result.y;
    return result;
}

bool CPixelD3D::BlitTo( IPixel* dst ) const
{
    const CRect<int> whole( 0, 0, GetWidth(), GetHeight() );
    return BlitTo( dst, whole, whole, 1.0f );
}

bool CPixelD3D::BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect ) const
{
    return BlitTo( dst, src, dstRect, 1.0f );
}

bool CPixelD3D::BlitTo( IPixel* dst, const CRect<int>& src, const CRect<int>& dstRect, float sourceScale ) const
{
    if( !HasDeviceTexture() || dst == nullptr || dst->IsNull() )
        return false;
    CPixelD3D* target = dynamic_cast<CPixelD3D*>( dst );
    if( target == nullptr )
        return false;
    if( target->IsScreen() )
        return BlitToScreen( static_cast<CPixelScreenD3D&>( *target ), src, dstRect, sourceScale );
    return BlitToSurface( *target, src, dstRect );
}

bool CPixelD3D::BlitToScreen( CPixelScreenD3D& screen, const CRect<int>& src, const CRect<int>& dstRect,
                              float sourceScale ) const
{
    screen.BeginRendering();
    if( impl::CGlobalD3D::GetSingletonPtr()->myUseSpriteDevice )
        return true;
    IDirect3DDevice9* device = screen.GetDevice();
    if( device == nullptr || !HasDeviceTexture() )
        return false;

    CRect<float> rect( static_cast<float>( dstRect.x ), static_cast<float>( dstRect.y ),
                       static_cast<float>( dstRect.w ) * myScaleX, static_cast<float>( dstRect.h ) * myScaleY );
    float angle = myRotation;
    if( myZoomable )
    {
        const CTransformedRect moved = Gfx::GetCamera()->Transform( rect, angle );
        rect = moved.rect;
        angle = moved.angle;
    }

    CCorner a{ rect.x, rect.y };
    CCorner b{ rect.x + rect.w, rect.y };
    CCorner c{ rect.x, rect.y + rect.h };
    CCorner d{ rect.x + rect.w, rect.y + rect.h };
    if( angle != 0.0f )
    {
        const CCorner centre{ rect.x + ( rect.x + rect.w - rect.x ) * 0.5f,
                              rect.y + ( rect.y + rect.h - rect.y ) * 0.5f };
        const float cosine = std::cos( angle );
        const float sine = std::sin( angle );
        a = Turn( a, centre, cosine, sine );
        b = Turn( b, centre, cosine, sine );
        c = Turn( c, centre, cosine, sine );
        d = Turn( d, centre, cosine, sine );
    }
    // What a content's quad fills of the screen is counted against its content; one of its
    // quads wholly off the screen is not drawn and costs nothing. The game's own are drawn
    // uncounted.
    if( CFillScope::Counts() )
    {
        const float w = static_cast<float>( screen.GetWidth() );
        const float h = static_cast<float>( screen.GetHeight() );
        const double area = angle == 0.0f ? RectOnScreen( rect, w, h ) : TurnedOnScreen( rect, a, b, c, d, w, h );
        if( !( area > 0.0 ) || !CFillScope::AdmitQuad( static_cast<size_t>( area ) + CDrawnArea::pixels_per_sprite ) )
            return false;
    }

    // Texture coordinates over the GL texture drawn from (the picture's own power-of-two
    // texture, or its page), never past the picture's edge.
    const CRect<int> s = GetBlitRect( src );
    const D3DTexturePlacement placement = d3dTexturePlacement( myTexture->myTexture );
    const int x0 = static_cast<int>( placement.x );
    const int y0 = static_cast<int>( placement.y );
    const float tw = static_cast<float>( placement.drawnWidth );
    const float th = static_cast<float>( placement.drawnHeight );
    const float uLeft = static_cast<float>( x0 + ScaledEdge( s.x, sourceScale ) ) / tw;
    const float vTop = static_cast<float>( y0 + ScaledEdge( s.y, sourceScale ) ) / th;
    const int right = std::min( ScaledEdge( s.x + s.w, sourceScale ), myTexture->myWidth );
    const int bottom = std::min( ScaledEdge( s.y + s.h, sourceScale ), myTexture->myHeight );
    const float uRight = static_cast<float>( x0 + right ) / tw;
    const float vBottom = static_cast<float>( y0 + bottom ) / th;

    const uint32_t colour = ( ChannelByte( myTint[ tint_alpha ] ) << 24 ) |
                            ( ChannelByte( myTint[ tint_blue ] ) << 16 ) |
                            ( ChannelByte( myTint[ tint_green ] ) << 8 ) | ChannelByte( myTint[ tint_red ] );
    SetVertex( theQuad[ 0 ], c, colour, uLeft, vBottom );
    SetVertex( theQuad[ 1 ], a, colour, uLeft, vTop );
    SetVertex( theQuad[ 2 ], d, colour, uRight, vBottom );
    SetVertex( theQuad[ 3 ], b, colour, uRight, vTop );

    device->SetTexture( 0, myTexture->myTexture );
    device->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, theQuad, sizeof( CQuadVertex ) );
    return true;
}

bool CPixelD3D::BlitToSurface( CPixelD3D& dst, const CRect<int>& src, const CRect<int>& dstRect ) const
{
    if( !dst.HasDeviceTexture() )
        return false;
    IDirect3DSurface9* to = nullptr;
    if( dst.myTexture->myTexture->GetSurfaceLevel( 0, &to ) != D3D_OK )
        return false;
    IDirect3DSurface9* from = nullptr;
    if( myTexture->myTexture->GetSurfaceLevel( 0, &from ) != D3D_OK )
    {
        to->Release();
        return false;
    }
    const CRect<int> s = GetBlitRect( src );
    const CRect<int> d = dst.GetBlitRect( dstRect );
    const RECT fromRect = { s.x, s.y, s.x + s.w, s.y + s.h };
    const RECT toRect = { d.x, d.y, d.x + d.w, d.y + d.h };
    // Only equal sizes are copied; the device refuses the rest, which draws nothing.
    D3DXLoadSurfaceFromSurface( to, nullptr, &toRect, from, nullptr, &fromRect, 2, 0 );
    from->Release();
    to->Release();
    return true;
}

} // namespace ceng
