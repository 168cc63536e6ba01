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

// One non-horizontal polygon edge with its ends ordered top to bottom, in mask pixels.
struct CFillEdge
{
    int yTop;
    int yBottom;
    int xTop;
    int xBottom;
};

// Where an edge crosses row y, in 16.16 fixed point.
int64_t Crossing( const CFillEdge& edge, int y )
{
    return ( int64_t( y - edge.yTop ) * fixed_one / ( edge.yBottom - edge.yTop ) ) * ( edge.xBottom - edge.xTop ) +
           int64_t( edge.xTop ) * fixed_one;
}

// The working lists of one fill, kept per thread so a fill allocates only when a polygon
// outgrows every earlier one.
struct CFillScratch
{
    std::vector<CFillEdge> edges;   // sorted by yTop
    std::vector<CFillEdge> active;  // the edges crossing the current row
    std::vector<int64_t> crossings;
};

CFillScratch& Scratch()
{
    thread_local CFillScratch scratch;
    return scratch;
}

bool IsEmpty( const CMask& mask )
{
    return mask.GetWidth() <= 0 || mask.GetHeight() <= 0;
}

// Sorts the row's crossings and hands each pair to horizontalLine; returns the sum.
int FillRow( CMask& mask, std::vector<int64_t>& crossings, int y, bool set )
{
    std::sort( crossings.begin(), crossings.end() );
    int result = 0;
    for( size_t i = 0; i + 1 < crossings.size(); i += 2 )
    {
        const int xa = FromFixed( crossings[ i ] + 1 );
        const int xb = FromFixed( crossings[ i + 1 ] - 1 );
        result += horizontalLine( mask, xa, xb, y, set );
    }
    return result;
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

    // Clamped, the span is one run of bytes within row y.
    unsigned char* run = &mask.At( x1, y );
    if( set )
    {
        // The last pixel is left out, so neighbouring spans never write a pixel twice.
        std::fill( run, run + ( x2 - x1 ), static_cast<unsigned char>( 1 ) );
        return x2 - x1;
    }

    if( x1 == x2 )
        return *run != 0 ? 1 : 0;
    // Byte-wide partial counts (never past 255) let the compiler count 16 pixels a step.
    int count = 0;
    for( int done = 0; done < x2 - x1; )
    {
        const int chunk = std::min( x2 - x1 - done, 255 );
        unsigned char partial = 0;
        for( int i = 0; i < chunk; ++i )
            partial = static_cast<unsigned char>( partial + ( run[ done + i ] != 0 ? 1 : 0 ) );
        count += partial;
        done += chunk;
    }
    return count;
}

int fillPixelSurface( CMask& mask, const short* xs, const short* ys, int n, bool set )
{
    if( n < 3 )
        return -1;
    if( IsEmpty( mask ) )
        return 0;

    CFillScratch& scratch = Scratch();
    std::vector<CFillEdge>& edges = scratch.edges;
    edges.clear();
    for( int i = 0; i < n; ++i )
    {
        const int previous = i == 0 ? n - 1 : i - 1;
        if( ys[ previous ] == ys[ i ] )
            continue;
        if( ys[ previous ] < ys[ i ] )
            edges.push_back( { ys[ previous ], ys[ i ], xs[ previous ], xs[ i ] } );
        else
            edges.push_back( { ys[ i ], ys[ previous ], xs[ i ], xs[ previous ] } );
    }
    std::sort( edges.begin(), edges.end(), []( const CFillEdge& a, const CFillEdge& b ) { return a.yTop < b.yTop; } );

    const int minY = *std::min_element( ys, ys + n );
    const int maxY = *std::max_element( ys, ys + n );
    std::vector<CFillEdge>& active = scratch.active;
    std::vector<int64_t>& crossings = scratch.crossings;
    active.clear();
    int result = 0;
    size_t next = 0;
    // Edges are half-open downwards: an edge crosses the rows yTop ... yBottom - 1. Each
    // row's crossings come out sorted, so the order edges are visited in never shows.
    for( int y = minY; y < maxY; ++y )
    {
        active.erase( std::remove_if( active.begin(), active.end(), [y]( const CFillEdge& e ) { return e.yBottom <= y; } ),
                      active.end() );
        for( ; next < edges.size() && edges[ next ].yTop <= y; ++next )
            active.push_back( edges[ next ] );
        crossings.clear();
        for( const CFillEdge& edge : active )
            crossings.push_back( Crossing( edge, y ) );
        result += FillRow( mask, crossings, y, set );
    }

    // The last row takes the edges that end on it instead, which would otherwise lose the
    // bottom ends of the polygon.
    crossings.clear();
    for( const CFillEdge& edge : edges )
    {
        if( edge.yBottom == maxY )
            crossings.push_back( Crossing( edge, maxY ) );
    }
    return result + FillRow( mask, crossings, maxY, set );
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
