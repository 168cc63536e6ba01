#ifndef HGRD_SRC_IMPL_HGRDTRI_H
#define HGRD_SRC_IMPL_HGRDTRI_H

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
    HChainLinks<HGrdPnt> chain;
    /// Some triangle that has this point as a node; kept by recovery and outer flagging.
    HGrdTri* around = nullptr;
    /// Set once the point is in the Delaunay mesh.
    bool inserted = false;
};

/// A mesh triangle. Nodes run counter-clockwise; side i runs from node i to node (i+1)%3 and
/// neighbour i is the triangle across side i (invalid on the mesh's rim).
class HGrdTri
{
public:
    /// No nodes or neighbours yet, not outer, centre (0, 0), no crossings.
    HGrdTri();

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
    HChainLinks<HGrdTri> chain;
    /// Recovery's age of the triangle's node entries: list order, then one tick per flip.
    int age = 0;
    /// Per side, how many outline segments run along it (outer flagging).
    unsigned char outlineSides[ 3 ] = { 0, 0, 0 };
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

#endif
