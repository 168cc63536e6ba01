#include <algorithm>
#include <cmath>

#include "hgrd/src/impl/hgrid.h"
#include "hgrd/src/impl/meshdump.h"
#include "hgrd/src/impl/mgexcept.h"

namespace {

using V2 = Vect<double, 2>;
using HTriSet = HFixedSeq<HGrdTri*, MAX_TRIANGLES>;

int Next( int i )
{
    return ( i + 1 ) % 3;
}

int Prev( int i )
{
    return ( i + 2 ) % 3;
}

// Lets every node of every triangle know one triangle around it.
void NoteAround( const HTriList& triangles )
{
    for( HGrdTri* t : triangles )
        for( const HPntRef& node : t->nodes )
            ( *node )->around = t;
}

// Visits the triangles that have p as a node, turning around p from the one it knows of:
// first across the sides leaving p, then, if the turn meets the mesh's rim, the other way. A
// mesh that does not close around p ends the turn early, and so does a visit that returns
// true. At most limit triangles are visited. Returns whether a visit returned true.
template <typename Visit>
bool TurnAround( const HGrdPnt* p, size_t limit, Visit visit )
{
    HGrdTri* start = p->around;
    if( start == nullptr || start->NodeOf( p ) < 0 || limit == 0 )
        return false;
    if( visit( start ) )
        return true;
    size_t visited = 1;
    HGrdTri* t = start;
    for( ;; )
    {
        t = *t->neighbours[ t->NodeOf( p ) ];
        if( t == start )
            return false;
        if( t == nullptr || t->NodeOf( p ) < 0 || visited++ >= limit )
            break;
        if( visit( t ) )
            return true;
    }
    t = start;
    for( ;; )
    {
        t = *t->neighbours[ Prev( t->NodeOf( p ) ) ];
        if( t == nullptr || t == start || t->NodeOf( p ) < 0 || visited++ >= limit )
            return false;
        if( visit( t ) )
            return true;
    }
}

// The triangles around a in the order recovery tries them: the one whose nodes were noted
// last comes first.
void Candidates( const HGrdPnt* a, size_t limit, HTriSet& out )
{
    out.clear();
    TurnAround( a, limit, [&out]( HGrdTri* t ) { return !out.push_back( t ); } );
    std::sort( out.begin(), out.end(), []( const HGrdTri* l, const HGrdTri* r ) { return l->age > r->age; } );
}

bool HasNode( const HGrdTri& t, const HPntRef& p )
{
    return t.nodes[ 0 ] == p || t.nodes[ 1 ] == p || t.nodes[ 2 ] == p;
}

// True when some triangle has both ends of s as nodes.
bool IsMeshSide( const HFroSeg& s, size_t limit )
{
    return TurnAround( *s.a, limit, [&s]( const HGrdTri* t ) { return HasNode( *t, s.b ); } );
}

// Flips the side shared by t1 = (A, B, Z) and t2 = (B, A, W) into t1 = (W, Z, A) and
// t2 = (Z, W, B); r1 and r2 are the links that stand for t1 and t2 in the mesh. Returns false,
// changing nothing, when the two share no side.
bool Flip( HGrdTri& t1, HGrdTri& t2, const HTriRef& r1, const HTriRef& r2, bool relink )
{
    for( int i = 0; i < 3; ++i )
    {
        for( int j = 0; j < 3; ++j )
        {
            if( t1.nodes[ i ] != t2.nodes[ Next( j ) ] || t1.nodes[ Next( i ) ] != t2.nodes[ j ] )
                continue;
            const HPntRef a = t1.nodes[ i ];
            const HPntRef b = t1.nodes[ Next( i ) ];
            const HPntRef z = t1.nodes[ Prev( i ) ];
            const HPntRef w = t2.nodes[ Prev( j ) ];
            const HTriRef acrossZA = t1.neighbours[ Prev( i ) ];
            const HTriRef acrossBZ = t1.neighbours[ Next( i ) ];
            const HTriRef acrossAW = t2.neighbours[ Next( j ) ];
            const HTriRef acrossWB = t2.neighbours[ Prev( j ) ];

            t1.nodes[ 0 ] = w;
            t1.nodes[ 1 ] = z;
            t1.nodes[ 2 ] = a;
            t1.neighbours[ 0 ] = r2;
            t1.neighbours[ 1 ] = acrossZA;
            t1.neighbours[ 2 ] = acrossAW;
            t2.nodes[ 0 ] = z;
            t2.nodes[ 1 ] = w;
            t2.nodes[ 2 ] = b;
            t2.neighbours[ 0 ] = r1;
            t2.neighbours[ 1 ] = acrossWB;
            t2.neighbours[ 2 ] = acrossBZ;
            if( relink )
            {
                if( acrossAW.IsValid() )
                    for( HTriRef& n : ( *acrossAW )->neighbours )
                        if( n == r2 )
                            n = r1;
                if( acrossBZ.IsValid() )
                    for( HTriRef& n : ( *acrossBZ )->neighbours )
                        if( n == r1 )
                            n = r2;
            }
            return true;
        }
    }
    return false;
}

void DumpRecoveryFailure( const HGrid& grid, const HTriSet& candidates )
{
    {
        CMeshDumpFile file( "lstcell.plt" );
        if( file.Get() )
            for( auto t = candidates.end(); t != candidates.begin(); )
                ( *--t )->DumpTEC( file.Get() );
    }
    CMeshDumpFile file( "recovery.plt" );
    if( file.Get() )
        grid.ExportTECTmp( file.Get() );
}

// Even-odd count of the outline segments crossed by the ray from c towards +x.
int RayCrossings( const HFixedSeq<HFront, MAX_INPUT_POINTS>& fronts, const V2& c )
{
    int crossings = 0;
    for( const HFront& front : fronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            const HGrdPnt& a = **s->a;
            const HGrdPnt& b = **s->b;
            // A side level with c is never counted; a vertex level with c counts once.
            if( ( a.y > c.y ) == ( b.y > c.y ) )
                continue;
            const double x = a.x + ( c.y - a.y ) * ( b.x - a.x ) / ( b.y - a.y );
            if( x > c.x )
                ++crossings;
        }
    }
    return crossings;
}

} // namespace

