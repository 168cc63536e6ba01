#ifndef HGRD_SRC_IMPL_HPOLYGON_H
#define HGRD_SRC_IMPL_HPOLYGON_H

#include <vector>

#include "hgrd/src/impl/vect.h"

/// One result triangle: three indices into the polygon's points, counter-clockwise.
class HTri
{
public:
    HTri( int a, int b, int c ) : idx{ a, b, c } {}
    /// The i-th index (0..2).
    int& operator[]( int i ) { return idx[ i ]; }
    int operator[]( int i ) const { return idx[ i ]; }

    int idx[ 3 ];
};

/// The polygon of one triangulation run: its points, its outline lengths (outline k is the
/// next lengths[k] points, the last one repeating the first) and, after Triangulate(), its
/// triangles.
class HPolygon
{
public:
    HPolygon() = default;

    /// Triangulates the outlines into Result(). Never throws; a failed run leaves the result
    /// empty.
    void Triangulate();

    /// The points of every outline, one after another.
    std::vector<Vect<double, 2>>& Points() { return myPoints; }
    /// The number of points of each outline.
    std::vector<int>& Lengths() { return myLengths; }
    /// The triangles of the last Triangulate(), in mesh order.
    const std::vector<HTri>& Result() const { return myResult; }

private:
    std::vector<Vect<double, 2>> myPoints;
    std::vector<int> myLengths;
    std::vector<HTri> myResult;
};

#endif
