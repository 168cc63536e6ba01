#ifndef HGRD_SRC_IMPL_HGRDTRI_H
#define HGRD_SRC_IMPL_HGRDTRI_H

#include <cmath>
#include <cstdio>

#include "hgrd/src/impl/hlink.h"
#include "hgrd/src/impl/hstorage.h"
#include "hgrd/src/impl/vect.h"

class HGrdPnt;
class HGrdTri;
class HFroSeg;

/// A link to a mesh point.
using HPntRef = HLink<HGrdPnt>;
/// A link to a mesh triangle.
using HTriRef = HLink<HGrdTri>;

/// A mesh point: its position and the index of the input point it came from (meaningless
/// for the four corners of the starting rectangle).
class HGrdPnt : public Vect<double, 2>
{
public:
    /// A point at pos made from input point idx.
    HGrdPnt( const Vect<double, 2>& pos, int idx ) : Vect<double, 2>( pos ), index( idx ) {}

    int index;

    // Bookkeeping of the mesh (HGrid), not part of the point's value.
    /// Its place in the mesh's point list.
    int chainSlot = -1;
    /// Some triangle that has this point as a node; kept by recovery and outer flagging.
    HGrdTri* around = nullptr;
    /// Set once the point is in the Delaunay mesh.
    bool inserted = false;
    /// The insertion whose cavity rim last had a segment ending here, and that segment.
    unsigned rimInsertion = 0;
    unsigned char rimSegment = 0;
};

/// A mesh triangle. Nodes run counter-clockwise; side i runs from node i to node (i+1)%3 and
/// neighbour i is the triangle across side i (invalid on the mesh's rim).
class HGrdTri
{
public:
    /// No nodes or neighbours yet, not outer, centre (0, 0), no crossings.
    HGrdTri() : outer( false ), circCenter( 0.0, 0.0 ), crossings( 0 ) {}

    /// Computes the circumcentre. Returns true when the triangle is flat (the centre is then
    /// left unchanged).
    bool SetCircCenter();
    /// True when p lies strictly inside the circumcircle (a point on the circle is outside).
    bool IsInsideCirc( const Vect<double, 2>& p ) const;
    /// One step of the walk towards p: the neighbour across the first side that has p
    /// strictly on its outer side, or an invalid link when p is in this triangle (sides
    /// included).
    HTriRef NextCell( const Vect<double, 2>& p ) const;
    /// One step of the walk along the segment s (a to b). With `from` valid: the neighbour
    /// across the first other side that s crosses, or invalid. With `from` invalid (this
    /// triangle must have a as a node): the neighbour across the side opposite a when s
    /// crosses it, else invalid. Throws ExceptInter when a is not a node.
    HTriRef NextCell( const HFroSeg& s, const HTriRef& from ) const;
    /// False only when p lies behind the node opposite the side shared with `from`, inside
    /// the angle of the two other sides; this keeps a cavity from growing around a corner.
    bool IsVisible( const HTriRef& from, const Vect<double, 2>& p ) const;
    /// Links n across the first side of this triangle that n has in the opposite direction.
    void SetNeighbour( const HTriRef& n );
    /// Drops every link of this triangle to t.
    void NullifyThis( const HGrdTri* t );
    /// Drops the links of every neighbour back to this triangle.
    void InvalidateNeighb();
    /// The centroid.
    Vect<double, 2> Center() const;
    /// False when the triangle is degenerate (|cross product| below 1e-16).
    bool Check() const;
    /// Signed area, positive when counter-clockwise.
    double Area() const;
    /// Writes the triangle as a Tecplot zone of its own.
    void DumpTEC( FILE* f ) const;

    /// The position of node i (0..2).
    const HGrdPnt& Node( int i ) const { return **nodes[ i ]; }

    /// The node index (0..2) of p, or -1.
    int NodeOf( const HGrdPnt* p ) const
    {
        return *nodes[ 0 ] == p ? 0 : *nodes[ 1 ] == p ? 1 : *nodes[ 2 ] == p ? 2 : -1;
    }