void HGrid::SwapTriangles( const HTriRef& t1, const HTriRef& t2, bool relink )
{
    Flip( **t1, **t2, t1, t2, relink );
}

bool HGrid::CheckSwapTriangles( const HTriRef& t1, const HTriRef& t2 ) const
{
    HGrdTri copy1 = **t1;
    HGrdTri copy2 = **t2;
    if( !Flip( copy1, copy2, t1, t2, false ) )
        return false;
    return copy1.Check() && copy2.Check() && !( copy1.Area() < 0.0 ) && !( copy2.Area() < 0.0 );
}

void HGrid::CheckBoundIntegr()
{
    // The triangles around a point are tried from the one changed last: each triangle's age
    // starts at its place in the list and every flip makes its pair the youngest.
    int age = 0;
    for( HGrdTri* t : myTriangles )
        t->age = age++;
    NoteAround( myTriangles );
    const size_t limit = myTriangles.size();
    HTriSet around;

    // A walk-and-flip pass visits each triangle a bounded number of times on a sound mesh;
    // the budget only stops one that cycles between flips on a corrupt mesh.
    const long n = static_cast<long>( myPoints.size() );
    long budget = 64 * n * n + 1024;

    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* seg : front.segs )
        {
            const HFroSeg& s = *seg;
            if( IsMeshSide( s, limit ) )
                continue;
            Candidates( *s.a, limit, around );

            HTriRef f, g;
            for( HGrdTri* c : around )
            {
                g = c->NextCell( s, HTriRef() );
                if( g.IsValid() )
                {
                    f = HTriRef( c );
                    break;
                }
            }
            if( !f.IsValid() )
            {
                DumpRecoveryFailure( *this, around );
                throw new ExceptInter( "Recovery problem !!!", __FILE__, __LINE__ );
            }

            HTriSet passed;
            HTriRef flipped1, flipped2;
            for( ;; )
            {
                if( --budget < 0 )
                {
                    stuff_blowed_up = true;
                    return;
                }
                const bool samePair = ( f == flipped1 && g == flipped2 );
                if( !samePair && CheckSwapTriangles( f, g ) )
                {
                    if( !CheckSwapTriangles( f, g ) )
                        throw new ExceptInter( "Recovery: Swap not possible !!!", __FILE__, __LINE__ );
                    SwapTriangles( f, g, true );
                    f->age = age++;
                    g->age = age++;
                    // The flip took f from around B and g from around A.
                    ( *f->nodes[ 2 ] )->around = *f;
                    ( *g->nodes[ 2 ] )->around = *g;
                    flipped1 = f;
                    flipped2 = g;

                    if( !passed.empty() )
                    {
                        f = HTriRef( passed.back() );
                        passed.pop_back();
                        g = f->NextCell( s, passed.empty() ? HTriRef() : HTriRef( passed.back() ) );
                        if( !g.IsValid() )
                            break;
                    }
                    else
                    {
                        // Both flipped triangles have a as a node; the later one that still
                        // sees the segment leave it goes on.
                        HTriRef nextF, nextG;
                        for( const HTriRef& t : { flipped1, flipped2 } )
                        {
                            const HTriRef after = t->NextCell( s, HTriRef() );
                            if( after.IsValid() )
                            {
                                nextF = t;
                                nextG = after;
                            }
                        }
                        if( !nextF.IsValid() )
                            break;
                        f = nextF;
                        g = nextG;
                    }
                }
                else
                {
                    // A walk along one segment passes each triangle once; more means the
                    // mesh is corrupt.
                    const HTriRef h = g->NextCell( s, f );
                    if( !h.IsValid() || !passed.push_back( *f ) )
                    {
                        stuff_blowed_up = true;
                        return;
                    }
                    f = g;
                    g = h;
                }
            }
        }
    }

    // Flipping for one segment can undo another only when the two cross; such an outline
    // has no triangulation, so recovery gives up rather than hand out a wrong shape.
    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            if( !IsMeshSide( *s, limit ) )
            {
                stuff_blowed_up = true;
                return;
            }
        }
    }
}

