/*
 * Geometry of one mesh triangle: its centroid, degeneracy test, signed area and Tecplot dump, plus
 * the step of a walk along a segment from triangle to triangle. Side i runs from node i to node
 * Next(i), so each walk step tests the sides with CheckCrossing and returns the neighbour across
 * the crossed side.
 */
#include "hgrd/src/impl/hgrdtri.h"

#include <cmath>

#include "hgrd/src/impl/mgconst.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

int Next( int i )
{
    // Wraps 2 back to 0, closing the third side.
    return ( i + 1 ) % 3;
}

} // namespace

HTriRef HGrdTri::NextCell( const HFroSeg& s, const HTriRef& from ) const
{
    const HGrdPnt& a = **s.a;
    const HGrdPnt& b = **s.b;
    if( from.IsValid() )
    {
        for( int i = 0; i < 3; ++i )
        {
            // Skipping the side we arrived through keeps the walk from stepping back.
            if( neighbours[ i ] == from )
                continue;
            if( CheckCrossing( a, b, Node( i ), Node( Next( i ) ) ) )
                return neighbours[ i ];
        }
        return HTriRef();
    }

    for( int k = 0; k < 3; ++k )
    {
        if( nodes[ k ] != s.a )
            continue;
        const int side = Next( k );
        // b on the side opposite a means s is already a side of this triangle, so there is nothing
        // to cross.
        if( nodes[ side ] == s.b || nodes[ Next( side ) ] == s.b )
            return HTriRef();
        if( !CheckCrossing( a, b, Node( side ), Node( Next( side ) ) ) )
            return HTriRef();
        return neighbours[ side ];
    }
    // The exception is thrown as a pointer, so the catcher must delete it.
    throw new ExceptInter( "NextCell - seg: node not found", __FILE__, __LINE__ );
}

V2 HGrdTri::Center() const
{
    return ( Node( 0 ) + Node( 1 ) + Node( 2 ) ) / 3.0;
}

bool HGrdTri::Check() const
{
    return std::fabs( Cross( Node( 1 ) - Node( 0 ), Node( 2 ) - Node( 0 ) ) ) >= 1e-16;
}

double HGrdTri::Area() const
{
    return 0.5 * Cross( Node( 1 ) - Node( 0 ), Node( 2 ) - Node( 0 ) );
}

void HGrdTri::DumpTEC( FILE* f ) const
{
    std::fprintf( f, "VARIABLES = \"X\", \"Y\"\n" );
    std::fprintf( f, "ZONE T=\"TRIANGLES\", " );
    std::fprintf( f, "N=%2ld, ", 3L );
    std::fprintf( f, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", 1L );
    std::fprintf( f, "%lg %lg\n%lg %lg\n%lg %lg\n", Node( 0 ).x, Node( 0 ).y, Node( 1 ).x,
                  Node( 1 ).y, Node( 2 ).x, Node( 2 ).y );
    // Repeating node 3 writes the triangle as a degenerate quadrilateral.
    std::fprintf( f, "1 2 3 3\n" );
}

bool CheckCrossing( const V2& a, const V2& b, const V2& c, const V2& d )
{
    const V2 u = b - a;
    const double len = Length( u );
    const double h1 = Cross( u, c - a ) / len;
    const double h2 = Cross( u, d - a ) / len;
    // c and d on one side settle it before the divisions for the crossing's place.
    if( std::fabs( h2 - h1 ) < ZERO || !( h1 * h2 < ZERO ) )
        return false;
    const double t1 = Dot( u, c - a ) / len;
    const double t2 = Dot( u, d - a ) / len;
    // s is how far along ab the line cd crosses. For a=(0,0), b=(2,0), c=(1,-1), d=(1,1): len=2,
    // h1=-1, h2=1, t1=t2=1, so s=1, which lies inside (0, 2).
    const double s = t1 - ( t2 - t1 ) / ( h2 - h1 ) * h1;
    return 0.0 < s && s < len;
}
