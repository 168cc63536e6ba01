#ifndef HGRD_SRC_IMPL_HGRID_H
#define HGRD_SRC_IMPL_HGRID_H

#include <cstdio>
#include <vector>

#include "hgrd/src/impl/hgrdtri.h"
#include "hgrd/src/impl/hstorage.h"
#include "hgrd/src/impl/mgconst.h"
#include "hgrd/src/impl/mgexcept.h"

/// A closed outline: its directed segments in order. The mesh owns the segments.
class HFront
{
public:
    HSpan<HFroSeg*> segs;
};

/// The rim of a cavity while a point is inserted: directed segments, in the order the cavity
/// search met them.
using HCavity = HFixedSeq<HFroSeg, MAX_TRIANGLES + 2>;
/// The mesh's points and triangles, in the order they were added.
using HPntList = HChain<HGrdPnt, 2 * MAX_MESH_POINTS>;
using HTriList = HChain<HGrdTri, 2 * MAX_TRIANGLES>;

/// The mesh of one triangulation run: points, triangles and outlines, all in fixed storage of
/// its own (see mgconst.h), so a run makes no heap allocation. Not re-entrant (see
/// ThingsFuckedUp()).
class HGrid
{
public:
    HGrid() = default;
    ~HGrid();
    HGrid( const HGrid& ) = delete;
    HGrid& operator=( const HGrid& ) = delete;

    /// Takes the outlines: outline k is the next lengths[k] points. Points equal within ZERO
    /// become one mesh point (keeping the first one's index), consecutive duplicates and the
    /// closing point are dropped, and an outline whose last point is not its first is ignored.
    /// More than MAX_INPUT_POINTS points in all do not fit the mesh: every outline is ignored.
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
    bool CheckNeighb( const HTriRef& t, HCavity& cavity, const Vect<double, 2>& p, const HTriRef& from );
    /// Appends to `cavity` a segment for side i (0..2) of t and returns it, or null for any
    /// other i. Throws ExceptMem when the cavity is full.
    HFroSeg* NewFace( int side, const HTriRef& t, HCavity& cavity );

    /// Makes every outline segment a side of the mesh by flipping the sides it crosses.
    void CheckBoundIntegr();
    /// Flags as outer every triangle whose centroid is outside the outlines (even-odd rule):
    /// one centroid per connected piece of the mesh is counted, and the walk from it carries
    /// the count across the sides, adding the outline segments that run along each.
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

    /// Appends a point, now owned by the mesh (made with new, or by the mesh itself), and
    /// returns its link. Throws ExceptMem, taking nothing, when the point list is full (the
    /// mesh's own points never fill it).
    HPntRef InsertPoint( HGrdPnt* p );
    /// Appends a triangle, now owned by the mesh (made with new, or by the mesh itself), and
    /// returns its link. Throws ExceptMem, taking nothing, when the triangle list is full (the
    /// mesh's own triangles never fill it).
    HTriRef InsertCell( HGrdTri* t );

    /// Every mesh point, in order of creation (the corners after the outline points).
    const HPntList& Points() const { return myPoints; }
    /// Every triangle, in mesh order.
    const HTriList& Triangles() const { return myTriangles; }
    /// The closed outlines taken by Init.
    const HFixedSeq<HFront, MAX_INPUT_POINTS>& Fronts() const { return myFronts; }
    /// The enlarged bounding box; zero until InitTriangles.
    const Vect<double, 2>& BoxMin() const { return myBoxMin; }
    const Vect<double, 2>& BoxMax() const { return myBoxMax; }

private:
    /// A new triangle in the mesh's storage, appended to the list; throws ExceptMem with
    /// `failure` when the storage is full.
    HGrdTri* NewCell( const char* failure );
    /// Unlinks t from the triangle list and frees it.
    void DeleteCell( HGrdTri* t );
    /// Unlinks p from the point list and frees it.
    void DeletePoint( HGrdPnt* p );
    /// CheckNeighb on a triangle whose circumcircle is known to hold p.
    void Hollow( HGrdTri* tri, HCavity& cavity, const Vect<double, 2>& p, const HGrdTri* from );
    /// The triangle holding p: the walk from the first triangle of the list, stepping
    /// across the first side that has p strictly outside, ends there.
    HGrdTri* Locate( const Vect<double, 2>& p ) const;

    HPntList myPoints;
    HTriList myTriangles;
    HFixedSeq<HFront, MAX_INPUT_POINTS> myFronts;
    HPntRef myCorners[ 4 ];
    Vect<double, 2> myBoxMin;
    Vect<double, 2> myBoxMax;

    // The outlines' segments, front after front; each HFront views its part.
    HFixedSeq<HFroSeg, MAX_INPUT_POINTS> myOutlineSegStore;
    HFixedSeq<HFroSeg*, MAX_INPUT_POINTS> myOutlineSegs;
    HPool<HGrdPnt, MAX_MESH_POINTS> myPointStore;
    HPool<HGrdTri, MAX_TRIANGLES> myTriangleStore;
    // The rim of the cavity being filled.
    HCavity myCavity;
    // Insertions so far, numbering each cavity's rim.
    unsigned myInsertions = 0;

    // Set when boundary recovery gives up; module-wide, cleared by every Generate.
    static bool stuff_blowed_up;
};

inline HGrdTri* HGrid::NewCell( const char* failure )
{
    HGrdTri* t = myTriangleStore.New();
    if( t == nullptr || !myTriangles.PushBack( t ) )
        throw new ExceptMem( failure, __FILE__, __LINE__ );
    return t;
}

inline HFroSeg* HGrid::NewFace( int side, const HTriRef& t, HCavity& cavity )
{
    if( side < 0 || side > 2 )
        return nullptr;
    const HGrdTri& tri = **t;
    HFroSeg seg;
    seg.a = tri.nodes[ side ];
    seg.b = tri.nodes[ side == 2 ? 0 : side + 1 ];
    seg.across = tri.neighbours[ side ];
    seg.tri = t;
    if( !cavity.push_back( seg ) )
        throw new ExceptMem( "allocation error: 'psg = MGNEW HFroSeg()'", __FILE__, __LINE__ );
    return &cavity.back();
}

inline void HGrid::DeleteCell( HGrdTri* t )
{
    myTriangles.Unlink( t );
    if( myTriangleStore.Owns( t ) )
        myTriangleStore.Delete( t );
    else
        delete t;
}

#endif