void HGrid::FlagOuterTris()
{
    // Mark the sides that outline segments run along, on both triangles of each.
    for( HGrdTri* t : myTriangles )
    {
        t->crossings = -1; // not reached yet
        t->outlineSides[ 0 ] = t->outlineSides[ 1 ] = t->outlineSides[ 2 ] = 0;
    }
    NoteAround( myTriangles );
    for( const HFront& front : myFronts )
    {
        for( const HFroSeg* s : front.segs )
        {
            // The triangle with a side from a to b or from b to a, and the one across it.
            TurnAround( *s->a, myTriangles.size(), [s]( HGrdTri* t ) {
                const int k = t->NodeOf( *s->a );
                const int side = t->nodes[ Next( k ) ] == s->b ? k : t->nodes[ Prev( k ) ] == s->b ? Prev( k ) : -1;
                if( side < 0 )
                    return false;
                ++t->outlineSides[ side ];
                if( HGrdTri* across = *t->neighbours[ side ] )
                    for( int i = 0; i < 3; ++i )
                        if( across->neighbours[ i ] == HTriRef( t ) )
                            ++across->outlineSides[ i ];
                return true;
            } );
        }
    }

    // Each piece of the mesh takes its count from one centroid, a triangle at a corner of the
    // starting rectangle when it has one (far from every outline, so its count is sure); the
    // walk from there adds the outline segments along every side it crosses.
    HTriSet pending;
    auto walkFrom = [&]( HGrdTri* seed ) {
        seed->crossings = RayCrossings( myFronts, seed->Center() );
        pending.clear();
        pending.push_back( seed );
        while( !pending.empty() )
        {
            HGrdTri* t = pending.back();
            pending.pop_back();
            for( int i = 0; i < 3; ++i )
            {
                HGrdTri* x = *t->neighbours[ i ];
                if( x == nullptr || x->crossings >= 0 )
                    continue;
                x->crossings = t->crossings + t->outlineSides[ i ];
                pending.push_back( x );
            }
        }
    };
    for( HGrdTri* t : myTriangles )
        if( t->crossings < 0 && ( HasNode( *t, myCorners[ 0 ] ) || HasNode( *t, myCorners[ 1 ] ) ||
                                  HasNode( *t, myCorners[ 2 ] ) || HasNode( *t, myCorners[ 3 ] ) ) )
            walkFrom( t );
    for( HGrdTri* t : myTriangles )
        if( t->crossings < 0 )
            walkFrom( t );

    for( HGrdTri* t : myTriangles )
        t->outer = ( t->crossings % 2 == 0 );
}

void HGrid::RemoveOuterTris()
{
    for( auto i = myTriangles.begin(); i != myTriangles.end(); )
    {
        HGrdTri* t = *i;
        ++i;
        if( !t->outer )
        {
            // A triangle left on a corner means an outline segment was lost (crossing
            // outlines): its nodes would have no input index.
            for( const HPntRef& corner : myCorners )
                if( corner.IsValid() && HasNode( *t, corner ) )
                    throw new ExceptInter( "Corner left inside !!!", __FILE__, __LINE__ );
            continue;
        }
        t->InvalidateNeighb();
        DeleteCell( t );
    }

    for( HPntRef& corner : myCorners )
    {
        if( !corner.IsValid() )
            continue;
        DeletePoint( *corner );
        corner = HPntRef();
    }
}
