/*
 * Makes the random point lists from which the map draws its hand-drawn paths. GeneratePath moves a
 * wobbling point alongside a straight one and steers it back when the two drift apart.
 * GeneratePathThick walks the segments of that line and scatters points that alternate between its
 * two sides.
 */
#include "quillo_full/ui/levelmap/mappaths.h"

#include "ceng/utils/random/random.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

// A path ends this far from a node's centre, outside its button.
const float node_margin = 32.5f;
// The wobble turns back once it strays further than this (squared units) from the line.
const float max_stray_squared = 25.0f;
// The bound on the random turn angle drawn at the start of each path.
const float max_turn = 0.075f;
const float band_step = 10.0f;

Vec ToVec( const ceng::CPoint<int>& p )
{
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

} // namespace

std::vector<Vec> GeneratePath( const ceng::CPoint<int>& p1, const ceng::CPoint<int>& p2 )
{
    const Vec d0 = ( ToVec( p2 ) - ToVec( p1 ) ).Normalise();
    const Vec start = ToVec( p1 ) + d0 * node_margin;
    const Vec end = ToVec( p2 ) - d0 * node_margin;
    const float length = ( end - start ).Length();
    const Vec d = ( end - start ).Normalise();
    std::vector<Vec> out( 1, start );

    // About one point every 2 units: a line of 101 units between the margins gives n = 50 and a
    // step of 2.02.
    const int n = static_cast<int>( length * 0.5f );
    if( n > 0 )
    {
        const float step = length / static_cast<float>( n );
        float a = ceng::Randomf( -max_turn, max_turn );
        Vec w = d;
        w.Rotate( a );
        Vec straight = start;
        Vec wobbly = start;
        for( int i = 0; i < n; ++i )
        {
            straight += d * step;
            wobbly += w * step;
            // Once the wobble is more than 5 units from the straight point (25 squared), the turn
            // sign flips and the direction blends a random share t toward the end, pulling the
            // wobble back.
            if( ( wobbly - straight ).LengthSquared() > max_stray_squared )
            {
                a = -a;
                const float t = ceng::Randomf( 0.0f, 1.0f );
                w = w * ( 1.0f - t ) + ( end - wobbly ).Normalise() * t;
            }
            // Rotates by a random amount between 0 and a, so the sign of a sets the current
            // direction of drift.
            w.Rotate( ceng::Randomf( 0.0f, a ) );
            out.push_back( wobbly );
        }
    }
    // The end is appended even when n is 0, so every path has at least its start and its end.
    out.push_back( end );
    return out;
}

std::vector<Vec> GeneratePathThick( const ceng::CPoint<int>& p1, const ceng::CPoint<int>& p2 )
{
    const std::vector<Vec> line = GeneratePath( p1, p2 );
    std::vector<Vec> out;
    float side = -1.0f;
    // Covers the segments between consecutive points: a line of k points gives k - 1 segments.
    for( size_t i = 0; i + 1 < line.size(); ++i )
    {
        const Vec& q1 = line[ i + 1 ];
        Vec q = line[ i ];
        const Vec u = ( q1 - q ).Normalise();
        // Each step moves at most band_step along u, so q always comes within band_step of q1.
        do
        {
            q += u * ( ceng::Randomf( 0.25f, 1.0f ) * band_step );
            Vec v = u;
            // The sign of side sets which side of the line the point leans to, and it flips after
            // each point so the points alternate across the line.
            v.Rotate( ceng::Randomf( -2.5f, -0.7f ) * side );
            out.push_back( q + v * ceng::Randomf( 7.5f, 18.0f ) );
            side = -side;
        } while( ( q1 - q ).Length() > band_step );
    }
    return out;
}

} // namespace quillo
