#include "ceng/gfx/alphasurface.h"

#include <algorithm>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/math/mat22.h"
#include "mq/mq_paths.h"

namespace ceng {

CAlphaSurface::CAlphaSurface( int w, int h )
    : myWidth( std::max( w, 0 ) ), myHeight( std::max( h, 0 ) ), myPitch( myWidth ), myScale( 1.0f )
{
    myData.assign( static_cast<size_t>( myWidth ) * static_cast<size_t>( myHeight ), 0u );
}

unsigned int CAlphaSurface::at( int x, int y ) const
{
    if( x < 0 || y < 0 || x >= myWidth || y >= myHeight )
        return 0;
    return myData[ static_cast<size_t>( myPitch ) * y + x ];
}

CAlphaSurface* LoadAlphaSurfaceFromFile( const std::string& file )
{
    std::string name = file;
    float scale = 1.0f;
    std::string retina;
    if( isRetina() && getRetinaFilePathIfExists( retina, file.c_str() ) )
    {
        name = retina;
        scale = 2.0f;
    }

    IPixel* image = Gfx::LoadImage( name, types::global_color_key );
    if( image == nullptr || image->IsEmpty() )
    {
        // The null surface and an image without pixels have nothing to read.
        Gfx::FreeImage( image );
        return nullptr;
    }
    const CArray2D<CColor<unsigned char> > pixels = image->GetPixelData();
    // The mask is a copy; the image need not stay cached for it.
    Gfx::FreeImage( image );

    CAlphaSurface* mask = new CAlphaSurface( pixels.GetWidth(), pixels.GetHeight() );
    for( int y = 0; y < mask->myHeight; ++y )
        for( int x = 0; x < mask->myWidth; ++x )
            mask->myData[ static_cast<size_t>( mask->myPitch ) * y + x ] = pixels.At( x, y ).a;
    mask->myFilename = name;
    mask->myScale = scale;
    return mask;
}

namespace {

// Bilinear sample of the mask at p, p measured from the mask's centre; neighbours outside
// the mask count as 0. halfWidth and halfHeight are half the mask's size: a float sum with
// them rounds exactly as the double sum it stands for, since both addends are exact in double.
unsigned int Sample( const CAlphaSurface& surface, const math::CVector2<float>& p, float halfWidth, float halfHeight )
{
    const float ix = p.x + halfWidth;
    const float iy = p.y + halfHeight;
    if( ix < 0 || iy < 0 )
        return 0;
    const int x = static_cast<int>( ix );
    const int y = static_cast<int>( iy );
    // All four neighbours outside: a turned mask's corners, about half of every stamp.
    if( x >= surface.myWidth || y >= surface.myHeight )
        return 0;
    const float fx = ix - static_cast<float>( x );
    const float fy = iy - static_cast<float>( y );
    const unsigned int* row = &surface.myData[ static_cast<size_t>( surface.myPitch ) * y ];
    const bool right = x + 1 < surface.myWidth;
    const bool below = y + 1 < surface.myHeight;
    const float v00 = static_cast<float>( row[ x ] );
    const float v10 = right ? static_cast<float>( row[ x + 1 ] ) : 0.0f;
    const float v01 = below ? static_cast<float>( row[ x + surface.myPitch ] ) : 0.0f;
    const float v11 = right && below ? static_cast<float>( row[ x + 1 + surface.myPitch ] ) : 0.0f;
    const float top = v00 * ( 1 - fx ) + v10 * fx;
    const float bottom = v01 * ( 1 - fx ) + v11 * fx;
    const float v = top * ( 1 - fy ) + bottom * fy;
    return static_cast<unsigned int>( static_cast<int>( v + 0.5f ) );
}

} // namespace

void RotateAlphaSurfaceInto( const CAlphaSurface& surface, double angle, CAlphaSurface& turned )
{
    const float hw = static_cast<float>( surface.myWidth * 0.5 );
    const float hh = static_cast<float>( surface.myHeight * 0.5 );
    const math::Mat22<float> m( static_cast<float>( angle ) );
    // The corner (-w/2, -h/2) turned gives the extent; it covers every square mask.
    const math::CVector2<float> corner = m * math::CVector2<float>( -hw, -hh );
    const float r = std::max( { corner.x, -corner.x, corner.y, -corner.y } );
    const int n = static_cast<int>( 2.0 * r + 0.5 );

    turned.myWidth = n;
    turned.myHeight = n;
    turned.myPitch = n;
    turned.myScale = 1.0f;
    turned.myFilename.clear();
    // assign keeps the vector's storage, so a reused mask allocates nothing.
    turned.myData.assign( static_cast<size_t>( n ) * static_cast<size_t>( n ), 0u );
    const math::Mat22<float> back = m.Invert();
    const math::CVector2<float> step = back * math::CVector2<float>( 1.0f, 0.0f );
    for( int j = 0; j < n; ++j )
    {
        math::CVector2<float> p = back * math::CVector2<float>( -r, -r + static_cast<float>( j ) );
        for( int i = 0; i < n; ++i )
        {
            turned.myData[ static_cast<size_t>( n ) * j + i ] = Sample( surface, p, hw, hh );
            p += step;
        }
    }
}

CAlphaSurface* RotateAlphaSurface( CAlphaSurface* surface, double angle )
{
    if( surface == nullptr )
        return nullptr;
    CAlphaSurface* turned = new CAlphaSurface( 0, 0 );
    RotateAlphaSurfaceInto( *surface, angle, *turned );
    return turned;
}

} // namespace ceng
