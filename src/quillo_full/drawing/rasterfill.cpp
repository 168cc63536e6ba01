#include "quillo_full/drawing/rasterfill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quillo {
namespace raster {

namespace {

// 16.16 fixed point. Crossings are 64-bit: the products of 16-bit coordinates with 65536
// overflow 32 bits once a polygon spans more than half the 16-bit range.
const int64_t fixed_one = 65536;

// Rounds a 16.16 value to the nearest whole pixel (halves away from minus infinity).
int FromFixed( int64_t value )
{
    return static_cast<int>( ( value >> 16 ) + ( ( value & 0x8000 ) >> 15 ) );
}

// The crossings of one row, shared by every fill; it grows with the largest polygon seen.
std::vector<int64_t>& CrossingBuffer( int vertexCount )
{
    static std::vector<int64_t> crossings;
    if( static_cast<int>( crossings.size() ) < vertexCount )
        crossings.resize( vertexCount );
    return crossings;
}

bool IsEmpty( const CMask& mask )
{
    return mask.GetWidth() <= 0 || mask.GetHeight() <= 0;
}

} // namespace

short ToMaskCoordinate( float value )
{
    if( std::isnan( value ) )
        return 0;
    const float low = std::numeric_limits<short>::min();
    const float high = std::numeric_limits<short>::max();
    return static_cast<short>( std::max( low, std::min( high, std::trunc( value ) ) ) );
}

int horizontalLine( CMask& mask, int x1, int x2, int y, bool set )
{
    if( IsEmpty( mask ) )
        return 0;
    const int lastColumn = mask.GetWidth() - 1;
    x1 = std::clamp( x1, 0, lastColumn );
    x2 = std::clamp( x2, 0, lastColumn );
    y = std::clamp( y, 0, mask.GetHeight() - 1 );
    if( x2 < x1 )
        std::swap( x1, x2 );

    if( set )
    {
        // The last pixel is left out, so neighbouring spans never write a pixel twice.
        for( int x = x1; x < x2; ++x )
            mask.Set( x, y, 1 );
        return x2 - x1;
    }

    if( x1 == x2 )
        return mask.At( x1, y ) != 0 ? 1 : 0;
    int count = 0;
    for( int x = x1; x < x2; ++x )
    {
        if( mask.At( x, y ) != 0 )
            ++count;
    }
    return count;
}

int fillPixelSurface( CMask& mask, const short* xs, const short* ys, int n, bool set )
{
    if( n < 3 )
        return -1;
    if( IsEmpty( mask ) )
        return 0;

    const int minY = *std::min_element( ys, ys + n );
    const int maxY = *std::max_element( ys, ys + n );
    std::vector<int64_t>& crossings = CrossingBuffer( n );

    int result = 0;
    for( int y = minY; y <= maxY; ++y )
    {
        int count = 0;
        for( int i = 0; i < n; ++i )
        {
            const int previous = i == 0 ? n - 1 : i - 1;
            int y1 = ys[ previous ];
            int y2 = ys[ i ];
            int x1 = xs[ previous ];
            int x2 = xs[ i ];
            if( y1 == y2 )
                continue;
            if( y1 > y2 )
            {
                std::swap( y1, y2 );
                std::swap( x1, x2 );
            }
            // Edges are half-open downwards, except on the last row, which would otherwise
            // lose the bottom ends of the polygon.
            const bool crosses = ( y >= y1 && y < y2 ) || ( y == maxY && y > y1 && y <= y2 );
            if( !crosses )
                continue;
            crossings[ count++ ] = ( int64_t( y - y1 ) * fixed_one / ( y2 - y1 ) ) * ( x2 - x1 ) + int64_t( x1 ) * fixed_one;
        }

        std::sort( crossings.begin(), crossings.begin() + count );
        for( int i = 0; i + 1 < count; i += 2 )
        {
            const int xa = FromFixed( crossings[ i ] + 1 );
            const int xb = FromFixed( crossings[ i + 1 ] - 1 );
            result += horizontalLine( mask, xa, xb, y, set );
        }
    }
    return result;
}

int CountFilledCircle( CMask& mask, int cx, int cy, int r )
{
    if( r < 0 )
        return 0;
    if( r == 0 )
        return mask.At( cx, cy ) != 0 ? 1 : 0;

    // Midpoint circle: u runs along the octant from the top, v is the matching height.
    // Each distinct v gives the two rows cy +- v of half-width u, each distinct u the two rows
    // cy +- u of half-width v; the centre row is counted once.
    int u = 0;
    int v = r;
    int d = 1 - r;
    int e = 3;
    int f = 5 - 2 * r;
    int countedU = -1;
    int countedV = r + 1;
    int count = 0;
    do
    {
        if( v != countedV )
        {
            if( v > 0 )
            {
                count += horizontalLine( mask, cx - u, cx + u, cy + v, false );
                count += horizontalLine( mask, cx - u, cx + u, cy - v, false );
            }
            else
                count += horizontalLine( mask, cx - u, cx + u, cy, false );
            countedV = v;
        }
        if( u != countedU && u != v )
        {
            if( u > 0 )
            {
                count += horizontalLine( mask, cx - v, cx + v, cy - u, false );
                count += horizontalLine( mask, cx - v, cx + v, cy + u, false );
            }
            else
                count += horizontalLine( mask, cx - v, cx + v, cy, false );
            countedU = u;
        }
        if( d < 0 )
        {
            d += e;
            e += 2;
            f += 2;
        }
        else
        {
            d += f;
            e += 2;
            f += 4;
            --v;
        }
        ++u;
    } while( u <= v );
    return count;
}

} // namespace raster
} // namespace quillo
