#include "hgrd/src/impl/hgrdtri.h"

#include <cmath>

#include "hgrd/src/impl/mgconst.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;

int Next( int i )
{
    return ( i + 1 ) % 3;
}

} // namespace

HGrdTri::HGrdTri() : outer( false ), circCenter( 0.0, 0.0 ), crossings( 0 ) {}

bool HGrdTri::SetCircCenter()
{
    const double x1 = Node( 0 ).x, y1 = Node( 0 ).y;
    const double x2 = Node( 1 ).x, y2 = Node( 1 ).y;
    const double x3 = Node( 2 ).x, y3 = Node( 2 ).y;
    // Half the usual determinant, hence the 0.5 factors below.
    const double d = y3 * ( x2 - x1 ) + y2 * ( x1 - x3 ) + y1 * ( x3 - x2 );
    if( std::fabs( d ) < ZERO )
        return true;
    const double s1 = x1 * x1 + y1 * y1;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    const double half = 0.5 / d;
    circCenter.x = -half * ( s1 * ( y3 - y2 ) + s2 * ( y1 - y3 ) + s3 * ( y2 - y1 ) );
    circCenter.y = half * ( s1 * ( x3 - x2 ) + s2 * ( x1 - x3 ) + s3 * ( x2 - x1 ) );
    return false;
}

bool HGrdTri::IsInsideCirc( const V2& p ) const
{
    const V2 toNode = circCenter - Node( 0 );
    const V2 toP = circCenter - p;
    return Dot( toNode, toNode ) > Dot( toP, toP );
}

HTriRef HGrdTri::NextCell( const V2& p ) const
{
    for( int i = 0; i < 3; ++i )
    {
        if( !neighbours[ i ].IsValid() )
            continue;
        const HGrdPnt& from = Node( i );
        const HGrdPnt& to = Node( Next( i ) );
        const V2 e = to - from;
        const V2 leftNormal( -e.y, e.x );
        const V2 mid = ( from + to ) / 2.0;
        if( Dot( leftNormal, p - mid ) < 0.0 )
            return neighbours[ i ];
    }
    return HTriRef();
}

HTriRef HGrdTri::NextCell( const HFroSeg& s, const HTriRef& from ) const
{
    const HGrdPnt& a = **s.a;
    const HGrdPnt& b = **s.b;
    if( from.IsValid() )
    {
        for( int i = 0; i < 3; ++i )
        {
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
        if( nodes[ side ] == s.b || nodes[ Next( side ) ] == s.b )
            return HTriRef();
        if( !CheckCrossing( a, b, Node( side ), Node( Next( side ) ) ) )
            return HTriRef();
        return neighbours[ side ];
    }
    throw new ExceptInter( "NextCell - seg: node not found", __FILE__, __LINE__ );
}

bool HGrdTri::IsVisible( const HTriRef& from, const V2& p ) const
{
    for( int j = 0; j < 3; ++j )
    {
        if( neighbours[ j ] != from )
            continue;
        const V2& o = Node( Next( Next( j ) ) );
        const V2 e1 = Node( j ) - o;
        const V2 e2 = Node( Next( j ) ) - o;
        const V2 f = p - o;
        const double c1 = f.y * e1.x - f.x * e1.y;
        const double c2 = f.y * e2.x - f.x * e2.y;
        // Dividing by |f| keeps the signs (p on o gives NaN, which counts as visible), so only
        // a pair of signs that can hide p needs the distances.
        if( !( c2 > 0.0 && c1 < 0.0 ) )
            return true;
        const double len = Length( f );
        return !( c2 / len > ZERO && c1 / len < -ZERO );
    }
    // Not linked to `from`: keep this triangle out of the cavity.
    return false;
}

void HGrdTri::SetNeighbour( const HTriRef& n )
{
    const HGrdTri& other = **n;
    for( int i = 0; i < 3; ++i )
    {
        for( int k = 0; k < 3; ++k )
        {
            if( other.nodes[ k ] == nodes[ Next( i ) ] && other.nodes[ Next( k ) ] == nodes[ i ] )
            {
                neighbours[ i ] = n;
                return;
            }
        }
    }
}

void HGrdTri::NullifyThis( const HGrdTri* t )
{
    for( HTriRef& n : neighbours )
        if( n.IsValid() && *n == t )
            n = HTriRef();
}

void HGrdTri::InvalidateNeighb()
{
    for( HTriRef& n : neighbours )
        if( n.IsValid() )
            ( *n )->NullifyThis( this );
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
    std::fprintf( f, "1 2 3 3\n" );
}

bool CheckCrossing( const V2& a, const V2& b, const V2& c, const V2& d )
{
    const V2 u = b - a;
    const double len = Length( u );
    const double h1 = Cross( u, c - a ) / len;
    const double h2 = Cross( u, d - a ) / len;
    if( std::fabs( h2 - h1 ) < ZERO )
        return false;
    const double t1 = Dot( u, c - a ) / len;
    const double t2 = Dot( u, d - a ) / len;
    const double s = t1 - ( t2 - t1 ) / ( h2 - h1 ) * h1;
    return 0.0 < s && s < len && h1 * h2 < ZERO;
}
