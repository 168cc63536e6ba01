#ifndef HGRD_SRC_IMPL_HGRID_H
#define HGRD_SRC_IMPL_HGRID_H

#include <cstdio>
#include <list>
#include <set>
#include <vector>

#include "hgrd/src/impl/hgrdtri.h"

/// A closed chain of directed segments (an outline, or the rim of a cavity), in order.
/// Owns its segments.
class HFront
{
public:
    HFront() = default;
    ~HFront();
    HFront( const HFront& ) = delete;
    HFront& operator=( const HFront& ) = delete;

    std::list<HFroSeg*> segs;
};

/// The mesh of one triangulation run: points, triangles and outlines. Owns every point,
/// triangle and segment. Not re-entrant (see ThingsFuckedUp()).
class HGrid
{
public:
    HGrid();
    ~HGrid();
    HGrid( const HGrid& ) = delete;
    HGrid& operator=( const HGrid& ) = delete;

    /// Takes the outlines: outline k is the next lengths[k] points. Points equal within ZERO
    /// become one mesh point (keeping the first one's index), consecutive duplicates and the
    /// closing point are dropped, and an outline whose last point is not its first is ignored.
    void Init( const std::vector<Vect<double, 2>>& points, const std::vector<int>& lengths );
    /// Triangulates the outlines and keeps only the triangles inside them. Returns false when
    /// the run failed (recovery gave up or an Except was caught); the mesh is then unusable.
    bool Generate();
    /// True when the last run's boundary recovery gave up.
    static bool ThingsFuckedUp();

    /// Covers the enlarged bounding rectangle with two triangles, then inserts every outline
    /// point, each once, in outline order.
    void InitTriangles();
    /// Inserts a mesh point: replaces the triangles whose circumcircle holds it by a fan.
    void InsertPointIntoMesh( const HPntRef& p );
    /// Grows the cavity of p from t (reached from `from`): when t's circumcircle holds p,
    /// collects t's rim sides into `cavity`, deletes t and returns true.
    bool CheckNeighb( const HTriRef& t, HFront& cavity, const Vect<double, 2>& p,
                      const HTriRef& from );
    /// A new segment for side i (0..2) of t, or null for any other i.
    HFroSeg* NewFace( int side, const HTriRef& t );

    /// Makes every outline segment a side of the mesh by flipping the sides it crosses.
    void CheckBoundIntegr();
    /// Flags as outer every triangle whose centroid is outside the outlines (even-odd rule).
    void FlagOuterTris();
    /// Deletes the outer triangles and the four corner points.
    void RemoveOuterTris();
    /// Flips the side shared by t1 = (A, B, Z) and t2 = (B, A, W) (up to rotation): t1
    /// becomes (W, Z, A) and t2 (Z, W, B), each the other's neighbour 0, each keeping the outer
    /// neighbours of its new sides. With `relink`, those outer neighbours are linked back to
    /// their new triangle too. Circumcentres are not recomputed.
    void SwapTriangles( const HTriRef& t1, const HTriRef& t2, bool relink );
    /// True when flipping t1 and t2 would give two proper counter-clockwise triangles; the
    /// mesh is not changed.
    bool CheckSwapTriangles( const HTriRef& t1, const HTriRef& t2 ) const;

    /// Writes the whole mesh as Tecplot data.
    void ExportTECTmp( FILE* f ) const;

    /// Appends a point (now owned by the mesh) and returns its link.
    HPntRef InsertPoint( HGrdPnt* p );
    /// Appends a triangle (now owned by the mesh) and returns its link.
    HTriRef InsertCell( HGrdTri* t );

    /// Every mesh point, in order of creation (the corners after the outline points).
    const HPntList& Points() const { return myPoints; }
    /// Every triangle, in mesh order.
    const HTriList& Triangles() const { return myTriangles; }
    /// The closed outlines taken by Init.
    const std::list<HFront>& Fronts() const { return myFronts; }
    /// The enlarged bounding box; zero until InitTriangles.
    const Vect<double, 2>& BoxMin() const { return myBoxMin; }
    const Vect<double, 2>& BoxMax() const { return myBoxMax; }

private:
    HPntList myPoints;
    HTriList myTriangles;
    std::list<HFront> myFronts;
    HPntRef myCorners[ 4 ];
    Vect<double, 2> myBoxMin;
    Vect<double, 2> myBoxMax;
    // Triangles whose cavity search is under way; meeting one again means the cavity wraps
    // around a point, which only a corrupt mesh gives.
    std::set<const HGrdTri*> myCavityPath;

    // Set when boundary recovery gives up; module-wide, cleared by every Generate.
    static bool stuff_blowed_up;
};

#endif
