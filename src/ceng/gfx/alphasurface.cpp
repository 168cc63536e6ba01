#include "ceng/gfx/alphasurface.h"

#include <algorithm>
#include <cmath>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/lanes4.h"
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

const int lanes = 4;

// The mask's values as floats, one row of (width + 1) a row and one row more, the extra column
// and row zero: a bilinear sample then reads its four neighbours without asking whether they
// lie outside the mask, and gets the very numbers it would have taken (0 outside).
void PadAsFloats( const CAlphaSurface& surface, std::vector<float>& padded )
{
    const int w = surface.myWidth;
    const int h = surface.myHeight;
    // assign keeps the vector's storage: a brush turning for every stamp allocates nothing.
    padded.assign( static_cast<size_t>( w + 1 ) * static_cast<size_t>( h + 1 ), 0.0f );
    for( int y = 0; y < h; ++y )
    {
        const unsigned int* row = &surface.myData[ static_cast<size_t>( surface.myPitch ) * y ];
        float* out = &padded[ static_cast<size_t>( w + 1 ) * y ];
        for( int x = 0; x < w; ++x )
            out[ x ] = static_cast<float>( row[ x ] );
    }
}

// The padded mask and its size, as the sampling reads them.
struct CPaddedMask
{
    const float* values;
    int pitch;
    float width;
    float height;
};

// Bilinear samples at (ix, iy), in mask pixels from its top-left corner, one a lane; 0 where
// the point lies left of or above the mask, or where all four neighbours lie outside it (a
// turned mask's corners, about half of every stamp). The float steps are the turn's
// definition: the stored pictures depend on each rounding.
CInt4 Sample( const CPaddedMask& mask, const CFloat4& ix, const CFloat4& iy )
{
    const CFloat4 zero = {};
    const CInt4 none = {};
    const CInt4 inside = ( ix >= 0.0f ) & ( iy >= 0.0f ) & ( ix < mask.width ) & ( iy < mask.height );
    if( ( inside[ 0 ] | inside[ 1 ] | inside[ 2 ] | inside[ 3 ] ) == 0 )
        return none;
    // Lanes outside sample the corner, which is in the mask, and are then dropped.
    const CFloat4 cx = inside ? ix : zero;
    const CFloat4 cy = inside ? iy : zero;
    const CInt4 x = __builtin_convertvector( cx, CInt4 );
    const CInt4 y = __builtin_convertvector( cy, CInt4 );
    const CFloat4 fx = cx - __builtin_convertvector( x, CFloat4 );
    const CFloat4 fy = cy - __builtin_convertvector( y, CFloat4 );
    CFloat4 v00;
    CFloat4 v10;
    CFloat4 v01;
    CFloat4 v11;
    for( int k = 0; k < lanes; ++k )
    {
        const float* at = mask.values + static_cast<size_t>( mask.pitch ) * static_cast<size_t>( y[ k ] ) +
                          static_cast<size_t>( x[ k ] );
        v00[ k ] = at[ 0 ];
        v10[ k ] = at[ 1 ];
        v01[ k ] = at[ mask.pitch ];
        v11[ k ] = at[ mask.pitch + 1 ];
    }
    const CFloat4 top = v00 * ( 1.0f - fx ) + v10 * fx;
    const CFloat4 bottom = v01 * ( 1.0f - fx ) + v11 * fx;
    const CFloat4 v = top * ( 1.0f - fy ) + bottom * fy;
    return inside ? __builtin_convertvector( v + 0.5f, CInt4 ) : none;
}

} // namespace

void RotateAlphaSurfaceInto( const CAlphaSurface& surface, double angle, CAlphaSurface& turned )
{
    // No turn sizes a mask from a turn that is not a number.
    if( !std::isfinite( angle ) )
        angle = 0.0;
    // Half the size: a float sum with hw or hh rounds exactly as the double sum it
    // stands for, since both addends are exact in double.
    const float hw = static_cast<float>( surface.myWidth * 0.5 );
    const float hh = static_cast<float>( surface.myHeight * 0.5 );
    const math::Mat22<float> m( static_cast<float>( angle ) );
    // The corner (-w/2, -h/2) turned gives the extent; it covers every square mask.
    const math::CVector2<float> corner = m * math::CVector2<float>( -hw, -hh );
    const float r = std::max( { corner.x, -corner.x, corner.y, -corner.y } );
    const int n = static_cast<int>( 2.0 * r + 0.5 );

    thread_local std::vector<float> padded;
    PadAsFloats( surface, padded );
    const CPaddedMask mask{ padded.data(), surface.myWidth + 1, static_cast<float>( surface.myWidth ),
                            static_cast<float>( surface.myHeight ) };

    turned.myWidth = n;
    turned.myHeight = n;
    turned.myPitch = n;
    turned.myScale = 1.0f;
    turned.myFilename.clear();
    // Every value is written below; resize keeps the storage of a reused mask.
    turned.myData.resize( static_cast<size_t>( n ) * static_cast<size_t>( n ) );
    unsigned int* out = turned.myData.data();
    const math::Mat22<float> back = m.Invert();
    const math::CVector2<float> step = back * math::CVector2<float>( 1.0f, 0.0f );
    // Four rows at once, a row a lane: each lane steps along its row by the same float sums
    // as a row sampled alone.
    for( int j0 = 0; j0 < n; j0 += lanes )
    {
        CFloat4 px;
        CFloat4 py;
        for( int k = 0; k < lanes; ++k )
        {
            const math::CVector2<float> start = back * math::CVector2<float>( -r, -r + static_cast<float>( j0 + k ) );
            px[ k ] = start.x;
            py[ k ] = start.y;
        }
        const int rows = std::min( lanes, n - j0 );
        for( int i = 0; i < n; ++i )
        {
            const CInt4 values = Sample( mask, px + hw, py + hh );
            for( int k = 0; k < rows; ++k )
                out[ static_cast<size_t>( n ) * static_cast<size_t>( j0 + k ) + static_cast<size_t>( i ) ] =
                    static_cast<unsigned int>( values[ k ] );
            px += step.x;
            py += step.y;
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