    HPntRef nodes[ 3 ];
    HTriRef neighbours[ 3 ];
    bool outer;
    Vect<double, 2> circCenter;
    int crossings;

    // Bookkeeping of the mesh (HGrid), not part of the triangle's value.
    /// Its place in the mesh's triangle list.
    int chainSlot = -1;
    /// Recovery's age of the triangle's node entries: list order, then one tick per flip.
    int age = 0;
    /// Per side, how many outline segments run along it (outer flagging).
    unsigned char outlineSides[ 3 ] = { 0, 0, 0 };
    /// Set while a cavity search is inside this triangle.
    bool searched = false;
};

/// True when the segment a-b and the segment c-d cross: c and d lie on strictly different
/// sides of the line ab (within ZERO) and the crossing lies strictly between a and b.
bool CheckCrossing( const Vect<double, 2>& a, const Vect<double, 2>& b,
                    const Vect<double, 2>& c, const Vect<double, 2>& d );

/// A directed side of the mesh: of an outline (a to b) or of a cavity being filled.
class HFroSeg
{
public:
    HPntRef a;
    HPntRef b;
    /// The triangle the segment belongs to.
    HTriRef tri;
    /// The triangle on the other side.
    HTriRef across;
};

// The operations the point insertion runs for every triangle it meets, inline.

inline bool HGrdTri::SetCircCenter()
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

inline bool HGrdTri::IsInsideCirc( const Vect<double, 2>& p ) const
{
    const Vect<double, 2> toNode = circCenter - Node( 0 );
    const Vect<double, 2> toP = circCenter - p;
    return Dot( toNode, toNode ) > Dot( toP, toP );
}

inline HTriRef HGrdTri::NextCell( const Vect<double, 2>& p ) const
{
    for( int i = 0; i < 3; ++i )
    {
        if( !neighbours[ i ].IsValid() )
            continue;
        const HGrdPnt& from = Node( i );
        const HGrdPnt& to = Node( i == 2 ? 0 : i + 1 );
        const Vect<double, 2> e = to - from;
        const Vect<double, 2> leftNormal( -e.y, e.x );
        const Vect<double, 2> mid = ( from + to ) / 2.0;
        if( Dot( leftNormal, p - mid ) < 0.0 )
            return neighbours[ i ];
    }
    return HTriRef();
}

inline bool HGrdTri::IsVisible( const HTriRef& from, const Vect<double, 2>& p ) const
{
    for( int j = 0; j < 3; ++j )
    {
        if( neighbours[ j ] != from )
            continue;
        const int next = j == 2 ? 0 : j + 1;
        const Vect<double, 2>& o = Node( next == 2 ? 0 : next + 1 );
        const Vect<double, 2> e1 = Node( j ) - o;
        const Vect<double, 2> e2 = Node( next ) - o;
        const Vect<double, 2> f = p - o;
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

inline void HGrdTri::SetNeighbour( const HTriRef& n )
{
    const HGrdTri& other = **n;
    for( int i = 0; i < 3; ++i )
    {
        const HPntRef& start = nodes[ i ];
        const HPntRef& end = nodes[ i == 2 ? 0 : i + 1 ];
        for( int k = 0; k < 3; ++k )
        {
            if( other.nodes[ k ] == end && other.nodes[ k == 2 ? 0 : k + 1 ] == start )
            {
                neighbours[ i ] = n;
                return;
            }
        }
    }
}

inline void HGrdTri::NullifyThis( const HGrdTri* t )
{
    for( HTriRef& n : neighbours )
        if( *n == t )
            n = HTriRef();
}

inline void HGrdTri::InvalidateNeighb()
{
    for( HTriRef& n : neighbours )
        if( n.IsValid() )
            ( *n )->NullifyThis( this );
}

#endif
